// The glossary under the page's title: each "?" beside a word opens it at
// that word's line, and the focus goes there, for Escape-free reading on.

export function bindGlossary() {
  const glossary = document.getElementById('glossary');
  document.addEventListener('click', (event) => {
    const button = event.target.closest?.('button.term');
    if (!button) return;
    const line = document.getElementById(button.dataset.term);
    glossary.open = true;
    line.tabIndex = -1;
    line.focus();
    line.scrollIntoView({ block: 'center' });
  });
}
