// The library and the trace core for Python: numpy int32 arrays sorted and
// partitioned in place by the library, and a trace's JSON, picture and page
// and a measurement's rows and plot, as quicksort-trace makes them.
// python/quicksort/__init__.py makes them Python's.

#include "core/measure.h"
#include "core/trace.h"
#include "output/html_output.h"
#include "output/json_output.h"
#include "output/measure_output.h"
#include "output/measure_plot.h"
#include "output/svg_output.h"
#include "quicksort.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// The ints of array, where it is a writable, C-contiguous, one-dimensional
// numpy array of int32 of at most INT_MAX + 1 values; else a TypeError
// that says what who takes.
std::pair<int*, py::ssize_t> int32Values(const py::object& object, const char* who) {
    const std::string takes = std::string(who) +
                              " takes a writable, C-contiguous, one-dimensional numpy array "
                              "of int32, sorted in place; not ";
    if (!py::isinstance<py::array>(object)) {
        throw py::type_error(takes + std::string(py::str(py::type::of(object).attr("__name__"))));
    }
    auto array = py::reinterpret_borrow<py::array>(object);
    const bool contiguous = (array.flags() & py::array::c_style) != 0;
    if (!array.dtype().is(py::dtype::of<std::int32_t>()) || array.ndim() != 1 || !contiguous ||
        !array.writeable()) {
        throw py::type_error(takes + "an array of " + std::string(py::str(array.dtype())) + ", " +
                             std::to_string(array.ndim()) + "-dimensional" +
                             (contiguous ? "" : ", strided") +
                             (array.writeable() ? "" : ", read-only"));
    }
    if (array.size() - 1 > INT_MAX) {
        throw py::value_error(std::string(who) + " takes at most 2147483648 values");
    }
    return {static_cast<int*>(array.mutable_data()), array.size()};
}

// Sorts values[0..size) with the library's qs.
void sortValues(int* values, py::ssize_t size) {
    if (size > 1) {
        qs(values, 0, static_cast<int>(size - 1));
    }
}

void sortInPlace(const py::object& object) {
    const auto [values, size] = int32Values(object, "qs");
    const py::gil_scoped_release unlocked;
    sortValues(values, size);
}

// For the benchmark: sorts as qs does and returns the nanoseconds the
// library's call alone took, to set the module's whole call beside.
long long timedSort(const py::object& object) {
    const auto [values, size] = int32Values(object, "qs");
    const auto start = std::chrono::steady_clock::now();
    sortValues(values, size);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                start)
        .count();
}

int partitionInPlace(const py::object& object, int low, int high) {
    const auto [values, size] = int32Values(object, "partition");
    if (low < 0 || low > high || high >= size) {
        throw py::index_error("partition takes 0 <= low <= high < " + std::to_string(size) +
                              ", not low " + std::to_string(low) + " and high " +
                              std::to_string(high));
    }
    return partition(values, low, high);
}

// The trace of values, step by step or by calls, made once, and what the
// program writes of it; a ValueError where it would hold too many steps.
class Traced {
public:
    Traced(const std::vector<int>& values, bool calls)
        : trace_(trace::traceSort(values, calls ? trace::Detail::calls : trace::Detail::steps)) {
        if (trace_.status == trace::Status::tooManySteps) {
            throw py::value_error(trace::describeStepBudget(values.size()) +
                                  "; trace it with calls=True");
        }
        if (trace_.status == trace::Status::mismatch) {
            throw std::runtime_error(trace::describeMismatch(trace_));
        }
    }

    std::string json() const { return trace::jsonOf(trace_); }

    std::string svg() const {
        if (trace_.input.size() > trace::svgValueLimit) {
            throw py::value_error("the picture draws at most " +
                                  std::to_string(trace::svgValueLimit) + " values, not " +
                                  std::to_string(trace_.input.size()) + "; see page() for more");
        }
        return trace::svgOf(trace_);
    }

    std::string page(const std::string& exercise) const {
        std::string page;
        trace::writeHtml(trace_, exercise, [&page](std::string_view piece) { page.append(piece); });
        return page;
    }

private:
    trace::Trace trace_;
};

// The measurement of shapes at sizes doubling from least to at most
// greatest, values among them as the shape "values".
trace::Measurement measured(const std::vector<std::string>& shapes, int least, int greatest,
                            const std::vector<int>& values) {
    std::vector<trace::Shape> named;
    for (const std::string& name : shapes) {
        const std::optional<trace::Shape> shape = trace::shapeNamed(name);
        if (!shape) {
            throw py::value_error("no shape '" + name +
                                  "': random, ascending, descending, equal, few, organ, "
                                  "nearly or values");
        }
        named.push_back(*shape);
    }
    if (least < 2 || greatest > trace::greatestSize || least > greatest) {
        throw py::value_error("sizes run from 2 to " + std::to_string(trace::greatestSize));
    }
    trace::Measurement measurement =
        trace::measure(named, trace::doublings(least, greatest), values);
    if (!measurement.error.empty()) {
        throw py::value_error(measurement.error);
    }
    return measurement;
}

}  // namespace

PYBIND11_MODULE(_core, module) {
    module.doc() = "The library's quicksort and its trace; see the package quicksort.";
    module.def("qs", &sortInPlace, py::arg("a"));
    module.def("partition", &partitionInPlace, py::arg("a"), py::arg("low"), py::arg("high"));
    module.def("timed_qs", &timedSort, py::arg("a"));
    py::class_<Traced>(module, "Traced")
        .def(py::init<const std::vector<int>&, bool>(), py::arg("values"), py::arg("calls"))
        .def("json", &Traced::json)
        .def("svg", &Traced::svg)
        .def("page", &Traced::page, py::arg("exercise"));
    // The measurement once, as --measure's JSON and its plot.
    module.def(
        "measure",
        [](const std::vector<std::string>& shapes, int least, int greatest,
           const std::vector<int>& values) {
            const trace::Measurement measurement = measured(shapes, least, greatest, values);
            return std::pair{trace::measureJson(measurement), trace::plotOf(measurement)};
        },
        py::arg("shapes"), py::arg("least"), py::arg("greatest"), py::arg("values"));
}
