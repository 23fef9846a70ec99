// The Deserialize expansion.
#pragma once

#include "src/expansion.h"
#include "syntax/optional.h"

namespace syntax {
struct Item;
}
namespace internals {
class Ctxt;
}
namespace internals::ast {
struct Container;
}
namespace fragment {
class Fragment;
struct Stmts;
}  // namespace fragment

namespace de {

struct Parameters;

// Derives `Deserialize` for the item: builds and checks the input model and,
// when nothing was recorded, generates the implementation.
Expansion expand_derive_deserialize(const syntax::Item& item);

// What the deserializing side refuses beyond the front end's checks: a
// struct ending in a slice, and a lifetime parameter named `'de`. Each
// records at most one error.
void precondition(const internals::Ctxt& cx, const internals::ast::Container& cont);
void precondition_sized(const internals::Ctxt& cx, const internals::ast::Container& cont);
void precondition_no_de_lifetime(const internals::Ctxt& cx, const internals::ast::Container& cont);

// The body of the generated `deserialize`, by the container's settings and
// shape, first match wins.
fragment::Fragment deserialize_body(const internals::ast::Container& cont, const Parameters& params);

// No in-place method is generated: always nothing.
syntax::Optional<fragment::Stmts> deserialize_in_place_body(const internals::ast::Container& cont,
                                                            const Parameters& params);

}  // namespace de
