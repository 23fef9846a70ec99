#include "src/de/map.h"

#include <cstddef>
#include <string>
#include <utility>

#include "src/de/field.h"
#include "src/de/identifier.h"
#include "src/de/params.h"
#include "src/internals/ast.h"
#include "syntax/nodes.h"
#include "syntax/optional.h"
#include "syntax/quote.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// The value of a keyed field's entry read through its `deserialize_with`.
syntax::TokenStream map_visit_with(const Parameters& params, const ast::Field& field,
                                   const syntax::ExprPath& path) {
  DeserializeWith wrapped = wrap_deserialize_field_with(params, field.ty, path);
  return syntax::quote(WEXOM_TEMPLATE(R"({
        #wrapper
        match _wexom::de::MapAccess::next_value::<#wrapper_ty>(&mut __map) {
          _wexom::export::Ok(__wrapper) => __wrapper.value,
          _wexom::export::Err(__err) => {
            return _wexom::export::Err(__err);
          }
        }
      })"),
                       {{"wrapper", std::move(wrapped.wrapper)}, {"wrapper_ty", std::move(wrapped.wrapper_ty)}});
}

// The arm of a keyed field's key, appended to `out`: its entry read once.
// `deser_name` is the key's literal.
void map_value_arm(syntax::TokenStream& out, const Parameters& params, const ast::Field& field,
                   const syntax::Ident& name, const syntax::Literal& deser_name) {
  if (const syntax::ExprPath* path = field.attrs.deserialize_with()) {
    syntax::quote_onto(out, WEXOM_TEMPLATE(R"(
          __Field::#name => {
            if _wexom::export::Option::is_some(&#name) {
              return _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field(#deser_name));
            }
            #name = _wexom::export::Some(#visit);
          }
        )"),
                       {{"name", name}, {"deser_name", deser_name}, {"visit", map_visit_with(params, field, *path)}});
    return;
  }
  // At the field, so that a type that cannot be deserialized is reported
  // there; the rest of the arm in the one template.
  syntax::TokenStream func =
      syntax::quote_spanned(field.first_span(),
                            WEXOM_TEMPLATE("_wexom::de::MapAccess::next_value::<#field_ty>"), {{"field_ty", field.ty}});
  syntax::quote_onto(out, WEXOM_TEMPLATE(R"(
        __Field::#name => {
          if _wexom::export::Option::is_some(&#name) {
            return _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field(#deser_name));
          }
          #name = _wexom::export::Some(try!(#func(&mut __map)));
        }
      )"),
                       {{"name", name}, {"deser_name", deser_name}, {"func", std::move(func)}});
}

