// The Deserialize expansion.
#pragma once

#include "src/expansion.h"

namespace syntax {
struct Item;
}

namespace de {

// Derives `Deserialize` for the item: builds and checks the input model and,
// when nothing was recorded, generates the implementation.
Expansion expand_derive_deserialize(const syntax::Item& item);

}  // namespace de
