// Splits Rust source text into token trees the way the compiler hands them
// to a procedural macro: multi-character operators become chains of Joint
// punctuation, a lifetime is `'` (Joint) then an identifier, literals keep
// their exact text, comments vanish and doc comments become `#[doc = "..."]`
// (`#![doc = "..."]` for inner ones).
//
// The derive lexes attribute values this way, giving every token the span of
// the string it came from; tests and the expand tool lex whole files.
#pragma once

#include <cstdint>
#include <string_view>

#include "syntax/error.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace syntax {

struct Lexed {
  TokenStream tokens;  // empty when `error` is set
  Optional<Error> error;
  bool ok() const { return !error; }
};

// Splits `source` into token trees. Every span gets `span_id`, plus the
// 1-based line and column (in characters) where the token starts. The first
// problem found (unclosed or mismatched delimiter, unterminated literal or
// comment, bad escape, stray character, invalid UTF-8, nesting deeper than
// the parser accepts) is returned as the error, at the token it concerns.
Lexed lex(std::string_view source, std::uint32_t span_id = 0);

}  // namespace syntax
