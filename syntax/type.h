// Types of every kind the language has, each keeping its tokens.
#pragma once

#include <vector>

#include "syntax/attr.h"
#include "syntax/box.h"
#include "syntax/cursor.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"
#include "syntax/path.h"
#include "syntax/punctuated.h"
#include "syntax/special_members.h"
#include "syntax/token.h"

namespace syntax {

struct Type;
struct Expr;

// `std::vec::Vec<T>`, `<T as Trait>::Assoc`.
struct TypePath {
  Optional<QSelf> qself;
  Path path;
};

// `&'a mut T`. A `&&T` is two references, one per `&`.
struct TypeReference {
  Punct and_token;
  Optional<Lifetime> lifetime;
  Optional<Ident> mut_token;
  Box<Type> elem;
};

// `*const T`, `*mut T`.
struct TypePtr {
  Punct star;
  Ident const_or_mut;
  Box<Type> elem;

  bool is_mut() const { return const_or_mut == "mut"; }
};

// `[T]`.
struct TypeSlice {
  Span bracket;
  Box<Type> elem;
};

// `[T; N]`.
struct TypeArray {
  Span bracket;
  Box<Type> elem;
  Punct semi;
  Box<Expr> len;
};

// `()`, `(T,)`, `(A, B)`.
struct TypeTuple {
  Span paren;
  Punctuated<Type> elems;
};

// `(T)`.
struct TypeParen {
  Span paren;
  Box<Type> elem;
};

// A type inside an invisible group, as a `macro_rules!` fragment hands it.
struct TypeGroup {
  Span group;
  Box<Type> elem;
};

// `extern "C"`.
struct Abi {
  Ident extern_token;
  Optional<Literal> name;
};

// `#[attr] name: T` or `_: T` or `T` in a function pointer type.
struct BareFnArg {
  std::vector<Attribute> attrs;
  Optional<Ident> name;  // an identifier or `_`
  Optional<Punct> colon;
  Box<Type> ty;
};

// `...` (optionally named) closing a variadic parameter list.
struct BareVariadic {
  std::vector<Attribute> attrs;
  Optional<Ident> name;
  Optional<Punct> colon;
  Op dots;
  Optional<Punct> comma;
};

// `for<'a> unsafe extern "C" fn(&'a u8, ...) -> R`.
struct TypeBareFn {
  Optional<BoundLifetimes> lifetimes;
  Optional<Ident> unsafe_token;
  Optional<Abi> abi;
  Ident fn_token;
  Span paren;
  Punctuated<BareFnArg> inputs;
  Optional<BareVariadic> variadic;
  Optional<ReturnType> output;

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  TypeBareFn() = default;
  WEXOM_SPECIAL_MEMBERS(TypeBareFn);
};

// `!`.
struct TypeNever {
  Punct bang;
};

// `dyn A + 'a`, or bare `A + B` where a bare trait object is allowed.
struct TypeTraitObject {
  Optional<Ident> dyn_token;
  Punctuated<TypeParamBound> bounds;  // separated by `+`
};

// `impl A + B`.
struct TypeImplTrait {
  Ident impl_token;
  Punctuated<TypeParamBound> bounds;  // separated by `+`
};

// `_`.
struct TypeInfer {
  Ident underscore;
};

// `m!(...)`, `m![...]`, `m!{...}`: not looked into.
struct TypeMacro {
  Path path;
  Punct bang;
  Group delimited;
};

// Tokens kept as written, for what no other kind covers.
struct TypeVerbatim {
  TokenStream tokens;
};

struct Type {
  OneOf<TypePath, TypeReference, TypePtr, TypeSlice, TypeArray, TypeTuple, TypeParen,
               TypeGroup, TypeBareFn, TypeNever, TypeTraitObject, TypeImplTrait, TypeInfer,
               TypeMacro, TypeVerbatim>
      kind;

  // Out of line, in its family's source: the variant's construction, copy,
  // move and destruction are instantiated there alone, not in every unit
  // that passes the node around.
  Type();
  explicit Type(TypePath alt);
  explicit Type(TypeReference alt);
  explicit Type(TypePtr alt);
  explicit Type(TypeSlice alt);
  explicit Type(TypeArray alt);
  explicit Type(TypeTuple alt);
  explicit Type(TypeParen alt);
  explicit Type(TypeGroup alt);
  explicit Type(TypeBareFn alt);
  explicit Type(TypeNever alt);
  explicit Type(TypeTraitObject alt);
  explicit Type(TypeImplTrait alt);
  explicit Type(TypeInfer alt);
  explicit Type(TypeMacro alt);
  explicit Type(TypeVerbatim alt);
  WEXOM_SPECIAL_MEMBERS(Type);

  template <class K>
  const K* as() const {
    return get_if<K>(&kind);
  }
  template <class K>
  K* as() {
    return get_if<K>(&kind);
  }

  // A path type of the path alone.
  static Type from_path(Path path) { return Type{TypePath{std::nullopt, std::move(path)}}; }
  // The path type `ident`; out of line, for the builders in other families.
  static Type from_ident(const Ident& ident);

  // The type inside the invisible groups around it. A `$t:ty` fragment
  // reaches the derive grouped, and the user wrote the type, not the group:
  // every test of a type's shape looks through them. Parentheses are the
  // user's own and stay.
  const Type& ungrouped() const;
};

// A type; a bare trait object with `+` is allowed (`Box<A + B>`).
Type parse_type(Cursor& input);
// A type that does not take a `+` after it: after `&`, `*const`, `as`,
// `->`. `&dyn A + B` is thereby refused, as the language wants.
Type parse_type_no_plus(Cursor& input);
// Whether a type can start at the cursor (cheap lookahead).
bool peek_type_start(const Cursor& input);
// `-> T` when the next trees are `->`, nothing otherwise.
Optional<ReturnType> parse_return_type(Cursor& input);

void to_tokens(const TypePath& ty, TokenStream& out);
void to_tokens(const TypeReference& ty, TokenStream& out);
void to_tokens(const TypePtr& ty, TokenStream& out);
void to_tokens(const TypeSlice& ty, TokenStream& out);
void to_tokens(const TypeArray& ty, TokenStream& out);
void to_tokens(const TypeTuple& ty, TokenStream& out);
void to_tokens(const TypeParen& ty, TokenStream& out);
void to_tokens(const TypeGroup& ty, TokenStream& out);
void to_tokens(const Abi& abi, TokenStream& out);
void to_tokens(const BareFnArg& arg, TokenStream& out);
void to_tokens(const BareVariadic& variadic, TokenStream& out);
void to_tokens(const TypeBareFn& ty, TokenStream& out);
void to_tokens(const TypeNever& ty, TokenStream& out);
void to_tokens(const TypeTraitObject& ty, TokenStream& out);
void to_tokens(const TypeImplTrait& ty, TokenStream& out);
void to_tokens(const TypeInfer& ty, TokenStream& out);
void to_tokens(const TypeMacro& ty, TokenStream& out);
void to_tokens(const TypeVerbatim& ty, TokenStream& out);
void to_tokens(const Type& ty, TokenStream& out);

}  // namespace syntax
