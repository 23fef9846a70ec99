#include "src/ser/enum_match.h"

#include <cstdint>
#include <limits>
#include <string>

#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "src/ser/field_visitors.h"
#include "src/ser/parameters.h"
#include "src/ser/tagged_variants.h"
#include "src/ser/variant_bodies.h"
#include "src/ser/with.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

namespace {

// The arm of a variant that must not be serialized: an error at run time,
// whatever the representation.
syntax::TokenStream enum_match_skipped_arm(const Parameters& params, const ast::Variant& variant) {
  // Stays empty for a unit variant, so that the arm reads `E::A => ...`; the other styles need
  // `(..)` or `{..}` to match whatever their fields hold.
  syntax::TokenStream fields_pat;
  switch (variant.style) {
    case ast::Style::Unit:
      break;
    case ast::Style::Newtype:
    case ast::Style::Tuple:
      fields_pat = syntax::quote(WEXOM_TEMPLATE("(..)"));
      break;
    case ast::Style::Struct:
      fields_pat = syntax::quote(WEXOM_TEMPLATE("{..}"));
      break;
  }
  // Uses the identifiers from the source, not the serialized names: variant `B` of enum `E` is
  // reported as "the enum variant E::B cannot be serialized" even if `B` is renamed.
  std::string skipped_msg =
      "the enum variant " + params.type_name() + "::" + variant.ident.to_string() + " cannot be serialized";
  return syntax::quote(
      WEXOM_TEMPLATE(
          "#this::#variant_ident #fields_pat => _wexom::export::Err(_wexom::ser::Error::custom(#skipped_msg)),"),
      {{"this", params.this_},
       {"variant_ident", variant.ident},
       {"fields_pat", fields_pat},
       {"skipped_msg", skipped_msg}});
}

// The pattern binds every field by reference: `__field<i>` for unnamed
// fields, the field's own name for named ones.
syntax::TokenStream enum_match_case(const Parameters& params, const ast::Variant& variant) {
  // Members, which print as their identifier: no stream for each.
  std::vector<syntax::Member> bindings;
  bindings.reserve(variant.fields.size());
  for (std::size_t i = 0; i < variant.fields.size(); ++i) {
    if (variant.style == ast::Style::Struct) {
      bindings.push_back(variant.fields[i].member);
    } else {
      bindings.push_back(syntax::Member::named(field_binding(i)));
    }
  }
  syntax::Bindings names = {{"this", params.this_}, {"variant_ident", variant.ident}, {"bindings", bindings}};
  switch (variant.style) {
    case ast::Style::Unit:
      return syntax::quote(WEXOM_TEMPLATE("#this::#variant_ident"), names);
    case ast::Style::Newtype:
    case ast::Style::Tuple:
      return syntax::quote(WEXOM_TEMPLATE("#this::#variant_ident(#(ref #bindings),*)"), names);
    case ast::Style::Struct:
      return syntax::quote(WEXOM_TEMPLATE("#this::#variant_ident { #(ref #bindings),* }"), names);
  }
  syntax::unreachable("variant style");
}

fragment::Fragment enum_match_body(const Parameters& params, const ast::Variant& variant,
                                   std::uint32_t variant_index, const attr::Container& cattrs) {
  const attr::TagType& tag = cattrs.tag();
  switch (tag.kind) {
    case attr::TagType::Kind::External:
      return serialize_externally_tagged_variant(params, variant, variant_index, cattrs);
    case attr::TagType::Kind::Internal:
      return serialize_internally_tagged_variant(params, variant, cattrs, tag.tag);
    case attr::TagType::Kind::Adjacent:
      return serialize_adjacently_tagged_variant(params, variant, cattrs, tag.tag, tag.content);
    case attr::TagType::Kind::None:
      return serialize_untagged_variant(params, variant, cattrs);
  }
  syntax::unreachable("tag type");
}

}  // namespace

fragment::Fragment serialize_enum(const Parameters& params, const std::vector<ast::Variant>& variants,
                                  const attr::Container& cattrs) {
  if (static_cast<std::uint64_t>(variants.size()) > std::numeric_limits<std::uint32_t>::max()) {
    syntax::panic("assertion failed: variants.len() as u64 <= u64::from(u32::max_value())");
  }
  std::vector<syntax::TokenStream> arms;
  arms.reserve(variants.size());
  for (std::size_t i = 0; i < variants.size(); ++i) {
    arms.push_back(serialize_variant(params, variants[i], static_cast<std::uint32_t>(i), cattrs));
  }
  return fragment::Fragment::Expr(syntax::quote(WEXOM_TEMPLATE("match *#self_var { #(#arms)* }"),
                                                {{"self_var", params.self_var}, {"arms", arms}}));
}

syntax::TokenStream serialize_variant(const Parameters& params, const ast::Variant& variant,
                                      std::uint32_t variant_index, const attr::Container& cattrs) {
  // Tested before the body is built, so a skipped variant never reaches the representation code
  // and its field types need not be serializable for this arm.
  if (variant.attrs.skip_serializing()) return enum_match_skipped_arm(params, variant);
  fragment::Fragment body = enum_match_body(params, variant, variant_index, cattrs);
  return syntax::quote(WEXOM_TEMPLATE("#case => #body"),
                       {{"case", enum_match_case(params, variant)}, {"body", fragment::Match{body}}});
}

fragment::Fragment serialize_externally_tagged_variant(const Parameters& params, const ast::Variant& variant,
                                                       std::uint32_t variant_index, const attr::Container& cattrs) {
  const std::string& type_name = cattrs.name().serialize_name();
  const std::string& variant_name = variant.attrs.name().serialize_name();
  syntax::Literal index = syntax::Literal::u32_suffixed(variant_index);
  if (const syntax::ExprPath* path = variant.attrs.serialize_with()) {
    return fragment::Fragment::Expr(syntax::quote(
        WEXOM_TEMPLATE("_wexom::Serializer::serialize_newtype_variant("
                       "__serializer, #type_name, #variant_index, #variant_name, #ser,)"),
        {{"type_name", type_name},
         {"variant_index", index},
         {"variant_name", variant_name},
         {"ser", wrap_serialize_variant_with(params, *path, variant)}}));
  }
  switch (variant.style) {
    case ast::Style::Unit:
      return fragment::Fragment::Expr(syntax::quote(
          WEXOM_TEMPLATE("_wexom::Serializer::serialize_unit_variant("
                         "__serializer, #type_name, #variant_index, #variant_name,)"),
          {{"type_name", type_name}, {"variant_index", index}, {"variant_name", variant_name}}));
    case ast::Style::Newtype: {
      const ast::Field& field = variant.fields[0];
      syntax::TokenStream func = syntax::quote_spanned(
          field_span(field), WEXOM_TEMPLATE("_wexom::Serializer::serialize_newtype_variant"));
      return fragment::Fragment::Expr(syntax::quote(
          WEXOM_TEMPLATE("#func(__serializer, #type_name, #variant_index, #variant_name, #field_expr,)"),
          {{"func", func},
           {"type_name", type_name},
           {"variant_index", index},
           {"variant_name", variant_name},
           {"field_expr", newtype_variant_field(params, field)}}));
    }
    case ast::Style::Tuple:
      return serialize_tuple_variant(TupleVariant::externally_tagged(type_name, variant_index, variant_name),
                                     params, variant.fields);
    case ast::Style::Struct:
      return serialize_struct_variant(StructVariant::externally_tagged(variant_index, variant_name), params,
                                      variant.fields, type_name);
  }
  syntax::unreachable("variant style");
}

}  // namespace ser
