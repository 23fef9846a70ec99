// Identifier types: the values naming a struct field or an enum variant in
// serialized data (map keys, enum tags), turned into members of an enum by
// a visitor that compares them with every accepted name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "src/fragment.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace internals::ast {
struct Variant;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

// One name group of an identifier type.
struct IdentifierEntry {
  // The primary name on the deserializing side, listed in `FIELDS` or
  // `VARIANTS`.
  std::string name;
  // `name` as a string literal, made once for every place that prints it.
  syntax::Literal literal;
  // The member it produces: `__field<i>` for generated identifiers, the
  // variant's own identifier for custom identifier enums.
  syntax::Ident ident;
  // Every name the entry is recognised under: the aliases, then the primary
  // name unless it is one of them.
  std::vector<std::string> aliases;
};

// An entry with its literal made from `name`.
IdentifierEntry identifier_entry(std::string name, syntax::Ident ident, std::vector<std::string> aliases);

// The visitor methods (`expecting`, `visit_u64` or the capture methods,
// `visit_str`, `visit_bytes`) for a visitor whose value is `this_`. Without
// a `fallthrough`, `FIELDS` or `VARIANTS` must be in scope. With
// `collect_other_fields`, `this_` is `__Field` with an `__other` member and
// `'de` is declared by the enclosing implementation.
fragment::Fragment deserialize_identifier(const syntax::TokenStream& this_,
                                          const std::vector<IdentifierEntry>& fields, bool is_variant,
                                          syntax::Optional<syntax::TokenStream> fallthrough,
                                          bool collect_other_fields);

// `enum __Field`, `struct __FieldVisitor` and their two implementations, as
// statements. `other_idx`, given only for variants, is the position in
// `fields` of the variant marked `other`.
fragment::Fragment deserialize_generated_identifier(const std::vector<IdentifierEntry>& fields,
                                                    const internals::attr::Container& cattrs,
                                                    bool is_variant, syntax::Optional<std::size_t> other_idx);

// The `deserialize` body of an enum marked `field_identifier` or
// `variant_identifier`.
fragment::Fragment deserialize_custom_identifier(const Parameters& params,
                                                 const std::vector<internals::ast::Variant>& variants,
                                                 const internals::attr::Container& cattrs);

}  // namespace de
