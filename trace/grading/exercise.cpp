#include "grading/exercise.h"

#include "core/input.h"
#include "grading/grade_words.h"

#include <map>

namespace trace {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// text with each %XX made the byte it stands for, as the page decodes a
// field; a malformed escape stays as it was written.
std::string decoded(std::string_view text) {
    std::string bytes;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const int high = k + 2 < text.size() && text[k] == '%' ? hexDigit(text[k + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[k + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            k += 2;
        } else {
            bytes += text[k];
        }
    }
    return bytes;
}

// The fields after the link's #, each decoded; a part without = is left out.
std::map<std::string, std::string> fieldsOf(std::string_view link) {
    const std::size_t hash = link.find('#');
    std::string_view fragment = hash == std::string_view::npos ? link : link.substr(hash + 1);
    std::map<std::string, std::string> fields;
    while (!fragment.empty()) {
        const std::size_t end = fragment.find('&');
        const std::string_view part = fragment.substr(0, end);
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos) {
            fields[std::string(part.substr(0, equals))] = decoded(part.substr(equals + 1));
        }
        fragment = end == std::string_view::npos ? std::string_view() : fragment.substr(end + 1);
    }
    return fields;
}

}  // namespace

std::optional<Exercise> exerciseOf(std::string_view link, std::string& error) {
    const std::map<std::string, std::string> fields = fieldsOf(link);
    const auto field = [&fields](const std::string& name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::optional<std::string>() : found->second;
    };
    Exercise exercise;
    if (field("exercise") != "1") {
        error = "the link has no exercise=1";
        return std::nullopt;
    }
    exercise.mode = field("mode").value_or("");
    if (exercise.mode != "predict" && exercise.mode != "partition") {
        error = "the link's mode is neither predict nor partition, the modes that save a result";
        return std::nullopt;
    }
    const std::string ask = field("ask").value_or("2");
    if (ask.size() != 1 || !isAskSetting(ask[0] - '0')) {
        error = "the link's ask is not 1, 2 or 4";
        return std::nullopt;
    }
    exercise.ask = ask[0] - '0';
    const Values values = parseValues(field("values").value_or(""));
    if (values.error != InputError::none || values.values.empty()) {
        error = "the link's values are not values the page takes";
        return std::nullopt;
    }
    exercise.values = values.values;
    exercise.title = field("title").value_or("");
    return exercise;
}

std::string exerciseProblem(const Exercise& exercise, const Grade& grade) {
    if (grade.values != exercise.values) {
        return "its values are not the exercise's, " + joined(numbers(exercise.values), " ");
    }
    if (grade.mode != exercise.mode) {
        return "its mode is not the exercise's, " + exercise.mode;
    }
    if (exercise.mode == "predict" && grade.ask != exercise.ask) {
        return "its ask is not the exercise's, " + std::to_string(exercise.ask);
    }
    if (grade.title != exercise.title) {
        return "its title is not the exercise's, " + quoted(exercise.title);
    }
    return "";
}

}  // namespace trace
