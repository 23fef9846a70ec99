// A unit of generated code and the three places it can stand in.
//
// A body generator returns either one expression or the statements of a
// block; the caller prints it through the view for the place it goes, so
// nobody has to remember which kind needs braces where.
#pragma once

#include <cstdint>
#include <utility>

#include "syntax/token.h"

namespace fragment {

class Fragment {
 public:
  enum class Kind : std::uint8_t { Expr, Block };

  // Tokens that form one expression.
  static Fragment Expr(syntax::TokenStream tokens) { return Fragment(Kind::Expr, std::move(tokens)); }
  // The inside of a block: statements, usually ending with an expression,
  // without the braces.
  static Fragment Block(syntax::TokenStream tokens) {
    return Fragment(Kind::Block, std::move(tokens));
  }

  Kind kind() const { return kind_; }
  const syntax::TokenStream& tokens() const { return tokens_; }
  // The tokens themselves, for a fragment printed where it is spent.
  syntax::TokenStream&& take_tokens() && { return std::move(tokens_); }

 private:
  Fragment(Kind kind, syntax::TokenStream tokens) : kind_(kind), tokens_(std::move(tokens)) {}

  Kind kind_;
  syntax::TokenStream tokens_;
};

// Where one expression is expected: a block gets braces.
struct Expr {
  explicit Expr(Fragment f) : fragment(std::move(f)) {}
  Fragment fragment;
};

// As the statements of a block or function body: either kind unchanged.
struct Stmts {
  explicit Stmts(Fragment f) : fragment(std::move(f)) {}
  Fragment fragment;
};

// After `=>` of a match arm: an expression gets its comma, a block braces
// and no comma.
struct Match {
  explicit Match(Fragment f) : fragment(std::move(f)) {}
  Fragment fragment;
};

void to_tokens(const Expr& view, syntax::TokenStream& out);
void to_tokens(const Stmts& view, syntax::TokenStream& out);
void to_tokens(const Match& view, syntax::TokenStream& out);
// A view handed over to a template that prints it once gives up its tokens
// instead of copying them.
void to_tokens(Expr&& view, syntax::TokenStream& out);
void to_tokens(Stmts&& view, syntax::TokenStream& out);
void to_tokens(Match&& view, syntax::TokenStream& out);

}  // namespace fragment
