// Escaping of text for Rust string literals and for `{:?}`-style messages.
#pragma once

#include <string>
#include <string_view>

namespace syntax {

// The contents of a Rust string literal whose value is `value` (UTF-8),
// without the quotes: `"`, `\` and control characters are escaped.
std::string escape_string_contents(std::string_view value);

// The contents of a Rust byte-string literal holding `bytes`, without the
// quotes: printable ASCII stands as it is (`"` and `\` escaped), every
// other byte as `\xNN`.
std::string escape_byte_string_contents(std::string_view bytes);

// `value` quoted and escaped, as Rust's `{:?}` prints a string.
std::string debug_string(std::string_view value);

}  // namespace syntax
