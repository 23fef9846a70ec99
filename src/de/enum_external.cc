#include "src/de/enum_external.h"

#include <string>
#include <utility>

#include "src/de/enum_.h"
#include "src/de/field.h"
#include "src/de/params.h"
#include "src/de/struct_.h"
#include "src/de/tuple.h"
#include "src/internals/ast.h"
#include "syntax/nodes.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// The body of `visit_enum`: read the identifier, then the chosen variant's
// content. Without a variant to read, the identifier refuses every name,
// so the empty match is never reached.
syntax::TokenStream external_match_variant(const Parameters& params, const std::vector<ast::Variant>& variants,
                                           const attr::Container& cattrs) {
  VariantArms arms = variant_arms(variants, [&](const ast::Variant& variant) {
    return deserialize_externally_tagged_variant(params, variant, cattrs);
  });
  // Without `__Field::` patterns nothing would tell the compiler the identifier's type, so it is
  // written out. The closure gives the impossible success the enum's type by matching on a value
  // that cannot exist, and an error passes through `map` unchanged.
  if (arms.members.empty()) {
    return syntax::quote(WEXOM_TEMPLATE(R"(
        _wexom::export::Result::map(
          _wexom::de::EnumAccess::variant::<__Field>(__data),
          |(__impossible, _)| match __impossible {}
        )
      )"));
  }
  // `variant` yields a pair, the identifier and the access to the data, and each arm calls the
  // second half `__variant` for its body to use. No `_` arm is needed: the identifier has members
  // for just the variants that get an arm.
  return syntax::quote(WEXOM_TEMPLATE(R"(
      match try!(_wexom::de::EnumAccess::variant(__data)) {
        #((__Field::#variant_names, __variant) => #blocks)*
      }
    )"),
                       {{"variant_names", std::move(arms.members)}, {"blocks", std::move(arms.bodies)}});
}

}  // namespace

fragment::Fragment deserialize_externally_tagged_enum(const Parameters& params, const std::vector<ast::Variant>& variants,
                                                      const attr::Container& cattrs) {
  VariantEnum variant_enum = prepare_enum_variant_enum(variants, cattrs);
  syntax::TokenStream visit_enum = syntax::quote(WEXOM_TEMPLATE(R"(
      fn visit_enum<__A>(self, __data: __A) -> _wexom::export::Result<Self::Value, __A::Error>
      where
        __A: _wexom::de::EnumAccess<#delife>,
      {
        #match_variant
      }
    )"),
                                                 {{"delife", params.borrowed.de_lifetime()},
                                                  {"match_variant", external_match_variant(params, variants, cattrs)}});
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        #variant_visitor
        #visitor
        #variants_stmt
        _wexom::Deserializer::deserialize_enum(__deserializer, #type_name, VARIANTS, #visitor_expr,)
      )"),
      {{"variant_visitor", std::move(variant_enum.variant_visitor)},
       {"visitor", visitor_items(params, "enum " + params.type_name(), std::move(visit_enum))},
       {"variants_stmt", std::move(variant_enum.variants_stmt)},
       {"type_name", cattrs.name().deserialize_name()},
       {"visitor_expr", visitor_expr(params)}}));
}

fragment::Fragment deserialize_externally_tagged_variant(const Parameters& params, const ast::Variant& variant,
                                                         const attr::Container& cattrs) {
  // Tested before the style, since a function for the whole variant replaces the handling by
  // shape. Even a struct or tuple variant is then read as one newtype value of the wrapper type,
  // and `unwrap_fn` turns that wrapper into the enum value.
  if (const syntax::ExprPath* path = variant.attrs.deserialize_with()) {
    VariantDeserializeWith with = wrap_deserialize_variant_with(params, variant, *path);
    return fragment::Fragment::Block(syntax::quote(
        WEXOM_TEMPLATE(R"(
          #wrapper
          _wexom::export::Result::map(_wexom::de::VariantAccess::newtype_variant::<#wrapper_ty>(__variant), #unwrap_fn)
        )"),
        {{"wrapper", std::move(with.wrapper)},
         {"wrapper_ty", std::move(with.wrapper_ty)},
         {"unwrap_fn", std::move(with.unwrap_fn)}}));
  }
  switch (variant.style) {
    case ast::Style::Unit:
      // The access is called even though there is no data to keep, so that the format can report
      // content it will not accept for a unit variant; `try!` passes that error on.
      return fragment::Fragment::Block(syntax::quote(WEXOM_TEMPLATE(R"(
          try!(_wexom::de::VariantAccess::unit_variant(__variant));
          _wexom::export::Ok(#this::#variant_ident)
        )"),
                                                     {{"this", params.this_}, {"variant_ident", variant.ident}}));
    case ast::Style::Newtype:
      return deserialize_externally_tagged_newtype_variant(variant.ident, params, variant.fields[0]);
    case ast::Style::Tuple:
      // No deserializer is passed for tuples and structs: their data comes from `__variant`,
      // whereas the internally tagged form hands `deserialize_struct` a deserializer over its
      // buffer.
      return deserialize_tuple(&variant.ident, params, variant.fields, cattrs, std::nullopt);
    case ast::Style::Struct:
      return deserialize_struct(&variant.ident, params, variant.fields, cattrs, std::nullopt, Untagged::No);
  }
  syntax::unreachable("variant style");
}

fragment::Fragment deserialize_externally_tagged_newtype_variant(const syntax::Ident& variant_ident,
                                                                 const Parameters& params, const ast::Field& field) {
  if (const syntax::ExprPath* path = field.attrs.deserialize_with()) {
    DeserializeWith with = wrap_deserialize_field_with(params, field.ty, *path);
    return fragment::Fragment::Block(syntax::quote(
        WEXOM_TEMPLATE(R"(
          #wrapper
          _wexom::export::Result::map(
            _wexom::de::VariantAccess::newtype_variant::<#wrapper_ty>(__variant),
            |__wrapper| #this::#variant_ident(__wrapper.value)
          )
        )"),
        {{"wrapper", std::move(with.wrapper)},
         {"wrapper_ty", std::move(with.wrapper_ty)},
         {"this", params.this_},
         {"variant_ident", variant_ident}}));
  }
  // At the field, so that a type that cannot be deserialized is reported
  // there.
  syntax::TokenStream func =
      syntax::quote_spanned(field.first_span(),
                            WEXOM_TEMPLATE("_wexom::de::VariantAccess::newtype_variant::<#field_ty>"),
                            {{"field_ty", field.ty}});
  return fragment::Fragment::Expr(
      syntax::quote(WEXOM_TEMPLATE("_wexom::export::Result::map(#func(__variant), #this::#variant_ident)"),
                    {{"func", std::move(func)}, {"this", params.this_}, {"variant_ident", variant_ident}}));
}

}  // namespace de
