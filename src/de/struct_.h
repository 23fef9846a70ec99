// Braced structs and struct variants: the field identifier, the visitor
// with its map (and usually sequence) method, and the runtime call. Also
// the visitor frame every struct-like form shares.
#pragma once

#include <cstdint>
#include <string_view>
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

struct IdentifierEntry;
struct Parameters;

// Whether the body is that of an untagged struct variant (or the content
// of an adjacently tagged one): such a body has no `visit_seq`.
enum class Untagged : std::uint8_t { Yes, No };

// The visitor frame. `visitor_items` declares `struct __Visitor` with its
// `marker` and `lifetime` fields and implements `_wexom::de::Visitor` for
// it with `type Value = #this #ty_generics`, the `expecting` method writing
// `expecting`, then `methods` as written. `visitor_expr` is the value
// handed to the runtime.
syntax::TokenStream visitor_items(const Parameters& params, std::string_view expecting,
                                  syntax::TokenStream methods);
syntax::TokenStream visitor_expr(const Parameters& params);

// The path the bodies construct the value with: `local` when the container
// has getters, else `this`, followed by `::Variant` for a variant.
syntax::TokenStream construct_path(const Parameters& params, const syntax::Ident* variant_ident);

// A block: the field identifier, the visitor, `FIELDS` when there is one,
// and the dispatch as its value. `variant_ident` is null for a struct (the
// block then names `__deserializer`); a variant without `deserializer`
// names the variant access `__variant`; with one, the block drives that
// expression with `deserialize_any`.
fragment::Fragment deserialize_struct(const syntax::Ident* variant_ident, const Parameters& params,
                                      const std::vector<internals::ast::Field>& fields,
                                      const internals::attr::Container& cattrs,
                                      syntax::Optional<syntax::TokenStream> deserializer, Untagged untagged);

// The field identifier, the `FIELDS` constant and the map body of one
// struct or variant.
struct StructFieldLists {
  fragment::Fragment field_identifier;
  syntax::Optional<fragment::Fragment> fields_const;  // only without flattening
  fragment::Fragment map_body;
};

// For a container without flattened fields.
StructFieldLists deserialize_struct_as_struct_visitor(const syntax::TokenStream& struct_path,
                                                      const Parameters& params,
                                                      const std::vector<internals::ast::Field>& fields,
                                                      const internals::attr::Container& cattrs);
// One identifier entry per field that the key loop reads, numbered by the
// field's place among all fields so that `__Field::__field<i>` and the
// local `__field<i>` name the same field.
std::vector<IdentifierEntry> struct_field_entries(const std::vector<internals::ast::Field>& fields,
                                                  bool leave_out_flatten);

// For a container with flattened fields: no `FIELDS`, and the flattened
// fields have no identifier entry.
StructFieldLists deserialize_struct_as_map_visitor(const syntax::TokenStream& struct_path,
                                                   const Parameters& params,
                                                   const std::vector<internals::ast::Field>& fields,
                                                   const internals::attr::Container& cattrs);

}  // namespace de
