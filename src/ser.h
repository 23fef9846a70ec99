// The Serialize expansion.
#pragma once

#include "src/expansion.h"

namespace syntax {
struct Item;
}

namespace ser {

// Derives `Serialize` for the item: builds and checks the input model and,
// when nothing was recorded, generates the implementation.
Expansion expand_derive_serialize(const syntax::Item& item);

}  // namespace ser
