/*
 * Generates the body that deserializes a struct with named fields or a struct variant.
 * `deserialize_struct` first obtains the identifier, the optional `FIELDS` constant and the map
 * body, then wraps the visitor methods in the shared frame and ends with the runtime call. Whether
 * the container has flattened fields steers nearly every choice: the list builder, the presence of
 * `visit_seq` and the runtime call must all agree on it. The pieces meet only through names in the
 * generated code, such as `__Visitor`, `FIELDS`, `__deserializer` and `__variant`, so a rename has
 * to be made in every template that uses the name.
 */
#include "src/de/struct_.h"

#include <string>
#include <utility>

#include "src/de/field.h"
#include "src/de/identifier.h"
#include "src/de/map.h"
#include "src/de/params.h"
#include "src/de/seq.h"
#include "src/internals/ast.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

// Skipped fields leave gaps in the numbering instead of shifting it: with fields 0, 1 and 2 where
// 1 is skipped, the entries are made with `field_i(0)` and `field_i(2)`. Counting entries instead
// would pair a key with the wrong local.
std::vector<IdentifierEntry> struct_field_entries(const std::vector<ast::Field>& fields, bool leave_out_flatten) {
  std::vector<IdentifierEntry> entries;
  entries.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const attr::Field& attrs = fields[i].attrs;
    if (attrs.skip_deserializing() || (leave_out_flatten && attrs.flatten())) continue;
    entries.push_back(identifier_entry(attrs.name().deserialize_name(), field_i(i), attrs.aliases()));
  }
  return entries;
}

namespace {

// Takes its names from the identifier entries, not from the fields, so a field skipped there is
// missing from `FIELDS` too. With no entries the constant is an empty slice, `&[]`.
fragment::Fragment struct_fields_const(const std::vector<IdentifierEntry>& entries) {
  std::vector<syntax::Literal> field_names;
  field_names.reserve(entries.size());
  for (const IdentifierEntry& entry : entries) field_names.push_back(entry.literal);
  return fragment::Fragment::Block(
      syntax::quote(WEXOM_TEMPLATE("const FIELDS: &'static [&'static str] = &[#(#field_names),*];"),
                    {{"field_names", std::move(field_names)}}));
}

// The call that hands a fresh visitor to the runtime, first rule that
// applies.
syntax::TokenStream struct_dispatch(const syntax::Ident* variant_ident, const Parameters& params,
                                    const attr::Container& cattrs, syntax::Optional<syntax::TokenStream> deserializer) {
  syntax::TokenStream visitor = visitor_expr(params);
  // Tested first because a given expression replaces both `__deserializer` and `__variant`;
  // neither name may appear in this call. It needs no `FIELDS` either, so it works with and
  // without flattening.
  if (deserializer) {
    return syntax::quote(WEXOM_TEMPLATE("_wexom::Deserializer::deserialize_any(#deserializer, #visitor)"),
                         {{"deserializer", std::move(*deserializer)}, {"visitor", std::move(visitor)}});
  }
  // Must come before the plain variant rule: `struct_variant` names `FIELDS`, which is not
  // generated for a container with flattened fields, so the emitted code would not compile.
  if (variant_ident && cattrs.has_flatten()) {
    return syntax::quote(WEXOM_TEMPLATE("_wexom::de::VariantAccess::newtype_variant_seed(__variant, #visitor)"),
                         {{"visitor", std::move(visitor)}});
  }
  if (variant_ident) {
    return syntax::quote(WEXOM_TEMPLATE("_wexom::de::VariantAccess::struct_variant(__variant, FIELDS, #visitor)"),
                         {{"visitor", std::move(visitor)}});
  }
  // Same reason as for variants: without `FIELDS` the struct has to be requested as a map.
  if (cattrs.has_flatten()) {
    return syntax::quote(WEXOM_TEMPLATE("_wexom::Deserializer::deserialize_map(__deserializer, #visitor)"),
                         {{"visitor", std::move(visitor)}});
  }
  return syntax::quote(
      WEXOM_TEMPLATE("_wexom::Deserializer::deserialize_struct(__deserializer, #type_name, FIELDS, #visitor)"),
      {{"type_name", cattrs.name().deserialize_name()}, {"visitor", std::move(visitor)}});
}

// A struct variant with flattened fields is read through
// `newtype_variant_seed`: the visitor is its own seed and reads the
// variant's content as a map.
syntax::TokenStream struct_visitor_seed(const Parameters& params) {
  // `Value` has to be the same type as in the visitor's own impl, since `deserialize` returns what
  // `deserialize_map` gets from `self`.
  const DeSplit& split = split_with_de_lifetime(params);
  return syntax::quote(
      WEXOM_TEMPLATE(R"(
        impl #de_impl_generics _wexom::de::DeserializeSeed<#delife> for __Visitor #de_ty_generics #where_clause {
          type Value = #this #ty_generics;
          fn deserialize<__D>(self, __deserializer: __D) -> _wexom::export::Result<Self::Value, __D::Error>
          where
            __D: _wexom::Deserializer<#delife>,
          {
            _wexom::Deserializer::deserialize_map(__deserializer, self)
          }
        }
      )"),
      {{"de_impl_generics", split.de_impl_generics},
       {"de_ty_generics", split.de_ty_generics},
       {"ty_generics", split.ty_generics},
       {"where_clause", split.where_clause},
       {"delife", params.borrowed.de_lifetime()},
       {"this", params.this_}});
}

}  // namespace

