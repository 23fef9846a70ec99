// Paths (`std::vec::Vec<T>`, `::a::b`, `Fn(A) -> B`, `<T as Trait>::X`) and
// expression paths (`a::b::<T>`).
//
// Two parse styles: in types and bounds a segment's arguments follow it
// directly (`Vec<T>`, `Vec::<T>` also accepted, and `Fn(A) -> B`); in
// expressions only the turbofish (`f::<T>`) introduces arguments, since a
// plain `<` there is a comparison.
//
// A qualified path `<T as a::Trait>::X` keeps `T` as its qualified self and
// `a::Trait::X` as its path; `position` says how many leading segments (here
// two) belong to the trait, written inside the angle brackets.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "syntax/box.h"
#include "syntax/cursor.h"
#include "syntax/lifetime.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"
#include "syntax/punctuated.h"
#include "syntax/special_members.h"
#include "syntax/token.h"

namespace syntax {

struct Type;
struct Expr;
struct TypeParamBound;
struct GenericArgument;

// `<'a, T, 3, Item = U, Assoc: Bound>`, or `::<...>` in turbofish form.
struct AngleBracketedArgs {
  Optional<Op> colon2;  // the `::` of a turbofish
  Punct lt;
  Punctuated<GenericArgument> args;
  Punct gt;

  // Empty `<>` at the call site, to push arguments into.
  static AngleBracketedArgs make();
};

// `Item = T`, `Assoc<'a> = T`.
struct AssocType {
  Ident ident;
  Optional<AngleBracketedArgs> generics;
  Punct eq;
  Box<Type> ty;
};

// `N = 3`, `N = { 1 + 1 }`.
struct AssocConst {
  Ident ident;
  Optional<AngleBracketedArgs> generics;
  Punct eq;
  Box<Expr> value;
};

// `Item: Clone + 'a`.
struct Constraint {
  Ident ident;
  Optional<AngleBracketedArgs> generics;
  Punct colon;
  Punctuated<Box<TypeParamBound>> bounds;
};

struct GenericArgument {
  // A const argument is a literal, `-literal`, a block or (ambiguous with a
  // type, and kept as a type) a path.
  OneOf<Lifetime, Box<Type>, Box<Expr>, AssocType, AssocConst, Constraint> value;

  // Out of line, in its family's source: the variant's construction, copy,
  // move and destruction are instantiated there alone, not in every unit
  // that passes the node around.
  GenericArgument();
  explicit GenericArgument(Lifetime alt);
  explicit GenericArgument(Box<Type> alt);
  explicit GenericArgument(Box<Expr> alt);
  explicit GenericArgument(AssocType alt);
  explicit GenericArgument(AssocConst alt);
  explicit GenericArgument(Constraint alt);
  WEXOM_SPECIAL_MEMBERS(GenericArgument);

  const Lifetime* lifetime() const { return get_if<Lifetime>(&value); }
  const Type* type() const {
    const auto* t = get_if<Box<Type>>(&value);
    return t ? &t->get() : nullptr;
  }
  const Expr* const_arg() const {
    const auto* e = get_if<Box<Expr>>(&value);
    return e ? &e->get() : nullptr;
  }
  const AssocType* assoc_type() const { return get_if<AssocType>(&value); }
  const AssocConst* assoc_const() const { return get_if<AssocConst>(&value); }
  const Constraint* constraint() const { return get_if<Constraint>(&value); }
};

// `-> T`.
struct ReturnType {
  Op arrow;
  Box<Type> ty;
};

// `(A, B) -> C` of `Fn(A, B) -> C`.
struct ParenthesizedArgs {
  Span paren;  // span of the parenthesis group
  Punctuated<Box<Type>> inputs;
  Optional<ReturnType> output;
};

struct PathSegment {
  Ident ident;
  OneOf<Monostate, AngleBracketedArgs, ParenthesizedArgs> arguments;

