// Grading a learner's result: the JSON reader on good and bad texts, and
// results replayed against the library's trace, as text and CSV.

#include "grading/result.h"
#include "acts_on_reader.h"
#include "core/learner.h"
#include "drawn_values.h"
#include "grading/exercise.h"
#include "grading/grade_words.h"
#include "grading/json_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// count objects or arrays, each opened by open and closed by close, around 0.
std::string nested(const std::string& open, int count, const std::string& close) {
    // The 0 in the middle makes the text valid JSON when the brackets match: nested("[", 2, "]")
    // gives [[0]]. The caller chooses open and close, so one helper serves arrays and objects with
    // a member name in each opening.
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += open;
    }
    text += '0';
    for (int k = 0; k < count; ++k) {
        text += close;
    }
    return text;
}

// One valid text is checked value by value, then a table of faulty ones. Each faulty text pairs
// with its whole message, so a change to the wording or to the byte a fault is reported at fails
// here.
TEST(JsonInput, ReadsWhatJsonAllowsAndNamesTheFirstFault) {
    std::string error;
    const auto value = trace::parseJson(
        R"( {"a": [1, -2.5e1, true, false, null, 1E+2, 250e-1], "b": "x\"\\\/\n\u00e9\ud83d\ude00", "c": {}} )",
        error);
    ASSERT_TRUE(value) << error;
    const trace::JsonValue* a = value->member("a");
    // ASSERT, not EXPECT, here and on the size below: the lines that follow dereference a and
    // index items up to 6, which must not run on a null pointer or a shorter array.
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->items.size(), 7U);
    EXPECT_TRUE(a->items[0].isInt());
    // -2.5e1 is -2.5 times 10, so -25. The fraction and the exponent cancel out, and isInt judges
    // the value and not its spelling.
    EXPECT_EQ(a->items[1].number, -25);
    EXPECT_TRUE(a->items[1].isInt()) << "a whole number, in whatever notation";
    EXPECT_TRUE(a->items[2].boolean);
    EXPECT_EQ(a->items[4].kind, trace::JsonValue::Kind::null);
    EXPECT_EQ(a->items[5].number, 100) << "an exponent's sign";
    EXPECT_EQ(a->items[6].number, 25);
    EXPECT_EQ(value->member("b")->string, "x\"\\/\n\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(value->member("c")->kind, trace::JsonValue::Kind::object);
    // A name the object does not hold gives a null pointer, so a caller can tell a member left out
    // from one whose value is null.
    EXPECT_EQ(value->member("d"), nullptr);
    // Offsets count bytes from 0, and white space is passed over before a fault is placed: in {"a"
    // 1} the colon is missed at the 1, byte 5, not at the space, byte 4. The nesting rows fail at
    // the 65th opening: 64 brackets come before it, or 64 times the 5 bytes of {"a": which is 320.
    // The no-break space is split from the 1 after it because \xa01 would read as one hex escape.
    for (const auto& [text, said] : std::vector<std::pair<std::string, std::string>>{
             {"", "the text ends before a value at byte 0"},
             {"[1,]", "not a JSON value at byte 3"},
             {"[1 2]", "an array without , or ] at byte 3"},
             {"[1}", "an array without , or ] at byte 2"},
             {"{\"a\" 1}", "a member without : at byte 5"},
             {"{1: 2}", "a member without a quoted name at byte 1"},
             {"\"a\nb\"", "a control character in a string at byte 3"},
             {"\"\\x\"", "a bad escape in a string at byte 3"},
             {"\"\\ud800\"", "a high surrogate without its low half at byte 7"},
             {"\"abc", "a string without its closing quote at byte 4"},
             {"01", "not a JSON value at byte 2"},
             {"1.", "a number without digits after its point at byte 2"},
             {"1e999", "a number out of range at byte 5"},
             {"1e", "a number without digits in its exponent at byte 2"},
             {"[1e 5]", "a number without digits in its exponent at byte 3"},
             {"[1e,5]", "a number without digits in its exponent at byte 3"},
             {"\"\\u00zz\"", "a \\u escape without four hex digits at byte 3"},
             {"\"\\u0041", "a string without its closing quote at byte 7"},
             {"\"\\u004", "a \\u escape cut short at byte 3"},
             // JSON's white space is these four bytes alone.
             {"\f1", "not a JSON value at byte 0"},
             {"[1,\v2]", "not a JSON value at byte 3"},
             {"\xc2\xa0"
              "1",
              "not a JSON value at byte 0"},
             {"true false", "unexpected text at byte 5"},
             {std::string(65, '[') + std::string(65, ']'), "nested too deeply at byte 64"},
             {nested(R"({"a":)", 65, "}"), "nested too deeply at byte 320"},
         }) {
        // The same error string serves each row, so a parse that failed without setting its
        // message would show the previous row's and fail the comparison below.
        EXPECT_FALSE(trace::parseJson(text, error)) << text;
        EXPECT_EQ(error, said) << text;
    }
    // As deep as it may be nested, and no deeper.
    for (const auto& [open, close] : {std::pair{R"({"a":)", "}"}, std::pair{"[", "]"}}) {
        // 64 openings parse where the 65 in the table above do not, which pins the limit from both
        // sides. The 0 inside is a plain value and adds no level.
        EXPECT_TRUE(trace::parseJson(nested(open, 64, close), error)) << open << ": " << error;
    }
}

