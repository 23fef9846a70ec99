// Variant bodies of the internally tagged, adjacently tagged and untagged
// representations.
#pragma once

#include <string>
#include <string_view>

#include "src/fragment.h"

namespace internals::ast {
struct Variant;
}
namespace internals::attr {
class Container;
}

namespace ser {

namespace ast = internals::ast;
namespace attr = internals::attr;

struct Parameters;

// A struct of the container name whose one entry is the tag: a unit
// variant in both tagged representations.
fragment::Fragment serialize_tag_only_struct(const std::string& type_name, std::string_view tag,
                                             const std::string& variant_name);

fragment::Fragment serialize_internally_tagged_variant(const Parameters& params, const ast::Variant& variant,
                                                       const attr::Container& cattrs, std::string_view tag);
fragment::Fragment serialize_untagged_variant(const Parameters& params, const ast::Variant& variant,
                                              const attr::Container& cattrs);
fragment::Fragment serialize_adjacently_tagged_variant(const Parameters& params, const ast::Variant& variant,
                                                       const attr::Container& cattrs, std::string_view tag,
                                                       std::string_view content);

}  // namespace ser
