#include "src/ser/field_visitors.h"

#include <string>
#include <utility>

#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "src/ser/parameters.h"
#include "src/ser/with.h"
#include "syntax/nodes.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

namespace {

// `#path(#field_expr)` of a field's `skip_serializing_if`, on the plain
// access even when the field is serialized through a wrapper.
syntax::Optional<syntax::TokenStream> field_visitor_skip(const ast::Field& field,
                                                         const syntax::TokenStream& field_expr) {
  const syntax::ExprPath* path = field.attrs.skip_serializing_if();
  if (path == nullptr) return std::nullopt;
  return syntax::quote(WEXOM_TEMPLATE("#path(#field_expr)"), {{"path", *path}, {"field_expr", field_expr}});
}

// Without a custom function the expression comes back unchanged. Otherwise it is replaced by a
// wrapper expression, which callers put in the same argument position, so they need not know which
// of the two they got.
syntax::TokenStream field_visitor_wrapped(const Parameters& params, const ast::Field& field,
                                          syntax::TokenStream field_expr) {
  const syntax::ExprPath* with = field.attrs.serialize_with();
  if (with == nullptr) return field_expr;
  return wrap_serialize_field_with(params, field.ty, *with, field_expr);
}

syntax::TokenStream field_visitor_tuple_statement(const Parameters& params, const ast::Field& field, std::size_t i,
                                          bool is_enum, TupleTrait tuple_trait) {
  syntax::TokenStream field_expr;
  if (is_enum) {
    field_expr.push(field_binding(i));
  } else {
    field_expr = get_member(params, field, tuple_index(i));
  }
  syntax::Optional<syntax::TokenStream> skip = field_visitor_skip(field, field_expr);
  field_expr = field_visitor_wrapped(params, field, std::move(field_expr));
  syntax::TokenStream func = serialize_element(tuple_trait, field_span(field));
  syntax::TokenStream ser = syntax::quote(WEXOM_TEMPLATE("try!(#func(&mut __wexom_state, #field_expr));"),
                                          {{"func", std::move(func)}, {"field_expr", std::move(field_expr)}});
  if (!skip) return ser;
  return syntax::quote(WEXOM_TEMPLATE("if !#skip { #ser }"), {{"skip", std::move(*skip)}, {"ser", std::move(ser)}});
}

// A named field's statement, appended to `out`.
void field_visitor_named_statement(syntax::TokenStream& out, const Parameters& params, const ast::Field& field,
                                   bool is_enum, StructTrait struct_trait) {
  const attr::Field& attrs = field.attrs;
  if (!is_enum && !params.is_remote && !attrs.getter() && !attrs.skip_serializing_if() && !attrs.serialize_with() &&
      !attrs.flatten()) {
    // The usual field of a struct, in one template: `get_member`'s access
    // written in place.
    syntax::quote_onto(out, WEXOM_TEMPLATE("try!(#func(&mut __wexom_state, #key_expr, &#self_var.#member));"),
                       {{"func", serialize_field(struct_trait, field_span(field))},
                        {"key_expr", attrs.name().serialize_name()},
                        {"self_var", params.self_var},
                        {"member", field.member}});
    return;
  }
  syntax::TokenStream field_expr;
  if (is_enum) {
    to_tokens(field.member, field_expr);
  } else {
    field_expr = get_member(params, field, field.member);
  }
  const std::string& key_expr = field.attrs.name().serialize_name();
  syntax::Optional<syntax::TokenStream> skip = field_visitor_skip(field, field_expr);
  field_expr = field_visitor_wrapped(params, field, std::move(field_expr));
  syntax::Span span = field_span(field);
  syntax::TokenStream ser;
  if (field.attrs.flatten()) {
    syntax::TokenStream func = syntax::quote_spanned(span, WEXOM_TEMPLATE("_wexom::Serialize::serialize"));
    ser = syntax::quote(
        WEXOM_TEMPLATE("try!(#func(&#field_expr, _wexom::private::ser::FlatMapSerializer(&mut __wexom_state)));"),
        {{"func", std::move(func)}, {"field_expr", std::move(field_expr)}});
  } else {
    ser = syntax::quote(WEXOM_TEMPLATE("try!(#func(&mut __wexom_state, #key_expr, #field_expr));"),
                        {{"func", serialize_field(struct_trait, span)},
                         {"key_expr", key_expr},
                         {"field_expr", std::move(field_expr)}});
  }
  if (!skip) {
    out.extend(std::move(ser));
    return;
  }
  syntax::Optional<syntax::TokenStream> skip_func = skip_field(struct_trait, span);
  if (!skip_func) {
    syntax::quote_onto(out, WEXOM_TEMPLATE("if !#skip { #ser }"), {{"skip", std::move(*skip)}, {"ser", std::move(ser)}});
    return;
  }
  syntax::quote_onto(
      out, WEXOM_TEMPLATE("if !#skip { #ser } else { try!(#skip_func(&mut __wexom_state, #key_expr)); }"),
      {{"skip", std::move(*skip)}, {"ser", std::move(ser)}, {"skip_func", std::move(*skip_func)}, {"key_expr", key_expr}});
}

}  // namespace

