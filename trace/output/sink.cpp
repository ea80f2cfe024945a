#include "output/sink.h"

#include <utility>

namespace trace {

namespace {

class StringSink final : public Sink {
public:
    void write(std::string_view piece) override { text_ += piece; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace

std::string madeWhole(const Producer& produce) {
    StringSink sink;
    produce(sink);
    return sink.take();
}

Producer madeOf(std::string text) {
    return [text = std::move(text)](Sink& sink) { sink.write(text); };
}

}  // namespace trace