  // Out of line, in the family's source, as for GenericArgument.
  PathSegment();
  WEXOM_SPECIAL_MEMBERS(PathSegment);

  // A segment of the identifier alone.
  static PathSegment make(Ident ident);

  bool has_arguments() const { return !holds_alternative<Monostate>(arguments); }
  const AngleBracketedArgs* angle_bracketed() const {
    return get_if<AngleBracketedArgs>(&arguments);
  }
  const ParenthesizedArgs* parenthesized() const {
    return get_if<ParenthesizedArgs>(&arguments);
  }
};

struct Path {
  Optional<Op> leading_colon;
  Punctuated<PathSegment> segments;  // separated by `::`; never empty once parsed

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  Path() = default;
  WEXOM_SPECIAL_MEMBERS(Path);

  // The path of one identifier.
  static Path from_ident(Ident ident);
  // The one identifier of a path without `::` and without arguments.
  const Ident* get_ident() const;
  // Appends a segment of `ident` alone, after a `::` at the call site.
  void push_segment(Ident ident);
};

// `<T as Trait>` or `<T>` before the rest of a qualified path.
struct QSelf {
  Punct lt;
  Box<Type> ty;
  std::size_t position = 0;  // leading segments of the path inside the brackets
  Optional<Ident> as_token;
  Punct gt;

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  QSelf(Punct open, Box<Type> self_ty, std::size_t at, Optional<Ident> as, Punct close)
      : lt(open), ty(std::move(self_ty)), position(at), as_token(std::move(as)), gt(close) {}
  WEXOM_SPECIAL_MEMBERS(QSelf);
};

// A path in expression position: `f`, `a::b::<T>`, `<T as Trait>::f`.
struct ExprPath {
  Optional<QSelf> qself;
  Path path;

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  ExprPath() = default;
  WEXOM_SPECIAL_MEMBERS(ExprPath);

  // Appends a segment of `ident` alone, after a `::` at the call site.
  void push_segment(Ident ident) { path.push_segment(std::move(ident)); }
};

enum class PathStyle { Type, Expr };

// Whether a path (type style: an identifier usable as a segment, or `::`)
// starts `n` trees ahead.
bool peek_path_start(const Cursor& input, std::size_t n = 0);
// Whether `ident` may be a path segment: not a keyword, or raw, or one of
// `self`, `super`, `crate`, `Self`.
bool is_path_segment_ident(const Ident& ident);
// Whether `tokens` say `Self` anywhere, inside groups too.
bool mentions_self(const TokenStream& tokens);

// A path without qualified self, in the given style.
Path parse_path(Cursor& input, PathStyle style = PathStyle::Type);
// A path in type style whose segments have no arguments (`a::b::c`).
Path parse_mod_style_path(Cursor& input);
// `<...>` after the `<` (and for a turbofish the `::`) was peeked.
AngleBracketedArgs parse_angle_bracketed_args(Cursor& input);
// A path with an optional qualified self, in the given style: fills `qself`
// and returns the path.
Path parse_qpath(Cursor& input, Optional<QSelf>& qself, PathStyle style);
ExprPath parse_expr_path(Cursor& input);

void to_tokens(const AngleBracketedArgs& args, TokenStream& out);
void to_tokens(const GenericArgument& arg, TokenStream& out);
void to_tokens(const AssocType& assoc, TokenStream& out);
void to_tokens(const AssocConst& assoc, TokenStream& out);
void to_tokens(const Constraint& constraint, TokenStream& out);
void to_tokens(const ReturnType& output, TokenStream& out);
void to_tokens(const ParenthesizedArgs& args, TokenStream& out);
void to_tokens(const PathSegment& segment, TokenStream& out);
void to_tokens(const Path& path, TokenStream& out);
// A path with its qualified self, as written.
void print_qpath(const Optional<QSelf>& qself, const Path& path, TokenStream& out);
void to_tokens(const ExprPath& path, TokenStream& out);

}  // namespace syntax
