// The statements of `visit_map` for braced structs and struct variants:
// keys into `__Field`, one slot per field, defaults and missing fields,
// flattened fields from the entries nobody else took.
#pragma once

#include <vector>

#include "src/fragment.h"
#include "syntax/token.h"

namespace internals::ast {
struct Field;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct IdentifierEntry;
struct Parameters;

// `struct_path` constructs the value; the statements read `__map` (of type
// `__A`), name `__Field` and `Self::Value`, and end in the `Ok` value.
// `entries` are the identifier entries of the keyed fields (neither skipped
// nor flattened), in order: their literals name the keys.
fragment::Fragment deserialize_map(const syntax::TokenStream& struct_path, const Parameters& params,
                                   const std::vector<internals::ast::Field>& fields,
                                   const std::vector<IdentifierEntry>& entries,
                                   const internals::attr::Container& cattrs);

}  // namespace de
