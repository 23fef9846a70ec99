#include "src/de/enum_.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "src/de/field.h"
#include "src/de/identifier.h"
#include "src/internals/ast.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// Until a representation is built the derive stops rather than emit
// anything wrong.
[[noreturn]] void enum_unbuilt(const char* form) {
  syntax::panic(std::string("Wexom cannot derive Deserialize for ") + form + " enums yet");
}

}  // namespace

fragment::Fragment deserialize_enum(const Parameters&, const std::vector<ast::Variant>&,
                                    const attr::Container& cattrs) {
  switch (cattrs.tag().kind) {
    case attr::TagType::Kind::External:
      enum_unbuilt("externally tagged");
    case attr::TagType::Kind::Internal:
      enum_unbuilt("internally tagged");
    case attr::TagType::Kind::Adjacent:
      enum_unbuilt("adjacently tagged");
    case attr::TagType::Kind::None:
      enum_unbuilt("untagged");
  }
  syntax::unreachable("tag type");
}

VariantEnum prepare_enum_variant_enum(const std::vector<ast::Variant>& variants, const attr::Container& cattrs) {
  // Numbered over all variants, so that the arms of every form, which
  // number them the same way, name the same members.
  std::vector<IdentifierEntry> entries;
  std::optional<std::size_t> other_idx;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const attr::Variant& attrs = variants[i].attrs;
    if (attrs.skip_deserializing()) continue;
    if (attrs.other() && !other_idx) other_idx = entries.size();
    entries.push_back(IdentifierEntry{attrs.name().deserialize_name(), field_i(i), attrs.aliases()});
  }
  std::vector<std::string> variant_names;
  for (const IdentifierEntry& entry : entries) variant_names.push_back(entry.name);
  syntax::TokenStream variants_stmt =
      syntax::quote(WEXOM_TEMPLATE("const VARIANTS: &'static [&'static str] = &[#(#variant_names),*];"),
                    {{"variant_names", std::move(variant_names)}});
  return VariantEnum{std::move(variants_stmt),
                     fragment::Stmts(deserialize_generated_identifier(entries, cattrs, true, other_idx))};
}

}  // namespace de
