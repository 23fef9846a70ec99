// Adjacently tagged enums: a struct of two fields, the tag naming the
// variant and the content holding its data, in either order.
#pragma once

#include <string_view>
#include <vector>

#include "src/fragment.h"

namespace internals::ast {
struct Variant;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

// A block: the variant identifier, `VARIANTS`, the content seed, the
// visitor with `visit_map` and `visit_seq`, `FIELDS` and the
// `deserialize_struct` call as its value. `tag` and `content` differ.
fragment::Fragment deserialize_adjacently_tagged_enum(const Parameters& params,
                                                      const std::vector<internals::ast::Variant>& variants,
                                                      const internals::attr::Container& cattrs, std::string_view tag,
                                                      std::string_view content);

}  // namespace de
