/*
 * Generates Rust code that mentions a container's fields and variants so that the compiler counts
 * them as used, although the code does nothing at run time. Fields are bound in patterns and
 * variants are built in match arms, and each such match is on a `None`, so no `Some` arm is ever
 * taken. pretend_used joins the two parts, fields first.
 */
#include "src/pretend.h"

#include <string>

#include "src/internals/ast.h"
#include "syntax/member.h"
#include "syntax/nodes.h"
#include "syntax/panic.h"
#include "syntax/quote.h"
#include "syntax/split_generics.h"

namespace pretend {

namespace ast = internals::ast;

namespace {

// `__v0`, `__v1`, ... for the fields of one struct or variant.
std::vector<syntax::Ident> pretend_placeholders(std::size_t count) {
  std::vector<syntax::Ident> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(syntax::Ident{"__v" + std::to_string(i), syntax::Span::call_site()});
  }
  return out;
}

std::vector<syntax::Member> pretend_members(const std::vector<ast::Field>& fields) {
  std::vector<syntax::Member> out;
  out.reserve(fields.size());
  for (const ast::Field& field : fields) out.push_back(field.member);
  return out;
}

// The variant built from its placeholders, by its style.
syntax::TokenStream pretend_variant_pat(const ast::Variant& variant,
                                        const std::vector<syntax::Ident>& placeholders) {
  // Struct style pairs member names with placeholders, as in `{ a: __v0 }`; both unnamed styles
  // give `(__v0, __v1)`, and a unit variant needs nothing after its path. The two lists are
  // matched by position, so placeholders must hold one entry per field.
  switch (variant.style) {
    case ast::Style::Struct:
      return syntax::quote(WEXOM_TEMPLATE("{ #(#members: #placeholders),* }"),
                           {{"members", pretend_members(variant.fields)}, {"placeholders", placeholders}});
    case ast::Style::Tuple:
    case ast::Style::Newtype:
      return syntax::quote(WEXOM_TEMPLATE("( #(#placeholders),* )"), {{"placeholders", placeholders}});
    case ast::Style::Unit:
      return {};
  }
  syntax::unreachable("variant style");
}

}  // namespace

// The bindings use `ref`, so matching borrows the fields instead of moving them. Fields `a` and
// `b` give `{ a: ref __v0, b: ref __v1 }`.
syntax::TokenStream struct_pattern(const std::vector<ast::Field>& fields) {
  return syntax::quote(WEXOM_TEMPLATE("{ #(#members: ref #placeholders),* }"),
                       {{"members", pretend_members(fields)},
                        {"placeholders", pretend_placeholders(fields.size())}});
}

syntax::TokenStream pretend_fields_used(const ast::Container& cont) {
  const syntax::Ident& type_ident = cont.ident;
  std::vector<syntax::TokenStream> patterns;
  // Tuple fields are named too, by position (`E::B { 0: ref __v0 }`): the
  // compiler reports unread tuple fields as dead code like named ones.
  if (const ast::Data::Enum* data = cont.data.as_enum()) {
    for (const ast::Variant& variant : data->variants) {
      // A unit variant has no fields to mention. If every variant is one, `patterns` stays empty
      // and the match below keeps just its `_` arm.
      if (variant.style == ast::Style::Unit) continue;
      patterns.push_back(syntax::quote(WEXOM_TEMPLATE("#type_ident::#variant_ident #pat"),
                                       {{"type_ident", type_ident},
                                        {"variant_ident", variant.ident},
                                        {"pat", struct_pattern(variant.fields)}}));
    }
  } else if (const ast::Data::Struct* data = cont.data.as_struct()) {
    if (data->style == ast::Style::Unit) return {};
    patterns.push_back(syntax::quote(WEXOM_TEMPLATE("#type_ident #pat"),
                                     {{"type_ident", type_ident}, {"pat", struct_pattern(data->fields)}}));
  }
  // The scrutinee is `None` with the container's full type spelled out, so the patterns are
  // type-checked against it without a value of that type being needed.
  return syntax::quote(WEXOM_TEMPLATE(R"(
    match _wexom::export::None::<#type_ident #ty_generics> {
      #(
        _wexom::export::Some(#patterns) => {}
      )*
      _ => {}
    }
  )"),
                       {{"type_ident", type_ident},
                        {"ty_generics", syntax::TypeGenerics{&cont.generics}},
                        {"patterns", patterns}});
}

syntax::TokenStream pretend_variants_used(const ast::Container& cont) {
  const ast::Data::Enum* data = cont.data.as_enum();
  if (data == nullptr) return {};
  // Spells out the generic arguments on each constructor. A variant such as `E::A` need not
  // mention `T`, and inference would then have nothing to fix it by.
  syntax::Turbofish turbofish{&cont.generics};
  syntax::TokenStream out;
  for (const ast::Variant& variant : data->variants) {
    std::vector<syntax::Ident> placeholders = pretend_placeholders(variant.fields.size());
    // The comma after each placeholder matters: one field gives `(__v0,)`, a tuple of one, where
    // `(__v0)` would be a plain binding; no fields give `()`. Each variant gets its own match
    // because the tuple's type, inferred from the constructor, differs between variants. The same
    // placeholders go into the pattern and the constructor, which ties the two together.
    out.extend(syntax::quote(WEXOM_TEMPLATE(R"(
      match _wexom::export::None {
        _wexom::export::Some((#(#placeholders,)*)) => {
          let _ = #type_ident::#variant_ident #turbofish #pat;
        }
        _ => {}
      }
    )"),
                             {{"placeholders", placeholders},
                              {"type_ident", cont.ident},
                              {"variant_ident", variant.ident},
                              {"turbofish", turbofish},
                              {"pat", pretend_variant_pat(variant, placeholders)}}));
  }
  return out;
}

// For a unit struct both parts are empty, and so is the result.
syntax::TokenStream pretend_used(const ast::Container& cont) {
  syntax::TokenStream out = pretend_fields_used(cont);
  out.extend(pretend_variants_used(cont));
  return out;
}

}  // namespace pretend
