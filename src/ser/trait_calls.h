// Which runtime trait receives the entries or elements of a serialize body,
// and the paths of its calls.
#pragma once

#include <cstdint>

#include "syntax/optional.h"
#include "syntax/span.h"
#include "syntax/token.h"

namespace ser {

enum class StructTrait : std::uint8_t { SerializeMap, SerializeStruct, SerializeStructVariant };
enum class TupleTrait : std::uint8_t { SerializeTuple, SerializeTupleStruct, SerializeTupleVariant };

// Each path has every token at `span`, so that a field whose type does not
// implement the trait is reported at that field.
syntax::TokenStream serialize_field(StructTrait trait_, syntax::Span span);
// Nothing for a map, which has no call for a left-out entry.
syntax::Optional<syntax::TokenStream> skip_field(StructTrait trait_, syntax::Span span);
syntax::TokenStream serialize_element(TupleTrait trait_, syntax::Span span);

// `mut` when `is_mut`, else nothing.
syntax::TokenStream mut_if(bool is_mut);

}  // namespace ser
