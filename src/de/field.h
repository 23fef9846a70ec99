// Pieces every struct and variant body shares: the generated name of a
// field, the wrapper that routes a field or variant through the user's
// `deserialize_with` function, and the value of a field the input left out.
#pragma once

#include <cstddef>

#include "src/fragment.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace syntax {
struct ExprPath;
struct Type;
}  // namespace syntax
namespace internals::ast {
struct Field;
struct Variant;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

// `__field<i>` at the call site: the member of `__Field`, the local of the
// bodies and the arm of the enum forms for the field or variant at `i`.
syntax::Ident field_i(std::size_t i);

// The items declaring the local `__DeserializeWith` and its `Deserialize`
// implementation, and the wrapper's type as the caller names it
// (`__DeserializeWith #de_ty_generics`). The caller puts `wrapper` at the
// start of a block of its own and reads the result from `.value`.
struct DeserializeWith {
  syntax::TokenStream wrapper;
  syntax::TokenStream wrapper_ty;
};

DeserializeWith wrap_deserialize_with(const Parameters& params, const syntax::TokenStream& value_ty,
                                      const syntax::ExprPath& deserialize_with);
DeserializeWith wrap_deserialize_field_with(const Parameters& params, const syntax::Type& field_ty,
                                            const syntax::ExprPath& deserialize_with);

// A whole variant through its `deserialize_with`: the wrapper holds the
// tuple of the variant's field types, and `unwrap_fn` is the closure that
// builds the variant from the deserialized wrapper.
struct VariantDeserializeWith {
  syntax::TokenStream wrapper;
  syntax::TokenStream wrapper_ty;
  syntax::TokenStream unwrap_fn;
};

VariantDeserializeWith wrap_deserialize_variant_with(const Parameters& params,
                                                     const internals::ast::Variant& variant,
                                                     const syntax::ExprPath& deserialize_with);

// `let __default: Self::Value = ...;` for a container with a default, which
// the missing values of `expr_is_missing` read; nothing otherwise.
syntax::TokenStream let_container_default(const internals::attr::Container& cattrs);

// The constructed value, converted into `this` when the container has
// getters (it was then built as the local type).
syntax::TokenStream into_this(const Parameters& params, syntax::TokenStream result);

// The value of a field that the input did not supply: its default, the
// container default's member, or the missing-field error. An expression
// valid inside `visit_seq` or `visit_map` (it may name `__A` and
// `__default`).
fragment::Fragment expr_is_missing(const internals::ast::Field& field, const internals::attr::Container& cattrs);

// For a field without a default of its own or its container's, not read
// through `deserialize_with`: the function that reports it missing,
// `_wexom::private::de::missing_field` at the field, which
// `expr_is_missing` calls as `try!(#func(#name))`. A template that writes
// that call itself saves building it apart. Nothing for the other fields.
syntax::Optional<syntax::TokenStream> missing_field_func(const internals::ast::Field& field,
                                                         const internals::attr::Container& cattrs);

}  // namespace de