// A result of 3 7 1 9 4 by Predict at every chance: the whole run the page
// asks, a wrong next range and a skipped stop of j among it.
constexpr char predictResult[] =
    R"({"kind":"quicksort-trace result","version":1,"page":"quicksort-trace 1.0.0",
"name":"Ada","title":"Week 3","mode":"predict","ask":1,"values":[3,7,1,9,4],"records":[
{"ms":1500,"kind":"pivot","call":0,"step":0,"answer":[2],"right":true},
{"ms":3100,"kind":"j-stop","call":0,"step":2,"answer":[2],"right":true},
{"ms":5000,"kind":"i-stop","call":0,"step":6,"answer":[2],"right":true},
{"ms":9000,"kind":"range","call":1,"step":-1,"answer":[0,1],"right":false},
{"ms":9500,"kind":"exchange","call":1,"step":0,"answer":[],"right":true},
{"ms":10000,"kind":"range","call":2,"step":-1,"answer":[0,1],"right":true},
{"ms":11000,"kind":"pivot","call":2,"step":0,"answer":[0],"right":true},
{"ms":72000,"kind":"j-stop","call":2,"step":1,"answer":null,"right":false}],
"summary":{"right":6,"asked":7,"skipped":1}})";

// And by Partition it yourself: an exchange the scan does not make first.
constexpr char partitionResult[] =
    R"({"kind":"quicksort-trace result","version":1,"name":"Bob, \"B\"",
"mode":"partition","ask":2,"values":[3,7,1,9,4],"records":[
{"ms":1000,"move":"exchange","answer":[1,3],"right":false},
{"ms":2000,"move":"exchange","answer":[2,1],"right":true},
{"ms":2500,"move":"place-pivot","answer":[],"right":true},
{"ms":3000,"move":"pivot","answer":[2],"right":true},
{"ms":4000,"move":"range","answer":[4,3],"right":true},
{"ms":4500,"move":"place-pivot","answer":[],"right":true},
{"ms":5000,"move":"pivot","answer":[3],"right":true},
{"ms":6000,"move":"range","answer":[0,1],"right":true},
{"ms":6500,"move":"place-pivot","answer":[],"right":true},
{"ms":7000,"move":"pivot","answer":[0],"right":true}],
"summary":{"calls":3,"mistakes":{"exchange":1,"pivot":0,"range":0}}})";

// Edits the first occurrence only, so from must be long enough to single out the record meant.
// "answer":[2] hits record 1 of predictResult, while "answer":[0,1],"right":false passes over
// record 6, which has the same answer but is right, and hits record 4.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // An edit that matches nothing would leave a good file good and blur what the test checks, so
    // it is a failure in itself, shown with the text that was looked for.
    EXPECT_NE(at, std::string::npos) << from;
    // The guard is needed because std::string::replace throws std::out_of_range when given npos as
    // its position. Without it one stale edit would end the test before the other rows ran.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// One line a file, its columns as wide as their widest cell.
constexpr char gradesOfExamples[] =
    R"(file             name        title     mode       ask  values     result                                                                                                time
ada.json         'Ada'       'Week 3'  predict    1    3 7 1 9 4  6 of 8 right, 1 skipped: i-stop 1/1, j-stop 1/2 (1 skipped), exchange 1/1, pivot 2/2, range 1/2     1m 12s
bob.json         'Bob, "B"'  -         partition  -    3 7 1 9 4  sorted, 3 of 3 calls, 2 with no move refused; mistakes: exchanges 1, pivot places 0, next ranges 0      7s
unfinished.json  'Bob, "B"'  -         partition  -    3 7 1 9 4  does not check out: it ends before the sorted end, with 1 of 3 calls done                                -
)";

