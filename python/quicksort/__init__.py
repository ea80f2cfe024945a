"""The quicksort library, and the trace that shows and teaches it, in Python.

qs(a) sorts a numpy int32 array in place with the library's quicksort;
sorted(values) returns a sorted copy; partition(a, low, high) runs one
partition call. trace(values) returns a Trace, whose steps and calls are
quicksort-trace's JSON, and which shows itself in a notebook as the page that
plays it; measure(shapes, sizes) counts the sort as n doubles. The sorting,
the trace and the pictures are the C++ library's and trace core's own.
"""

import html
import json

import numpy

from . import _core

__all__ = ["qs", "sorted", "partition", "trace", "Trace", "measure", "Measure"]

_INT32 = numpy.iinfo(numpy.int32)


def qs(a):
    """Sorts a, a writable, C-contiguous, one-dimensional numpy int32 array,
    in place; anything else is a TypeError."""
    _core.qs(a)


def sorted(values):  # noqa: A001 - the name the module is called by
    """A new int32 array of values (anything array-like of integers that
    int32 holds) in ascending order."""
    array = numpy.asarray(values)
    if array.size and array.dtype.kind not in "iub":
        raise TypeError(f"sorted takes integers, not {array.dtype}")
    if array.size and (array.min() < _INT32.min or array.max() > _INT32.max):
        raise OverflowError("sorted takes values that int32 holds")
    copy = numpy.array(array, dtype=numpy.int32).reshape(-1)
    _core.qs(copy)
    return copy


def partition(a, low, high):
    """Partitions a[low..high] (inclusive) in place around a[high], as the
    library does, and returns where the pivot ends."""
    return _core.partition(a, low, high)


def _int_values(values):
    return [int(value) for value in numpy.asarray(values).reshape(-1)]


class Trace:
    """The library's quicksort on values, as quicksort-trace --json records
    it: len() and indexing give its partition calls, each a dict of the
    JSON's fields; the counts are attributes."""

    def __init__(self, values, calls=False):
        self.values = _int_values(values)
        self._traced = _core.Traced(self.values, bool(calls))
        self.json = json.loads(self._traced.json())
        self.calls = self.json["calls"]
        self.sorted = self.json["sorted"]
        summary = self.json["summary"]
        self.comparisons = summary["comparisons"]
        self.exchanges = summary["exchanges"]
        self.depth = summary["greatestDepth"]

    def __len__(self):
        return len(self.calls)

    def __getitem__(self, k):
        return self.calls[k]

    def __repr__(self):
        return (
            f"Trace of {len(self.values)} values: {len(self.calls)} partition calls, "
            f"{self.comparisons} comparisons, {self.exchanges} exchanges, "
            f"greatest depth {self.depth}"
        )

    def svg(self):
        """quicksort-trace --svg's picture, which plays by itself (at most 64
        values)."""
        return self._traced.svg()

    def page(self, mode=None, ask=2):
        """quicksort-trace --html's page for these values; in mode (predict,
        partition, ...) it holds them as an exercise in that mode."""
        exercise = ""
        if mode is not None:
            listed = ",".join(str(value) for value in self.values)
            exercise = f"values={listed}&mode={mode}&ask={ask}&exercise=1"
        return self._traced.page(exercise)

    def show(self, mode="predict", ask=2):
        """The page in a notebook, in mode, asking at Ask setting ask."""
        from IPython.display import HTML

        return HTML(_frame(self.page(mode, ask)))

    def measure(self, shapes, sizes=(16, 1024)):
        """measure(shapes, sizes), with these values as the shape "values"."""
        return Measure(shapes, sizes, self.values)

    def _repr_mimebundle_(self, include=None, exclude=None):
        bundle = {"text/plain": repr(self), "text/html": _frame(self.page())}
        if len(self.values) <= 64:
            bundle["image/svg+xml"] = self.svg()
        return bundle


def trace(values, calls=False):
    """The Trace of values, step by step, or by calls where calls is true."""
    return Trace(values, calls)


class Measure:
    """quicksort-trace --measure's rows of shapes at sizes doubling from
    sizes[0] to at most sizes[1], each a dict of the program's columns, with
    its plot; values, where given, are the shape "values"."""

    def __init__(self, shapes, sizes=(16, 1024), values=()):
        least, greatest = sizes
        text, self._plot = _core.measure(list(shapes), int(least), int(greatest), _int_values(values))
        self.json = json.loads(text)
        self.rows = self.json["rows"]

    def __len__(self):
        return len(self.rows)

    def __getitem__(self, k):
        return self.rows[k]

    def svg(self):
        """quicksort-trace --measure --svg's plot."""
        return self._plot

    def _table(self):
        columns = list(self.rows[0]) if self.rows else []
        head = "".join(f"<th>{html.escape(name)}</th>" for name in columns)
        body = "".join(
            "<tr>" + "".join(f"<td>{html.escape(str(row[name]))}</td>" for name in columns) + "</tr>"
            for row in self.rows
        )
        return f"<table><thead><tr>{head}</tr></thead><tbody>{body}</tbody></table>"

    def __repr__(self):
        return "\n".join(
            f"{row['shape']} n={row['n']}: {row['comparisons']} comparisons" for row in self.rows
        )

    def _repr_mimebundle_(self, include=None, exclude=None):
        return {"text/plain": repr(self), "text/html": self._table(), "image/svg+xml": self.svg()}


def measure(shapes, sizes=(16, 1024), values=()):
    """The Measure of shapes (random, ascending, descending, equal, few,
    organ, nearly, values) at sizes doubling from sizes[0] to sizes[1]."""
    return Measure(shapes, sizes, values)


def _frame(page):
    """The page in an iframe of its own, from srcdoc, so that it works offline."""
    return (
        f'<iframe srcdoc="{html.escape(page, quote=True)}" width="100%" height="720" '
        'style="border: 0" title="quicksort-trace"></iframe>'
    )
