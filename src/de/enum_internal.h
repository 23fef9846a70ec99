// Internally tagged enums: the tag is one entry of the variant's own map,
// taken out by the runtime while the rest is buffered.
#pragma once

#include <string_view>
#include <vector>

#include "src/fragment.h"
#include "syntax/token.h"

namespace internals::ast {
struct Variant;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

// A block: the variant identifier, `VARIANTS`, the tagged read and the
// match on the tag.
fragment::Fragment deserialize_internally_tagged_enum(const Parameters& params,
                                                      const std::vector<internals::ast::Variant>& variants,
                                                      const internals::attr::Container& cattrs, std::string_view tag);

// The body of one variant's arm, reading the buffered rest through the
// expression `deserializer`.
fragment::Fragment deserialize_internally_tagged_variant(const Parameters& params,
                                                         const internals::ast::Variant& variant,
                                                         const internals::attr::Container& cattrs,
                                                         syntax::TokenStream deserializer);

}  // namespace de
