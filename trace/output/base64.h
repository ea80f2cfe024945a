#ifndef QUICKSORT_TRACE_BASE64_H
#define QUICKSORT_TRACE_BASE64_H

// Base64 (RFC 4648, with '=' padding), in which the page carries its
// WebAssembly module and decodes it with atob.

#include <cstddef>
#include <string>

namespace trace {

std::string base64(const unsigned char* bytes, std::size_t size);

}  // namespace trace

#endif