TEST(Result, GradesEachFileByTheLibrarysTrace) {
    const std::vector<std::string> files = {"ada.json", "bob.json", "unfinished.json"};
    // The file is cut just before the comma that leads to the record at 4000 ms, so what is left
    // needs only the closing bracket to be valid JSON. Four records remain, which finish the first
    // call, and the new summary says so: 1 call, 1 refused exchange. The only thing wrong is that
    // the run stops early.
    std::string unfinished = partitionResult;
    unfinished = unfinished.substr(0, unfinished.find(",\n{\"ms\":4000")) +
                 R"(],"summary":{"calls":1,"mistakes":{"exchange":1,"pivot":0,"range":0}}})";
    // The grades stand in the order of the names in files, as the two lists are matched by
    // position in both the text and the CSV.
    const std::vector<trace::Grade> graded = {trace::gradeResult(predictResult),
                                              trace::gradeResult(partitionResult),
                                              trace::gradeResult(unfinished)};
    // Ada's 6 of 8 counts the skipped question among the eight, while the file's own summary says
    // 7 asked and 1 skipped. The time is that of the last record, 72000 ms, shown as 1m 12s. Bob's
    // refused exchange [1,3] falls in the first call, which leaves 2 of 3 calls with no move
    // refused.
    EXPECT_EQ(trace::gradesText(files, graded), gradesOfExamples);
    // Each row fills only the columns of its mode. Ada's has no calls or mistakes, Bob's no
    // answers, and a file with a problem has its name, mode and values and then the problem alone.
    // Unlike the text, the CSV keeps skips out of the answered columns: j-stop is 1,1 here and 1/2
    // there. Bob's ask stays empty although his file holds 2, and the quotes in his name are
    // doubled inside a quoted cell.
    EXPECT_EQ(
        trace::gradesCsv(files, graded),
        "file,name,title,mode,ask,values,right,answered,skipped,i-stop right,i-stop answered,"
        "j-stop right,j-stop answered,exchange right,exchange answered,pivot right,pivot answered,"
        "range right,range answered,calls done,calls,calls with no move refused,exchange mistakes,"
        "pivot mistakes,range mistakes,i-passes-equal,j-stops-on-equal,j-stops-on-pivot,"
        "j-passes-i,first-value-pivot,place-counts-equal,one-index-scan,exchange-after-meeting,"
        "left-part-first,left-first-on-tie,range-holds-pivot,seconds,problem\r\n"
        "ada.json,Ada,Week 3,predict,1,3 7 1 9 4,6,7,1,1,1,1,1,1,1,2,2,1,2,,,,,,,not exercised,"
        "not exercised,contradicted,not exercised,contradicted,not exercised,not exercised,not "
        "exercised,supported,supported,contradicted,72.0,\r\n"
        "bob.json,\"Bob, \"\"B\"\"\",,partition,,3 7 1 9 4,,,,,,,,,,,,,,3,3,2,1,0,0,not "
        "exercised,not exercised,contradicted,not exercised,contradicted,not exercised,not "
        "exercised,contradicted,contradicted,contradicted,contradicted,7.0,\r\n"
        "unfinished.json,\"Bob, \"\"B\"\"\",,partition,,3 7 1 9 4,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"
        "\"it ends before the sorted end, with 1 of 3 calls done\"\r\n");
    // A file of no name is an empty cell still: its line has the header's
    // columns.
    const std::string unnamed = trace::gradesCsv({""}, {trace::gradeResult("{")});
    const std::size_t header = unnamed.find("\r\n");
    // Comparing commas compares columns only as long as no cell holds a comma itself. That is so
    // for this row: the text { yields a problem without one, and the other cells are empty.
    EXPECT_EQ(
        std::count(unnamed.begin(), unnamed.begin() + static_cast<std::ptrdiff_t>(header), ','),
        std::count(unnamed.begin() + static_cast<std::ptrdiff_t>(header), unnamed.end(), ','))
        << unnamed;
}

// Each wrong move counts as a mistake of its own kind, and keeps its call
// out of the score: here a wrong next range in the call of the wrong
// exchange, and a wrong pivot in the last call.
TEST(Result, CountsEachMistakeByItsKindAndItsCall) {
    // Each added record is timed between its neighbours, 3500 between 3000 and 4000 and 6800
    // between 6500 and 7000, because a record timed before the one ahead of it would be refused.
    // Both are marked wrong, as the replay would refuse a wrong move that claims to be right.
    std::string text =
        replaced(partitionResult, "{\"ms\":4000,\"move\":\"range\"",
                 "{\"ms\":3500,\"move\":\"range\",\"answer\":[0,0],\"right\":false},\n"
                 "{\"ms\":4000,\"move\":\"range\"");
    text = replaced(text, "{\"ms\":7000,\"move\":\"pivot\"",
                    "{\"ms\":6800,\"move\":\"pivot\",\"answer\":[1],\"right\":false},\n"
                    "{\"ms\":7000,\"move\":\"pivot\"");
    // The summary has to follow the two added mistakes, or the file would be refused for a summary
    // that does not match its records. The exchange count of 1 was there already.
    text = replaced(text, "\"pivot\":0,\"range\":0", "\"pivot\":1,\"range\":1");
    const trace::Grade grade = trace::gradeResult(text);
    ASSERT_EQ(grade.problem, "");
    // One of each kind: a mistake booked under the wrong kind would leave a 0 and a 2 here.
    EXPECT_EQ(grade.mistakes, (std::array<int, 3>{1, 1, 1}));
    // Three mistakes but only two calls hit, since the first call has two of them: 3 - 2 = 1.
    // Taking one call off for each mistake would give 0.
    EXPECT_EQ(grade.cleanCalls, 1);
    EXPECT_NE(trace::gradesText({"bob.json"}, {grade})
                  .find("sorted, 3 of 3 calls, 1 with no move refused; mistakes: exchanges 1, "
                        "pivot places 1, next ranges 1"),
              std::string::npos);
}

// Times to the second, in minutes and seconds from 60 s on; more than
// eight values cut to the first eight and how many in all.
TEST(Result, ShowsTimesByTheMinuteAndCutsLongValues) {
    const std::string p = predictResult;
    const std::vector<std::string> files = {"a", "b", "c", "d", "e"};
    // The first three move only the last record's time, which stays later than the 11000 ms before
    // it. 59499 ms rounds down to 59 s, and 59500 rounds up to 60 s, which must show as 1m 00s and
    // not as 60s. The last two hold eight and nine values, one at the limit and one past it. Their
    // records were made for five values, so only the values column is looked for.
    const std::vector<trace::Grade> graded = {
        trace::gradeResult(replaced(p, "\"ms\":72000", "\"ms\":59499")),
        trace::gradeResult(replaced(p, "\"ms\":72000", "\"ms\":59500")),
        trace::gradeResult(replaced(p, "\"ms\":72000", "\"ms\":70000")),
        trace::gradeResult(replaced(p, "[3,7,1,9,4]", "[3,7,1,9,4,8,2,6]")),
        trace::gradeResult(replaced(p, "[3,7,1,9,4]", "[3,7,1,9,4,8,2,6,5]"))};
    const std::string text = trace::gradesText(files, graded);
    // The blanks and line ends are part of the check. A time is followed at once by the end of its
    // line. The eight values are followed by two blanks, so nothing was cut from them, while the
    // nine end in ... and the full count (9).
    for (const char* shown :
         {" 59s\n", " 1m 00s\n", " 1m 10s\n", " 3 7 1 9 4 8 2 6  ", " 3 7 1 9 4 8 2 6 ... (9) "}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    }
}

