// Impl generics for generated implementations: the item's generics without
// defaults, with the user's `bound` predicates, with trait bounds inferred
// from the field types, with the item's own type bounded, or with a fresh
// lifetime on every parameter. Each operation returns a new value and
// leaves its input alone, so the expansions can chain them in any order.
#pragma once

#include <string_view>
#include <vector>

#include "syntax/generics.h"

namespace bound {

// Every type parameter loses its default (`= Type`); the rest is copied.
syntax::Generics without_defaults(const syntax::Generics& generics);

// `predicates` appended, in order, after those of the where clause.
syntax::Generics with_where_predicates(const syntax::Generics& generics,
                                       const std::vector<syntax::WherePredicate>& predicates);

// `lifetime` (text with its apostrophe) put before all parameters and added
// to the bounds of every lifetime and type parameter: `<'a, T: Clone>` with
// "'__a" gives `<'__a, 'a: '__a, T: Clone + '__a>`.
syntax::Generics with_lifetime_bound(const syntax::Generics& generics, std::string_view lifetime);

}  // namespace bound
