// Generics and where clauses: parameters (`'a: 'b`, `T: Bound = Default`,
// `const N: usize = 3`), trait and lifetime bounds, `for<'a>` binders, and
// the where clause. Printing has four views besides the whole: impl
// generics, type generics, turbofish and the where clause.
#pragma once

#include <utility>
#include <vector>

#include "syntax/attr.h"
#include "syntax/box.h"
#include "syntax/cursor.h"
#include "syntax/lifetime.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/punctuated.h"
#include "syntax/special_members.h"
#include "syntax/split_generics.h"
#include "syntax/token.h"

namespace syntax {

struct Type;
struct Expr;

// `'a: 'b + 'c`, with the parameter's attributes.
struct LifetimeParam {
  std::vector<Attribute> attrs;
  Lifetime lifetime;
  Optional<Punct> colon;
  Punctuated<Lifetime> bounds;  // separated by `+`

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  LifetimeParam() = default;
  WEXOM_SPECIAL_MEMBERS(LifetimeParam);

  // `lifetime` without attributes, with `bounds` joined by `+` (a `:` at the
  // call site when there are any).
  static LifetimeParam make(Lifetime lifetime, const std::vector<Lifetime>& bounds = {});
  // Appends a bound, adding the `:` when there was none.
  void push_bound(Lifetime bound);
};

// `for<'a, 'b>`.
struct BoundLifetimes {
  Ident for_token;
  Punct lt;
  Punctuated<LifetimeParam> lifetimes;
  Punct gt;
};

// `Trait`, `?Sized`, `for<'a> Fn(&'a T)`, `(Trait)`, `~const Trait`.
struct TraitBound {
  Optional<Span> paren;  // span of the parentheses of `(Trait)`
  Optional<BoundLifetimes> lifetimes;
  // Modifiers before the path other than `?`: `const`, `~const`, `async`,
  // kept as written.
  TokenStream modifiers;
  Optional<Punct> question;  // `?Sized`
  // The invisible group around the path when a `macro_rules!` fragment
  // (`$p:path`) supplied it.
  Optional<Span> path_group;
  Path path;

  // `path` alone: no parentheses, no binder, no modifier.
  static TraitBound make(Path path);
};

// `'a`, `T` or `Self` in `use<'a, T>`.
struct CapturedParam {
  OneOf<Lifetime, Ident> value;
};

// `use<'a, T>`.
struct PreciseCapture {
  Ident use_token;
  Punct lt;
  Punctuated<CapturedParam> params;
  Punct gt;
};

struct TypeParamBound {
  OneOf<TraitBound, Lifetime, PreciseCapture> value;

  // Out of line, in its family's source: the variant's construction, copy,
  // move and destruction are instantiated there alone, not in every unit
  // that passes the node around.
  TypeParamBound();
  explicit TypeParamBound(TraitBound alt);
  explicit TypeParamBound(Lifetime alt);
  explicit TypeParamBound(PreciseCapture alt);
  WEXOM_SPECIAL_MEMBERS(TypeParamBound);

  const TraitBound* trait() const { return get_if<TraitBound>(&value); }
  const Lifetime* lifetime() const { return get_if<Lifetime>(&value); }
  const PreciseCapture* precise_capture() const { return get_if<PreciseCapture>(&value); }
};

// `T: Bound + 'a = Default`.
struct TypeParam {
  std::vector<Attribute> attrs;
  Ident ident;
  Optional<Punct> colon;
  Punctuated<TypeParamBound> bounds;  // separated by `+`
  Optional<Punct> eq;
  Optional<Box<Type>> default_type;

  // Appends a bound, adding the `:` when there was none.
  void push_bound(TypeParamBound bound);
};

// `const N: usize = 3`.
struct ConstParam {
  std::vector<Attribute> attrs;
  Ident const_token;
  Ident ident;
  Punct colon;
  Box<Type> ty;
  Optional<Punct> eq;
  Optional<Box<Expr>> default_value;
};

struct GenericParam {
  OneOf<LifetimeParam, TypeParam, ConstParam> value;

  // Out of line, in its family's source: the variant's construction, copy,
  // move and destruction are instantiated there alone, not in every unit
  // that passes the node around.
  GenericParam();
  explicit GenericParam(LifetimeParam alt);
  explicit GenericParam(TypeParam alt);
  explicit GenericParam(ConstParam alt);
  WEXOM_SPECIAL_MEMBERS(GenericParam);

