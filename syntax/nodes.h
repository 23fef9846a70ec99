// The syntax nodes by name only, for code that holds them by reference or
// in a `Box` and prints them: the generators and the front end's records.
// Their definitions (and the `std::variant`s, vectors and optionals inside)
// stay in the syntax layer's own headers, which cost a unit far more to
// compile than this one; a source that looks inside a node includes its
// family's header.
#pragma once

#include "syntax/box.h"
#include "syntax/token.h"

namespace syntax {

struct Attribute;
struct Expr;
struct ExprPath;
struct Field;
struct GenericParam;
struct Generics;
struct Item;
struct Lifetime;
struct LifetimeParam;
struct Meta;
struct Path;
struct Type;
struct Variant;
struct WherePredicate;

void to_tokens(const Expr& e, TokenStream& out);
void to_tokens(const ExprPath& path, TokenStream& out);
void to_tokens(const Field& field, TokenStream& out);
void to_tokens(const GenericParam& param, TokenStream& out);
void to_tokens(const Generics& generics, TokenStream& out);
void to_tokens(const Lifetime& lifetime, TokenStream& out);
void to_tokens(const LifetimeParam& param, TokenStream& out);
void to_tokens(const Meta& meta, TokenStream& out);
void to_tokens(const Path& path, TokenStream& out);
void to_tokens(const Type& ty, TokenStream& out);
void to_tokens(const Variant& variant, TokenStream& out);
void to_tokens(const WherePredicate& predicate, TokenStream& out);

}  // namespace syntax
