#include "output/base64.h"

namespace trace {

std::string base64(const unsigned char* bytes, std::size_t size) {
    constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (std::size_t k = 0; k < size; k += 3) {
        // Three bytes make 24 bits, four digits of six; missing bytes are
        // zeros, and the digits made only of them become '='.
        const unsigned b0 = bytes[k];
        const unsigned b1 = k + 1 < size ? bytes[k + 1] : 0U;
        const unsigned b2 = k + 2 < size ? bytes[k + 2] : 0U;
        const unsigned bits = (b0 << 16) | (b1 << 8) | b2;
        text += digits[(bits >> 18) & 63U];
        text += digits[(bits >> 12) & 63U];
        text += k + 1 < size ? digits[(bits >> 6) & 63U] : '=';
        text += k + 2 < size ? digits[bits & 63U] : '=';
    }
    return text;
}

}  // namespace trace
