/*
 * Prints a fragment for the place it goes, adding braces or a comma where that place needs them.
 * The overloads come in pairs that must give the same tokens: one copies from a view that stays
 * usable, the other empties it.
 */
#include "src/fragment.h"

#include <utility>

#include "syntax/span.h"

namespace fragment {

namespace {

void fragment_braced(syntax::TokenStream tokens, syntax::TokenStream& out) {
  out.push(syntax::Group{syntax::Delimiter::Brace, std::move(tokens), syntax::Span::call_site()});
}

void fragment_comma(syntax::TokenStream& out) {
  out.push(syntax::Punct{',', syntax::Spacing::Alone, syntax::Span::call_site()});
}

}  // namespace

void to_tokens(const Expr& view, syntax::TokenStream& out) {
  // The `return` ends the function after the braced form; without it the tokens would be printed
  // twice.
  if (view.fragment.kind() == Fragment::Kind::Block) return fragment_braced(view.fragment.tokens(), out);
  out.extend(view.fragment.tokens());
}

void to_tokens(const Stmts& view, syntax::TokenStream& out) { out.extend(view.fragment.tokens()); }

// Expression `x` prints as `x,` and block `a; b` as `{ a; b }`.
void to_tokens(const Match& view, syntax::TokenStream& out) {
  if (view.fragment.kind() == Fragment::Kind::Block) return fragment_braced(view.fragment.tokens(), out);
  out.extend(view.fragment.tokens());
  fragment_comma(out);
}

void to_tokens(Expr&& view, syntax::TokenStream& out) {
  if (view.fragment.kind() == Fragment::Kind::Block) return fragment_braced(std::move(view.fragment).take_tokens(), out);
  out.extend(std::move(view.fragment).take_tokens());
}

void to_tokens(Stmts&& view, syntax::TokenStream& out) { out.extend(std::move(view.fragment).take_tokens()); }

void to_tokens(Match&& view, syntax::TokenStream& out) {
  if (view.fragment.kind() == Fragment::Kind::Block) return fragment_braced(std::move(view.fragment).take_tokens(), out);
  out.extend(std::move(view.fragment).take_tokens());
  fragment_comma(out);
}

}  // namespace fragment
