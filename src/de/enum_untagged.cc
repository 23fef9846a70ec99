#include "src/de/enum_untagged.h"

#include <string>
#include <utility>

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

// The emitted `try!` returns at once when buffering fails, so no variant is tried on partial
// content. After that the error of a failed attempt is dropped by `if let`, and a caller sees just
// the fixed message. With no attempts at all the block still buffers the input and then returns
// that message.
fragment::Fragment deserialize_untagged_enum(const Parameters& params, const std::vector<ast::Variant>& variants,
                                             const attr::Container& cattrs) {
  // Each attempt reads through its own reference, so a failed one leaves
  // the buffer as it was for the next.
  std::vector<fragment::Expr> attempts;
  for (const ast::Variant& variant : variants) {
    // Skipping keeps the order of the rest: A, B (skipped), C gives attempts for A and C. When two
    // variants accept the same input the earlier one wins, so declaration order is part of the
    // behaviour.
    if (variant.attrs.skip_deserializing()) continue;
    // Held as `fragment::Expr` because the template puts each attempt in the scrutinee of an `if
    // let`, where the bare statements of a block fragment would not parse.
    attempts.emplace_back(deserialize_untagged_variant(
        params, variant, cattrs,
        syntax::quote(WEXOM_TEMPLATE("_wexom::private::de::ContentRefDeserializer::<__D::Error>::new(&__content)"))));
  }
  std::string fallthrough_msg = "data did not match any variant of untagged enum " + params.type_name();
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        let __content = try!(<_wexom::private::de::Content as _wexom::Deserialize>::deserialize(__deserializer));
        #(
          if let _wexom::export::Ok(__ok) = #attempts {
            return _wexom::export::Ok(__ok);
          }
        )*
        _wexom::export::Err(_wexom::de::Error::custom(#fallthrough_msg))
      )"),
      {{"attempts", std::move(attempts)}, {"fallthrough_msg", fallthrough_msg}}));
}

// A function given on the whole variant outranks the style, and on that path only the types and
// member names of the fields are used, not their own attributes. `deserializer` may be moved in
// several branches because just one of them runs.
fragment::Fragment deserialize_untagged_variant(const Parameters& params, const ast::Variant& variant,
                                                const attr::Container& cattrs, syntax::TokenStream deserializer) {
  if (const syntax::ExprPath* path = variant.attrs.deserialize_with()) {
    VariantDeserializeWith with = wrap_deserialize_variant_with(params, variant, *path);
    // The wrapper's items come first in the block so that `wrapper_ty` can name them.
    // `Result::map` runs the unwrapping closure on success alone and passes an error through
    // unchanged.
    return fragment::Fragment::Block(syntax::quote(
        WEXOM_TEMPLATE(R"(
          #wrapper
          _wexom::export::Result::map(<#wrapper_ty as _wexom::Deserialize>::deserialize(#deserializer), #unwrap_fn)
        )"),
        {{"wrapper", std::move(with.wrapper)},
         {"wrapper_ty", std::move(with.wrapper_ty)},
         {"deserializer", std::move(deserializer)},
         {"unwrap_fn", std::move(with.unwrap_fn)}}));
  }
  switch (variant.style) {
    // The visitor yields `()`, which the match swaps for the variant itself. `variant_name` is the
    // Rust identifier, not a name set by an attribute.
    case ast::Style::Unit:
      return fragment::Fragment::Expr(syntax::quote(
          WEXOM_TEMPLATE(R"(
            match _wexom::Deserializer::deserialize_any(
              #deserializer,
              _wexom::private::de::UntaggedUnitVisitor::new(#type_name, #variant_name)
            ) {
              _wexom::export::Ok(()) => _wexom::export::Ok(#this::#variant_ident),
              _wexom::export::Err(__err) => _wexom::export::Err(__err),
            }
          )"),
          {{"deserializer", std::move(deserializer)},
           {"type_name", params.type_name()},
           {"variant_name", variant.ident.to_string()},
           {"this", params.this_},
           {"variant_ident", variant.ident}}));
    // `fields[0]` relies on this style having exactly one field.
    case ast::Style::Newtype:
      return deserialize_untagged_newtype_variant(variant.ident, params, variant.fields[0], deserializer);
    case ast::Style::Tuple:
      return deserialize_tuple(&variant.ident, params, variant.fields, cattrs, std::move(deserializer));
    case ast::Style::Struct:
      return deserialize_struct(&variant.ident, params, variant.fields, cattrs, std::move(deserializer),
                                Untagged::Yes);
  }
  syntax::unreachable("variant style");
}

fragment::Fragment deserialize_untagged_newtype_variant(const syntax::Ident& variant_ident, const Parameters& params,
                                                        const ast::Field& field,
                                                        const syntax::TokenStream& deserializer) {
  if (const syntax::ExprPath* path = field.attrs.deserialize_with()) {
    // The path reads the deserializer itself; the annotation names the
    // value it must produce.
    return fragment::Fragment::Block(syntax::quote(
        WEXOM_TEMPLATE(R"(
          let __value: _wexom::export::Result<#field_ty, _> = #path(#deserializer);
          _wexom::export::Result::map(__value, #this::#variant_ident)
        )"),
        {{"field_ty", field.ty},
         {"path", *path},
         {"deserializer", deserializer},
         {"this", params.this_},
         {"variant_ident", variant_ident}}));
  }
  // At the field, so that a type that cannot be deserialized is reported
  // there.
  syntax::TokenStream func = syntax::quote_spanned(field.first_span(),
                                                   WEXOM_TEMPLATE("<#field_ty as _wexom::Deserialize>::deserialize"),
                                                   {{"field_ty", field.ty}});
  return fragment::Fragment::Expr(
      syntax::quote(WEXOM_TEMPLATE("_wexom::export::Result::map(#func(#deserializer), #this::#variant_ident)"),
                    {{"func", std::move(func)},
                     {"deserializer", deserializer},
                     {"this", params.this_},
                     {"variant_ident", variant_ident}}));
}

}  // namespace de
