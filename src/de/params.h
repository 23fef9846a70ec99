// What every Deserialize body generator reads besides the model: the type it
// produces, the generics of the generated implementations, and the lifetimes
// the produced value borrows from the input.
//
// The deserializer lifetime is never one of the stored parameters; the two
// printing views put it in front when the implementation has one of its own.
#pragma once

#include <string>

#include "src/internals/lifetime_set.h"
#include "syntax/box.h"
#include "syntax/lifetime.h"
#include "syntax/nodes.h"
#include "syntax/optional.h"
#include "syntax/split_generics.h"
#include "syntax/token.h"

namespace internals::ast {
struct Container;
}  // namespace internals::ast
namespace internals::attr {
class Field;
class Variant;
}  // namespace internals::attr

namespace de {

// The lifetimes the produced value borrows from the input, or `Static` when
// some deserialized field borrows `'static`: the implementation is then for
// `Deserialize<'static>` and declares no deserializer lifetime.
class BorrowedLifetimes {
 public:
  using Set = internals::attr::LifetimeSet;

  static BorrowedLifetimes borrowed(Set lifetimes);
  static BorrowedLifetimes static_();

  bool is_static() const { return static_lifetime_; }
  // The set of `Borrowed`; empty for `Static`.
  const Set& lifetimes() const { return lifetimes_; }

  // `'de`, or `'static` for `Static`, at the call site.
  syntax::Lifetime de_lifetime() const;
  // `'de: 'a + 'b` (the bare `'de` for an empty set); nothing for `Static`.
  syntax::Optional<syntax::LifetimeParam> de_lifetime_def() const;

 private:
  BorrowedLifetimes() = default;

  Set lifetimes_;
  bool static_lifetime_ = false;
};

// The four template values `#de_impl_generics` (the impl generics with
// `'de: 'a + 'b` in front, nothing added for `Static`), `#de_ty_generics`
// (the type generics with a bare `'de` in front, nothing added for
// `Static`), `#ty_generics` and `#where_clause`. Printed once for a derive:
// nearly every item the generators write names them.
struct DeSplit {
  syntax::TokenStream de_impl_generics;
  syntax::TokenStream de_ty_generics;
  syntax::TokenStream ty_generics;
  syntax::TokenStream where_clause;
};

struct Parameters {
  // The item's own identifier; for a remote container the local copy.
  syntax::Ident local;
  // The type generated code produces and constructs: the `remote` path, or
  // the item's identifier; no generic arguments.
  syntax::Box<syntax::Path> this_;
  // The item's generics with the bounds of the generated implementations.
  syntax::Box<syntax::Generics> generics;
  BorrowedLifetimes borrowed;
  // Some field has a `getter`: values are built as `local` and converted.
  bool has_getter = false;
  // `generics` printed for the generated implementations.
  DeSplit split;

  static Parameters new_(const internals::ast::Container& cont);

  // The Rust name of the produced type (last segment of `this_`), for
  // expecting texts; runtime calls take the deserialize name instead.
  std::string type_name() const;
};

BorrowedLifetimes borrowed_lifetimes(const internals::ast::Container& cont);

syntax::Generics build_generics(const internals::ast::Container& cont, const BorrowedLifetimes& borrowed);

// The two field filters of the inferred bounds; `variant` is null for a
// struct's field.
bool needs_deserialize_bound(const internals::attr::Field& field, const internals::attr::Variant* variant);
bool requires_default(const internals::attr::Field& field, const internals::attr::Variant* variant);

const DeSplit& split_with_de_lifetime(const Parameters& params);

}  // namespace de
