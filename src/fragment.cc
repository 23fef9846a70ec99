/*
 * Appends a fragment to a token stream in the form its destination needs, with braces or a comma
 * added according to the fragment's kind and the view chosen. Tokens already in `out` stay in
 * front.
 */
#include "src/fragment.h"

#include "syntax/span.h"

namespace fragment {

namespace {

void fragment_braced(const Fragment& f, syntax::TokenStream& out) {
  out.push(syntax::Group{syntax::Delimiter::Brace, f.tokens(), syntax::Span::call_site()});
}

}  // namespace

void to_tokens(const Expr& view, syntax::TokenStream& out) {
  if (view.fragment.kind() == Fragment::Kind::Block) return fragment_braced(view.fragment, out);
  out.extend(view.fragment.tokens());
}

void to_tokens(const Stmts& view, syntax::TokenStream& out) { out.extend(view.fragment.tokens()); }

void to_tokens(const Match& view, syntax::TokenStream& out) {
  if (view.fragment.kind() == Fragment::Kind::Block) return fragment_braced(view.fragment, out);
  out.extend(view.fragment.tokens());
  // Rust needs this comma between an expression arm and the next arm, and accepts it after the
  // last.
  out.push(syntax::Punct{',', syntax::Spacing::Alone, syntax::Span::call_site()});
}

}  // namespace fragment