// The class's figures: each question by call, step and kind, the files that
// answered it and those right; the mistakes over the partition files; the
// files diagnosed with each misconception, and those whose values gave it
// no place; the files that do not check out left out.
TEST(Result, SumsTheClassUpByQuestion) {
    const trace::Grade wrongRange = trace::gradeResult(predictResult);
    // After the first call the pivot stands at 2, which leaves the parts [0,1] and [3,4], equally
    // long. The right one goes first on a tie, so [3,4] is the right answer. The summary rises
    // from 6 to 7 with it, as the file would not check out otherwise.
    const trace::Grade rightRange =
        trace::gradeResult(replaced(replaced(predictResult, "\"answer\":[0,1],\"right\":false",
                                             "\"answer\":[3,4],\"right\":true"),
                                    "\"right\":6,", "\"right\":7,"));
    // A file with a problem is left out of the summary, so if this edit went wrong the table below
    // would fail with lower counts and no hint of the cause.
    ASSERT_EQ(rightRange.problem, "");
    const std::vector<trace::Grade> graded = {
        wrongRange, rightRange, trace::gradeResult(partitionResult), trace::gradeResult("{")};
    // Calls are shown from 1 and steps are numbered through the whole trace, where the file counts
    // both from 0 within a call. In the last call the file's steps -1, 0 and 1 are 19, 20 and 21.
    // Both files skipped the last j-stop, and its row stays with 0 answering. The wrong [0,1]
    // supports left-part-first in Ada's CSV row, yet no file is diagnosed with it: one supporting
    // answer is not enough.
    EXPECT_EQ(trace::classSummary(graded, false),
              "question  call  before step  files answering  answered right\n"
              "pivot        1            2                2               2\n"
              "j-stop       1            4                2               2\n"
              "i-stop       1            8                2               2\n"
              "range        2           13                2               1\n"
              "exchange     2           14                2               2\n"
              "range        3           19                2               2\n"
              "pivot        3           20                2               2\n"
              "j-stop       3           21                0               0\n"
              "\n"
              "mistakes in   partition files  mistakes made\n"
              "exchanges                   1              1\n"
              "pivot places                1              0\n"
              "next ranges                 1              0\n"
              "\n"
              "misconception           files diagnosed  files that could not show it\n"
              "i-passes-equal                        0                             3\n"
              "j-stops-on-equal                      0                             3\n"
              "j-stops-on-pivot                      0                             0\n"
              "j-passes-i                            0                             3\n"
              "first-value-pivot                     0                             0\n"
              "place-counts-equal                    0                             3\n"
              "one-index-scan                        0                             3\n"
              "exchange-after-meeting                0                             2\n"
              "left-part-first                       0                             0\n"
              "left-first-on-tie                     0                             0\n"
              "range-holds-pivot                     0                             0\n");
    // With no predict file there is no question table, not even its header, and the output starts
    // at the mistakes. In CSV a blank line, a bare CR LF, parts the two tables.
    EXPECT_EQ(
        trace::classSummary({trace::gradeResult(partitionResult)}, true),
        "mistakes in,partition files,mistakes made\r\nexchanges,1,1\r\npivot places,1,0\r\nnext "
        "ranges,1,0\r\n\r\nmisconception,files diagnosed,files that could not show it\r\n"
        "i-passes-equal,0,1\r\nj-stops-on-equal,0,1\r\nj-stops-on-pivot,0,0\r\nj-passes-i,0,1\r\n"
        "first-value-pivot,0,0\r\nplace-counts-equal,0,1\r\none-index-scan,0,1\r\n"
        "exchange-after-meeting,0,0\r\nleft-part-first,0,0\r\nleft-first-on-tie,0,0\r\n"
        "range-holds-pivot,0,0\r\n");
}

// Values drawn for each learner make a question at one call and step
// another question in each file: such files are summed by kind alone.
TEST(Result, SumsFilesOfOtherValuesByKind) {
    // These grades are filled in by hand, with no file or replay behind them. An answer is its
    // kind, call and step, then whether it was answered and whether it was right.
    trace::Grade ada;
    ada.mode = trace::Mode::predict;
    ada.values = {3, 1, 2};
    ada.answers = {{"pivot", 0, 0, true, true}, {"range", 1, -1, true, false}};
    trace::Grade bob = ada;
    // The same three numbers in another order already count as other values, since the order
    // decides what each step of the trace does.
    bob.values = {2, 3, 1};
    // Bob's i-stop is a skipped question: it gets a row by its kind but adds nothing to the
    // answers. Pivot adds up over both files to 2 answers, 1 of them right.
    bob.answers = {{"pivot", 0, 0, true, false}, {"i-stop", 0, 1, false, false}};
    // rfind with position 0 can match only at the very start, so a result of 0 means the summary
    // begins with this text. What comes after the question table is not compared.
    EXPECT_EQ(trace::classSummary({ada, bob}, false)
                  .rfind("question (by kind: the files' values differ)  answers  right\n"
                         "i-stop                                              0      0\n"
                         "pivot                                               2      1\n"
                         "range                                               1      0\n\n",
                         0),
              0U);
    // The counterpart: Ada's grade twice has equal values, so the table by call and step must come
    // back.
    EXPECT_NE(trace::classSummary({ada, ada}, false).find("question  call  before step"),
              std::string::npos)
        << "files of the same values, by call and step";
}