syntax::TokenStream serialize_tuple_struct_visitor(const std::vector<ast::Field>& fields, const Parameters& params,
                                                   bool is_enum, TupleTrait tuple_trait) {
  syntax::TokenStream stmts;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].attrs.skip_serializing()) continue;
    stmts.extend(field_visitor_tuple_statement(params, fields[i], i, is_enum, tuple_trait));
  }
  return stmts;
}

syntax::TokenStream serialize_struct_visitor(const std::vector<ast::Field>& fields, const Parameters& params,
                                             bool is_enum, StructTrait struct_trait) {
  syntax::TokenStream stmts;
  for (const ast::Field& field : fields) {
    if (field.attrs.skip_serializing()) continue;
    field_visitor_named_statement(stmts, params, field, is_enum, struct_trait);
  }
  return stmts;
}

// A local type is read directly. For a remote type the local definition is only a copy of the real
// one, so the access passes through `constrain::<#ty>`, which makes a field type that differs from
// the real one a compile error.
syntax::TokenStream get_member(const Parameters& params, const ast::Field& field, const syntax::Member& member) {
  const syntax::ExprPath* getter = field.attrs.getter();
  if (!params.is_remote) {
    // Callers must not let a getter reach this point for a local type; generation stops here
    // instead of silently ignoring it.
    if (getter != nullptr) syntax::unreachable("getter is only allowed for remote impls");
    return syntax::quote(WEXOM_TEMPLATE("&#self_var.#member"), {{"self_var", params.self_var}, {"member", member}});
  }
  if (getter == nullptr) {
    return syntax::quote(WEXOM_TEMPLATE("_wexom::private::ser::constrain::<#ty>(&#self_var.#member)"),
                         {{"ty", field.ty}, {"self_var", params.self_var}, {"member", member}});
  }
  // With a getter, `member` plays no part. The getter receives `self_var` as it is, since that is
  // already a reference, and its result is borrowed so that this form is a reference like the
  // others.
  return syntax::quote(WEXOM_TEMPLATE("_wexom::private::ser::constrain::<#ty>(&#getter(#self_var))"),
                       {{"ty", field.ty}, {"getter", *getter}, {"self_var", params.self_var}});
}

syntax::TokenStream newtype_variant_field(const Parameters& params, const ast::Field& field) {
  syntax::TokenStream field_expr;
  field_expr.push(field_binding(0));
  return field_visitor_wrapped(params, field, std::move(field_expr));
}

std::vector<syntax::TokenStream> field_types(const std::vector<ast::Field>& fields) {
  std::vector<syntax::TokenStream> types;
  for (const ast::Field& field : fields) {
    syntax::TokenStream ty;
    syntax::to_tokens(field.ty, ty);
    types.push_back(std::move(ty));
  }
  return types;
}

std::vector<syntax::TokenStream> rebound_fields(const std::vector<ast::Field>& fields,
                                                const std::vector<syntax::TokenStream>& bindings) {
  std::vector<syntax::TokenStream> pattern;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The `_` keeps the tuple's arity, so later fields stay in place: `a`, a skipped `b` and `c`
    // give `a, _, c`. `bindings` must have an entry for each serialized field's position.
    pattern.push_back(fields[i].attrs.skip_serializing() ? syntax::quote(WEXOM_TEMPLATE("_")) : bindings[i]);
  }
  return pattern;
}

// Patterns and statements both take the name from here; the same text and the same call-site span
// make them resolve to one variable.
syntax::Ident field_binding(std::size_t position) {
  return syntax::Ident{"__field" + std::to_string(position), syntax::Span::call_site()};
}

syntax::Member tuple_index(std::size_t position) {
  return syntax::Member::unnamed(static_cast<std::uint32_t>(position));
}

syntax::Span field_span(const ast::Field& field) { return field.first_span(); }

}  // namespace ser
