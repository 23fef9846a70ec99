/*
 * Builds Rust bodies, as token streams, for three container forms that need no field-by-field
 * visitor. Each returned block names `__deserializer`, so the generated function around it has to
 * bind that name. The transparent and `from` forms map the `Ok` value of another deserialization
 * and let its error through unchanged, while the unit form declares a visitor of its own and hands
 * it to the runtime.
 */
#include "src/de/simple.h"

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

// `member: value` of one field of the struct built around the transparent
// field; the others are filled from their defaults, or are `PhantomData`.
syntax::TokenStream simple_transparent_assign(const ast::Field& field, const ast::Field& transparent) {
  // Compared by address, so `transparent` must be the very element of the list being walked; a
  // copy of it would not match and would be filled like any other field.
  if (&field == &transparent) {
    return syntax::quote(WEXOM_TEMPLATE("#member: __transparent"), {{"member", field.member}});
  }
  const attr::Default& default_ = field.attrs.default_();
  if (default_.kind() == attr::Default::Kind::Default) {
    return syntax::quote(WEXOM_TEMPLATE("#member: _wexom::export::Default::default()"),
                         {{"member", field.member}});
  }
  if (const syntax::ExprPath* path = default_.as_path()) {
    return syntax::quote(WEXOM_TEMPLATE("#member: #path()"), {{"member", field.member}, {"path", *path}});
  }
  // Reached when the field has neither kind of default. The Rust compiler accepts this value only
  // where the field's type is `PhantomData`.
  return syntax::quote(WEXOM_TEMPLATE("#member: _wexom::export::PhantomData"), {{"member", field.member}});
}

}  // namespace

fragment::Fragment deserialize_transparent(const ast::Container& cont, const Parameters& params) {
  const ast::Data::Struct* data = cont.data.as_struct();
  if (!data) syntax::panic("internal error: entered unreachable code");
  const ast::Field* transparent = nullptr;
  // The first marked field wins; a struct without one ends in the panic below.
  for (const ast::Field& field : data->fields) {
    if (field.attrs.transparent()) {
      transparent = &field;
      break;
    }
  }
  if (!transparent) syntax::panic("internal error: entered unreachable code");

  syntax::TokenStream path;
  if (const syntax::ExprPath* with = transparent->attrs.deserialize_with()) {
    to_tokens(*with, path);
  } else {
    // At the field, so that a type without `Deserialize` is reported there.
    path = syntax::quote_spanned(transparent->first_span(),
                                 WEXOM_TEMPLATE("_wexom::Deserialize::deserialize"));
  }
  // With `a` transparent and `b` a marker in `W`, the closure becomes `|__transparent| W { a:
  // __transparent, b: _wexom::export::PhantomData }`. Fields are not left out, since a Rust struct
  // literal must name them all.
  std::vector<syntax::TokenStream> assign;
  for (const ast::Field& field : data->fields) assign.push_back(simple_transparent_assign(field, *transparent));
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE("_wexom::export::Result::map(#path(__deserializer), |__transparent| #this { #(#assign),* })"),
      {{"path", path}, {"this", params.this_}, {"assign", assign}}));
}

// `From::from` is passed as a function whose target is inferred from the surrounding return type,
// so the container must implement `From` for `type_from`.
fragment::Fragment deserialize_from(const syntax::Type& type_from) {
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE("_wexom::export::Result::map(<#type_from as _wexom::Deserialize>::deserialize(__deserializer), "
                     "_wexom::export::From::from)"),
      {{"type_from", type_from}}));
}

fragment::Fragment deserialize_unit_struct(const Parameters& params, const attr::Container& cattrs) {
  // The message uses `type_name()`, while the runtime call below gets `deserialize_name()`; the
  // two may differ.
  std::string expecting = "unit struct " + params.type_name();
  return fragment::Fragment::Block(syntax::quote(
      WEXOM_TEMPLATE(R"(
        struct __Visitor;
        impl<'de> _wexom::de::Visitor<'de> for __Visitor {
          type Value = #this;
          fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
            _wexom::export::Formatter::write_str(__formatter, #expecting)
          }
          #[inline]
          fn visit_unit<__E>(self) -> _wexom::export::Result<Self::Value, __E>
          where
            __E: _wexom::de::Error,
          {
            _wexom::export::Ok(#this)
          }
        }
        _wexom::Deserializer::deserialize_unit_struct(__deserializer, #type_name, __Visitor)
      )"),
      {{"this", params.this_}, {"expecting", expecting}, {"type_name", cattrs.name().deserialize_name()}}));
}

}  // namespace de
