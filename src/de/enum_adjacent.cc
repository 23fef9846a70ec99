#include "src/de/enum_adjacent.h"

#include <cstddef>
#include <string>
#include <utility>

#include "src/de/enum_.h"
#include "src/de/enum_untagged.h"
#include "src/de/field.h"
#include "src/de/params.h"
#include "src/de/struct_.h"
#include "src/internals/ast.h"
#include "syntax/optional.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// One arm per deserialized variant, reading the content from whatever
// `__deserializer` names where the arms are printed: the seed's parameter,
// or the deserializer over the buffered content.
syntax::TokenStream adjacent_variant_arms(const Parameters& params, const std::vector<ast::Variant>& variants,
                                          const attr::Container& cattrs) {
  // The untagged generator fits because the tag is already consumed by then: what remains is the
  // variant's bare data. Skipped variants get no arm, so an enum with nothing but skipped variants
  // gives an empty stream, the case `adjacent_finish_content_then_tag` tests for.
  VariantArms arms = variant_arms(variants, [&](const ast::Variant& variant) {
    return deserialize_untagged_variant(params, variant, cattrs, syntax::quote(WEXOM_TEMPLATE("__deserializer")));
  });
  return syntax::quote(WEXOM_TEMPLATE("#(__Field::#variant_indices => #blocks)*"),
                       {{"variant_indices", std::move(arms.members)}, {"blocks", std::move(arms.bodies)}});
}

bool adjacent_is_unit(const ast::Variant& variant) { return variant.style == ast::Style::Unit; }

// What the map visitor returns when the tag was read and no content key
// follows: a unit variant needs no content, every other one does.
syntax::TokenStream adjacent_missing_content(const Parameters& params, const std::vector<ast::Variant>& variants,
                                             std::string_view content) {
  syntax::TokenStream missing_content = syntax::quote(
      WEXOM_TEMPLATE("_wexom::export::Err(<__A::Error as _wexom::de::Error>::missing_field(#content))"),
      {{"content", content}});
  bool any_unit = false;
  bool all_unit = true;
  for (const ast::Variant& variant : variants) {
    any_unit = any_unit || adjacent_is_unit(variant);
    all_unit = all_unit && adjacent_is_unit(variant);
  }
  if (!any_unit) return missing_content;

  syntax::Optional<syntax::TokenStream> fallthrough;
  if (!all_unit) {
    fallthrough = syntax::quote(WEXOM_TEMPLATE("_ => #missing_content"), {{"missing_content", missing_content}});
  }
  std::vector<syntax::Ident> variant_indices;
  std::vector<syntax::Ident> variant_idents;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    if (variants[i].attrs.skip_deserializing() || !adjacent_is_unit(variants[i])) continue;
    variant_indices.push_back(field_i(i));
    variant_idents.push_back(variants[i].ident);
  }
  return syntax::quote(WEXOM_TEMPLATE(R"(
      match __field {
        #(__Field::#variant_indices => _wexom::export::Ok(#this::#variant_idents),)*
        #fallthrough
      }
    )"),
                       {{"variant_indices", std::move(variant_indices)},
                        {"this", params.this_},
                        {"variant_idents", std::move(variant_idents)},
                        {"fallthrough", fallthrough}});
}

// The next tag or content key, `None` at the end of the map. Other keys
// are skipped unless unknown fields are denied; then the key seed itself
// decides about them.
syntax::TokenStream adjacent_next_relevant_key(const attr::Container& cattrs, std::string_view tag,
                                               std::string_view content) {
  syntax::TokenStream field_visitor_ty =
      cattrs.deny_unknown_fields() ? syntax::quote(WEXOM_TEMPLATE("_wexom::private::de::TagOrContentFieldVisitor"))
                                   : syntax::quote(WEXOM_TEMPLATE("_wexom::private::de::TagContentOtherFieldVisitor"));
  syntax::TokenStream tag_or_content =
      syntax::quote(WEXOM_TEMPLATE("#field_visitor_ty { tag: #tag, content: #content, }"),
                    {{"field_visitor_ty", std::move(field_visitor_ty)}, {"tag", tag}, {"content", content}});
  syntax::TokenStream next_key =
      syntax::quote(WEXOM_TEMPLATE("try!(_wexom::de::MapAccess::next_key_seed(&mut __map, #tag_or_content))"),
                    {{"tag_or_content", std::move(tag_or_content)}});
  if (cattrs.deny_unknown_fields()) return next_key;
  return syntax::quote(WEXOM_TEMPLATE(R"(
      {
        let mut __rk: _wexom::export::Option<_wexom::private::de::TagOrContentField> = _wexom::export::None;
        while let _wexom::export::Some(__k) = #next_key {
          match __k {
            _wexom::private::de::TagContentOtherField::Other => {
              let _ = try!(_wexom::de::MapAccess::next_value::<_wexom::de::IgnoredAny>(&mut __map));
              continue;
            },
            _wexom::private::de::TagContentOtherField::Tag => {
              __rk = _wexom::export::Some(_wexom::private::de::TagOrContentField::Tag);
              break;
            }
            _wexom::private::de::TagContentOtherField::Content => {
              __rk = _wexom::export::Some(_wexom::private::de::TagOrContentField::Content);
              break;
            }
          }
        }
        __rk
      }
    )"),
                       {{"next_key", std::move(next_key)}});
}

