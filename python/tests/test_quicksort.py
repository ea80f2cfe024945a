"""The Python module against numpy and against quicksort-trace itself: the
sort in place, every refused input, partition, the trace, its picture and
page, and the measure, byte for byte where the program writes them.

Run by ctest with PYTHONPATH naming the built package and QUICKSORT_TRACE
the program."""

import json
import os
import subprocess

import numpy
import pytest

import quicksort

PROGRAM = os.environ["QUICKSORT_TRACE"]
INT32 = numpy.iinfo(numpy.int32)


def program(*args, stdin=None):
    return subprocess.run(
        [PROGRAM, *map(str, args)], input=stdin, capture_output=True, check=True
    ).stdout


@pytest.mark.parametrize(
    "values",
    [
        numpy.random.default_rng(5).integers(INT32.min, INT32.max, 100_000, endpoint=True),
        numpy.arange(1000),
        numpy.arange(1000)[::-1],
        numpy.full(500, 7),
        numpy.array([], dtype=numpy.int64),
        numpy.array([INT32.max, INT32.min, 0, -1, INT32.max, INT32.min]),
    ],
    ids=["random", "sorted", "reversed", "equal", "empty", "limits"],
)
def test_qs_sorts_in_place_as_numpy_does(values):
    a = numpy.array(values, dtype=numpy.int32)
    expected = numpy.sort(a)
    before = a.ctypes.data
    quicksort.qs(a)
    assert a.ctypes.data == before, "sorted in place, not a copy"
    assert numpy.array_equal(a, expected)
    assert numpy.array_equal(quicksort.sorted(values), expected)
    assert quicksort.sorted(list(values)).dtype == numpy.int32


def test_the_benchmarks_timed_call_sorts_as_qs_does():
    a = numpy.array([3, 7, 1, 9, 4], dtype=numpy.int32)
    assert quicksort._core.timed_qs(a) >= 0
    assert a.tolist() == [1, 3, 4, 7, 9]


def read_only():
    a = numpy.arange(4, dtype=numpy.int32)
    a.setflags(write=False)
    return a


@pytest.mark.parametrize(
    "given, said",
    [
        ([3, 1, 2], "not list"),
        (numpy.array([3, 1], dtype=numpy.int64), "not an array of int64"),
        (numpy.arange(10, dtype=numpy.int32)[::2], "strided"),
        (read_only(), "read-only"),
        (numpy.zeros((2, 2), dtype=numpy.int32), "2-dimensional"),
    ],
    ids=["list", "int64", "strided", "read-only", "two-dimensional"],
)
def test_qs_refuses_what_it_would_sort_a_copy_of(given, said):
    with pytest.raises(TypeError, match=said) as refused:
        quicksort.qs(given)
    assert "writable, C-contiguous, one-dimensional numpy array of int32" in str(refused.value)
    with pytest.raises(TypeError):
        quicksort.partition(given, 0, 1)


def test_sorted_takes_anything_array_like_of_integers_int32_holds():
    assert quicksort.sorted((3, 1, 2)).tolist() == [1, 2, 3]
    assert quicksort.sorted(numpy.array([[4, 2], [3, 1]])).tolist() == [1, 2, 3, 4]
    with pytest.raises(OverflowError):
        quicksort.sorted([2**31])
    with pytest.raises(TypeError):
        quicksort.sorted([1.5, 2])


def test_partition_is_the_librarys():
    a = numpy.array([3, 7, 1, 9, 4], dtype=numpy.int32)
    assert quicksort.partition(a, 0, 4) == 2
    assert a.tolist() == [3, 1, 4, 9, 7]
    for low, high in [(-1, 2), (3, 2), (0, 5)]:
        with pytest.raises(IndexError):
            quicksort.partition(a, low, high)


@pytest.mark.parametrize("values", [[3, 7, 1, 9, 4], [4, 4, 1, 4, 2, 4], [1]])
def test_trace_is_the_programs_json(values):
    trace = quicksort.trace(values)
    expected = json.loads(program("--json", "--steps", *values))
    assert trace.json == expected
    assert len(trace) == len(expected["calls"])
    assert [call["pivot"] for call in trace] == [call["pivot"] for call in expected["calls"]]
    assert trace.comparisons == expected["summary"]["comparisons"]
    assert trace.sorted == sorted(values)
    by_calls = quicksort.trace(values, calls=True)
    assert by_calls.json == json.loads(program("--json", "--calls", *values))


def test_picture_and_page_are_the_programs_byte_for_byte(tmp_path):
    values = [3, 7, 1, 9, 4]
    trace = quicksort.trace(values)
    program("--svg", tmp_path / "t.svg", *values)
    program("--html", tmp_path / "t.html", *values)
    assert trace.svg() == (tmp_path / "t.svg").read_text()
    assert trace.page() == (tmp_path / "t.html").read_text()
    link = "values=3,7,1,9,4&mode=predict&ask=2&exercise=1"
    program("--html", tmp_path / "e.html", "--exercise", link)
    assert trace.page("predict", 2) == (tmp_path / "e.html").read_text()
    with pytest.raises(ValueError, match="at most 64 values"):
        quicksort.trace(range(65)).svg()


def test_a_trace_shows_itself_in_a_notebook():
    bundle = quicksort.trace([3, 7, 1, 9, 4])._repr_mimebundle_()
    assert set(bundle) == {"text/plain", "text/html", "image/svg+xml"}
    assert bundle["text/html"].startswith('<iframe srcdoc="&lt;!DOCTYPE html&gt;')
    assert bundle["text/plain"].startswith("Trace of 5 values: 3 partition calls")
    large = quicksort.trace(range(100), calls=True)._repr_mimebundle_()
    assert "image/svg+xml" not in large, "no picture above 64 values"


def test_measure_is_the_programs(tmp_path):
    measured = quicksort.measure(["ascending", "values"], (4, 16), [3, 7, 1, 9, 4])
    expected = json.loads(
        program("--measure", "ascending,values", "--sizes", "4..16", "--json", 3, 7, 1, 9, 4)
    )
    assert measured.json == expected
    assert measured[0]["comparisons"] == 12
    program("--measure", "ascending,values", "--sizes", "4..16", "--svg", tmp_path / "m.svg",
            3, 7, 1, 9, 4)
    assert measured.svg() == (tmp_path / "m.svg").read_text()
    bundle = measured._repr_mimebundle_()
    assert bundle["text/html"].startswith("<table><thead><tr><th>shape</th>")
    with pytest.raises(ValueError, match="no shape 'sideways'"):
        quicksort.measure(["sideways"])
