// The texts of the syntax layer's parse errors, in one place so that the
// wording stays uniform. Each is one message at one span.
#pragma once

#include <string>
#include <string_view>

namespace syntax::msg {

// "expected `kw`" for a keyword the grammar requires here.
inline std::string expected_keyword(std::string_view keyword) {
  // Wraps the keyword in backticks: `where` gives "expected `where`", the same text as the
  // constant `expected_where`. The result owns its characters, so the view passed in need not
  // outlive the call.
  return "expected `" + std::string(keyword) + "`";
}

// Takes precedence over the specific texts in the path parser: it tests eof() first and uses an
// `expected ...` text only when a token is there to point at.
inline constexpr const char* unexpected_end = "unexpected end of input";
// Reported for leftovers as well: the node parsed, but tokens follow it, as with `a::b c` read as
// a path.
inline constexpr const char* unexpected_token = "unexpected token";
// In a path this also answers `_` or a keyword such as `fn`, which are identifier tokens but
// cannot be segments.
inline constexpr const char* expected_identifier = "expected identifier";
inline constexpr const char* expected_lifetime = "expected lifetime";
inline constexpr const char* expected_type = "expected type";
inline constexpr const char* expected_expression = "expected expression";
// For a token inside `<...>` that starts neither a lifetime, a const argument nor a type.
inline constexpr const char* expected_generic_argument = "expected generic argument";
inline constexpr const char* expected_generic_param = "expected generic parameter";
inline constexpr const char* expected_bound = "expected trait bound or lifetime";
inline constexpr const char* expected_where_predicate = "expected where predicate";
inline constexpr const char* expected_const_arg = "expected literal, block or path";
// Follows a complete generic argument: `<A B>` stops at `B`.
inline constexpr const char* expected_comma_or_gt = "expected one of `,`, `>`";
inline constexpr const char* expected_comma_or_rparen = "expected one of `,`, `)`";
// Closes the qualified self of `<T as Trait>::X`, where a comma has no place, unlike in an
// argument list.
inline constexpr const char* expected_gt = "expected `>`";
inline constexpr const char* expected_colon = "expected `:`";
inline constexpr const char* expected_colon2 = "expected `::`";
inline constexpr const char* expected_semi = "expected `;`";
inline constexpr const char* expected_lt = "expected `<`";
inline constexpr const char* expected_paren = "expected parentheses";
inline constexpr const char* expected_brackets = "expected square brackets";
inline constexpr const char* expected_use_param = "expected lifetime or type parameter name";
inline constexpr const char* expected_const_or_mut = "expected one of `const`, `mut`";
inline constexpr const char* expected_semi_or_rbracket = "expected one of `;`, `]`";
inline constexpr const char* expected_comma_semi_or_rbracket = "expected one of `,`, `;`, `]`";
inline constexpr const char* expected_comma_or_rbracket = "expected one of `,`, `]`";
inline constexpr const char* expected_rparen = "expected `)`";
inline constexpr const char* expected_rbracket = "expected `]`";
inline constexpr const char* expected_lparen = "expected `(`";
inline constexpr const char* nesting_too_deep = "nesting is too deep";

// Attributes, literals and items.
inline constexpr const char* expected_literal = "expected literal";
inline constexpr const char* expected_comma = "expected `,`";
inline constexpr const char* expected_attribute = "expected `#`";
inline constexpr const char* expected_item = "expected one of `struct`, `enum`, `union`";
inline constexpr const char* expected_struct_body = "expected one of `(`, `;`, `where`, `{`";
inline constexpr const char* expected_brace = "expected `{`";
// Raised when the where clause parser found no clause but the caller must have one.
inline constexpr const char* expected_where = "expected `where`";
inline constexpr const char* expected_semi_or_brace = "expected one of `;`, `{`";

}  // namespace syntax::msg
