#include "src/de/field.h"

#include <string>
#include <vector>

#include "src/de/params.h"
#include "src/internals/ast.h"
#include "syntax/nodes.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// The struct expression of a variant built from the deserialized wrapper,
// by the variant's style; `value.0`, `value.1`, ... stand for its fields.
syntax::TokenStream field_unwrap_variant(const Parameters& params, const ast::Variant& variant) {
  // Entry i of both lists describes the same field, and the templates walk them together. A member
  // is how the field is named in the variant, the access its position in the wrapped tuple.
  std::vector<syntax::Member> members;
  std::vector<syntax::Literal> field_access;
  for (std::size_t i = 0; i < variant.fields.size(); ++i) {
    members.push_back(variant.fields[i].member);
    // Unsuffixed, because a tuple index must print as `0`; `value.0usize` is not valid Rust.
    field_access.push_back(syntax::Literal::unsuffixed(i));
  }
  switch (variant.style) {
    case ast::Style::Struct:
      // With one field the wrapped type is the field type itself, so `.value.0` would index into
      // the field. `V { a }` therefore reads `a: __wrap.value`, while `V { a, b }` reads `a:
      // __wrap.value.0, b: __wrap.value.1`.
      if (variant.fields.size() == 1) {
        return syntax::quote(WEXOM_TEMPLATE("|__wrap| #this::#variant_ident { #member: __wrap.value }"),
                             {{"this", params.this_}, {"variant_ident", variant.ident}, {"member", members[0]}});
      }
      return syntax::quote(
          WEXOM_TEMPLATE("|__wrap| #this::#variant_ident { #(#members: __wrap.value.#field_access),* }"),
          {{"this", params.this_},
           {"variant_ident", variant.ident},
           {"members", members},
           {"field_access", field_access}});
    // Indexes unconditionally, so a variant with one unnamed field must arrive as `Newtype`, for
    // the same reason as the single struct field above.
    case ast::Style::Tuple:
      return syntax::quote(WEXOM_TEMPLATE("|__wrap| #this::#variant_ident(#(__wrap.value.#field_access),*)"),
                           {{"this", params.this_}, {"variant_ident", variant.ident}, {"field_access", field_access}});
    case ast::Style::Newtype:
      return syntax::quote(WEXOM_TEMPLATE("|__wrap| #this::#variant_ident(__wrap.value)"),
                           {{"this", params.this_}, {"variant_ident", variant.ident}});
    // The wrapped type is `()` here, so there is nothing to read from `__wrap`; the user function
    // has still run by then.
    case ast::Style::Unit:
      return syntax::quote(WEXOM_TEMPLATE("|__wrap| #this::#variant_ident"),
                           {{"this", params.this_}, {"variant_ident", variant.ident}});
  }
  syntax::unreachable("variant style");
}

}  // namespace

syntax::Ident field_i(std::size_t i) {
  // Made three times for every field: the name is written in place, a
  // single digit without a number string between.
  syntax::Ident ident{"__field", syntax::Span::call_site()};
  if (i < 10) {
    ident.name.push_back(static_cast<char>('0' + i));
  } else {
    ident.name += std::to_string(i);
  }
  return ident;
}

DeserializeWith wrap_deserialize_with(const Parameters& params, const syntax::TokenStream& value_ty,
                                      const syntax::ExprPath& deserialize_with) {
  const DeSplit& split = split_with_de_lifetime(params);
  syntax::TokenStream wrapper = syntax::quote(
      WEXOM_TEMPLATE(R"(
        struct __DeserializeWith #de_impl_generics #where_clause {
          value: #value_ty,
          phantom: _wexom::export::PhantomData<#this #ty_generics>,
          lifetime: _wexom::export::PhantomData<&#delife ()>,
        }
        impl #de_impl_generics _wexom::Deserialize<#delife> for __DeserializeWith #de_ty_generics #where_clause {
          fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
          where
            __D: _wexom::Deserializer<#delife>,
          {
            _wexom::export::Ok(__DeserializeWith {
              value: try!(#deserialize_with(__deserializer)),
              phantom: _wexom::export::PhantomData,
              lifetime: _wexom::export::PhantomData,
            })
          }
        }
      )"),
      {{"de_impl_generics", split.de_impl_generics},
       {"de_ty_generics", split.de_ty_generics},
       {"ty_generics", split.ty_generics},
       {"where_clause", split.where_clause},
       {"value_ty", value_ty},
       {"this", params.this_},
       {"delife", params.borrowed.de_lifetime()},
       {"deserialize_with", deserialize_with}});
  syntax::TokenStream wrapper_ty =
      syntax::quote(WEXOM_TEMPLATE("__DeserializeWith #de_ty_generics"), {{"de_ty_generics", split.de_ty_generics}});
  return DeserializeWith{std::move(wrapper), std::move(wrapper_ty)};
}

