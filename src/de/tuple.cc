/*
 * Generates the body for tuple structs and tuple variants, with a special path for a struct of one
 * field. `deserialize_tuple` builds the visitor's methods, puts them in the frame shared with
 * braced structs and closes the block with the call from `tuple_dispatch`. The one-field test is
 * made both for the extra visitor method and for the runtime call, and the two must stay in
 * agreement.
 */
#include "src/de/tuple.h"

#include <string>
#include <utility>

#include "src/de/field.h"
#include "src/de/params.h"
#include "src/de/seq.h"
#include "src/de/struct_.h"
#include "src/internals/ast.h"
#include "syntax/nodes.h"
#include "syntax/optional.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// The call that hands a fresh visitor to the runtime, first rule that
// applies.
syntax::TokenStream tuple_dispatch(const syntax::Ident* variant_ident, const Parameters& params,
                                   const std::vector<ast::Field>& fields, const attr::Container& cattrs,
                                   syntax::Optional<syntax::TokenStream> deserializer) {
  // Written with its Rust type, so three fields give `3usize`.
  syntax::Literal nfields = syntax::Literal::usize_suffixed(fields.size());
  syntax::TokenStream visitor = visitor_expr(params);
  // Comes first because the given expression takes the place of `__deserializer` and `__variant`,
  // whatever the number of fields.
  if (deserializer) {
    return syntax::quote(WEXOM_TEMPLATE("_wexom::Deserializer::deserialize_tuple(#deserializer, #nfields, #visitor)"),
                         {{"deserializer", std::move(*deserializer)}, {"nfields", nfields}, {"visitor", std::move(visitor)}});
  }
  // Must precede the one-field test: a variant with a single field is still read with
  // `tuple_variant`, and its visitor has no `visit_newtype_struct`.
  if (variant_ident) {
    return syntax::quote(WEXOM_TEMPLATE("_wexom::de::VariantAccess::tuple_variant(__variant, #nfields, #visitor)"),
                         {{"nfields", nfields}, {"visitor", std::move(visitor)}});
  }
  const std::string& type_name = cattrs.name().deserialize_name();
  // The newtype call takes no length. A struct with no fields falls through to the last call with
  // `0usize`.
  if (fields.size() == 1) {
    return syntax::quote(
        WEXOM_TEMPLATE("_wexom::Deserializer::deserialize_newtype_struct(__deserializer, #type_name, #visitor)"),
        {{"type_name", type_name}, {"visitor", std::move(visitor)}});
  }
  return syntax::quote(
      WEXOM_TEMPLATE("_wexom::Deserializer::deserialize_tuple_struct(__deserializer, #type_name, #nfields, #visitor)"),
      {{"type_name", type_name}, {"nfields", nfields}, {"visitor", std::move(visitor)}});
}

}  // namespace

fragment::Fragment deserialize_tuple(const syntax::Ident* variant_ident, const Parameters& params,
                                     const std::vector<ast::Field>& fields, const attr::Container& cattrs,
                                     syntax::Optional<syntax::TokenStream> deserializer) {
  syntax::TokenStream type_path = construct_path(params, variant_ident);
  std::string expecting = variant_ident ? "tuple variant " + params.type_name() + "::" + variant_ident->to_string()
                                        : "tuple struct " + params.type_name();

  // Stays empty, and so prints nothing, for variants and for any other field count. A one-field
  // struct gets both methods, so its visitor accepts the bare inner value as well as a sequence.
  syntax::TokenStream visit_newtype_struct;
  if (!variant_ident && fields.size() == 1) {
    visit_newtype_struct = deserialize_newtype_struct(type_path, params, fields[0]);
  }
  syntax::TokenStream methods = syntax::quote(
      WEXOM_TEMPLATE("#visit_newtype_struct #visit_seq"),
      {{"visit_newtype_struct", std::move(visit_newtype_struct)},
       {"visit_seq",
        visit_seq_method(params, fields, deserialize_seq(type_path, params, fields, false, cattrs, expecting))}});
  // The visitor is an item and the dispatch the block's value, so the dispatch goes last.
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE("#visitor #dispatch"),
      {{"visitor", visitor_items(params, expecting, std::move(methods))},
       {"dispatch", tuple_dispatch(variant_ident, params, fields, cattrs, std::move(deserializer))}}));
}

syntax::TokenStream deserialize_newtype_struct(const syntax::TokenStream& type_path, const Parameters& params,
                                               const ast::Field& field) {
  syntax::TokenStream value;
  // A custom function stands in for the trait call, so the field's type needs no `Deserialize`
  // impl here. Its result must still be `field_ty`, which the `let` in the method below states.
  if (const syntax::ExprPath* path = field.attrs.deserialize_with()) {
    value = syntax::quote(WEXOM_TEMPLATE("try!(#path(__e))"), {{"path", *path}});
  } else {
    // At the field, so that a type that cannot be deserialized is reported
    // there.
    syntax::TokenStream func =
        syntax::quote_spanned(field.first_span(),
                              WEXOM_TEMPLATE("<#field_ty as _wexom::Deserialize>::deserialize"), {{"field_ty", field.ty}});
    // `try!` relies on the macro that the surrounding constant brings into scope; it returns early
    // with the error of `__e`.
    value = syntax::quote(WEXOM_TEMPLATE("try!(#func(__e))"), {{"func", std::move(func)}});
  }
  // With getters `type_path` names `params.local`, while the method must return `Self::Value`,
  // which is `params.this_`; hence the built value goes through `into_this` before `Ok`.
  syntax::TokenStream result =
      into_this(params, syntax::quote(WEXOM_TEMPLATE("#type_path(__field0)"), {{"type_path", type_path}}));
  return syntax::quote(WEXOM_TEMPLATE(R"(
        #[inline]
        fn visit_newtype_struct<__E>(self, __e: __E) -> _wexom::export::Result<Self::Value, __E::Error>
        where
          __E: _wexom::Deserializer<#delife>,
        {
          let __field0: #field_ty = #value;
          _wexom::export::Ok(#result)
        }
      )"),
                       {{"delife", params.borrowed.de_lifetime()},
                        {"field_ty", field.ty},
                        {"value", std::move(value)},
                        {"result", std::move(result)}});
}

}  // namespace de
