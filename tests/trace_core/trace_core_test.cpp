// The trace records the library's own partition calls: replaying each call's
// exchanges gives what partition itself leaves, the calls are exactly the
// ranges quickSort partitions, and the steps and the closed form agree with
// the exchanges. The input reader shows bad tokens safely.

#include "core/input.h"
#include "core/trace.h"
#include "output/base64.h"
#include "quicksort.h"
#include "sort_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <random>
#include <utility>
#include <vector>

namespace {

using trace::Call;
using trace::Detail;
using trace::StepKind;

std::vector<int> randomValues(std::mt19937& rng, int n, int spread) {
    std::uniform_int_distribution<int> value(spread == INT_MAX ? INT_MIN : 0, spread);
    std::vector<int> values(n);
    std::generate(values.begin(), values.end(), [&] { return value(rng); });
    return values;
}

// Replays the steps' exchanges on array and checks that each step moves i or
// j as its kind says.
void replaySteps(const Call& call, std::vector<int>& array) {
    int i = call.low;
    int j = call.high;
    // Every comparison counted is one pass or one stop.
    long long comparisons = 0;
    for (const trace::Step& step : call.steps) {
        if (step.kind == StepKind::iPasses || step.kind == StepKind::iStops ||
            step.kind == StepKind::jPasses || step.kind == StepKind::jStops) {
            ++comparisons;
        }
        switch (step.kind) {
            case StepKind::iPasses:
                ASSERT_EQ(step.i, i + 1);
                ASSERT_LT(array[i], call.pivot);
                break;
            case StepKind::jPasses:
                ASSERT_EQ(step.j, j - 1);
                ASSERT_GE(array[j], call.pivot);
                break;
            case StepKind::iStops:
                ASSERT_TRUE(step.i == step.j || array[step.i] >= call.pivot);
                break;
            case StepKind::jStops:
                ASSERT_TRUE(step.i == step.j || array[step.j] < call.pivot);
                break;
            case StepKind::exchange:
                std::swap(array[step.i], array[step.j]);
                break;
            case StepKind::meet:
                ASSERT_EQ(step.i, step.j);
                break;
            case StepKind::pivot:
                std::swap(array[step.i], array[call.high]);
                break;
        }
        i = step.i;
        j = step.j;
    }
    ASSERT_FALSE(call.steps.empty());
    EXPECT_EQ(call.steps.back().kind, StepKind::pivot);
    EXPECT_EQ(i, call.index);
    EXPECT_EQ(comparisons, call.comparisons);
}

// Checks trace against the library, call by call, for input.
void expectFaithful(const std::vector<int>& input, Detail detail) {
    const trace::Trace result = trace::traceSort(input, detail);
    ASSERT_EQ(result.status, trace::Status::ok);
    std::vector<int> array = input;
    // The ranges quickSort must still partition: the whole one, then the
    // parts of two or more values that each call leaves.
    std::deque<std::pair<int, int>> pending;
    if (input.size() > 1) {
        pending.emplace_back(0, static_cast<int>(input.size()) - 1);
    }
    int previousFrame = -1;
    for (const Call& call : result.calls) {
        // Only a recursion opens a frame, on at most half the range.
        ASSERT_LE(call.frame, previousFrame + 1);
        ASSERT_LE(static_cast<std::size_t>(call.high - call.low + 1), input.size() >> call.frame);
        previousFrame = call.frame;
        const auto range =
            std::find(pending.begin(), pending.end(), std::pair{call.low, call.high});
        ASSERT_NE(range, pending.end()) << "partition(" << call.low << ", " << call.high
                                        << ") is no range quickSort has left to partition";
        pending.erase(range);
        std::vector<int> expected = array;
        const int index = partition(expected.data(), call.low, call.high);
        ASSERT_EQ(call.index, index);
        ASSERT_EQ(call.pivot, array[call.high]);
        if (detail == Detail::steps) {
            std::vector<int> stepped = array;
            replaySteps(call, stepped);
            ASSERT_EQ(stepped, expected)
                << "the steps of partition(" << call.low << ", " << call.high << ")";
        }
        for (const auto& [a, b] : call.exchanges) {
            std::swap(array[a], array[b]);
        }
        ASSERT_EQ(array, expected)
            << "the exchanges of partition(" << call.low << ", " << call.high << ")";
        // The closed form's pairs are the scan's exchanges, the pivot's last.
        const trace::ClosedForm& form = call.closedForm;
        ASSERT_EQ(form.split, call.index);
        ASSERT_EQ(form.leftMisplaced.size() + 1, call.exchanges.size());
        for (std::size_t k = 0; k < form.leftMisplaced.size(); ++k) {
            ASSERT_EQ(call.exchanges[k], std::pair(form.leftMisplaced[k], form.rightMisplaced[k]));
        }
        ASSERT_EQ(call.exchanges.back(), std::pair(call.index, call.high));
        for (const auto& part : {std::pair{call.low, index - 1}, std::pair{index + 1, call.high}}) {
            if (part.first < part.second) {
                pending.push_back(part);
            }
        }
    }
    EXPECT_TRUE(pending.empty()) << pending.size() << " ranges were never partitioned";
    std::vector<int> sorted = input;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(result.sorted, sorted);
    EXPECT_EQ(array, sorted);
}

TEST(TraceCore, FollowsTheLibraryOnRandomInputs) {
    std::mt19937 rng(2026);
    for (const int spread : {1, 3, 100, INT_MAX}) {
        for (const int n : {1, 2, 3, 5, 8, 17, 64, 65, 200, 1000}) {
            const std::vector<int> input = randomValues(rng, n, spread);
            // Few distinct values make the steps grow as n^2: past the
            // budget at 1,000.
            if (n <= 200) {
                expectFaithful(input, Detail::steps);
            }
            expectFaithful(input, Detail::calls);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(TraceCore, FollowsTheLibraryOnShapesThatStressIt) {
    std::vector<int> ascending(300);
    for (int k = 0; k < 300; ++k) {
        ascending[k] = k - 150;
    }
    const std::vector<int> descending(ascending.rbegin(), ascending.rend());
    for (const std::vector<int>& input :
         {ascending, descending, std::vector<int>(300, 7),
          std::vector<int>{INT_MAX, INT_MIN, 0, -1, INT_MAX, INT_MIN}}) {
        expectFaithful(input, Detail::steps);
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST(TraceCore, CountsWhatTheScanDoes) {
    const trace::Trace result = trace::traceSort({3, 7, 1, 9, 4}, Detail::steps);
    ASSERT_EQ(result.calls.size(), 3U);
    const Call& first = result.calls[0];
    EXPECT_EQ(first.depth, 0);
    // i: 3, 7; j: 4, 9, 1; i: 1, 7; then j's check at the meeting.
    EXPECT_EQ(first.comparisons, 8);
    EXPECT_EQ(first.exchanges, (std::vector<std::pair<int, int>>{{1, 2}, {2, 4}}));
    EXPECT_EQ(result.calls[1].depth, 1);
    EXPECT_EQ(result.calls[2].depth, 1);
    EXPECT_EQ(result.greatestDepth, 1);
    EXPECT_EQ(result.exchanges, 4);
    // Equal parts: the right one is the recursion, the left one the loop.
    EXPECT_EQ(result.calls[1].low, 3);
    EXPECT_EQ(result.calls[1].frame, 1);
    EXPECT_EQ(result.calls[2].frame, 0);
    EXPECT_EQ(result.greatestStack, 2);
}

// The tree of partitions is as deep as the input makes it, the call stack
// never deeper than log2(n) + 1 frames: on sorted input one frame does it all.
TEST(TraceCore, KeepsTheCallStackShallow) {
    std::vector<int> descending(300);
    for (int k = 0; k < 300; ++k) {
        descending[k] = 300 - k;
    }
    const trace::Trace sorted = trace::traceSort(descending, Detail::calls);
    EXPECT_EQ(sorted.greatestDepth, 298);
    EXPECT_EQ(sorted.greatestStack, 1);
    std::mt19937 rng(7);
    for (const int n : {2, 100, 4096, 100000}) {
        const trace::Trace random = trace::traceSort(randomValues(rng, n, INT_MAX), Detail::calls);
        EXPECT_LE(random.greatestStack, static_cast<int>(std::log2(n)) + 1) << n;
    }
}

TEST(TraceCore, StopsRecordingStepsPastTheBudget) {
    std::vector<int> ascending(200);
    for (int k = 0; k < 200; ++k) {
        ascending[k] = k;
    }
    // About n^2 / 2 steps on ascending input: far past a budget of 1000.
    const trace::Trace over = trace::traceSort(ascending, Detail::steps, 1000);
    EXPECT_EQ(over.status, trace::Status::tooManySteps);
    EXPECT_TRUE(over.calls.back().steps.empty()) << "no steps are kept past the budget";
    EXPECT_EQ(trace::traceSort(ascending, Detail::calls, 1000).status, trace::Status::ok);
    // A budget of exactly the steps taken is enough.
    const long long steps = trace::traceSort(ascending, Detail::steps, LLONG_MAX).steps;
    EXPECT_EQ(trace::traceSort(ascending, Detail::steps, steps).status, trace::Status::ok);
    EXPECT_EQ(trace::traceSort(ascending, Detail::steps, steps - 1).status,
              trace::Status::tooManySteps);
}

// Partitions that go wrong, as a fault in the library would: the recorder
// names the call that differs from the scan, or says that values outside
// every range changed.
constexpr int wrongLength = 9;

int exchangesOnePairTooMany(int* array, int low, int high) {
    const int p = partition(array, low, high);
    std::swap(array[low], array[high]);
    return p;
}

int returnsAHigherIndex(int* array, int low, int high) {
    const int p = partition(array, low, high);
    return p < high ? p + 1 : p - 1;
}

int returnsALowerIndex(int* array, int low, int high) {
    const int p = partition(array, low, high);
    return p > low ? p - 1 : p + 1;
}

// From the second call on, each exchanges a value at its range's end with
// the one beside it outside the range.
int movesAValueOutOfItsRange(int* array, int low, int high) {
    const int p = partition(array, low, high);
    if (high + 1 < wrongLength) {
        std::swap(array[high], array[high + 1]);
    } else if (low > 0) {
        std::swap(array[low - 1], array[low]);
    }
    return p;
}

// From the second call on, each writes to an end of the array outside its
// range.
int writesOutsideItsRange(int* array, int low, int high) {
    const int p = partition(array, low, high);
    if (low > 0 || high + 1 < wrongLength) {
        array[low > 0 ? 0 : wrongLength - 1] = -1;
    }
    return p;
}

// From the second call on, each writes value where the first call put its
// pivot, which no later range holds.
int firstPivot = -1;

template <int value>
int writesOverThePlacedPivot(int* array, int low, int high) {
    const int p = partition(array, low, high);
    if (low == 0 && high == wrongLength - 1) {
        firstPivot = p;
    } else {
        array[firstPivot] = value;
    }
    return p;
}

// A partition for quickSort's loop that uses nothing outside its range.
template <int (*Partition)(int*, int, int)>
struct RangeOnly {
    static int partition(int* array, int low, int high, const int* /*sortEnd*/) {
        return Partition(array, low, high);
    }
};

template <int (*Partition)(int*, int, int)>
trace::Trace traceWith(const std::vector<int>& input) {
    trace::Trace result;
    result.input = input;
    result.sorted = input;
    result.detail = Detail::steps;
    trace::Recorder recorder(result, trace::stepBudget);
    quicksort_internal::quickSortWith<RangeOnly<Partition>>(
        result.sorted.data(), 0, static_cast<int>(input.size()) - 1, recorder);
    recorder.finish();
    return result;
}

TEST(TraceCore, NamesThePartitionThatDiffersFromTheScan) {
    // The first call puts the pivot 5 at index 4, and quickSort takes the
    // right part, [5, 8], first, as the parts are equally long.
    const std::vector<int> input = {3, 9, 1, 7, 8, 2, 6, 4, 5};
    ASSERT_EQ(input.size(), static_cast<std::size_t>(wrongLength));
    ASSERT_EQ(traceWith<partition>(input).status, trace::Status::ok);
    for (const auto& [result, message] :
         {std::pair{traceWith<exchangesOnePairTooMany>(input),
                    "internal error: partition(0, 8) differs from the two-index scan"},
          std::pair{traceWith<returnsAHigherIndex>(input),
                    "internal error: partition(0, 8) differs from the two-index scan"},
          std::pair{traceWith<returnsALowerIndex>(input),
                    "internal error: partition(0, 8) differs from the two-index scan"},
          std::pair{traceWith<movesAValueOutOfItsRange>(input),
                    "internal error: partition(5, 8) differs from the two-index scan"},
          std::pair{traceWith<writesOutsideItsRange>(input),
                    "internal error: quickSort changed values outside the ranges it "
                    "partitioned"},
          std::pair{traceWith<writesOverThePlacedPivot<-1>>(input),
                    "internal error: quickSort changed values outside the ranges it "
                    "partitioned"},
          std::pair{traceWith<writesOverThePlacedPivot<100>>(input),
                    "internal error: quickSort changed values outside the ranges it "
                    "partitioned"}}) {
        EXPECT_EQ(result.status, trace::Status::mismatch) << message;
        EXPECT_EQ(trace::describeMismatch(result), message);
    }
}

// The recorder's check of the closed form against the scan, on a call
// of 3 7 1 9 4 as recorded and with each of its parts wrong in turn.
TEST(TraceCore, ChecksTheClosedFormAgainstTheExchanges) {
    const trace::Call call = trace::traceSort({3, 7, 1, 9, 4, 2, 8, 0, 5}, Detail::calls).calls[0];
    ASSERT_EQ(call.closedForm.leftMisplaced.size(), 2U) << "the call needs two pairs";
    ASSERT_TRUE(trace::pairsMatchExchanges(call));
    ASSERT_EQ(call.exchanges.size(), 3U);
    // Each fault alone, so that every check has one it must catch.
    using Fault = void (*)(trace::Call&);
    const std::vector<std::pair<const char*, Fault>> faults = {
        {"a pair too few on the left",
         [](trace::Call& c) { c.closedForm.leftMisplaced.pop_back(); }},
        {"on the right", [](trace::Call& c) { c.closedForm.rightMisplaced.pop_back(); }},
        {"a pair and an exchange too few, on the left",
         [](trace::Call& c) {
             c.closedForm.leftMisplaced.pop_back();
             c.exchanges.erase(c.exchanges.begin() + 1);
         }},
        {"an exchange too many first",
         [](trace::Call& c) {
             c.exchanges.insert(c.exchanges.begin(), {0, 1});
         }},
        {"an exchange too many last", [](trace::Call& c) { c.exchanges.emplace_back(0, 1); }},
        {"one too few first", [](trace::Call& c) { c.exchanges.erase(c.exchanges.begin()); }},
        {"no exchange for the pivot", [](trace::Call& c) { c.exchanges.pop_back(); }},
        {"left pairs in the wrong order",
         [](trace::Call& c) {
             std::swap(c.closedForm.leftMisplaced[0], c.closedForm.leftMisplaced[1]);
         }},
        {"the first exchange one lower", [](trace::Call& c) { --c.exchanges[0].second; }},
        {"the second exchange one higher", [](trace::Call& c) { ++c.exchanges[1].second; }},
        {"the split one on", [](trace::Call& c) { ++c.closedForm.split; }},
        {"the split one back", [](trace::Call& c) { --c.closedForm.split; }},
    };
    for (const auto& [what, fault] : faults) {
        trace::Call wrong = call;
        fault(wrong);
        EXPECT_FALSE(trace::pairsMatchExchanges(wrong)) << what;
    }
}

TEST(TraceCore, EncodesTheModuleInBase64) {
    // A buffer of exactly the bytes, so that AddressSanitizer sees a read
    // past its end; a string's would land on its terminating zero.
    const auto encoded = [](const std::string& bytes) {
        const std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
        return trace::base64(buffer.data(), buffer.size());
    };
    // RFC 4648's own examples, each remainder of three, and the high bits.
    for (const auto& [bytes, text] :
         {std::pair{"", ""}, std::pair{"f", "Zg=="}, std::pair{"fo", "Zm8="},
          std::pair{"foo", "Zm9v"}, std::pair{"foob", "Zm9vYg=="}, std::pair{"fooba", "Zm9vYmE="},
          std::pair{"\xff\xfe\xfd", "//79"}}) {
        EXPECT_EQ(encoded(bytes), text) << bytes;
    }
}

}  // namespace

namespace {

// What the reader says of text: its values, or its message.
std::string readOf(const std::string& text) {
    const trace::Values parsed = trace::parseValues(text);
    if (parsed.error != trace::InputError::none) {
        return trace::describe(parsed.error, parsed.token);
    }
    std::string shown;
    for (const int value : parsed.values) {
        shown += shown.empty() ? "" : " ";
        shown += std::to_string(value);
    }
    return shown;
}

// shown in quotes and marked as cut short.
std::string cutShort(const std::string& shown) {
    std::string text = "'";
    text += shown;
    return text + "'...";
}

// A bad token is shown as its characters where they are whole UTF-8 that a
// terminal shows as themselves, and not spaces that separate nothing, else
// byte by byte as \xNN; a long one is cut at a character's end. Leading
// zeros are no part of an int's length.
TEST(TraceInput, ShowsEachTokenAsItCanBeShownSafely) {
    const std::string a39(39, 'a');
    const std::string zeros(50, '0');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x", "'x'"},
        {"\xc2\xa0", "'\\xc2\\xa0'"},                  // U+00A0, a no-break space
        {"\xc2\xa1", "'\xc2\xa1'"},                    // U+00A1, the first shown after C1
        {"\xc2\x85", "'\\xc2\\x85'"},                  // U+0085, a C1 control
        {"\xc1\xbf", "'\\xc1\\xbf'"},                  // overlong
        {"\xc2\x7f", "'\\xc2\\x7f'"},                  // no continuation byte
        {"\xdf\xbf", "'\xdf\xbf'"},                    // U+07FF
        {"\xe0\x9f\xbf", "'\\xe0\\x9f\\xbf'"},         // overlong
        {"\xe0\xa0\x80", "'\xe0\xa0\x80'"},            // U+0800
        {"\xe2\x82\xac", "'\xe2\x82\xac'"},            // the euro sign
        {"\xe2\x82\x41", "'\\xe2\\x82A'"},             // a third byte that continues nothing
        {"\xe2\x82", "'\\xe2\\x82'"},                  // cut short
        {"\xed\x9f\xbf", "'\xed\x9f\xbf'"},            // U+D7FF
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},         // a surrogate
        {"\xef\xbf\xbd", "'\xef\xbf\xbd'"},            // U+FFFD
        {"\xef\xbb\xbf", "'\\xef\\xbb\\xbf'"},         // U+FEFF, hidden
        {"\xd8\x9b\xd8\x9c", "'\xd8\x9b\\xd8\\x9c'"},  // U+061B shown, U+061C reorders
        {"\xe1\xbf\xbf\xe2\x80\x80", "'\xe1\xbf\xbf\\xe2\\x80\\x80'"},     // U+1FFF, U+2000 a space
        {"\xe2\x80\x8a\xe2\x80\x8b", "'\\xe2\\x80\\x8a\\xe2\\x80\\x8b'"},  // U+200A, U+200B
        {"\xe2\x80\xb0\xe2\x80\xaf", "'\xe2\x80\xb0\\xe2\\x80\\xaf'"},     // U+2030, U+202F a space
        {"\xe1\x9a\x80\xe1\xa0\x8e", "'\\xe1\\x9a\\x80\\xe1\\xa0\\x8e'"},  // U+1680, U+180E
        {"\xe3\x80\x80\xe3\x80\x81", "'\\xe3\\x80\\x80\xe3\x80\x81'"},     // U+3000 a space, U+3001
        {"\xe2\x81\xa9\xe2\x81\xaa", "'\\xe2\\x81\\xa9\xe2\x81\xaa'"},     // U+2069, U+206A
        {"\xe2\x80\x8f", "'\\xe2\\x80\\x8f'"},  // U+200F, the last of the zero-width marks
        {"\xe2\x80\xa7\xe2\x80\xa8", "'\xe2\x80\xa7\\xe2\\x80\\xa8'"},  // U+2027, U+2028
        {"\xe2\x81\x9e\xe2\x81\x9f", "'\xe2\x81\x9e\\xe2\\x81\\x9f'"},  // U+205E, U+205F a space
        {"\xf0\x8f\xbf\xbf", "'\\xf0\\x8f\\xbf\\xbf'"},                 // overlong
        {"\xf0\x9f\x98\x80", "'\xf0\x9f\x98\x80'"},                     // U+1F600
        {"\xf3\xbf\xbf\xbf", "'\xf3\xbf\xbf\xbf'"},                     // U+FFFFF
        {"\xf4\x8f\xbf\xbf", "'\xf4\x8f\xbf\xbf'"},                     // U+10FFFF
        {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},                 // past U+10FFFF
        {"\xf5\x80\x80\x80", "'\\xf5\\x80\\x80\\x80'"},
        {a39 + "\xf0\x9f\x98\x80", cutShort(a39)},  // a character across the cut
        {std::string(36, 'a') + "\xf0\x9f\x98\x80x",
         cutShort(std::string(36, 'a') + "\xf0\x9f\x98\x80")},
    };
    for (const auto& [token, shown] : cases) {
        EXPECT_EQ(readOf(token), "not an integer: " + shown) << shown;
    }
    EXPECT_EQ(readOf(zeros + "5 -" + std::string(31, '0') + "2147483648"), "5 -2147483648");
    // 43 bytes, as many as are kept, of which ten digits count.
    EXPECT_EQ(readOf(std::string(33, '0') + "2147483647"), "2147483647");
    EXPECT_EQ(
        readOf(std::string(31, '0') + "2147483648"),
        "outside int (-2147483648 to 2147483647): " + cutShort(std::string(31, '0') + "214748364"));
}

// A token's first byte that is not a digit makes it not an integer, at any
// length; digits alone are outside int by their value. The text is read up
// to its limit of bytes, and no further.
TEST(TraceInput, JudgesATokenByItsFirstNonDigitAndStopsPastTheByteLimit) {
    const std::string range = "outside int (-2147483648 to 2147483647): ";
    const std::string digits40(40, '1');
    // Built by appending: g++ 12 warns wrongly of "-" + a string here.
    std::string negative = "-";
    negative.append(digits40).append(100, '1');
    for (const auto& [text, said] : std::vector<std::pair<std::string, std::string>>{
             {"12345678901x", "not an integer: '12345678901x'"},
             {digits40 + "123x", "not an integer: " + cutShort(digits40)},
             {digits40 + std::string(100, '1') + "x", "not an integer: " + cutShort(digits40)},
             {negative, range + cutShort(negative.substr(0, 40))},
             {std::string(trace::byteLimit - 1, ' ') + "7", "7"},
             {std::string(trace::byteLimit, ' ') + "7",
              "more than " + std::to_string(trace::byteLimit) + " bytes of input"},
             {std::string(trace::byteLimit, '1'), range + cutShort(digits40)},
             {std::string(trace::byteLimit, '1') + "x",
              "more than " + std::to_string(trace::byteLimit) + " bytes of input"},
             {"x " + std::string(trace::byteLimit, ' '), "not an integer: 'x'"},
             // The first fault is the one named, whatever comes after it.
             {"x,1", "not an integer: 'x'"},
         }) {
        EXPECT_EQ(readOf(text), said) << text.substr(0, 60);
    }
}

}  // namespace
