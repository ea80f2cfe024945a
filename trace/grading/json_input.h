#ifndef QUICKSORT_TRACE_JSON_INPUT_H
#define QUICKSORT_TRACE_JSON_INPUT_H

// Reads JSON text (RFC 8259) into a tree of values: enough for the result
// files the page saves. No I/O and no exceptions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

struct JsonValue {
    enum class Kind { null, boolean, number, string, array, object };
    Kind kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> items;    // an array's, or an object's member values
    std::vector<std::string> names;  // an object's member names, in order

    // The member named name of an object, or null.
    const JsonValue* member(std::string_view name) const;
    // Whether this is a number that is a whole number within int.
    bool isInt() const;
};

// How error begins where an object names a member twice: JSON allows it,
// but readers differ on which they take, so this one refuses it.
constexpr std::string_view nameTwice = "the member name ";

// The value of text, a single JSON value with white space around it; or
// nothing, with error saying what is wrong and at which byte.
std::optional<JsonValue> parseJson(std::string_view text, std::string& error);

}  // namespace trace

#endif