// Run once the value `__ret` is complete: a further tag or content key is
// a duplicate.
syntax::TokenStream adjacent_visit_remaining_keys(const syntax::TokenStream& next_relevant_key, std::string_view tag,
                                                  std::string_view content) {
  // A duplicate's value is left unread, as the error ends the visit. Where unknown keys are
  // allowed, the snippet also skips the trailing ones, so `__ret` is returned only once the map
  // has been consumed to its end.
  return syntax::quote(WEXOM_TEMPLATE(R"(
      match #next_relevant_key {
        _wexom::export::Some(_wexom::private::de::TagOrContentField::Tag) => {
          _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field(#tag))
        }
        _wexom::export::Some(_wexom::private::de::TagOrContentField::Content) => {
          _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field(#content))
        }
        _wexom::export::None => _wexom::export::Ok(__ret),
      }
    )"),
                       {{"next_relevant_key", next_relevant_key}, {"tag", tag}, {"content", content}});
}

// Run after the content was buffered and the tag found; without any
// variant the identifier refuses every tag, so the empty match is never
// reached.
syntax::TokenStream adjacent_finish_content_then_tag(const syntax::TokenStream& variant_arms,
                                                     const syntax::TokenStream& visit_remaining_keys) {
  // With no arms there are no `__Field::` patterns to infer the tag's type from, so the type is
  // written out here. The check for remaining keys is dropped as well, since no `__ret` could ever
  // reach it.
  if (variant_arms.empty()) {
    return syntax::quote(WEXOM_TEMPLATE("match try!(_wexom::de::MapAccess::next_value::<__Field>(&mut __map)) {}"));
  }
  // The inner `try!` handles a failure to read the tag, the outer one the `Result` of the chosen
  // arm, so `__ret` is the plain value that the remaining-keys check wraps in `Ok`. The arms use
  // the `__deserializer` that `visit_map` binds just before this snippet.
  return syntax::quote(WEXOM_TEMPLATE(R"(
      let __ret = try!(match try!(_wexom::de::MapAccess::next_value(&mut __map)) {
        #variant_arms
      });
      #visit_remaining_keys
    )"),
                       {{"variant_arms", variant_arms}, {"visit_remaining_keys", visit_remaining_keys}});
}

// Reads the content once the tag named the variant: from the map's or the
// sequence's value, through the one list of arms.
syntax::TokenStream adjacent_seed(const Parameters& params, syntax::TokenStream variant_arms) {
  const DeSplit& split = split_with_de_lifetime(params);
  return syntax::quote(
      WEXOM_TEMPLATE(R"(
        struct __Seed #de_impl_generics #where_clause {
          field: __Field,
          marker: _wexom::export::PhantomData<#this #ty_generics>,
          lifetime: _wexom::export::PhantomData<&#delife ()>,
        }

        impl #de_impl_generics _wexom::de::DeserializeSeed<#delife> for __Seed #de_ty_generics #where_clause {
          type Value = #this #ty_generics;

          fn deserialize<__D>(self, __deserializer: __D) -> _wexom::export::Result<Self::Value, __D::Error>
          where
            __D: _wexom::Deserializer<#delife>,
          {
            match self.field {
              #variant_arms
            }
          }
        }
      )"),
      {{"de_impl_generics", split.de_impl_generics},
       {"de_ty_generics", split.de_ty_generics},
       {"ty_generics", split.ty_generics},
       {"where_clause", split.where_clause},
       {"delife", params.borrowed.de_lifetime()},
       {"this", params.this_},
       {"variant_arms", std::move(variant_arms)}});
}