DeserializeWith wrap_deserialize_field_with(const Parameters& params, const syntax::Type& field_ty,
                                            const syntax::ExprPath& deserialize_with) {
  syntax::TokenStream value_ty;
  to_tokens(field_ty, value_ty);
  return wrap_deserialize_with(params, value_ty, deserialize_with);
}

// The user function must return the field types in declaration order: `(A, B)` for two fields,
// `()` for none. `field_unwrap_variant` depends on that order for its indexes.
VariantDeserializeWith wrap_deserialize_variant_with(const Parameters& params, const ast::Variant& variant,
                                                     const syntax::ExprPath& deserialize_with) {
  // `(A, B)`; one field gives the parenthesised type `(A)`, not a tuple.
  std::vector<syntax::TokenStream> field_tys;
  for (const ast::Field& field : variant.fields) {
    field_tys.emplace_back();
    to_tokens(field.ty, field_tys.back());
  }
  syntax::TokenStream value_ty = syntax::quote(WEXOM_TEMPLATE("(#(#field_tys),*)"), {{"field_tys", field_tys}});
  DeserializeWith wrapped = wrap_deserialize_with(params, value_ty, deserialize_with);
  return VariantDeserializeWith{std::move(wrapped.wrapper), std::move(wrapped.wrapper_ty),
                                field_unwrap_variant(params, variant)};
}

// The statement names `Self::Value`, so it only compiles inside a visitor's methods. Without a
// container default the result is empty, and callers can splice it in unconditionally.
syntax::TokenStream let_container_default(const attr::Container& cattrs) {
  const attr::Default& default_ = cattrs.default_();
  if (default_.kind() == attr::Default::Kind::Default) {
    return syntax::quote(WEXOM_TEMPLATE("let __default: Self::Value = _wexom::export::Default::default();"));
  }
  if (const syntax::ExprPath* path = default_.as_path()) {
    return syntax::quote(WEXOM_TEMPLATE("let __default: Self::Value = #path();"), {{"path", *path}});
  }
  return {};
}

// Without getters the tokens pass through untouched. Otherwise the target type is spelled out in
// `Into`, so the conversion does not depend on inference from the surrounding code.
syntax::TokenStream into_this(const Parameters& params, syntax::TokenStream result) {
  if (!params.has_getter) return result;
  return syntax::quote(WEXOM_TEMPLATE("_wexom::export::Into::<#this>::into(#result)"),
                       {{"this", params.this_}, {"result", std::move(result)}});
}

fragment::Fragment expr_is_missing(const ast::Field& field, const attr::Container& cattrs) {
  const attr::Default& default_ = field.attrs.default_();
  if (default_.kind() == attr::Default::Kind::Default) {
    // At the field, so that a type without `Default` is reported there.
    syntax::TokenStream func = syntax::quote_spanned(field.first_span(),
                                                     WEXOM_TEMPLATE("_wexom::export::Default::default"));
    return fragment::Fragment::Expr(syntax::quote(WEXOM_TEMPLATE("#func()"), {{"func", std::move(func)}}));
  }
  if (const syntax::ExprPath* path = default_.as_path()) {
    return fragment::Fragment::Expr(syntax::quote(WEXOM_TEMPLATE("#path()"), {{"path", *path}}));
  }
  if (!cattrs.default_().is_none()) {
    return fragment::Fragment::Expr(syntax::quote(WEXOM_TEMPLATE("__default.#member"), {{"member", field.member}}));
  }
  const std::string& name = field.attrs.name().deserialize_name();
  if (syntax::Optional<syntax::TokenStream> func = missing_field_func(field, cattrs)) {
    return fragment::Fragment::Expr(
        syntax::quote(WEXOM_TEMPLATE("try!(#func(#name))"), {{"func", std::move(*func)}, {"name", name}}));
  }
  return fragment::Fragment::Expr(syntax::quote(
      WEXOM_TEMPLATE("return _wexom::export::Err(<__A::Error as _wexom::de::Error>::missing_field(#name))"),
      {{"name", name}}));
}

syntax::Optional<syntax::TokenStream> missing_field_func(const ast::Field& field, const attr::Container& cattrs) {
  if (!field.attrs.default_().is_none() || !cattrs.default_().is_none() || field.attrs.deserialize_with()) {
    return std::nullopt;
  }
  // At the field, so that a type that cannot be deserialized is reported
  // there.
  return syntax::quote_spanned(field.first_span(), WEXOM_TEMPLATE("_wexom::private::de::missing_field"));
}

}  // namespace de