// Each departure from what the page saves, or from what the trace allows,
// is named at its first place.
TEST(Result, NamesWhereAFileDepartsFromTheTrace) {
    const std::string p = predictResult;
    const std::string m = partitionResult;
    // Each row makes one departure from a file that checks out, or is no such file at all, and
    // expects the exact problem. Records are counted from 1 in the messages, while the call and
    // step in brackets are the file's own, from 0. The step a page's question stands before is
    // numbered through the whole trace, so in the row with a record left out, step 4 and the
    // record's step 6 are not on one scale.
    for (const auto& [text, problem] : std::vector<std::pair<std::string, std::string>>{
             {"", "empty"},
             {" \n", "empty"},
             {"{", "not JSON: a member without a quoted name at byte 1"},
             {"[]", "not a quicksort-trace result"},
             {replaced(p, "\"version\":1", "\"version\":2"), "a result of another version than 1"},
             {replaced(p, "\"mode\":\"predict\"", "\"mode\":\"watch\""),
              "its mode is neither predict nor partition"},
             {replaced(p, "\"mode\":\"predict\"", "\"mode\":\"measure\""),
              "its mode is neither predict nor partition"},
             {replaced(p, "[3,7,1,9,4]", "[]"), "its values are not 1 to 1000 ints"},
             {replaced(p, "\"step\":2,\"answer\":[2]", "\"step\":2,\"answer\":[1]"),
              "record 2 says [1] is right, but the trace's answer is [2]"},
             {replaced(p, "\"answer\":[0,1],\"right\":false", "\"answer\":[3,4],\"right\":false"),
              "record 4 says [3, 4] is wrong, but the trace's answer is [3, 4]"},
             {replaced(p, "\"call\":2,\"step\":1", "\"call\":3,\"step\":1"),
              "record 8 asks a question (kind 'j-stop', call 3, step 1 in the file) that the trace "
              "has no "
              "place for"},
             {replaced(p, "\"kind\":\"pivot\",\"call\":0,\"step\":0",
                       "\"kind\":\"pivot\",\"call\":0,\"step\":11"),
              "record 1 asks a question (kind 'pivot', call 0, step 11 in the file) that the trace "
              "has no "
              "place for"},
             // No i-stop comes after step 9 of call 0: the search for one
             // ends at the call's last step.
             {replaced(p, "\"kind\":\"i-stop\",\"call\":0,\"step\":6",
                       "\"kind\":\"i-stop\",\"call\":0,\"step\":9"),
              "record 3 asks a question (kind 'i-stop', call 0, step 9 in the file) that the trace "
              "has no place for"},
             {replaced(p, "\"kind\":\"range\",\"call\":1", "\"kind\":\"range\",\"call\":0"),
              "record 4 asks a question (kind 'range', call 0, step -1 in the file) that the trace "
              "has no "
              "place for"},
             {replaced(p, "\"records\":", "\"recorded\":"), "it has no records"},
             {replaced(p, "\"ms\":3100,", ""),
              "record 2 has no ms, a whole number of milliseconds, 0 or more"},
             {replaced(p, "\"ms\":3100,", "\"ms\":1500.5,"),
              "record 2 gives ms a value that is not a whole number of milliseconds, 0 or more"},
             {replaced(p, "\"ms\":3100,", "\"ms\":-5,"),
              "record 2 gives ms a value that is not a whole number of milliseconds, 0 or more"},
             {replaced(p, "\"kind\":\"j-stop\",", ""),
              "record 2 has no kind, the kind of question, as a string"},
             {replaced(p, "\"kind\":\"j-stop\"", "\"kind\":1"),
              "record 2 gives kind a value that is not the kind of question, as a string"},
             {replaced(p, "\"answer\":[2],\"right\":true", "\"answer\":[2],\"right\":\"yes\""),
              "record 1 gives right a value that is not true or false"},
             {replaced(m, "\"move\":\"exchange\"", "\"turn\":\"exchange\""),
              "record 1 has no move, the move, as a string"},
             // A round where i and j meet exchanges nothing: its answer is no index.
             {replaced(p, "\"answer\":[],\"right\":true", "\"answer\":[3,4],\"right\":true"),
              "record 5 says [3, 4] is right, but the trace's answer is []"},
             {replaced(p, "\"ask\":1", "\"ask\":3"), "its ask is not 1, 2 or 4"},
             {replaced(m, "\"ask\":2,", ""), "its ask is not 1, 2 or 4"},
             {replaced(p, "\"ms\":3100", "\"ms\":1400"),
              "record 2 is timed before the one before it"},
             {replaced(p, "\"answer\":[2]", "\"answer\":[2.5]"),
              "record 1 has an answer that is not a list of indices"},
             {replaced(p, "\"answer\":[2]", "\"answer\":2"),
              "record 1 has an answer that is not a list of indices"},
             {replaced(p, "\"step\":2,", "\"step\":\"2\","), "record 2 has no call and step"},
             {replaced(p, "\"step\":2,", ""), "record 2 has no call and step"},
             {replaced(p, "\"values\":[3,7,1,9,4],", ""), "its values are not 1 to 1000 ints"},
             {replaced(p, "[3,7,1,9,4]", "{\"0\":3}"), "its values are not 1 to 1000 ints"},
             {replaced(m, "\"answer\":[1,3],\"right\":false", "\"answer\":[1,3],\"right\":true"),
              "record 1 says its exchange [1, 3] is right, but the trace makes it wrong"},
             {replaced(m, "{\"ms\":2500,\"move\":\"place-pivot\",\"answer\":[],\"right\":true},",
                       ""),
              "record 3 makes the move pivot, which the page does not ask for there"},
             {replaced(m, "\"answer\":[4,3],\"right\":true", "\"answer\":[0,1],\"right\":true"),
              "record 5 says its range [0, 1] is right, but the trace makes it wrong"},
             {replaced(p, "\"right\":6", "\"right\":7"),
              "its summary is not what its records come to (right 6, asked 7, skipped 1)"},
             {replaced(p, "\"asked\":7", "\"asked\":8"),
              "its summary is not what its records come to (right 6, asked 7, skipped 1)"},
             // Not the page's whole run: a record left out, one more, another order.
             {replaced(p,
                       "{\"ms\":3100,\"kind\":\"j-stop\",\"call\":0,\"step\":2,\"answer\":[2],"
                       "\"right\":true},\n",
                       ""),
              "record 2 is out of place: at ask 1 the page's question 2 is j-stop before step 4, "
              "but the record's is kind 'i-stop', call 0, step 6"},
             {replaced(p,
                       ",\n{\"ms\":72000,\"kind\":\"j-stop\",\"call\":2,\"step\":1,\"answer\":null,"
                       "\"right\":false}",
                       ""),
              "it stops after 7 of the 8 questions the page asks at ask 1: the next is j-stop "
              "before step 21"},
             {replaced(p,
                       "\"ms\":72000,\"kind\":\"j-stop\",\"call\":2,\"step\":1,\"answer\":null,"
                       "\"right\":false}",
                       "\"ms\":72000,\"kind\":\"j-stop\",\"call\":2,\"step\":1,\"answer\":null,"
                       "\"right\":false},"
                       "{\"ms\":72000,\"kind\":\"j-stop\",\"call\":2,\"step\":1,\"answer\":null,"
                       "\"right\":false}"),
              "record 9 is past the 8 questions the page asks at ask 1"},
             {replaced(p, "\"ask\":1", "\"ask\":4"),
              "record 6 is past the 5 questions the page asks at ask 4"},
             // Partition it yourself's file reaches the sorted end.
             {m.substr(0, m.find(",\n{\"ms\":4000")) +
                  R"(],"summary":{"calls":1,"mistakes":{"exchange":1,"pivot":0,"range":0}}})",
              "it ends before the sorted end, with 1 of 3 calls done"},
             {replaced(m, "\"exchange\":1,", "\"exchange\":0,"),
              "its summary is not what its records come to (calls 3, mistakes 1, 0 and 0)"},
             {replaced(m, ",\n\"summary\"", ",\"other\""),
              "its summary is not what its records come to (calls 3, mistakes 1, 0 and 0)"},
         }) {
        // The start of the text is enough to tell which file failed, and keeps the message short.
        EXPECT_EQ(trace::gradeResult(text).problem, problem) << text.substr(0, 80);
    }
    // The unedited partition file checks out, so the problems above come from their edits. It also
    // shows that the two ends of a move may come in either order: [2,1] and [4,3] are accepted as
    // they stand.
    EXPECT_EQ(trace::gradeResult(m).problem, "");
    // Values whose trace passes the step budget are named as such, before
    // any record is replayed.
    std::string ascending = "[0";
    // Together with the bracket added below this makes exactly 1000 values, the most a file may
    // hold, so it is the step budget that refuses them and not the count. In ascending values the
    // last one is the largest, so a call with it as pivot splits off that value alone: ranges of
    // 1000, 999 and so on down to 2 values add up to about 500000, far past 200000 steps.
    for (int v = 1; v < 1000; ++v) {
        ascending += ',';
        ascending += std::to_string(v);
    }
    EXPECT_EQ(trace::gradeResult(replaced(p, "[3,7,1,9,4]", ascending + "]")).problem,
              "the step trace of these 1000 values takes more than 200000 steps");
    // Each kind of mistake is summed apart.
    EXPECT_EQ(
        trace::gradeResult(
            replaced(replaced(m, "{\"ms\":3000,",
                              "{\"ms\":2800,\"move\":\"pivot\",\"answer\":[1],\"right\":false},\n"
                              "{\"ms\":3000,"),
                     "\"pivot\":0", "\"pivot\":1"))
            .problem,
        "");
    // Restart begins again at the first call and keeps the refused move.
    const std::string restarted =
        replaced(m, "{\"ms\":2000,",
                 "{\"ms\":1500,\"move\":\"restart\",\"answer\":[],\"right\":true},\n{\"ms\":2000,");
    // Here the restart comes after the refused exchange, before anything was done in the first
    // call. The exchange at 2000 ms is therefore the move the page asks for next, and the summary
    // still has to count the one mistake.
    EXPECT_EQ(trace::gradeResult(restarted).problem, "");
    // Here the restart comes after the first call's pivot was placed. The page is back at the
    // start of that call and waits for an exchange, so the range that would have been right
    // without the restart is refused. It is the sixth record because the restart counts as one.
    EXPECT_EQ(
        trace::gradeResult(
            replaced(
                m, "{\"ms\":4000,",
                "{\"ms\":3500,\"move\":\"restart\",\"answer\":[],\"right\":true},\n{\"ms\":4000,"))
            .problem,
        "record 6 makes the move range, which the page does not ask for there");
}

