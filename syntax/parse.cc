/*
 * Runs the throwing parsers over a cursor and turns a `ParseFailure` into an `Error` inside the
 * returned `Parsed`. The text of a literal is first split by `lit_tokens`, then read by
 * `parse_lit_with`, to which each `parse_lit_*` function gives the parser of its node. Other
 * exceptions, `Panic` among them, are not caught here and reach the caller.
 */
#include "syntax/parse.h"

#include "syntax/cursor.h"
#include "syntax/lexer.h"
#include "syntax/messages.h"
#include "syntax/optional.h"

namespace syntax {

namespace {

// Parses the value of `lit` with `parse`, which must take all of it. Every
// failure is reported at the literal.
template <class T, class ParseFn>
Parsed<T> parse_lit_with(const LitStr& lit, ParseFn parse) {
  Parsed<TokenStream> tokens = lit_tokens(lit);
  if (!tokens) return tokens.error();
  try {
    Cursor input(tokens.value(), lit.span());
    T node = parse(input);
    // A parser stops where its node ends, so the rest must be tested for: `a::b c` read as a path
    // takes `a::b` and fails here on `c`.
    if (!input.eof()) fail(input.span(), msg::unexpected_token);
    return node;
  } catch (const ParseFailure& failure) {
    return Error::at(lit.span(), failure.error.message);
  }
}

std::vector<Lifetime> parse_plus_separated_lifetimes(Cursor& input) {
  std::vector<Lifetime> lifetimes;
  lifetimes.push_back(parse_lifetime(input));
  // Each `+` commits to one more lifetime, so `'a +` is an error and not a list of one.
  while (input.peek_punct('+')) {
    input.advance();
    lifetimes.push_back(parse_lifetime(input));
  }
  return lifetimes;
}

}  // namespace

Parsed<Item> parse_item(const TokenStream& tokens) {
  try {
    Cursor input(tokens);
    // A `Cursor` argument selects the item parser's own overload, not this function again.
    return parse_item(input);
  } catch (const ParseFailure& failure) {
    return failure.error;
  }
}

Parsed<Meta> parse_attribute_meta(const Attribute& attr) {
  try {
    return attribute_meta(attr);
  } catch (const ParseFailure& failure) {
    return failure.error;
  }
}

Parsed<TokenStream> lit_tokens(const LitStr& lit) {
  Lexed lexed = lex(lit.value(), lit.span().id);
  if (lexed.error) return Error::at(lit.span(), lexed.error->message);
  respan(lexed.tokens, lit.span());
  // A plain return of the member would copy the stream, hence the move.
  return std::move(lexed.tokens);
}

Parsed<Path> parse_lit_path(const LitStr& lit) {
  return parse_lit_with<Path>(lit, [](Cursor& c) { return parse_path(c, PathStyle::Type); });
}

Parsed<ExprPath> parse_lit_expr_path(const LitStr& lit) {
  return parse_lit_with<ExprPath>(lit, [](Cursor& c) { return parse_expr_path(c); });
}

Parsed<Type> parse_lit_type(const LitStr& lit) {
  return parse_lit_with<Type>(lit, [](Cursor& c) { return parse_type(c); });
}

Parsed<WhereClause> parse_lit_where_clause(const LitStr& lit) {
  return parse_lit_with<WhereClause>(lit, [](Cursor& c) {
    Optional<WhereClause> clause = parse_where_clause(c);
    // An absent clause comes back as an empty optional, not as a failure, and `*` below does not
    // check.
    if (!clause) fail(c.span(), msg::expected_where);
    return std::move(*clause);
  });
}

Parsed<std::vector<Lifetime>> parse_lit_lifetimes(const LitStr& lit) {
  return parse_lit_with<std::vector<Lifetime>>(lit, parse_plus_separated_lifetimes);
}

}  // namespace syntax
