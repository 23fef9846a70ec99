/*
 * Writes the statements that build a struct or tuple value from a sequence, and the `visit_seq`
 * method around them. `deserialize_seq` walks the fields in declaration order and emits one `let`
 * for each, from the next element or, for a skipped field, from its default. The constructor then
 * uses those variables. Each read goes through `seq_let_value`, which also decides what happens
 * when the sequence ends early. `visit_seq_method` must get the same fields as the body it wraps,
 * since they decide whether the access has a name.
 */
#include "src/de/seq.h"

#include <cstddef>
#include <string>
#include <utility>

#include "src/de/field.h"
#include "src/de/params.h"
#include "src/internals/ast.h"
#include "syntax/nodes.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// "... with 1 element" or "... with N elements" (also for none).
std::string seq_length_text(std::string_view expecting, std::size_t count) {
  std::string text(expecting);
  if (count == 1) return text + " with 1 element";
  return text + " with " + std::to_string(count) + " elements";
}

// What a field gets once the sequence has ended: its own default, or the
// length error. The container default reaches only skipped fields.
syntax::TokenStream seq_value_if_none(const ast::Field& field, std::size_t index_in_seq,
                                      const syntax::Literal& length_text) {
  // The result is either an expression or a `return` statement; callers put it inside the braces
  // of a match arm, where both are valid.
  const attr::Default& default_ = field.attrs.default_();
  if (default_.kind() == attr::Default::Kind::Default) {
    return syntax::quote(WEXOM_TEMPLATE("_wexom::export::Default::default()"));
  }
  if (const syntax::ExprPath* path = default_.as_path()) {
    return syntax::quote(WEXOM_TEMPLATE("#path()"), {{"path", *path}});
  }
  // The index equals the number of elements already read: a sequence that ends after one element
  // fails at the second read field with 1.
  return syntax::quote(
      WEXOM_TEMPLATE("return _wexom::export::Err(_wexom::de::Error::invalid_length(#index_in_seq, &#expecting));"),
      {{"index_in_seq", syntax::Literal::usize_suffixed(index_in_seq)}, {"expecting", length_text}});
}

