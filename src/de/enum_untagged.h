// Untagged enums, and the body that reads one variant from a deserializer
// given as an expression, which the internally and adjacently tagged forms
// share.
#pragma once

#include <vector>

#include "src/fragment.h"
#include "syntax/token.h"

namespace internals::ast {
struct Field;
struct Variant;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

// A block: the input buffered once, then one attempt per deserialized
// variant in declaration order, each on a fresh reference to the buffer.
fragment::Fragment deserialize_untagged_enum(const Parameters& params,
                                             const std::vector<internals::ast::Variant>& variants,
                                             const internals::attr::Container& cattrs);

// `variant` read from the expression `deserializer`. The bodies built here
// print the expression exactly once; tuple and struct variants take the
// shapes of the struct forms.
fragment::Fragment deserialize_untagged_variant(const Parameters& params, const internals::ast::Variant& variant,
                                                const internals::attr::Container& cattrs,
                                                syntax::TokenStream deserializer);

// A newtype variant whose single field is `field`, from `deserializer`.
fragment::Fragment deserialize_untagged_newtype_variant(const syntax::Ident& variant_ident, const Parameters& params,
                                                        const internals::ast::Field& field,
                                                        const syntax::TokenStream& deserializer);

}  // namespace de
