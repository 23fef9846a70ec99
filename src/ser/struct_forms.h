// The `serialize` bodies of struct containers: transparent, `into`, unit,
// newtype, tuple, and braced as a struct or, with flattened fields, a map.
#pragma once

#include <vector>

#include "src/fragment.h"
#include "src/ser/trait_calls.h"
#include "syntax/token.h"

namespace syntax {
struct Type;
}
namespace internals::ast {
struct Container;
struct Field;
}
namespace internals::attr {
class Container;
}

namespace ser {

namespace ast = internals::ast;
namespace attr = internals::attr;

struct Parameters;

fragment::Fragment serialize_transparent(const ast::Container& cont, const Parameters& params);
fragment::Fragment serialize_into(const Parameters& params, const syntax::Type& type_into);
fragment::Fragment serialize_unit_struct(const attr::Container& cattrs);
fragment::Fragment serialize_newtype_struct(const Parameters& params, const ast::Field& field,
                                            const attr::Container& cattrs);
fragment::Fragment serialize_tuple_struct(const Parameters& params, const std::vector<ast::Field>& fields,
                                          const attr::Container& cattrs);
fragment::Fragment serialize_struct(const Parameters& params, const std::vector<ast::Field>& fields,
                                    const attr::Container& cattrs);
fragment::Fragment serialize_struct_as_struct(const Parameters& params, const std::vector<ast::Field>& fields,
                                              const attr::Container& cattrs);
fragment::Fragment serialize_struct_as_map(const Parameters& params, const std::vector<ast::Field>& fields,
                                           const attr::Container& cattrs);

// The entry of an internal tag, first in the struct; nothing for any other
// tag type.
syntax::TokenStream serialize_struct_tag_field(const attr::Container& cattrs, StructTrait struct_trait);

}  // namespace ser
