// Externally tagged enums, the default representation: the deserializer
// hands over the variant's identifier and then an access to its content.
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

// A block: the variant identifier, a visitor with `visit_enum`, `VARIANTS`
// and the `deserialize_enum` call as its value.
fragment::Fragment deserialize_externally_tagged_enum(const Parameters& params,
                                                      const std::vector<internals::ast::Variant>& variants,
                                                      const internals::attr::Container& cattrs);

// The body of one variant's arm; it reads the variant access `__variant`.
fragment::Fragment deserialize_externally_tagged_variant(const Parameters& params,
                                                         const internals::ast::Variant& variant,
                                                         const internals::attr::Container& cattrs);

// A newtype variant's body; `field` is its single field.
fragment::Fragment deserialize_externally_tagged_newtype_variant(const syntax::Ident& variant_ident,
                                                                 const Parameters& params,
                                                                 const internals::ast::Field& field);

}  // namespace de