// `let #var = ...;` of a field read from the sequence as element
// `index_in_seq`, appended to `out`.
void seq_let_value(syntax::TokenStream& out, const Parameters& params, const ast::Field& field,
                   const syntax::Ident& var, std::size_t index_in_seq, const syntax::Literal& length_text) {
  // The wrapper's definitions sit in the block that forms the match subject, so they are scoped to
  // this one field and several fields can each bring their own. Only the unwrapped `value` leaves
  // the block, which lets the arms below treat the result like that of a plain read.
  if (const syntax::ExprPath* path = field.attrs.deserialize_with()) {
    DeserializeWith wrapped = wrap_deserialize_field_with(params, field.ty, *path);
    syntax::quote_onto(out, WEXOM_TEMPLATE(R"(
          let #var = match {
            #wrapper
            _wexom::export::Option::map(
              try!(_wexom::de::SeqAccess::next_element::<#wrapper_ty>(&mut __seq)),
              |__wrap| __wrap.value)
          } {
            _wexom::export::Some(__value) => __value,
            _wexom::export::None => { #value_if_none }
          };
        )"),
                       {{"var", var},
                        {"wrapper", std::move(wrapped.wrapper)},
                        {"wrapper_ty", std::move(wrapped.wrapper_ty)},
                        {"value_if_none", seq_value_if_none(field, index_in_seq, length_text)}});
    return;
  }
  // At the field, so that a type that cannot be deserialized is reported
  // there; the rest of the statement in the one template.
  syntax::TokenStream func =
      syntax::quote_spanned(field.first_span(),
                            WEXOM_TEMPLATE("_wexom::de::SeqAccess::next_element::<#field_ty>"), {{"field_ty", field.ty}});
  // The text matches the last case of `seq_value_if_none`, so a change to the error there has to
  // be made here too.
  if (field.attrs.default_().is_none()) {
    // The length error of a field without a default, written in place.
    syntax::quote_onto(out, WEXOM_TEMPLATE(R"(
          let #var = match try!(#func(&mut __seq)) {
            _wexom::export::Some(__value) => __value,
            _wexom::export::None => {
              return _wexom::export::Err(_wexom::de::Error::invalid_length(#index_in_seq, &#expecting));
            }
          };
        )"),
                       {{"var", var},
                        {"func", std::move(func)},
                        {"index_in_seq", syntax::Literal::usize_suffixed(index_in_seq)},
                        {"expecting", length_text}});
    return;
  }
  syntax::quote_onto(out, WEXOM_TEMPLATE(R"(
        let #var = match try!(#func(&mut __seq)) {
          _wexom::export::Some(__value) => __value,
          _wexom::export::None => { #value_if_none }
        };
      )"),
                       {{"var", var},
                        {"func", std::move(func)},
                        {"value_if_none", seq_value_if_none(field, index_in_seq, length_text)}});
}

}  // namespace

fragment::Fragment deserialize_seq(const syntax::TokenStream& type_path, const Parameters& params,
                                   const std::vector<ast::Field>& fields, bool is_struct,
                                   const attr::Container& cattrs, std::string_view expecting) {
  // Counted ahead of the loop because even the first field's error states the full length. With
  // three fields and the middle one skipped, the text ends in "with 2 elements".
  std::size_t deserialized = 0;
  for (const ast::Field& field : fields) {
    if (!field.attrs.skip_deserializing()) ++deserialized;
  }
  // The same text for every field: made into a literal once.
  syntax::Literal length_text = syntax::Literal::string(seq_length_text(expecting, deserialized));

  syntax::TokenStream let_values;  // one stream, moved into the body whole
  std::vector<syntax::Ident> vars;
  std::vector<syntax::Member> names;
  vars.reserve(fields.size());
  names.reserve(fields.size());
  // Falls behind `i` once a field is skipped: with the middle of three skipped, the last field has
  // `i` 2 but is element 1. Variables are named after `i`, errors report this index.
  std::size_t index_in_seq = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ast::Field& field = fields[i];
    syntax::Ident var = field_i(i);
    // A skipped field takes no element from the sequence but still gets a variable, because the
    // constructor needs a value for it.
    if (field.attrs.skip_deserializing()) {
      syntax::quote_onto(let_values, WEXOM_TEMPLATE("let #var = #default;"),
                         {{"var", var}, {"default", fragment::Expr(expr_is_missing(field, cattrs))}});
    } else {
      seq_let_value(let_values, params, field, var, index_in_seq, length_text);
      ++index_in_seq;
    }
    // Both lists grow by one per field, skipped or not: the braced constructor pairs them by
    // position, and the tuple constructor relies on the order of `vars` alone.
    vars.push_back(std::move(var));
    names.push_back(field.member);
  }

  syntax::TokenStream result =
      is_struct ? syntax::quote(WEXOM_TEMPLATE("#type_path { #(#names: #vars),* }"),
                                {{"type_path", type_path}, {"names", names}, {"vars", vars}})
                : syntax::quote(WEXOM_TEMPLATE("#type_path(#(#vars),*)"), {{"type_path", type_path}, {"vars", vars}});
  // The container default is bound first, so that the values of skipped fields can draw on it. The
  // constructor comes last, as a failed or missing element returns before it.
  return fragment::Fragment::Block(
      syntax::quote(WEXOM_TEMPLATE("#let_default #let_values _wexom::export::Ok(#result)"),
                    {{"let_default", let_container_default(cattrs)},
                     {"let_values", std::move(let_values)},
                     {"result", into_this(params, std::move(result))}}));
}

syntax::TokenStream visit_seq_method(const Parameters& params, const std::vector<ast::Field>& fields,
                                     fragment::Fragment body) {
  // Stays true for an empty field list, which also reads nothing. The test has to agree with the
  // one in `deserialize_seq`: a body that reads `__seq` would not compile against `_`, and an
  // unread `mut __seq` would draw compiler warnings.
  bool all_skipped = true;
  for (const ast::Field& field : fields) all_skipped = all_skipped && field.attrs.skip_deserializing();
  return syntax::quote(
      WEXOM_TEMPLATE(R"(
        #[inline]
        fn visit_seq<__A>(self, #visitor_var: __A) -> _wexom::export::Result<Self::Value, __A::Error>
        where
          __A: _wexom::de::SeqAccess<#delife>,
        {
          #body
        }
      )"),
      {{"visitor_var", all_skipped ? syntax::quote(WEXOM_TEMPLATE("_")) : syntax::quote(WEXOM_TEMPLATE("mut __seq"))},
       {"delife", params.borrowed.de_lifetime()},
       {"body", fragment::Stmts(std::move(body))}});
}

}  // namespace de