  const LifetimeParam* lifetime() const { return get_if<LifetimeParam>(&value); }
  const TypeParam* type() const { return get_if<TypeParam>(&value); }
  const ConstParam* const_param() const { return get_if<ConstParam>(&value); }
  LifetimeParam* lifetime() { return get_if<LifetimeParam>(&value); }
  TypeParam* type() { return get_if<TypeParam>(&value); }
  ConstParam* const_param() { return get_if<ConstParam>(&value); }
};

// `'a: 'b + 'c`.
struct PredicateLifetime {
  Lifetime lifetime;
  Punct colon;
  Punctuated<Lifetime> bounds;  // separated by `+`
};

// `for<'a> &'a T: Trait + 'b`.
struct PredicateType {
  Optional<BoundLifetimes> lifetimes;
  Box<Type> bounded_ty;
  Punct colon;
  Punctuated<TypeParamBound> bounds;  // separated by `+`

  // `ty: bound` with a `:` at the call site.
  static PredicateType make(Type ty, TypeParamBound bound);
};

struct WherePredicate {
  OneOf<PredicateType, PredicateLifetime> value;

  // Out of line, in its family's source: the variant's construction, copy,
  // move and destruction are instantiated there alone, not in every unit
  // that passes the node around.
  explicit WherePredicate(PredicateType alt);
  explicit WherePredicate(PredicateLifetime alt);
  WEXOM_SPECIAL_MEMBERS(WherePredicate);

  const PredicateType* type() const { return get_if<PredicateType>(&value); }
  const PredicateLifetime* lifetime() const { return get_if<PredicateLifetime>(&value); }

  // `param: bound` as parsing those tokens builds it, with a `:` at the
  // call site. Out of line, so that the units which bound parameters do not
  // instantiate the path's and the type's members to build one.
  static WherePredicate param_bound(const Ident& param, const Path& bound);
};

struct WhereClause {
  Ident where_token;
  Punctuated<WherePredicate> predicates;  // possibly empty

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  WhereClause() = default;
  WhereClause(Ident where, Punctuated<WherePredicate> list)
      : where_token(std::move(where)), predicates(std::move(list)) {}
  WEXOM_SPECIAL_MEMBERS(WhereClause);
};

struct Generics {
  Optional<Punct> lt;  // absent when nothing was written
  Punctuated<GenericParam> params;
  Optional<Punct> gt;
  Optional<WhereClause> where_clause;

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  Generics() = default;
  WEXOM_SPECIAL_MEMBERS(Generics);

  // The where clause, created (with a call-site `where`) when absent.
  WhereClause& make_where_clause();
  // Appends copies of `predicates` to the where clause, creating it.
  void append_where_predicates(const std::vector<WherePredicate>& predicates);
  // Puts `param` before all parameters.
  void push_front_param(GenericParam param);
  void push_param(GenericParam param);

  bool has_type_params() const;
  bool has_const_params() const;
};

// Whether a `+`-separated bound (trait, lifetime, `use<...>`) starts here.
bool peek_bound_start(const Cursor& input);
// Bounds separated by `+`, a trailing `+` allowed; possibly none. With
// `allow_plus` false, one bound at most.
Punctuated<TypeParamBound> parse_bounds(Cursor& input, bool allow_plus = true);
TypeParamBound parse_type_param_bound(Cursor& input);
TraitBound parse_trait_bound(Cursor& input);
// Lifetimes separated by `+`, a trailing `+` allowed; possibly none.
Punctuated<Lifetime> parse_lifetime_bounds(Cursor& input);
// `for<'a, 'b>`, after `for` was peeked.
BoundLifetimes parse_bound_lifetimes(Cursor& input);
// `<...>` when the next tree is `<`; empty generics otherwise. The where
// clause is not read.
Generics parse_generics(Cursor& input);
GenericParam parse_generic_param(Cursor& input);
// A where clause when the next tree is `where`; nothing otherwise. The
// predicates end before a brace group, a `;`, a `=` or the end of input.
Optional<WhereClause> parse_where_clause(Cursor& input);
WherePredicate parse_where_predicate(Cursor& input);

void to_tokens(const LifetimeParam& param, TokenStream& out);
void to_tokens(const BoundLifetimes& binder, TokenStream& out);
void to_tokens(const TraitBound& bound, TokenStream& out);
void to_tokens(const CapturedParam& param, TokenStream& out);
void to_tokens(const PreciseCapture& capture, TokenStream& out);
void to_tokens(const TypeParamBound& bound, TokenStream& out);
void to_tokens(const TypeParam& param, TokenStream& out);
void to_tokens(const ConstParam& param, TokenStream& out);
void to_tokens(const GenericParam& param, TokenStream& out);
void to_tokens(const PredicateLifetime& predicate, TokenStream& out);
void to_tokens(const PredicateType& predicate, TokenStream& out);
void to_tokens(const WherePredicate& predicate, TokenStream& out);
// The clause as written, a lone `where` included; generated code prints
// the `WhereClauseView` instead, which leaves out an empty clause.
void to_tokens(const WhereClause& clause, TokenStream& out);
// The parameters in angle brackets (the where clause is printed apart).
void to_tokens(const Generics& generics, TokenStream& out);

}  // namespace syntax
