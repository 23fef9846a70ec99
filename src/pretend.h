// With `remote`, the generated code works on the remote type and never
// touches the local copy of its definition. These statements name every
// field and build every variant of the local copy inside matches on a
// constant `None`, so the compiler counts them as used while none of it
// can run.
#pragma once

#include <vector>

#include "syntax/token.h"

namespace internals::ast {
struct Container;
struct Field;
}  // namespace internals::ast

namespace pretend {

// The field part followed by the variant part.
syntax::TokenStream pretend_used(const internals::ast::Container& cont);

// One `match` binding every field of a struct, or of each non-unit variant
// of an enum; nothing for a unit struct.
syntax::TokenStream pretend_fields_used(const internals::ast::Container& cont);

// For an enum, one `match` per variant that builds it from placeholders;
// nothing for a struct.
syntax::TokenStream pretend_variants_used(const internals::ast::Container& cont);

// `{ a: ref __v0, b: ref __v1 }`.
syntax::TokenStream struct_pattern(const std::vector<internals::ast::Field>& fields);

}  // namespace pretend
