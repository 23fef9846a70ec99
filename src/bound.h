// Impl generics for generated implementations: the item's generics without
// defaults, with the user's `bound` predicates, with trait bounds inferred
// from the field types, with the item's own type bounded, or with a fresh
// lifetime on every parameter. Each operation takes its input by value and
// returns it changed, so the expansions can chain them in any order, moving
// one value along the chain instead of copying it at every step. Also the
// item as the expansions read it, with `Self` in its field types and
// generics naming the item, copied only when it writes `Self`.
#pragma once

#include <string_view>
#include <vector>

#include "syntax/nodes.h"

namespace internals::attr {
class Field;
class Variant;
}  // namespace internals::attr
namespace internals::ast {
struct Container;
}  // namespace internals::ast

namespace bound {

// Whether a field's type is searched for type parameters: the field's
// settings and those of its variant (null for a struct's field).
using FieldFilter = bool (*)(const internals::attr::Field& field,
                             const internals::attr::Variant* variant);
// The `bound` predicates of one side (`&attr::Field::ser_bound`), or null.
using FieldPredicates =
    const std::vector<syntax::WherePredicate>* (internals::attr::Field::*)() const;
using VariantPredicates =
    const std::vector<syntax::WherePredicate>* (internals::attr::Variant::*)() const;

// Whether `internals::replace_receiver` finds a `Self` to replace: in a
// parameter, a where predicate or a field's type.
bool writes_self(const syntax::Item& item);

// The item as `internals::replace_receiver` makes it: `written` itself when
// it writes no `Self` (most items), else the replaced copy, made in `copy`.
const syntax::Item& receiver_replaced(const syntax::Item& written, syntax::Item& copy);

// Every type parameter loses its default (`= Type`); the rest is copied.
syntax::Generics without_defaults(const syntax::Generics& generics);

// `predicates` appended, in order, after those of the where clause.
syntax::Generics with_where_predicates(syntax::Generics generics,
                                       const std::vector<syntax::WherePredicate>& predicates);

// The predicates `from_field` gives for each field, all fields of all
// variants in order; repeats are kept.
syntax::Generics with_where_predicates_from_fields(const internals::ast::Container& cont, syntax::Generics generics,
                                                   FieldPredicates from_field);

// For an enum, the predicates `from_variant` gives for each variant in
// order; a struct's generics come back as they are.
syntax::Generics with_where_predicates_from_variants(const internals::ast::Container& cont,
                                                     syntax::Generics generics, VariantPredicates from_variant);

// `T: bound` for each type parameter that a field accepted by `filter`
// names, in parameter order, then `T::Assoc: bound` for each accepted field
// whose type is an associated type of a parameter, in field order.
// Arguments of `PhantomData` and macro calls do not count as uses.
syntax::Generics with_bound(const internals::ast::Container& cont, syntax::Generics generics, FieldFilter filter,
                            const syntax::Path& bound);

// `Item<'a, T>: bound` for the item's own type. A const parameter has no
// place there: the derive stops through `syntax::panic`.
syntax::Generics with_self_bound(const internals::ast::Container& cont, syntax::Generics generics,
                                 const syntax::Path& bound);

// `lifetime` (text with its apostrophe) put before all parameters and added
// to the bounds of every lifetime and type parameter: `<'a, T: Clone>` with
// "'__a" gives `<'__a, 'a: '__a, T: Clone + '__a>`.
syntax::Generics with_lifetime_bound(syntax::Generics generics, std::string_view lifetime);

// The item's own type with an argument for each of its parameters, the
// angle brackets written even when there are none (`Item<>`).
syntax::Type type_of_item(const internals::ast::Container& cont);

}  // namespace bound
