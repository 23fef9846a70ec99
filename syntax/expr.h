// Expressions as they appear in an item: enum discriminants (`= expr`, not
// delimited), array lengths and const arguments. Parsed well enough to find
// where they end and to reach the paths and types inside them; a form that
// carries no path worth walking (a closure, an `if`, a struct literal's
// body) is kept as tokens.
#pragma once

#include <vector>

#include "syntax/box.h"
#include "syntax/cursor.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/punctuated.h"
#include "syntax/special_members.h"
#include "syntax/token.h"

namespace syntax {

struct Type;
struct Expr;

// A literal token, or `true` / `false`.
struct ExprLit {
  TokenTree token;
};

// `-x`, `!x`, `*x`.
struct ExprUnary {
  Punct op;
  Box<Expr> expr;
};

// `&x`, `&mut x`.
struct ExprReference {
  Punct and_token;
  Optional<Ident> mut_token;
  Box<Expr> expr;
};

// `a + b`, `a << b`, `a..b` (either side of a range may be absent).
struct ExprBinary {
  Optional<Box<Expr>> left;
  Op op;
  Optional<Box<Expr>> right;
};

// `x as T`.
struct ExprCast {
  Box<Expr> expr;
  Ident as_token;
  Box<Type> ty;
};

// `f(a, b)`.
struct ExprCall {
  Box<Expr> func;
  Span paren;
  Punctuated<Expr> args;
};

// `x.f::<T>(a)`.
struct ExprMethodCall {
  Box<Expr> receiver;
  Punct dot;
  Ident method;
  Optional<AngleBracketedArgs> turbofish;
  Span paren;
  Punctuated<Expr> args;
};

// `x.name`, `x.0`, `x.await`.
struct ExprField {
  Box<Expr> base;
  Punct dot;
  TokenTree member;  // an identifier or an unsuffixed integer
};

// `x[i]`.
struct ExprIndex {
  Box<Expr> expr;
  Span bracket;
  Box<Expr> index;
};

// `x?`.
struct ExprTry {
  Box<Expr> expr;
  Punct question;
};

// `(x)`.
struct ExprParen {
  Span paren;
  Box<Expr> expr;
};

// `()`, `(a,)`, `(a, b)`.
struct ExprTuple {
  Span paren;
  Punctuated<Expr> elems;
};

// `[a, b]`.
struct ExprArray {
  Span bracket;
  Punctuated<Expr> elems;
};

// `[x; N]`.
struct ExprRepeat {
  Span bracket;
  Box<Expr> expr;
  Punct semi;
  Box<Expr> len;
};

// One statement of a block: an expression with its `;` if written.
struct Stmt {
  Box<Expr> expr;
  Optional<Punct> semi;
};

// `{ ... }`, `unsafe { ... }`, `const { ... }`. When the content is a list
// of expression statements it is read into `stmts`; otherwise (`let`,
// items) it is kept as written in `verbatim`.
struct ExprBlock {
  Optional<Ident> prefix;  // `unsafe` or `const`
  Span brace;                   // span of the brace group
  std::vector<Stmt> stmts;
  Optional<TokenStream> verbatim;

  bool parsed() const { return !verbatim.has_value(); }
};

// An expression inside an invisible group, from a `macro_rules!` fragment.
struct ExprGroup {
  Span group;
  Box<Expr> expr;
};

// `m!(...)`: not looked into.
struct ExprMacro {
  Path path;
  Punct bang;
  Group delimited;
};

// `S { a: 1 }`: the path is walked, the body kept as written.
struct ExprStruct {
  Optional<QSelf> qself;
  Path path;
  Group brace;
};

// Tokens kept as written: closures, `if`, `match`, loops, labels, ...
struct ExprVerbatim {
  TokenStream tokens;
};

struct Expr {
  OneOf<ExprLit, ExprPath, ExprUnary, ExprReference, ExprBinary, ExprCast, ExprCall,
               ExprMethodCall, ExprField, ExprIndex, ExprTry, ExprParen, ExprTuple, ExprArray,
               ExprRepeat, ExprBlock, ExprGroup, ExprMacro, ExprStruct, ExprVerbatim>
      kind;

  // Out of line, in its family's source: the variant's construction, copy,
  // move and destruction are instantiated there alone, not in every unit
  // that passes the node around.
  explicit Expr(ExprLit alt);
  explicit Expr(ExprPath alt);
  explicit Expr(ExprUnary alt);
  explicit Expr(ExprReference alt);
  explicit Expr(ExprBinary alt);
  explicit Expr(ExprCast alt);
  explicit Expr(ExprCall alt);
  explicit Expr(ExprMethodCall alt);
  explicit Expr(ExprField alt);
  explicit Expr(ExprIndex alt);
  explicit Expr(ExprTry alt);
  explicit Expr(ExprParen alt);
  explicit Expr(ExprTuple alt);
  explicit Expr(ExprArray alt);
  explicit Expr(ExprRepeat alt);
  explicit Expr(ExprBlock alt);
  explicit Expr(ExprGroup alt);
  explicit Expr(ExprMacro alt);
  explicit Expr(ExprStruct alt);
  explicit Expr(ExprVerbatim alt);
  WEXOM_SPECIAL_MEMBERS(Expr);

  template <class K>
  const K* as() const {
    return get_if<K>(&kind);
  }
  template <class K>
  K* as() {
    return get_if<K>(&kind);
  }
};

// An expression. It ends before the first tree that cannot continue it,
// which for a discriminant is the `,` after it: a `,` inside `f::<A, B>()`
// or a cast's `T<A, B>` belongs to the expression.
Expr parse_expr(Cursor& input);
// A const generic argument or a const parameter's default: a literal,
// `-literal`, a block, or (for a default) a one-identifier path.
Expr parse_const_arg(Cursor& input);
// Whether a const argument (literal, `-literal`, block) starts here.
bool peek_const_arg(const Cursor& input);
// Prints a const argument or default: as any expression, except that an
// expression fragment takes braces in generated code, not parentheses.
void to_const_arg_tokens(const Expr& e, TokenStream& out);

void to_tokens(const ExprLit& e, TokenStream& out);
void to_tokens(const ExprUnary& e, TokenStream& out);
void to_tokens(const ExprReference& e, TokenStream& out);
void to_tokens(const ExprBinary& e, TokenStream& out);
void to_tokens(const ExprCast& e, TokenStream& out);
void to_tokens(const ExprCall& e, TokenStream& out);
void to_tokens(const ExprMethodCall& e, TokenStream& out);
void to_tokens(const ExprField& e, TokenStream& out);
void to_tokens(const ExprIndex& e, TokenStream& out);
void to_tokens(const ExprTry& e, TokenStream& out);
void to_tokens(const ExprParen& e, TokenStream& out);
void to_tokens(const ExprTuple& e, TokenStream& out);
void to_tokens(const ExprArray& e, TokenStream& out);
void to_tokens(const ExprRepeat& e, TokenStream& out);
void to_tokens(const Stmt& s, TokenStream& out);
void to_tokens(const ExprBlock& e, TokenStream& out);
void to_tokens(const ExprGroup& e, TokenStream& out);
void to_tokens(const ExprMacro& e, TokenStream& out);
void to_tokens(const ExprStruct& e, TokenStream& out);
void to_tokens(const ExprVerbatim& e, TokenStream& out);
void to_tokens(const Expr& e, TokenStream& out);

}  // namespace syntax