// The exercise a link sets, and each field of a file that is not its.
TEST(Result, HoldsEachFileToTheExerciseItsLinkSets) {
    std::string error;
    // A whole link: what stands before # is no part of the exercise, and %20 in the title is
    // decoded to a space, or the comparison with the file's "Week 3" would fail.
    const std::optional<trace::Exercise> lab = trace::exerciseOf(
        "lab.html#values=3,7,1,9,4&mode=predict&ask=1&title=Week%203&exercise=1", error);
    ASSERT_TRUE(lab) << error;
    EXPECT_EQ(lab->values, (std::vector<int>{3, 7, 1, 9, 4}));
    EXPECT_EQ(lab->title, "Week 3");
    // The unedited file fits the exercise in mode, ask, values and title, so each problem in the
    // loop below comes from its one edit.
    EXPECT_EQ(trace::exerciseProblem(*lab, trace::gradeResult(predictResult)), "");
    for (const auto& [edit, problem] :
         std::vector<std::pair<std::pair<std::string, std::string>, std::string>>{
             {{"[3,7,1,9,4]", "[3,7,1,9,5]"}, "its values are not the exercise's, 3 7 1 9 4"},
             {{"\"ask\":1", "\"ask\":2"}, "its ask is not the exercise's, 1"},
             {{"\"Week 3\"", "\"Week 4\""}, "its title is not the exercise's, 'Week 3'"},
         }) {
        EXPECT_EQ(trace::exerciseProblem(
                      *lab, trace::gradeResult(replaced(predictResult, edit.first, edit.second))),
                  problem);
    }
    // This file departs from the link in its ask and its title as well. The mode is what gets
    // named.
    EXPECT_EQ(trace::exerciseProblem(*lab, trace::gradeResult(partitionResult)),
              "its mode is not the exercise's, predict");
    // Only what follows #, the page's defaults, and links that set no
    // exercise; tests/trace_core/exercise_links.json holds the grammar's cases.
    const std::optional<trace::Exercise> bare =
        trace::exerciseOf("values=2,1&mode=partition&exercise=1", error);
    // ASSERT guards the dereferences below: an optional without a value must not be read through
    // ->.
    ASSERT_TRUE(bare) << error;
    // The link names no ask and no title, so these are the defaults.
    EXPECT_EQ(bare->ask, 2);
    EXPECT_EQ(bare->title, "");
    EXPECT_TRUE(trace::savesResult(bare->mode));
    // These modes make a valid exercise link but save no result, so following a link and having a
    // file to grade are two separate questions. exerciseOf answers the first and savesResult the
    // second.
    for (const char* mode : {"watch", "practice", "present", "measure"}) {
        const std::optional<trace::Exercise> shown =
            trace::exerciseOf("values=2,1&exercise=1&mode=" + std::string(mode), error);
        ASSERT_TRUE(shown) << error;
        EXPECT_FALSE(trace::savesResult(shown->mode)) << mode;
    }
    // A link without exercise=1 is not a broken exercise but none at all, so its message lacks the
    // opening that the faulty ask=3 gets.
    for (const auto& [link, problem] : std::vector<std::pair<std::string, std::string>>{
             {"values=2,1&mode=predict", "the link sets no exercise: it has no exercise=1"},
             {"values=2,1&mode=predict&ask=3&exercise=1",
              "This exercise link cannot be followed: its ask=3 is not one of 1, 2, 4."},
         }) {
        EXPECT_FALSE(trace::exerciseOf(link, error)) << link;
        EXPECT_EQ(error, problem);
    }
}

