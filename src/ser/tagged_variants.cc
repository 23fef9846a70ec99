#include "src/ser/tagged_variants.h"

#include <string>
#include <utility>

#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "src/ser/field_visitors.h"
#include "src/ser/parameters.h"
#include "src/ser/variant_bodies.h"
#include "src/ser/with.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

// The length 1 handed to `serialize_struct` must match the single `serialize_field` call that
// follows. With type name `E`, tag `t` and variant `A`, the output is a struct `E` with one entry,
// `t` set to `A`.
fragment::Fragment serialize_tag_only_struct(const std::string& type_name, std::string_view tag,
                                             const std::string& variant_name) {
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        let mut __struct = try!(_wexom::Serializer::serialize_struct(__serializer, #type_name, 1));
        try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, #tag, #variant_name));
        _wexom::ser::SerializeStruct::end(__struct)
      )"),
      {{"type_name", type_name}, {"tag", tag}, {"variant_name", variant_name}}));
}

fragment::Fragment serialize_internally_tagged_variant(const Parameters& params, const ast::Variant& variant,
                                                       const attr::Container& cattrs, std::string_view tag) {
  const std::string& type_name = cattrs.name().serialize_name();
  const std::string& variant_name = variant.attrs.name().serialize_name();
  std::string enum_ident_str = params.type_name();
  std::string variant_ident_str = variant.ident.to_string();
  if (const syntax::ExprPath* path = variant.attrs.serialize_with()) {
    return fragment::Fragment::Expr(syntax::quote(
        WEXOM_TEMPLATE("_wexom::private::ser::serialize_tagged_newtype("
                       "__serializer, #enum_ident_str, #variant_ident_str, #tag, #variant_name, #ser,)"),
        {{"enum_ident_str", enum_ident_str},
         {"variant_ident_str", variant_ident_str},
         {"tag", tag},
         {"variant_name", variant_name},
         {"ser", wrap_serialize_variant_with(params, *path, variant)}}));
  }
  switch (variant.style) {
    case ast::Style::Unit:
      return serialize_tag_only_struct(type_name, tag, variant_name);
    case ast::Style::Newtype: {
      const ast::Field& field = variant.fields[0];
      syntax::TokenStream func = syntax::quote_spanned(
          field_span(field), WEXOM_TEMPLATE("_wexom::private::ser::serialize_tagged_newtype"));
      return fragment::Fragment::Expr(syntax::quote(
          WEXOM_TEMPLATE(
              "#func(__serializer, #enum_ident_str, #variant_ident_str, #tag, #variant_name, #field_expr,)"),
          {{"func", std::move(func)},
           {"enum_ident_str", enum_ident_str},
           {"variant_ident_str", variant_ident_str},
           {"tag", tag},
           {"variant_name", variant_name},
           {"field_expr", newtype_variant_field(params, field)}}));
    }
    case ast::Style::Struct:
      return serialize_struct_variant(StructVariant::internally_tagged(tag, variant_name), params, variant.fields,
                                      type_name);
    case ast::Style::Tuple:
      break;
  }
  // The tag decision refuses tuple variants under an internal tag.
  syntax::unreachable("checked in wexom_derive_internals");
}

fragment::Fragment serialize_untagged_variant(const Parameters& params, const ast::Variant& variant,
                                              const attr::Container& cattrs) {
  if (const syntax::ExprPath* path = variant.attrs.serialize_with()) {
    return fragment::Fragment::Expr(
        syntax::quote(WEXOM_TEMPLATE("_wexom::Serialize::serialize(#ser, __serializer)"),
                      {{"ser", wrap_serialize_variant_with(params, *path, variant)}}));
  }
  switch (variant.style) {
    case ast::Style::Unit:
      return fragment::Fragment::Expr(syntax::quote(WEXOM_TEMPLATE("_wexom::Serializer::serialize_unit(__serializer)")));
    case ast::Style::Newtype: {
      const ast::Field& field = variant.fields[0];
      syntax::TokenStream func =
          syntax::quote_spanned(field_span(field), WEXOM_TEMPLATE("_wexom::Serialize::serialize"));
      return fragment::Fragment::Expr(syntax::quote(WEXOM_TEMPLATE("#func(#field_expr, __serializer)"),
                                                    {{"func", std::move(func)}, {"field_expr", newtype_variant_field(params, field)}}));
    }
    case ast::Style::Tuple:
      return serialize_tuple_variant(TupleVariant::untagged(), params, variant.fields);
    case ast::Style::Struct:
      return serialize_struct_variant(StructVariant::untagged(), params, variant.fields,
                                      cattrs.name().serialize_name());
  }
  syntax::unreachable("variant style");
}

}  // namespace ser
