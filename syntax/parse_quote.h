// Syntax nodes built from templates: the generated tokens are parsed as the
// node they must form, so generators write `T: Trait` as they would in Rust
// instead of assembling the node field by field.
//
//   WherePredicate p = parse_quote<WherePredicate>(
//       WEXOM_TEMPLATE("#ty: _wexom::Serialize"), {{"ty", ty}});
//
// Tokens that do not form the node are a broken invariant of the generator:
// the derive ends through `syntax::panic` with the parser's message and the
// tokens.
#pragma once

#include "syntax/quote.h"

namespace syntax {

struct Type;
struct Path;
struct ExprPath;
struct Expr;
struct GenericParam;
struct WherePredicate;
struct WhereClause;
struct TypeParamBound;
struct Lifetime;

// The whole of `tokens` parsed as a T, for the nodes below.
template <class T>
T parse_tokens_as(const TokenStream& tokens);

template <> Type parse_tokens_as<Type>(const TokenStream& tokens);
template <> Path parse_tokens_as<Path>(const TokenStream& tokens);  // type style
template <> ExprPath parse_tokens_as<ExprPath>(const TokenStream& tokens);
template <> Expr parse_tokens_as<Expr>(const TokenStream& tokens);
template <> GenericParam parse_tokens_as<GenericParam>(const TokenStream& tokens);
template <> WherePredicate parse_tokens_as<WherePredicate>(const TokenStream& tokens);
template <> WhereClause parse_tokens_as<WhereClause>(const TokenStream& tokens);  // `where` included
template <> TypeParamBound parse_tokens_as<TypeParamBound>(const TokenStream& tokens);
template <> Lifetime parse_tokens_as<Lifetime>(const TokenStream& tokens);

template <class T>
T parse_quote(const Template& t, Bindings bindings = {}) {
  return parse_tokens_as<T>(t.expand(bindings));
}

}  // namespace syntax