// A link that draws its values: alike for all, as --random draws them, or
// for each learner from the name the file holds, whatever its case and
// spaces, so that a file copied under another name does not check out.
TEST(Result, DrawsTheValuesOfAnExerciseForEachLearnerByName) {
    std::string error;
    const std::optional<trace::Exercise> alike =
        trace::exerciseOf("random=12&seed=7&mode=predict&exercise=1", error);
    ASSERT_TRUE(alike) << error;
    // The link's random is the count and its seed the seed, passed on unchanged when no
    // per=learner is given.
    EXPECT_EQ(alike->values, quicksort_demo::drawnValues(12, 7));
    const std::optional<trace::Exercise> own =
        trace::exerciseOf("random=12&seed=7&per=learner&mode=partition&exercise=1", error);
    ASSERT_TRUE(own) << error;
    // The grade is built by hand with just a mode, a name and values. The link sets no ask or
    // title that these could depart from.
    trace::Grade li;
    li.mode = trace::Mode::partition;
    li.name = "Li Lei";
    // The expected values are drawn from the name in lower case, while the grade holds "Li Lei".
    // The check passes only if the name is brought to one form before the seed is made.
    li.values = quicksort_demo::drawnValues(12, trace::learnerSeed(7, "li lei"));
    EXPECT_EQ(trace::exerciseProblem(*own, li), "");
    // Blanks at the ends are dropped, the run of blank, tab and blank counts as one space, and
    // case is ignored, which leaves "li lei" again.
    li.name = " LI \t lei ";
    EXPECT_EQ(trace::exerciseProblem(*own, li), "") << "case and white space aside";
    trace::Grade copied = li;
    // Only the name changes and the values stay Li Lei's, as in a file handed on to someone else.
    copied.name = "Ada";
    const std::vector<int> adas = quicksort_demo::drawnValues(12, trace::learnerSeed(7, "ada"));
    // A precondition of the check below: if both names happened to draw the same twelve values, a
    // copied file could not be told apart and the test would prove nothing.
    EXPECT_NE(adas, li.values);
    EXPECT_EQ(
        trace::exerciseProblem(*own, copied),
        "its values are not those drawn for its name, " + trace::joined(trace::numbers(adas), " "));
    // A name of blanks alone has nothing left once its white space is dropped, so it counts as no
    // name, and the message says so instead of comparing values.
    copied.name = " ";
    EXPECT_EQ(trace::exerciseProblem(*own, copied),
              "it has no name, which the exercise draws each learner's values from");
    // 65 is one past the 64 values that mode=predict takes in a link, a lower limit than the 1000
    // a result file may hold. per=class shows that an unknown word is refused rather than read as
    // values alike for the whole class.
    for (const auto& [link, problem] : std::vector<std::pair<std::string, std::string>>{
             {"random=65&mode=predict&exercise=1",
              "This exercise link cannot be followed: its random=65 is not a whole number from 1 "
              "to 64, the most values mode=predict takes."},
             {"random=5&per=class&mode=predict&exercise=1",
              "This exercise link cannot be followed: its per=class should be per=learner."},
         }) {
        EXPECT_FALSE(trace::exerciseOf(link, error)) << link;
        EXPECT_EQ(error, problem);
    }
}

