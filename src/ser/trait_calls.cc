#include "src/ser/trait_calls.h"

#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

syntax::TokenStream serialize_field(StructTrait trait_, syntax::Span span) {
  switch (trait_) {
    case StructTrait::SerializeMap:
      return syntax::quote_spanned(span, WEXOM_TEMPLATE("_wexom::ser::SerializeMap::serialize_entry"));
    case StructTrait::SerializeStruct:
      return syntax::quote_spanned(span, WEXOM_TEMPLATE("_wexom::ser::SerializeStruct::serialize_field"));
    case StructTrait::SerializeStructVariant:
      return syntax::quote_spanned(span,
                                   WEXOM_TEMPLATE("_wexom::ser::SerializeStructVariant::serialize_field"));
  }
  syntax::unreachable("struct trait");
}

syntax::Optional<syntax::TokenStream> skip_field(StructTrait trait_, syntax::Span span) {
  switch (trait_) {
    case StructTrait::SerializeMap:
      return std::nullopt;
    case StructTrait::SerializeStruct:
      return syntax::quote_spanned(span, WEXOM_TEMPLATE("_wexom::ser::SerializeStruct::skip_field"));
    case StructTrait::SerializeStructVariant:
      return syntax::quote_spanned(span, WEXOM_TEMPLATE("_wexom::ser::SerializeStructVariant::skip_field"));
  }
  syntax::unreachable("struct trait");
}

// The method name differs by trait: a plain tuple has `serialize_element`, while the tuple struct
// and tuple variant traits call theirs `serialize_field`.
syntax::TokenStream serialize_element(TupleTrait trait_, syntax::Span span) {
  switch (trait_) {
    case TupleTrait::SerializeTuple:
      return syntax::quote_spanned(span, WEXOM_TEMPLATE("_wexom::ser::SerializeTuple::serialize_element"));
    case TupleTrait::SerializeTupleStruct:
      return syntax::quote_spanned(span, WEXOM_TEMPLATE("_wexom::ser::SerializeTupleStruct::serialize_field"));
    case TupleTrait::SerializeTupleVariant:
      return syntax::quote_spanned(span,
                                   WEXOM_TEMPLATE("_wexom::ser::SerializeTupleVariant::serialize_field"));
  }
  syntax::unreachable("tuple trait");
}

// The empty stream makes `let #let_mut x` come out as `let x`, which avoids an unused `mut`
// warning when nothing borrows the state.
syntax::TokenStream mut_if(bool is_mut) {
  if (!is_mut) return {};
  return syntax::quote(WEXOM_TEMPLATE("mut"));
}

}  // namespace ser
