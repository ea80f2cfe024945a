"""docs/quicksort.ipynb, run headless as a teacher's machine would run it:
committed with its outputs cleared, every cell runs, the trace and the
measure show themselves as HTML, SVG and text, and a cell that raises fails
the run."""

import copy
import pathlib

import pytest

nbformat = pytest.importorskip("nbformat")
nbclient = pytest.importorskip("nbclient")

NOTEBOOK = pathlib.Path(__file__).resolve().parents[2] / "docs" / "quicksort.ipynb"


def run(notebook, folder):
    client = nbclient.NotebookClient(
        notebook, timeout=120, kernel_name="python3", resources={"metadata": {"path": folder}}
    )
    client.execute()
    return notebook


def data_of(cell):
    """The MIME types and their data the cell's results carry."""
    data = {}
    for output in cell.outputs:
        data.update(output.get("data", {}))
    return data


def test_the_notebook_runs_and_shows_its_traces(tmp_path):
    notebook = nbformat.read(NOTEBOOK, as_version=4)
    code = [cell for cell in notebook.cells if cell.cell_type == "code"]
    assert all(not cell.outputs and cell.execution_count is None for cell in code), (
        "committed with its outputs cleared"
    )
    run(notebook, tmp_path)
    by_source = {cell.source.splitlines()[0]: data_of(cell) for cell in code}
    assert by_source["a = np.array([3, 7, 1, 9, 4], dtype=np.int32)"]["text/plain"] == (
        "array([1, 3, 4, 7, 9], dtype=int32)"
    )
    shown = by_source["t = quicksort.trace([3, 7, 1, 9, 4])"]
    assert {"text/html", "image/svg+xml", "text/plain"} <= set(shown)
    assert shown["text/html"].startswith("<iframe srcdoc=")
    assert shown["text/plain"].startswith("Trace of 5 values: 3 partition calls")
    assert by_source['[(call["low"], call["high"], call["pivot"], call["index"]) for call in t]'][
        "text/plain"
    ] == "[(0, 4, 4, 2), (3, 4, 7, 3), (0, 1, 1, 0)]"
    assert "text/html" in by_source['t.show(mode="predict", ask=2)']
    measured = by_source['m = quicksort.measure(["random", "ascending"], (16, 1024))']
    assert {"text/html", "image/svg+xml", "text/plain"} <= set(measured)


def test_a_cell_that_raises_fails_the_run(tmp_path):
    notebook = copy.deepcopy(nbformat.read(NOTEBOOK, as_version=4))
    notebook.cells.append(nbformat.v4.new_code_cell("raise ValueError('a cell that fails')"))
    with pytest.raises(nbclient.exceptions.CellExecutionError, match="a cell that fails"):
        run(notebook, tmp_path)
