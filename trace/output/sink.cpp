/*
 * Converts between the two forms of an output: a producer's pieces joined, or a string replayed.
 */
#include "output/sink.h"

#include <utility>

namespace trace {

std::string madeWhole(const Producer& produce) {
    std::string text;
    produce([&text](std::string_view piece) { text += piece; });
    return text;
}

Producer madeOf(std::string text) {
    return [text = std::move(text)](const Sink& sink) { sink(text); };
}

}  // namespace trace
