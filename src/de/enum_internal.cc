/*
 * Generates the `deserialize` body for enums whose tag sits among the variant's own data. The
 * whole input is first read into `__tagged`, which separates the tag from the buffered rest, and a
 * match on the tag then runs one variant's body over that rest. The per-variant function receives
 * its deserializer as tokens to print, and passes them to the untagged and struct generators where
 * those fit.
 */
#include "src/de/enum_internal.h"

#include <utility>

#include "src/de/enum_.h"
#include "src/de/enum_untagged.h"
#include "src/de/params.h"
#include "src/de/struct_.h"
#include "src/internals/ast.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

fragment::Fragment deserialize_internally_tagged_enum(const Parameters& params, const std::vector<ast::Variant>& variants,
                                                      const attr::Container& cattrs, std::string_view tag) {
  VariantEnum variant_enum = prepare_enum_variant_enum(variants, cattrs);
  // Only the arm that runs moves the buffered rest out.
  VariantArms arms = variant_arms(variants, [&](const ast::Variant& variant) {
    return deserialize_internally_tagged_variant(
        params, variant, cattrs,
        syntax::quote(WEXOM_TEMPLATE("_wexom::private::de::ContentDeserializer::<__D::Error>::new(__tagged.content)")));
  });
  // The tag may come after other data, so the rest is buffered before a variant is chosen. That
  // takes `deserialize_any`, and thus a format that can tell by itself what comes next.
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        #variant_visitor
        #variants_stmt
        let __tagged = try!(_wexom::Deserializer::deserialize_any(
          __deserializer,
          _wexom::private::de::TaggedContentVisitor::<__Field>::new(#tag)));
        match __tagged.tag {
          #(__Field::#variant_names => #blocks)*
        }
      )"),
      {{"variant_visitor", std::move(variant_enum.variant_visitor)},
       {"variants_stmt", std::move(variant_enum.variants_stmt)},
       {"tag", tag},
       {"variant_names", std::move(arms.members)},
       {"blocks", std::move(arms.bodies)}}));
}

fragment::Fragment deserialize_internally_tagged_variant(const Parameters& params, const ast::Variant& variant,
                                                         const attr::Container& cattrs,
                                                         syntax::TokenStream deserializer) {
  // Checked before the style, because such a function replaces the handling by shape; with the tag
  // already split off, the rest reads like an untagged variant.
  if (variant.attrs.deserialize_with()) {
    return deserialize_untagged_variant(params, variant, cattrs, std::move(deserializer));
  }
  switch (variant.style) {
    case ast::Style::Unit:
      // The rest is still passed through a visitor, though a unit variant keeps nothing of it. The
      // visitor is given the variant's Rust identifier, not its name in the input.
      return fragment::Fragment::Block(syntax::quote(
          WEXOM_TEMPLATE(R"(
            try!(_wexom::Deserializer::deserialize_any(
              #deserializer,
              _wexom::private::de::InternallyTaggedUnitVisitor::new(#type_name, #variant_name)));
            _wexom::export::Ok(#this::#variant_ident)
          )"),
          {{"deserializer", std::move(deserializer)},
           {"type_name", params.type_name()},
           {"variant_name", variant.ident.to_string()},
           {"this", params.this_},
           {"variant_ident", variant.ident}}));
    case ast::Style::Newtype:
      return deserialize_untagged_newtype_variant(variant.ident, params, variant.fields[0], deserializer);
    case ast::Style::Struct:
      // Given a deserializer, unlike in the externally tagged form, so the fields are read from
      // the buffered rest.
      return deserialize_struct(&variant.ident, params, variant.fields, cattrs, std::move(deserializer),
                                Untagged::No);
    case ast::Style::Tuple:
      // `tag` on an enum with a tuple variant is refused by the front end.
      syntax::unreachable("checked in wexom_derive_internals");
  }
  syntax::unreachable("variant style");
}

}  // namespace de
