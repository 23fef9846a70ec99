// The body of an enum's `serialize`: one match arm per variant, each
// writing the variant in the enum's representation. The externally tagged
// bodies are here too.
#pragma once

#include <cstdint>
#include <vector>

#include "src/fragment.h"
#include "syntax/token.h"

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

fragment::Fragment serialize_enum(const Parameters& params, const std::vector<ast::Variant>& variants,
                                  const attr::Container& cattrs);
syntax::TokenStream serialize_variant(const Parameters& params, const ast::Variant& variant,
                                      std::uint32_t variant_index, const attr::Container& cattrs);
fragment::Fragment serialize_externally_tagged_variant(const Parameters& params, const ast::Variant& variant,
                                                       std::uint32_t variant_index, const attr::Container& cattrs);

}  // namespace ser
