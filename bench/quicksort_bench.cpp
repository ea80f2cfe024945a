// Times qs against std::sort, std::qsort, pdqsort and vqsort on the program's
// own data and on other sizes and shapes of input. Every benchmark is named
// sorter/shape/size and reports elements sorted per second.

#include "drawn_values.h"
#include "path_dispatch.h"
#include "quicksort.h"

#include <benchmark/benchmark.h>
#ifdef QUICKSORT_HAVE_PDQSORT
#include <pdqsort.h>
#endif
#ifdef QUICKSORT_HAVE_VQSORT
#include <hwy/contrib/sort/vqsort.h>
#include <hwy/targets.h>
#endif

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Values = std::vector<int>;

// The inputs' seeds count up from this one, so every run draws the same
// inputs for the same order of benchmarks.
constexpr unsigned inputSeed = 20261220;

// Values per timed batch: enough that reading the clock costs little next to
// the sorts, few enough that a batch of small inputs stays in cache.
constexpr std::size_t batchElements = std::size_t{1} << 16;

// Three-way comparison for std::qsort; x - y would overflow for values far
// apart, such as INT_MIN and 1.
int compareInts(const void* a, const void* b) {
    const int x = *static_cast<const int*>(a);
    const int y = *static_cast<const int*>(b);
    if (x < y) {
        return -1;
    }
    return x > y ? 1 : 0;
}

struct Sorter {
    const char* name;
    void (*sort)(int* values, std::size_t count);
    // Run before each batch, outside the timed span; may be null.
    void (*prepare)();
    // Whether this processor runs it; null for every processor.
    bool (*runs)();
};

#ifdef QUICKSORT_HAVE_VQSORT
// vqsort dispatches to the widest target the processor has unless told
// otherwise: "vqsort-avx2" leaves the AVX-512 ones out, and "vqsort" lets
// them back in.
constexpr std::int64_t avx512Targets = HWY_AVX3 | HWY_AVX3_DL;

void vqsort(int* values, std::size_t count) {
    static const hwy::Sorter sorter;
    sorter(values, count, hwy::SortAscending());
}
#endif

// qs takes the widest path this processor has; the narrower ones are timed
// too, by their own entry points, so that one run shows what each gives
// (qs-avx2 where the processor has AVX2, which is qs itself without AVX-512).
const Sorter sorters[] = {
    {"qs", [](int* values, std::size_t count) { qs(values, 0, static_cast<int>(count) - 1); },
     nullptr, nullptr},
#ifdef QUICKSORT_HAVE_AVX2
    {"qs-avx2",
     [](int* values, std::size_t count) {
         quicksort_internal::quickSortAvx2(values, 0, static_cast<int>(count) - 1);
     },
     nullptr, [] { return quicksort_internal::processorFeatures().avx2; }},
#endif
#ifdef QUICKSORT_HAVE_SSE2
    {"qs-sse2",
     [](int* values, std::size_t count) {
         quicksort_internal::quickSortSse2(values, 0, static_cast<int>(count) - 1);
     },
     nullptr, nullptr},
#endif
    {"qs-portable",
     [](int* values, std::size_t count) {
         quicksort_internal::quickSortPortable(values, 0, static_cast<int>(count) - 1);
     },
     nullptr, nullptr},
    {"std::sort", [](int* values, std::size_t count) { std::sort(values, values + count); },
     nullptr, nullptr},
    {"std::qsort",
     [](int* values, std::size_t count) { std::qsort(values, count, sizeof *values, compareInts); },
     nullptr, nullptr},
#ifdef QUICKSORT_HAVE_PDQSORT
    {"pdqsort", [](int* values, std::size_t count) { pdqsort(values, values + count); }, nullptr,
     nullptr},
#endif
#ifdef QUICKSORT_HAVE_VQSORT
    {"vqsort", vqsort, [] { hwy::DisableTargets(0); }, nullptr},
    {"vqsort-avx2", vqsort, [] { hwy::DisableTargets(avx512Targets); }, nullptr},
#endif
};

// The demo program's data, drawn as it draws it, from seed.
Values programData(std::size_t count, unsigned seed) {
    std::srand(seed);
    Values values(count);
    quicksort_demo::fillRandom(values.data(), static_cast<int>(count));
    return values;
}

// Values drawn uniformly from [lowest, highest].
Values uniformValues(std::size_t count, int lowest, int highest, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> distribution(lowest, highest);
    Values values(count);
    std::generate(values.begin(), values.end(), [&] { return distribution(generator); });
    return values;
}