// Names, titles, kinds and file names a learner could choose, each an
// attack on the terminal or the sheet that shows the grades.
TEST(Result, ShowsWhatAFileSaysWithoutActingOnIt) {
    // Terminal escape sequences, a line break, the four characters that can start a formula in a
    // spreadsheet, a NUL, a control character beyond ASCII, a mark that reverses the direction of
    // text, and bytes that are not UTF-8. The NUL's string is given its length, 3 + 1 + 4 = 8,
    // because a constructor from a plain literal would stop at the NUL.
    const std::vector<std::string> hostile = {"\x1b[31mPWN\x1b]8;;http://evil/\x07x\x1b]8;;\x07",
                                              "\r\nfake line",
                                              "=HYPERLINK(\"http://evil\",\"x\")",
                                              "+1",
                                              "-2",
                                              "@SUM(A1)",
                                              std::string("nul\0byte", 8),
                                              "c1 \xc2\x85 next",
                                              "\u202eevil",
                                              "\xff\xfe broken"};
    std::vector<std::string> files;
    std::vector<trace::Grade> graded;
    for (const std::string& text : hostile) {
        std::string escapedJson;
        for (const char c : text) {
            // Where char is signed, 0xff would be -1: it would pass as a control character below
            // and index the hex digits out of bounds. As unsigned char each byte lies in 0 to 255.
            const auto byte = static_cast<unsigned char>(c);
            std::ostringstream hex;
            hex << "\\u00"
                << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 0xf];
            escapedJson += byte < 0x20 ? hex.str()
                           : c == '"'  ? std::string("\\\"")
                                       : std::string(1, c);
        }
        std::string asString = "\"";
        asString += escapedJson;
        asString += '"';
        std::string file = predictResult;
        // The same text goes in as name and as title, so both columns are put to the test by one
        // file.
        file = replaced(file, "\"Ada\"", asString);
        file = replaced(file, "\"Week 3\"", asString);
        files.push_back(text + ".json");
        graded.push_back(trace::gradeResult(file));
        // An odd name or title is no reason to refuse a file: it is graded like any other, and the
        // text has to be made harmless where it is shown.
        EXPECT_EQ(graded.back().problem, "") << text;
        files.push_back("kind " + text);
        // The second file for each text carries it as the kind of record 1. No question has that
        // kind, so the file gets a problem, and a problem can quote the kind it found: this takes
        // the text to the output by another way than the name.
        graded.push_back(trace::gradeResult(
            replaced(predictResult, "\"kind\":\"pivot\"", "\"kind\":\"" + escapedJson + "\"")));
        EXPECT_NE(graded.back().problem, "") << text;
    }
    const std::string text = trace::gradesText(files, graded);
    EXPECT_FALSE(quicksort_tests::actsOnTheReader(text)) << text;
    // Ten texts make 20 files, so 21 lines with the header. A line break let through from
    // "\r\nfake line" would add to that.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(files.size() + 1))
        << "a line a file";
    const std::string csv = trace::gradesCsv(files, graded);
    EXPECT_FALSE(quicksort_tests::actsOnTheReader(csv)) << csv;
    std::istringstream rows(csv);
    std::string row;
    std::size_t count = 0;
    while (std::getline(rows, row)) {
        ++count;
        // A lone LF inside a cell would end a row without its CR and stop here. A CR LF let
        // through would pass this check, but it would add a row, which the count after the loop
        // catches.
        ASSERT_EQ(row.back(), '\r') << "each row ends with CR LF, and no line break comes sooner";
        std::istringstream cells(row.substr(0, row.size() - 1));
        std::string cell;
        // This splits at each comma, those inside quoted cells too, so a piece may be the rest of
        // a cell. That makes the check stricter than it need be: no piece may begin like a
        // formula, wherever it stands.
        while (std::getline(cells, cell, ',')) {
            // An opening quote is skipped because a spreadsheet removes it before it looks at the
            // cell, so ="x" and "=..." would both be read as formulas. For an empty cell substr
            // yields an empty string, in which nothing is found.
            const std::size_t at = cell.starts_with('"') ? 1 : 0;
            EXPECT_EQ(cell.substr(at, 1).find_first_of("=+-@"), std::string::npos)
                << "a formula: " << cell;
        }
    }
    // The header and one row for each of the 20 files, 21 in all, which also shows that the loop
    // really went through the rows.
    EXPECT_EQ(count, files.size() + 1);
}

}  // namespace