// `let #name = ...;` of a keyed field once the map has ended, appended to
// `out`: its value, or what stands for it when it was missing.
void map_extract_value(syntax::TokenStream& out, const ast::Field& field, const syntax::Ident& name,
                       const syntax::Literal& deser_name, const attr::Container& cattrs) {
  // The usual missing-field error, written in place.
  if (syntax::Optional<syntax::TokenStream> func = missing_field_func(field, cattrs)) {
    syntax::quote_onto(out, WEXOM_TEMPLATE(R"(
          let #name = match #name {
            _wexom::export::Some(#name) => #name,
            _wexom::export::None => try!(#func(#deser_name)),
          };
        )"),
                       {{"name", name}, {"func", std::move(*func)}, {"deser_name", deser_name}});
    return;
  }
  syntax::quote_onto(out, WEXOM_TEMPLATE(R"(
        let #name = match #name {
          _wexom::export::Some(#name) => #name,
          _wexom::export::None => #missing_expr
        };
      )"),
                       {{"name", name}, {"missing_expr", fragment::Match(expr_is_missing(field, cattrs))}});
}

// The arm for the keys that name no field: kept for the flattened fields,
// skipped, or (with `deny_unknown_fields`) absent, since `__Field` then
// has no member for them.
syntax::TokenStream map_ignored_arm(const attr::Container& cattrs) {
  // Flattening is tested before `deny_unknown_fields`: with both set, an unknown key cannot be
  // refused yet, because a flattened field may still claim it. The refusal waits for the leftover
  // check that runs after the extraction.
  if (cattrs.has_flatten()) {
    return syntax::quote(WEXOM_TEMPLATE(R"(
        __Field::__other(__name) => {
          __collect.push(_wexom::export::Some((__name, try!(_wexom::de::MapAccess::next_value(&mut __map)))));
        }
      )"));
  }
  // The value is thrown away but must still be read, since the access has to move past it before
  // the next key can be asked for.
  if (!cattrs.deny_unknown_fields()) {
    return syntax::quote(WEXOM_TEMPLATE(R"(
        _ => {
          let _ = try!(_wexom::de::MapAccess::next_value::<_wexom::de::IgnoredAny>(&mut __map));
        }
      )"));
  }
  return {};
}

// Under flattening with `deny_unknown_fields`: the first entry no flattened
// field took is an error.
syntax::TokenStream map_collected_deny_unknown_fields() {
  // A slot emptied by a flattened field is `None`, so the filter leaves the unclaimed entries and
  // `next` picks the first. `into_iter` consumes `__collect`, hence no extraction may follow this.
  // A key that is not a string cannot be quoted and gets the general message.
  return syntax::quote(WEXOM_TEMPLATE(R"(
      if let _wexom::export::Some(_wexom::export::Some((__key, _))) =
        __collect.into_iter().filter(_wexom::export::Option::is_some).next()
      {
        if let _wexom::export::Some(__key) = __key.as_str() {
          return _wexom::export::Err(_wexom::de::Error::custom(format_args!("unknown field `{}`", &__key)));
        } else {
          return _wexom::export::Err(_wexom::de::Error::custom(format_args!("unexpected map key")));
        }
      }
    )"));
}

// One flattened field, read from the kept entries.
syntax::TokenStream map_extract_collected(const ast::Field& field, const syntax::Ident& name) {
  syntax::TokenStream func;
  if (const syntax::ExprPath* path = field.attrs.deserialize_with()) {
    to_tokens(*path, func);
  } else {
    func = syntax::quote_spanned(field.first_span(),
                                 WEXOM_TEMPLATE("_wexom::de::Deserialize::deserialize"));
  }
  return syntax::quote(WEXOM_TEMPLATE(R"(
      let #name: #field_ty = try!(#func(
        _wexom::private::de::FlatMapDeserializer(&mut __collect, _wexom::export::PhantomData)));
    )"),
                       {{"name", name}, {"field_ty", field.ty}, {"func", std::move(func)}});
}

}  // namespace

fragment::Fragment deserialize_map(const syntax::TokenStream& struct_path, const Parameters& params,
                                   const std::vector<ast::Field>& fields, const std::vector<IdentifierEntry>& entries,
                                   const attr::Container& cattrs) {
  // The per-field statements and arms, each list one stream: handed over,
  // it is moved into the body instead of copied element by element.
  syntax::TokenStream let_values;
  syntax::TokenStream value_arms;
  syntax::TokenStream extract_values;
  syntax::TokenStream extract_collected;
  // `member: value` of each field, comma-separated, as the constructor
  // takes them: written as the fields go, no list of each.
  syntax::TokenStream inits;
  bool all_skipped = true;
  std::size_t keyed = 0;  // entries are the keyed fields in order
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ast::Field& field = fields[i];
    syntax::Ident name = field_i(i);
    all_skipped = all_skipped && field.attrs.skip_deserializing();
    if (i > 0) inits.push(syntax::Punct{',', syntax::Spacing::Alone, syntax::Span::call_site()});
    to_tokens(field.member, inits);
    inits.push(syntax::Punct{':', syntax::Spacing::Alone, syntax::Span::call_site()});
    if (field.attrs.skip_deserializing()) {
      syntax::quote_onto(inits, WEXOM_TEMPLATE("#missing_expr"),
                         {{"missing_expr", fragment::Expr(expr_is_missing(field, cattrs))}});
      continue;
    }
    inits.push(name);
    if (field.attrs.flatten()) {
      extract_collected.extend(map_extract_collected(field, name));
      continue;
    }
    syntax::quote_onto(let_values,
                       WEXOM_TEMPLATE("let mut #name: _wexom::export::Option<#field_ty> = _wexom::export::None;"),
                       {{"name", name}, {"field_ty", field.ty}});
    // The key's literal, made once with the field's identifier entry.
    const syntax::Literal& deser_name = entries.at(keyed++).literal;
    map_value_arm(value_arms, params, field, name, deser_name);
    map_extract_value(extract_values, field, name, deser_name, cattrs);
  }

  syntax::TokenStream let_collect;
  if (cattrs.has_flatten()) {
    let_collect = syntax::quote(WEXOM_TEMPLATE(
        "let mut __collect = _wexom::export::Vec::<_wexom::export::Option<(_wexom::private::de::Content, "
        "_wexom::private::de::Content)>>::new();"));
  }
  syntax::TokenStream match_keys;
  if (cattrs.deny_unknown_fields() && all_skipped && !cattrs.has_flatten()) {
    // `__Field` has no member: any key fails in its deserialization.
    match_keys = syntax::quote(WEXOM_TEMPLATE(
        "_wexom::export::Option::map(try!(_wexom::de::MapAccess::next_key::<__Field>(&mut __map)), "
        "|__impossible| match __impossible {});"));
  } else {
    match_keys = syntax::quote(WEXOM_TEMPLATE(R"(
        while let _wexom::export::Some(__key) = try!(_wexom::de::MapAccess::next_key::<__Field>(&mut __map)) {
          match __key {
            #value_arms
            #ignored_arm
          }
        }
      )"),
                               {{"value_arms", std::move(value_arms)}, {"ignored_arm", map_ignored_arm(cattrs)}});
  }
  syntax::TokenStream collected_deny_unknown_fields;
  if (cattrs.has_flatten() && cattrs.deny_unknown_fields()) {
    collected_deny_unknown_fields = map_collected_deny_unknown_fields();
  }
  syntax::TokenStream result = into_this(
      params, syntax::quote(WEXOM_TEMPLATE("#struct_path { #inits }"),
                            {{"struct_path", struct_path}, {"inits", std::move(inits)}}));

  return fragment::Fragment::Block(syntax::quote(WEXOM_TEMPLATE(R"(
      #let_values
      #let_collect
      #match_keys
      #let_default
      #extract_values
      #extract_collected
      #collected_deny_unknown_fields
      _wexom::export::Ok(#result)
    )"),
                                                 {{"let_values", std::move(let_values)},
                                                  {"let_collect", std::move(let_collect)},
                                                  {"match_keys", std::move(match_keys)},
                                                  {"let_default", let_container_default(cattrs)},
                                                  {"extract_values", std::move(extract_values)},
                                                  {"extract_collected", std::move(extract_collected)},
                                                  {"collected_deny_unknown_fields",
                                                   std::move(collected_deny_unknown_fields)},
                                                  {"result", std::move(result)}}));
}

}  // namespace de