Values ascendingValues(std::size_t count, unsigned /*seed*/) {
    Values values(count);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

Values descendingValues(std::size_t count, unsigned seed) {
    Values values = ascendingValues(count, seed);
    std::reverse(values.begin(), values.end());
    return values;
}

// An input of each shape for each seed; shapes without chance ignore it.
struct Workload {
    const char* shape;
    Values (*make)(std::size_t count, unsigned seed);
    std::vector<std::size_t> sizes;
};

// This quicksort is quadratic on ascending, descending and all-equal input,
// and on each run of equal values in the 16-distinct input, so those shapes
// stop at sizes that take seconds rather than minutes.
const Workload workloads[] = {
    {"demo", programData, {quicksort_demo::elementCount}},
    {"uniform",
     [](std::size_t count, unsigned seed) { return uniformValues(count, INT_MIN, INT_MAX, seed); },
     {1000, 10000, 100000, 1000000, 10000000}},
    {"16-distinct",
     [](std::size_t count, unsigned seed) { return uniformValues(count, 0, 15, seed); },
     {10000, 100000}},
    {"ascending", ascendingValues, {1000, 10000, 30000}},
    {"descending", descendingValues, {1000, 10000, 30000}},
    {"all-equal",
     [](std::size_t count, unsigned /*seed*/) { return Values(count, 42); },
     {1000, 10000, 30000}},
};

// Set when a sort leaves its input out of order, so the run fails as a whole.
bool anySortFailed = false;

// Every input is drawn afresh: each batch's inputs come from seeds that no
// batch before it used, of this sorter or any other. A batch sorted over and
// over would let the processor's branch predictor learn its inputs, which
// flatters every sort and most those that branch on each comparison; a
// sorter given the inputs another has just sorted meets a predictor trained
// on them.
unsigned nextSeed = inputSeed;

// Whether every slot of count values in batch is in order.
bool allSorted(const Values& batch, std::size_t count) {
    for (auto slot = batch.begin(); slot != batch.end();
         slot += static_cast<std::ptrdiff_t>(count)) {
        if (!std::is_sorted(slot, slot + static_cast<std::ptrdiff_t>(count))) {
            return false;
        }
    }
    return true;
}

// Each iteration draws the inputs into a batch of slots, untimed, then times
// sorting every slot, so each sort starts from unsorted data.
void sortCopies(benchmark::State& state, const Sorter& sorter, const Workload& workload,
                std::size_t count) {
    const std::size_t copies = std::max<std::size_t>(1, batchElements / count);
    Values batch(copies * count);
    for (auto _ : state) {
        for (std::size_t copy = 0; copy < copies; ++copy) {
            const Values input = workload.make(count, nextSeed++);
            std::copy(input.begin(), input.end(), batch.data() + copy * count);
        }
        if (sorter.prepare != nullptr) {
            sorter.prepare();
        }
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t copy = 0; copy < copies; ++copy) {
            sorter.sort(batch.data() + copy * count, count);
        }
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (!allSorted(batch, count)) {
            state.SkipWithError("the sort left its input out of order");
            anySortFailed = true;
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<benchmark::IterationCount>(copies * count));
}

// Registers every sorter on every workload, the sorters of one input side by
// side so that their times are taken close together.
void registerBenchmarks() {
    for (const Workload& workload : workloads) {
        for (const std::size_t count : workload.sizes) {
            for (const Sorter& sorter : sorters) {
                if (sorter.runs != nullptr && !sorter.runs()) {
                    continue;
                }
                const std::string name =
                    std::string(sorter.name) + "/" + workload.shape + "/" + std::to_string(count);
                benchmark::RegisterBenchmark(name.c_str(), sortCopies, sorter, workload, count)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

// The value of the first line of /proc/cpuinfo that starts with key, or an
// empty string where there is none (another system, or a sandbox without it).
std::string cpuinfoField(const std::string& key) {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        const std::size_t colon = line.find(':');
        if (line.rfind(key, 0) == 0 && colon != std::string::npos && colon + 2 <= line.size()) {
            return line.substr(colon + 2);
        }
    }
    return {};
}

// Which of the features that decide the sorts' paths this processor lists,
// in this order, separated by spaces.
std::string pathFeatures() {
    static const char* const named[] = {"sse2",     "avx2",       "bmi1",     "bmi2",
                                        "popcnt",   "avx512f",    "avx512bw", "avx512vl",
                                        "avx512dq", "avx512vbmi2"};
    std::string all(" ");
    all.append(cpuinfoField("flags")).append(" ");
    std::string listed;
    for (const char* feature : named) {
        std::string word(" ");
        word.append(feature).append(" ");
        if (all.find(word) != std::string::npos) {
            listed += (listed.empty() ? "" : " ");
            listed += feature;
        }
    }
    return listed;
}

// Records in the results what they were measured on, read from the machine
// as the run starts, so that a report says it from the run itself.
void recordMachine() {
    benchmark::AddCustomContext("processor", cpuinfoField("model name"));
    benchmark::AddCustomContext("processor_features", pathFeatures());
    benchmark::AddCustomContext("qs_path", quicksort_internal::chosenPath().name);
    benchmark::AddCustomContext("compiler", __VERSION__);
}

}  // namespace

int main(int argc, char** argv) {
    registerBenchmarks();
    recordMachine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return anySortFailed ? 1 : 0;
}
