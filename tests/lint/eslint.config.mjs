// What the page's two halves may reach: the modules in trace/page/core
// decide what the page shows and how answers are graded, and node's tests
// import them directly, so they read no document, window or other part of a
// browser and import nothing of trace/page/ui, the code that draws. Run from
// the source tree's top as: eslint --config tests/lint/eslint.config.mjs trace/page

const browserOnly = [
  'document',
  'window',
  'navigator',
  'location',
  'history',
  'localStorage',
  'sessionStorage',
  'performance',
  'requestAnimationFrame',
  'getComputedStyle',
  'matchMedia',
  'alert',
];

export default [
  {
    files: ['trace/page/**/*.js'],
    languageOptions: { ecmaVersion: 2022, sourceType: 'module' },
  },
  {
    files: ['trace/page/core/**/*.js'],
    languageOptions: {
      // Only the language's own globals, and these, which node has too.
      globals: { WebAssembly: 'readonly', TextDecoder: 'readonly', TextEncoder: 'readonly' },
    },
    rules: {
      'no-undef': 'error',
      'no-restricted-globals': [
        'error',
        ...browserOnly.map((name) => ({
          name,
          message: 'trace/page/core touches no part of a browser; draw from trace/page/ui',
        })),
      ],
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: ['**/ui/*'],
              message: 'trace/page/core imports nothing of trace/page/ui',
            },
          ],
        },
      ],
    },
  },
];
