/*
 * Parses a whole stream of generated tokens as one node, with a specialization of
 * `parse_tokens_as` for each node type that hands the matching parser to `parse_quote_with`. That
 * helper catches the parser's `ParseFailure` and throws a `Panic` in its place, so a caller gets
 * either the node or an exception and has no error value to test.
 */
#include "syntax/parse_quote.h"

#include <string>

#include "syntax/cursor.h"
#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace syntax {

namespace {

// `what` names the node with its article, since it is set into the middle of the message: `do not
// form a type (`.
template <class T, class ParseFn>
T parse_quote_with(const TokenStream& tokens, const char* what, ParseFn parse) {
  try {
    Cursor input(tokens);
    T node = parse(input);
    // Tokens after the node would be lost without this test: `A B` read as a path takes `A` and
    // fails on `B`.
    if (!input.eof()) fail(input.span(), msg::unexpected_token);
    return node;
  } catch (const ParseFailure& failure) {
    // `panic` does not return, so the handler needs no value. The message quotes the full input,
    // not just the tokens left at the failure.
    panic("internal error: generated tokens do not form " + std::string(what) + " (" +
          failure.error.message + "): `" + to_string(tokens) + "`");
  }
}

}  // namespace

template <>
Type parse_tokens_as<Type>(const TokenStream& tokens) {
  return parse_quote_with<Type>(tokens, "a type", [](Cursor& c) { return parse_type(c); });
}

template <>
Path parse_tokens_as<Path>(const TokenStream& tokens) {
  // In type style `Vec<T>` is one segment with its arguments; in expression style the `<` would be
  // left over and end in a panic.
  return parse_quote_with<Path>(tokens, "a path", [](Cursor& c) { return parse_path(c, PathStyle::Type); });
}

template <>
ExprPath parse_tokens_as<ExprPath>(const TokenStream& tokens) {
  return parse_quote_with<ExprPath>(tokens, "an expression path", [](Cursor& c) { return parse_expr_path(c); });
}

template <>
Expr parse_tokens_as<Expr>(const TokenStream& tokens) {
  return parse_quote_with<Expr>(tokens, "an expression", [](Cursor& c) { return parse_expr(c); });
}

template <>
GenericParam parse_tokens_as<GenericParam>(const TokenStream& tokens) {
  return parse_quote_with<GenericParam>(tokens, "a generic parameter",
                                        [](Cursor& c) { return parse_generic_param(c); });
}

template <>
WherePredicate parse_tokens_as<WherePredicate>(const TokenStream& tokens) {
  return parse_quote_with<WherePredicate>(tokens, "a where predicate",
                                          [](Cursor& c) { return parse_where_predicate(c); });
}

template <>
WhereClause parse_tokens_as<WhereClause>(const TokenStream& tokens) {
  return parse_quote_with<WhereClause>(tokens, "a where clause", [](Cursor& c) {
    Optional<WhereClause> clause = parse_where_clause(c);
    // Tokens without a `where` give an empty optional, which has to become a failure before the
    // unchecked `*`.
    if (!clause) fail(c.span(), msg::expected_where);
    return std::move(*clause);
  });
}

template <>
TypeParamBound parse_tokens_as<TypeParamBound>(const TokenStream& tokens) {
  return parse_quote_with<TypeParamBound>(tokens, "a bound",
                                          [](Cursor& c) { return parse_type_param_bound(c); });
}

template <>
Lifetime parse_tokens_as<Lifetime>(const TokenStream& tokens) {
  return parse_quote_with<Lifetime>(tokens, "a lifetime", [](Cursor& c) { return parse_lifetime(c); });
}

}  // namespace syntax
