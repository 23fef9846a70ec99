// Struct variants with a flattened field: the entries of that field join
// the variant's own, so the variant is written as a map of open length.
#include <string>
#include <utility>

#include "src/bound.h"
#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "src/ser/field_visitors.h"
#include "src/ser/length_sum.h"
#include "src/ser/parameters.h"
#include "src/ser/trait_calls.h"
#include "src/ser/variant_bodies.h"
#include "syntax/generics.h"
#include "syntax/quote.h"
#include "syntax/type.h"

namespace ser {

namespace {

// The externally tagged form hands the map to the serializer as the value
// of a newtype variant: a local `__EnumFlatten` holding the fields.
fragment::Fragment flatten_variant_externally_tagged(const StructVariant& context, const Parameters& params,
                                                     const std::vector<ast::Field>& fields, std::string_view name,
                                                     syntax::TokenStream serialize_fields,
                                                     syntax::TokenStream let_mut) {
  syntax::Generics wrapper_generics = bound::with_lifetime_bound(*params.generics, "'__a");
  syntax::SplitGenerics split = syntax::split_for_impl(*params.generics);
  syntax::SplitGenerics wrapper = syntax::split_for_impl(wrapper_generics);
  std::vector<syntax::TokenStream> members;
  for (const ast::Field& field : fields) {
    syntax::TokenStream member;
    to_tokens(field.member, member);
    members.push_back(std::move(member));
  }
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        struct __EnumFlatten #wrapper_generics #where_clause {
            data: (#(&'__a #field_types,)*),
            phantom: _wexom::export::PhantomData<#this #ty_generics>,
        }
        impl #wrapper_impl_generics _wexom::Serialize for __EnumFlatten #wrapper_ty_generics #where_clause {
            fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
            where
                __S: _wexom::Serializer,
            {
                let (#(#rebound,)*) = self.data;
                let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_map(__serializer, _wexom::export::None));
                #serialize_fields
                _wexom::ser::SerializeMap::end(__wexom_state)
            }
        }
        _wexom::Serializer::serialize_newtype_variant(__serializer, #name, #variant_index, #variant_name, &__EnumFlatten {
            data: (#(#members,)*),
            phantom: _wexom::export::PhantomData::<#this #ty_generics>,
        })
      )"),
      {{"wrapper_generics", wrapper_generics},
       {"wrapper_impl_generics", wrapper.impl_generics},
       {"wrapper_ty_generics", wrapper.type_generics},
       {"where_clause", split.where_clause},
       {"ty_generics", split.type_generics},
       {"this", params.this_},
       {"field_types", field_types(fields)},
       {"rebound", rebound_fields(fields, members)},
       {"members", members},
       {"let_mut", std::move(let_mut)},
       {"serialize_fields", std::move(serialize_fields)},
       {"name", std::string(name)},
       {"variant_index", syntax::Literal::u32_suffixed(context.variant_index)},
       {"variant_name", context.variant_name}}));
}

}  // namespace

fragment::Fragment serialize_struct_variant_with_flatten(StructVariant context, const Parameters& params,
                                                         const std::vector<ast::Field>& fields,
                                                         std::string_view name) {
  syntax::TokenStream serialize_fields =
      serialize_struct_visitor(fields, params, true, StructTrait::SerializeMap);
  syntax::TokenStream let_mut = mut_if(any_field_serialized(fields));
  switch (context.kind) {
    case StructVariant::Kind::ExternallyTagged:
      return flatten_variant_externally_tagged(context, params, fields, name, std::move(serialize_fields), std::move(let_mut));
    case StructVariant::Kind::InternallyTagged:
      // The tag entry is always written, so the state is always borrowed.
      return fragment::Fragment::Block(syntax::quote(
          WEXOM_TEMPLATE(R"(
            let mut __wexom_state = try!(_wexom::Serializer::serialize_map(__serializer, _wexom::export::None));
            try!(_wexom::ser::SerializeMap::serialize_entry(&mut __wexom_state, #tag, #variant_name,));
            #serialize_fields
            _wexom::ser::SerializeMap::end(__wexom_state)
          )"),
          {{"tag", context.tag}, {"variant_name", context.variant_name}, {"serialize_fields", std::move(serialize_fields)}}));
    case StructVariant::Kind::Untagged:
      break;
  }
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        let #let_mut __wexom_state = try!(_wexom::Serializer::serialize_map(__serializer, _wexom::export::None));
        #serialize_fields
        _wexom::ser::SerializeMap::end(__wexom_state)
      )"),
      {{"let_mut", std::move(let_mut)}, {"serialize_fields", std::move(serialize_fields)}}));
}

}  // namespace ser
