// Adjacently tagged variants: a struct of the container name holding the
// tag entry and, for a variant with content, the content entry.
#include <string>
#include <utility>

#include "src/bound.h"
#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "src/ser/field_visitors.h"
#include "src/ser/parameters.h"
#include "src/ser/tagged_variants.h"
#include "src/ser/variant_bodies.h"
#include "src/ser/with.h"
#include "syntax/generics.h"
#include "syntax/panic.h"
#include "syntax/quote.h"
#include "syntax/type.h"

namespace ser {

namespace {

// The names the variant's match arm binds, which the content's local
// `serialize` binds again from the references it holds.
std::vector<syntax::TokenStream> adjacent_variant_bindings(const ast::Variant& variant) {
  // Holds one entry per field in field order, as the wrapper pairs it by position with the field
  // types. It stays empty for a variant without fields.
  std::vector<syntax::TokenStream> bindings;
  for (std::size_t i = 0; i < variant.fields.size(); ++i) {
    syntax::TokenStream binding;
    switch (variant.style) {
      case ast::Style::Newtype:
      case ast::Style::Tuple:
        binding.push(field_binding(i));
        break;
      case ast::Style::Struct:
        // A struct variant's fields are bound under their own names, so `V { a, b }` gives `a` and
        // `b`; the tuple styles use positional bindings instead.
        to_tokens(variant.fields[i].member, binding);
        break;
      case ast::Style::Unit:
        // A unit variant has no fields, so the loop never gets here unless style and field list
        // contradict each other.
        syntax::panic("internal error: entered unreachable code");
    }
    bindings.push_back(std::move(binding));
  }
  return bindings;
}

// The content: a local `__AdjacentlyTagged` holding the variant's fields,
// serialized by `inner`.
fragment::Fragment adjacent_variant_with_content(const Parameters& params, const ast::Variant& variant,
                                                 const std::string& type_name, const std::string& variant_name,
                                                 std::string_view tag, std::string_view content,
                                                 fragment::Fragment inner) {
  std::vector<syntax::TokenStream> bindings = adjacent_variant_bindings(variant);
  // An unused `'__a` is refused by the compiler, so a variant without
  // fields keeps the generics as they are.
  syntax::Generics wrapper_generics =
      variant.fields.empty() ? *params.generics : bound::with_lifetime_bound(*params.generics, "'__a");
  syntax::SplitGenerics split = syntax::split_for_impl(*params.generics);
  syntax::SplitGenerics wrapper = syntax::split_for_impl(wrapper_generics);
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        struct __AdjacentlyTagged #wrapper_generics #where_clause {
            data: (#(&'__a #data_types,)*),
            phantom: _wexom::export::PhantomData<#this #ty_generics>,
        }
        impl #wrapper_impl_generics _wexom::Serialize for __AdjacentlyTagged #wrapper_ty_generics #where_clause {
            fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
            where
                __S: _wexom::Serializer,
            {
                let (#(#rebound,)*) = self.data;
                #inner
            }
        }
        let mut __struct = try!(_wexom::Serializer::serialize_struct(__serializer, #type_name, 2));
        try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, #tag, #variant_name));
        try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, #content, &__AdjacentlyTagged {
            data: (#(#bindings,)*),
            phantom: _wexom::export::PhantomData::<#this #ty_generics>,
        }));
        _wexom::ser::SerializeStruct::end(__struct)
      )"),
      {{"wrapper_generics", wrapper_generics},
       {"wrapper_impl_generics", wrapper.impl_generics},
       {"wrapper_ty_generics", wrapper.type_generics},
       {"where_clause", split.where_clause},
       {"ty_generics", split.type_generics},
       {"this", params.this_},
       {"data_types", field_types(variant.fields)},
       {"rebound", rebound_fields(variant.fields, bindings)},
       {"bindings", bindings},
       {"inner", fragment::Stmts{std::move(inner)}},
       {"type_name", type_name},
       {"tag", tag},
       {"variant_name", variant_name},
       {"content", content}}));
}

}  // namespace

fragment::Fragment serialize_adjacently_tagged_variant(const Parameters& params, const ast::Variant& variant,
                                                       const attr::Container& cattrs, std::string_view tag,
                                                       std::string_view content) {
  const std::string& type_name = cattrs.name().serialize_name();
  const std::string& variant_name = variant.attrs.name().serialize_name();
  if (const syntax::ExprPath* path = variant.attrs.serialize_with()) {
    fragment::Fragment inner = fragment::Fragment::Expr(
        syntax::quote(WEXOM_TEMPLATE("_wexom::Serialize::serialize(#ser, __serializer)"),
                      {{"ser", wrap_serialize_variant_with(params, *path, variant)}}));
    return adjacent_variant_with_content(params, variant, type_name, variant_name, tag, content, std::move(inner));
  }
  switch (variant.style) {
    case ast::Style::Unit:
      return serialize_tag_only_struct(type_name, tag, variant_name);
    case ast::Style::Newtype: {
      const ast::Field& field = variant.fields[0];
      syntax::TokenStream func = syntax::quote_spanned(
          field_span(field), WEXOM_TEMPLATE("_wexom::ser::SerializeStruct::serialize_field"));
      return fragment::Fragment::Block(syntax::quote(
          WEXOM_TEMPLATE(R"(
            let mut __struct = try!(_wexom::Serializer::serialize_struct(__serializer, #type_name, 2));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, #tag, #variant_name));
            try!(#func(&mut __struct, #content, #field_expr));
            _wexom::ser::SerializeStruct::end(__struct)
          )"),
          {{"type_name", type_name},
           {"tag", tag},
           {"variant_name", variant_name},
           {"func", std::move(func)},
           {"content", content},
           {"field_expr", newtype_variant_field(params, field)}}));
    }
    case ast::Style::Tuple:
      return adjacent_variant_with_content(params, variant, type_name, variant_name, tag, content,
                                           serialize_tuple_variant(TupleVariant::untagged(), params, variant.fields));
    case ast::Style::Struct:
      return adjacent_variant_with_content(
          params, variant, type_name, variant_name, tag, content,
          serialize_struct_variant(StructVariant::untagged(), params, variant.fields, variant_name));
  }
  syntax::unreachable("variant style");
}

}  // namespace ser
