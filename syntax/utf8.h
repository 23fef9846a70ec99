// UTF-8 encoding and decoding of single characters, shared by the lexer,
// the literal decoder and message escaping.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace syntax {

// Appends the UTF-8 encoding of `c` (a scalar value) to `out`.
void append_utf8(std::string& out, char32_t c);

// Decodes the character starting at byte `i` of `s` into `out` and returns
// its length in bytes, or 0 when the sequence there is malformed (truncated,
// overlong, a surrogate or past U+10FFFF).
std::size_t decode_utf8(std::string_view s, std::size_t i, char32_t& out);

}  // namespace syntax
