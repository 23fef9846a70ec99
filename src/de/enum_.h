// Enums that are not identifier types: the dispatch by representation, and
// what the three tagged representations share, the `VARIANTS` constant and
// the variant identifier `__Field`.
#pragma once

#include <vector>

#include "src/fragment.h"
#include "syntax/function_ref.h"
#include "syntax/token.h"

namespace internals::ast {
struct Variant;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

// The `deserialize` body of an enum, by its tag type; always a block.
// `variants` is the whole list, skipped variants included.
fragment::Fragment deserialize_enum(const Parameters& params, const std::vector<internals::ast::Variant>& variants,
                                    const internals::attr::Container& cattrs);

// `const VARIANTS: ...` naming the deserialized variants, and the variant
// identifier `__Field` with one member `__field<i>` per deserialized
// variant, `i` counting every variant. Both must stand in one block: the
// identifier's unknown-variant error names `VARIANTS`.
struct VariantEnum {
  syntax::TokenStream variants_stmt;
  fragment::Stmts variant_visitor;
};
VariantEnum prepare_enum_variant_enum(const std::vector<internals::ast::Variant>& variants,
                                      const internals::attr::Container& cattrs);

// The match arms of a tagged form: for each deserialized variant, its
// member of the variant identifier and `body` of it as an arm's body.
struct VariantArms {
  std::vector<syntax::Ident> members;
  std::vector<fragment::Match> bodies;
};
VariantArms variant_arms(const std::vector<internals::ast::Variant>& variants,
                         syntax::FunctionRef<fragment::Fragment(const internals::ast::Variant&)> body);

}  // namespace de
