// Invisible groups marked for regrouping (see `Regroup` in syntax/token.h)
// are made here and counted, per thread: a derive that marked none notes so
// on its output, which then is not walked again for marks.
#pragma once

#include <cstdint>

#include "syntax/span.h"
#include "syntax/token.h"

namespace syntax {

Group marked_fragment(TokenStream stream, Span span, Regroup how);
// How many groups `marked_fragment` has made on this thread so far.
std::uint64_t fragment_marks();

}  // namespace syntax
