// Literals: the kind of a literal token, string and byte-string literals
// with their decoded values, and the literal of an attribute value (which
// may also be `true`, `false` or a negative number).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/cursor.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace syntax {

enum class LitKind : std::uint8_t { Str, ByteStr, CStr, Byte, Char, Int, Float, Bool, Verbatim };

// The kind of a literal token read from its text; `Verbatim` for a text that
// is no Rust literal.
LitKind literal_kind(const Literal& literal);

// The suffix of a literal token (`u8` in `1u8`, `x` in `"a"x`), or empty.
std::string_view literal_suffix(const Literal& literal);

// The value of a string literal's text (`"a\n"`, `r#"x"#`), escapes
// resolved; nothing when the text is no valid, unsuffixed string literal.
Optional<std::string> decode_str(std::string_view text);
// The bytes of a byte-string literal's text (`b"\xff"`, `br"x"`).
Optional<std::string> decode_byte_str(std::string_view text);

// A string literal: its token as written and its value.
class LitStr {
 public:
  // A plain or raw string literal without suffix; nothing for any other token.
  static Optional<LitStr> from_literal(const Literal& token);
  // A new string literal holding `value`, at `span`.
  static LitStr make(std::string_view value, Span span);

  const std::string& value() const { return value_; }
  Span span() const { return token_.span; }
  const Literal& token() const { return token_; }

  friend bool operator==(const LitStr& a, const LitStr& b) { return a.token_ == b.token_; }

 private:
  LitStr(Literal token, std::string value) : token_(std::move(token)), value_(std::move(value)) {}

  Literal token_;
  std::string value_;
};

// A byte-string literal: its token and its bytes.
class LitByteStr {
 public:
  static Optional<LitByteStr> from_literal(const Literal& token);

  const std::string& value() const { return value_; }
  Span span() const { return token_.span; }
  const Literal& token() const { return token_; }

 private:
  LitByteStr(Literal token, std::string value) : token_(std::move(token)), value_(std::move(value)) {}

  Literal token_;
  std::string value_;
};

// A literal as an attribute value: a literal token, `true` or `false`, or a
// number after `-`. A literal that a macro fragment put into an invisible
// group keeps that group as its token.
struct Lit {
  Optional<Punct> minus;
  TokenTree token;  // a Literal, an Ident `true`/`false`, or a None group of one literal

  LitKind kind() const;
  // The string literal, when this is one (plain or raw, without suffix).
  Optional<LitStr> as_str() const;
  Span span() const { return minus ? minus->span : token.span(); }

  friend bool operator==(const Lit& a, const Lit& b) { return a.minus == b.minus && a.token == b.token; }
};

// Whether a literal starts at the cursor (`-` before a number included).
bool peek_lit(const Cursor& input);
Lit parse_lit(Cursor& input);

void to_tokens(const LitStr& lit, TokenStream& out);
void to_tokens(const LitByteStr& lit, TokenStream& out);
void to_tokens(const Lit& lit, TokenStream& out);

}  // namespace syntax
