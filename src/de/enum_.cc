#include "src/de/enum_.h"

#include <cstddef>
#include <string>
#include <utility>

#include "src/de/enum_adjacent.h"
#include "src/de/enum_external.h"
#include "src/de/enum_internal.h"
#include "src/de/enum_untagged.h"
#include "src/de/field.h"
#include "src/de/identifier.h"
#include "src/internals/ast.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

fragment::Fragment deserialize_enum(const Parameters& params, const std::vector<ast::Variant>& variants,
                                    const attr::Container& cattrs) {
  const attr::TagType& tag = cattrs.tag();
  switch (tag.kind) {
    case attr::TagType::Kind::External:
      return deserialize_externally_tagged_enum(params, variants, cattrs);
    case attr::TagType::Kind::Internal:
      return deserialize_internally_tagged_enum(params, variants, cattrs, tag.tag);
    case attr::TagType::Kind::Adjacent:
      return deserialize_adjacently_tagged_enum(params, variants, cattrs, tag.tag, tag.content);
    case attr::TagType::Kind::None:
      return deserialize_untagged_enum(params, variants, cattrs);
  }
  syntax::unreachable("tag type");
}

VariantEnum prepare_enum_variant_enum(const std::vector<ast::Variant>& variants, const attr::Container& cattrs) {
  // Numbered over all variants, so that the arms of every form, which
  // number them the same way, name the same members.
  std::vector<IdentifierEntry> entries;
  entries.reserve(variants.size());
  syntax::Optional<std::size_t> other_idx;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const attr::Variant& attrs = variants[i].attrs;
    if (attrs.skip_deserializing()) continue;
    if (attrs.other() && !other_idx) other_idx = entries.size();
    entries.push_back(identifier_entry(attrs.name().deserialize_name(), field_i(i), attrs.aliases()));
  }
  std::vector<syntax::Literal> variant_names;
  variant_names.reserve(entries.size());
  for (const IdentifierEntry& entry : entries) variant_names.push_back(entry.literal);
  syntax::TokenStream variants_stmt =
      syntax::quote(WEXOM_TEMPLATE("const VARIANTS: &'static [&'static str] = &[#(#variant_names),*];"),
                    {{"variant_names", std::move(variant_names)}});
  return VariantEnum{std::move(variants_stmt),
                     fragment::Stmts(deserialize_generated_identifier(entries, cattrs, true, other_idx))};
}

VariantArms variant_arms(const std::vector<ast::Variant>& variants,
                         syntax::FunctionRef<fragment::Fragment(const ast::Variant&)> body) {
  VariantArms arms;
  arms.members.reserve(variants.size());
  arms.bodies.reserve(variants.size());
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (variants[i].attrs.skip_deserializing()) continue;
    arms.members.push_back(field_i(i));
    arms.bodies.emplace_back(body(variants[i]));
  }
  return arms;
}

}  // namespace de