// The two `PhantomData` fields hold no data. They are there because Rust rejects a struct with a
// type or lifetime parameter that no field uses: `marker` uses the container's generics and
// `lifetime` uses the `de` lifetime.
syntax::TokenStream visitor_items(const Parameters& params, std::string_view expecting,
                                  syntax::TokenStream methods) {
  const DeSplit& split = split_with_de_lifetime(params);
  return syntax::quote(
      WEXOM_TEMPLATE(R"(
        struct __Visitor #de_impl_generics #where_clause {
          marker: _wexom::export::PhantomData<#this #ty_generics>,
          lifetime: _wexom::export::PhantomData<&#delife ()>,
        }
        impl #de_impl_generics _wexom::de::Visitor<#delife> for __Visitor #de_ty_generics #where_clause {
          type Value = #this #ty_generics;
          fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
            _wexom::export::Formatter::write_str(__formatter, #expecting)
          }
          #methods
        }
      )"),
      {{"de_impl_generics", split.de_impl_generics},
       {"de_ty_generics", split.de_ty_generics},
       {"ty_generics", split.ty_generics},
       {"where_clause", split.where_clause},
       {"delife", params.borrowed.de_lifetime()},
       {"this", params.this_},
       {"expecting", expecting},
       {"methods", std::move(methods)}});
}

// Field names must match the struct declared by `visitor_items`. The type of `marker` is spelled
// out, while that of `lifetime` is left to inference.
syntax::TokenStream visitor_expr(const Parameters& params) {
  const DeSplit& split = split_with_de_lifetime(params);
  return syntax::quote(WEXOM_TEMPLATE(R"(
        __Visitor {
          marker: _wexom::export::PhantomData::<#this #ty_generics>,
          lifetime: _wexom::export::PhantomData,
        }
      )"),
                       {{"this", params.this_}, {"ty_generics", split.ty_generics}});
}

syntax::TokenStream construct_path(const Parameters& params, const syntax::Ident* variant_ident) {
  syntax::TokenStream construct;
  if (params.has_getter) {
    to_tokens(params.local, construct);
  } else {
    to_tokens(params.this_, construct);
  }
  // For `Shape` and variant `Circle`, without getters, the result is `Shape::Circle`; without a
  // variant it is `Shape` alone.
  if (!variant_ident) return construct;
  return syntax::quote(WEXOM_TEMPLATE("#construct::#variant_ident"),
                       {{"construct", std::move(construct)}, {"variant_ident", *variant_ident}});
}