// The two keys in either order; the content is buffered when it comes
// first.
syntax::TokenStream adjacent_visit_map(const Parameters& params, const std::vector<ast::Variant>& variants,
                                       const attr::Container& cattrs, const syntax::TokenStream& variant_arms,
                                       std::string_view tag, std::string_view content) {
  // Printed at each point where `visit_map` wants a key: the first, the second, and after the
  // value is complete. Unknown keys are therefore treated alike wherever they stand in the map.
  syntax::TokenStream next_relevant_key = adjacent_next_relevant_key(cattrs, tag, content);
  syntax::TokenStream visit_remaining_keys = adjacent_visit_remaining_keys(next_relevant_key, tag, content);
  // Tag first: `__field` moves into the seed, which reads the content straight from the map; its
  // type is not written because the seed's `field` determines it. Content first: the value is held
  // as `Content` and replayed through a `ContentDeserializer`, with the map's own error type, once
  // the tag is known. A map without a tag is an error in each branch, while a tag without content
  // is left to `adjacent_missing_content`.
  return syntax::quote(
      WEXOM_TEMPLATE(R"(
          fn visit_map<__A>(self, mut __map: __A) -> _wexom::export::Result<Self::Value, __A::Error>
          where
            __A: _wexom::de::MapAccess<#delife>,
          {
            match #next_relevant_key {
              _wexom::export::Some(_wexom::private::de::TagOrContentField::Tag) => {
                let __field = try!(_wexom::de::MapAccess::next_value(&mut __map));
                match #next_relevant_key {
                  _wexom::export::Some(_wexom::private::de::TagOrContentField::Tag) => {
                    _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field(#tag))
                  }
                  _wexom::export::Some(_wexom::private::de::TagOrContentField::Content) => {
                    let __ret = try!(_wexom::de::MapAccess::next_value_seed(
                      &mut __map,
                      __Seed {
                        field: __field,
                        marker: _wexom::export::PhantomData,
                        lifetime: _wexom::export::PhantomData,
                      }
                    ));
                    #visit_remaining_keys
                  }
                  _wexom::export::None => #missing_content
                }
              }
              _wexom::export::Some(_wexom::private::de::TagOrContentField::Content) => {
                let __content = try!(_wexom::de::MapAccess::next_value::<_wexom::private::de::Content>(&mut __map));
                match #next_relevant_key {
                  _wexom::export::Some(_wexom::private::de::TagOrContentField::Tag) => {
                    let __deserializer = _wexom::private::de::ContentDeserializer::<__A::Error>::new(__content);
                    #finish_content_then_tag
                  }
                  _wexom::export::Some(_wexom::private::de::TagOrContentField::Content) => {
                    _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field(#content))
                  }
                  _wexom::export::None => {
                    _wexom::export::Err(<__A::Error as _wexom::de::Error>::missing_field(#tag))
                  }
                }
              }
              _wexom::export::None => {
                _wexom::export::Err(<__A::Error as _wexom::de::Error>::missing_field(#tag))
              }
            }
          }
      )"),
      {{"delife", params.borrowed.de_lifetime()},
       {"next_relevant_key", next_relevant_key},
       {"tag", tag},
       {"content", content},
       {"visit_remaining_keys", visit_remaining_keys},
       {"missing_content", adjacent_missing_content(params, variants, content)},
       {"finish_content_then_tag", adjacent_finish_content_then_tag(variant_arms, visit_remaining_keys)}});
}

// The tag as the first element, the content as the second.
syntax::TokenStream adjacent_visit_seq(const Parameters& params) {
  // The content goes through the same seed as in the map form. A unit variant gets no exception
  // here: unlike in a map, it needs its second element too. The length in each error is the number
  // of elements found: 0 when even the tag is absent, 1 when the tag has no content after it.
  return syntax::quote(WEXOM_TEMPLATE(R"(
          fn visit_seq<__A>(self, mut __seq: __A) -> _wexom::export::Result<Self::Value, __A::Error>
          where
            __A: _wexom::de::SeqAccess<#delife>,
          {
            match try!(_wexom::de::SeqAccess::next_element(&mut __seq)) {
              _wexom::export::Some(__field) => {
                match try!(_wexom::de::SeqAccess::next_element_seed(
                  &mut __seq,
                  __Seed {
                    field: __field,
                    marker: _wexom::export::PhantomData,
                    lifetime: _wexom::export::PhantomData,
                  },
                )) {
                  _wexom::export::Some(__ret) => _wexom::export::Ok(__ret),
                  _wexom::export::None => {
                    _wexom::export::Err(_wexom::de::Error::invalid_length(1, &self))
                  }
                }
              }
              _wexom::export::None => {
                _wexom::export::Err(_wexom::de::Error::invalid_length(0, &self))
              }
            }
          }
    )"),
                       {{"delife", params.borrowed.de_lifetime()}});
}

}  // namespace

fragment::Fragment deserialize_adjacently_tagged_enum(const Parameters& params, const std::vector<ast::Variant>& variants,
                                                      const attr::Container& cattrs, std::string_view tag,
                                                      std::string_view content) {
  VariantEnum variant_enum = prepare_enum_variant_enum(variants, cattrs);
  syntax::TokenStream variant_arms = adjacent_variant_arms(params, variants, cattrs);
  syntax::TokenStream methods = syntax::quote(
      WEXOM_TEMPLATE("#visit_map #visit_seq"),
      {{"visit_map", adjacent_visit_map(params, variants, cattrs, variant_arms, tag, content)},
       {"visit_seq", adjacent_visit_seq(params)}});
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        #variant_visitor
        #variants_stmt
        #seed
        #visitor
        const FIELDS: &'static [&'static str] = &[#tag, #content];
        _wexom::Deserializer::deserialize_struct(__deserializer, #type_name, FIELDS, #visitor_expr,)
      )"),
      {{"variant_visitor", std::move(variant_enum.variant_visitor)},
       {"variants_stmt", std::move(variant_enum.variants_stmt)},
       {"seed", adjacent_seed(params, std::move(variant_arms))},
       {"visitor", visitor_items(params, "adjacently tagged enum " + params.type_name(), std::move(methods))},
       {"tag", tag},
       {"content", content},
       {"type_name", cattrs.name().deserialize_name()},
       {"visitor_expr", visitor_expr(params)}}));
}

}  // namespace de
