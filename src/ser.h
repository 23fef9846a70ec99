// The Serialize expansion.
#pragma once

#include "src/expansion.h"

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
}

namespace ser {

struct Parameters;

// Derives `Serialize` for the item: builds and checks the input model and,
// when nothing was recorded, generates the implementation.
Expansion expand_derive_serialize(const syntax::Item& item);

// Refuses containers that cannot be serialized: identifier types.
void precondition(const internals::Ctxt& cx, const internals::ast::Container& cont);

// The body of `serialize`, by the container's settings and shape.
fragment::Fragment serialize_body(const internals::ast::Container& cont, const Parameters& params);

}  // namespace ser
