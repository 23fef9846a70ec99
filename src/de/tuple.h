// Tuple structs, newtype structs and tuple variants: a visitor that reads
// the fields from a sequence, and the call that hands it to the runtime.
#pragma once

#include <vector>

#include "src/fragment.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace internals::ast {
struct Field;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

// A block: the visitor and, as its value, the dispatch. `variant_ident` is
// null for a struct; then the block is a `deserialize` body naming
// `__deserializer`. For a variant without `deserializer` the block names the
// variant access `__variant`; with one, it drives that expression as a
// tuple.
fragment::Fragment deserialize_tuple(const syntax::Ident* variant_ident, const Parameters& params,
                                     const std::vector<internals::ast::Field>& fields,
                                     const internals::attr::Container& cattrs,
                                     syntax::Optional<syntax::TokenStream> deserializer);

// The `visit_newtype_struct` method of a newtype struct's visitor.
syntax::TokenStream deserialize_newtype_struct(const syntax::TokenStream& type_path, const Parameters& params,
                                               const internals::ast::Field& field);

}  // namespace de