fragment::Fragment deserialize_struct(const syntax::Ident* variant_ident, const Parameters& params,
                                      const std::vector<ast::Field>& fields, const attr::Container& cattrs,
                                      syntax::Optional<syntax::TokenStream> deserializer, Untagged untagged) {
  syntax::TokenStream type_path = construct_path(params, variant_ident);
  // Gives for instance "struct variant Shape::Circle" or "struct Shape". The same text goes to the
  // sequence body and to the visitor's `expecting` method.
  std::string expecting = variant_ident ? "struct variant " + params.type_name() + "::" + variant_ident->to_string()
                                        : "struct " + params.type_name();
  // The struct builder panics on a flattened container, so this test must stay the same as the one
  // inside it.
  StructFieldLists lists = cattrs.has_flatten()
                               ? deserialize_struct_as_map_visitor(type_path, params, fields, cattrs)
                               : deserialize_struct_as_struct_visitor(type_path, params, fields, cattrs);

  syntax::TokenStream visit_seq;
  // A flattened container is read by key, which a sequence cannot supply. When the stream stays
  // empty the template prints nothing in its place, and the visitor is left with the `visit_seq`
  // that the trait provides.
  if (untagged == Untagged::No && !cattrs.has_flatten()) {
    visit_seq =
        visit_seq_method(params, fields, deserialize_seq(type_path, params, fields, true, cattrs, expecting));
  }
  // The map body goes in as `Stmts` because the template already writes the braces of the
  // function.
  syntax::TokenStream methods = syntax::quote(
      WEXOM_TEMPLATE(R"(
        #visit_seq
        #[inline]
        fn visit_map<__A>(self, mut __map: __A) -> _wexom::export::Result<Self::Value, __A::Error>
        where
          __A: _wexom::de::MapAccess<#delife>,
        {
          #map_body
        }
      )"),
      {{"visit_seq", std::move(visit_seq)}, {"delife", params.borrowed.de_lifetime()}, {"map_body", fragment::Stmts(std::move(lists.map_body))}});
  // `newtype_variant_seed` takes the visitor as a seed, so the call chosen in `struct_dispatch`
  // for this case compiles only with this impl.
  syntax::TokenStream visitor_seed;
  if (variant_ident && cattrs.has_flatten()) visitor_seed = struct_visitor_seed(params);
  // As statements either kind of fragment prints its tokens unchanged.
  syntax::TokenStream fields_const;
  // Empty for a flattened container, in which case no call in the dispatch names `FIELDS`.
  if (lists.fields_const) fields_const = std::move(*lists.fields_const).take_tokens();

  // The dispatch has to stand last, without a semicolon, because it is the value of the block. The
  // parts before it are items, which Rust makes visible in the whole block whatever their order.
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE("#field_identifier #visitor #visitor_seed #fields_const #dispatch"),
      {{"field_identifier", fragment::Stmts(std::move(lists.field_identifier))},
       {"visitor", visitor_items(params, expecting, std::move(methods))},
       {"visitor_seed", std::move(visitor_seed)},
       {"fields_const", std::move(fields_const)},
       {"dispatch", struct_dispatch(variant_ident, params, cattrs, std::move(deserializer))}}));
}

StructFieldLists deserialize_struct_as_struct_visitor(const syntax::TokenStream& struct_path, const Parameters& params,
                                                      const std::vector<ast::Field>& fields,
                                                      const attr::Container& cattrs) {
  if (cattrs.has_flatten()) syntax::unreachable("struct visitor with flatten");
  // One entry list feeds the identifier, `FIELDS` and the map body, which keeps their fields in
  // step. Passing false is enough here, as the check above has ruled out flattening.
  std::vector<IdentifierEntry> entries = struct_field_entries(fields, false);
  fragment::Fragment fields_const = struct_fields_const(entries);
  return StructFieldLists{deserialize_generated_identifier(entries, cattrs, false, std::nullopt),
                          std::move(fields_const), deserialize_map(struct_path, params, fields, entries, cattrs)};
}

// Flattened fields are missing from `entries` but still present in `fields`, so `deserialize_map`
// receives both views. Use it only for a flattened container: for another one the dispatch could
// name a `FIELDS` that this leaves out.
StructFieldLists deserialize_struct_as_map_visitor(const syntax::TokenStream& struct_path, const Parameters& params,
                                                   const std::vector<ast::Field>& fields,
                                                   const attr::Container& cattrs) {
  std::vector<IdentifierEntry> entries = struct_field_entries(fields, true);
  return StructFieldLists{deserialize_generated_identifier(entries, cattrs, false, std::nullopt), std::nullopt,
                          deserialize_map(struct_path, params, fields, entries, cattrs)};
}

}  // namespace de
