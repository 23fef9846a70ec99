// What the attribute readers see of the user's helper attributes: the
// entries of each `#[wexom(...)]` list, the `serialize`/`deserialize`
// sub-lists of `rename`, `rename_all` and `bound`, and attribute values
// required to be string literals and parsed as Rust syntax. Every token
// parsed out of a string literal carries the literal's span, so that an
// error the compiler later finds in generated code points at the value the
// user wrote.
//
// "Either failure or X" is `syntax::Optional<X>`: failure means the message is
// already recorded.
#pragma once

#include <utility>
#include <vector>

#include "src/internals/attr.h"
#include "src/internals/attr_holder.h"
#include "syntax/attr.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/lit.h"
#include "syntax/optional.h"
#include "syntax/parse.h"
#include "syntax/path.h"
#include "syntax/token.h"
#include "syntax/type.h"

namespace internals {

class Ctxt;

namespace attr {

// The entries of a `#[wexom(...)]` list, in source order; nothing for an
// attribute of another name. A `wexom` attribute that is no list, or whose
// content does not read as a meta item, is reported and contributes nothing.
syntax::Optional<std::vector<syntax::NestedMeta>> get_wexom_meta_items(const Ctxt& cx,
                                                                       const syntax::Attribute& attr);

// One value for each side.
template <class T>
struct SerAndDe {
  T ser;
  T de;
};

// Reads the literal of a `serialize = ...` or `deserialize = ...` entry: the
// list's name and the entry's key are for messages only.
template <class T>
using ValueReader = syntax::Optional<T> (*)(const Ctxt& cx, const syntax::Ident& attr_name,
                                            const syntax::Ident& meta_name,
                                            const syntax::MetaValue& value);

// The two sides of `attr_name(serialize = ..., deserialize = ...)`; fails
// at the first entry of another form, dropping what was read.
template <class T>
syntax::Optional<SerAndDe<VecAttr<T>>> get_ser_and_de(const Ctxt& cx, const char* attr_name,
                                                      const std::vector<syntax::NestedMeta>& metas,
                                                      ValueReader<T> reader);
extern template syntax::Optional<SerAndDe<VecAttr<syntax::LitStr>>> get_ser_and_de(
    const Ctxt&, const char*, const std::vector<syntax::NestedMeta>&, ValueReader<syntax::LitStr>);
extern template syntax::Optional<SerAndDe<VecAttr<WherePredicates>>> get_ser_and_de(
    const Ctxt&, const char*, const std::vector<syntax::NestedMeta>&, ValueReader<WherePredicates>);

// A `rename(...)` or `rename_all(...)` list, at most one value a side; its
// messages name `rename` in both cases.
syntax::Optional<SerAndDe<syntax::Optional<syntax::LitStr>>> get_renames(
    const Ctxt& cx, const std::vector<syntax::NestedMeta>& items);
// A variant's or field's `rename(...)` list: every deserialize value is kept.
syntax::Optional<std::pair<syntax::Optional<syntax::LitStr>, std::vector<syntax::LitStr>>>
get_multiple_renames(const Ctxt& cx, const std::vector<syntax::NestedMeta>& items);
// A `bound(...)` list, at most one value a side.
syntax::Optional<SerAndDe<syntax::Optional<WherePredicates>>> get_where_predicates(
    const Ctxt& cx, const std::vector<syntax::NestedMeta>& items);

// The value as a string literal, or a message naming the attribute and key,
// at the value: a literal of another kind, or the tokens written where no
// literal was. The name-value readers pass the key as both.
syntax::Optional<syntax::LitStr> get_lit_str(const Ctxt& cx, const syntax::Ident& attr_name,
                                             const syntax::Ident& meta_name,
                                             const syntax::MetaValue& value);

syntax::Optional<syntax::Path> parse_lit_into_path(const Ctxt& cx, const syntax::Ident& attr_name,
                                                   const syntax::MetaValue& value);
syntax::Optional<syntax::ExprPath> parse_lit_into_expr_path(const Ctxt& cx,
                                                            const syntax::Ident& attr_name,
                                                            const syntax::MetaValue& value);
syntax::Optional<syntax::Type> parse_lit_into_ty(const Ctxt& cx, const syntax::Ident& attr_name,
                                                 const syntax::MetaValue& value);
// An empty text is a present, empty list.
syntax::Optional<WherePredicates> parse_lit_into_where(const Ctxt& cx, const syntax::Ident& attr_name,
                                                       const syntax::Ident& meta_name,
                                                       const syntax::MetaValue& value);
// `'a + 'b`; a repeated lifetime is reported and the set still returned.
syntax::Optional<LifetimeSet> parse_lit_into_lifetimes(const Ctxt& cx, const syntax::Ident& attr_name,
                                                       const syntax::MetaValue& value);

// The value of a string literal parsed whole as one node of the kinds below,
// every token respanned to the literal.
template <class T>
syntax::Parsed<T> parse_lit_str(const syntax::LitStr& s);
template <>
syntax::Parsed<syntax::Path> parse_lit_str<syntax::Path>(const syntax::LitStr& s);
template <>
syntax::Parsed<syntax::ExprPath> parse_lit_str<syntax::ExprPath>(const syntax::LitStr& s);
template <>
syntax::Parsed<syntax::Type> parse_lit_str<syntax::Type>(const syntax::LitStr& s);
template <>
syntax::Parsed<syntax::WhereClause> parse_lit_str<syntax::WhereClause>(const syntax::LitStr& s);
template <>
syntax::Parsed<std::vector<syntax::Lifetime>> parse_lit_str<std::vector<syntax::Lifetime>>(
    const syntax::LitStr& s);

// The literal's value split into tokens, each given the literal's span.
syntax::Parsed<syntax::TokenStream> spanned_tokens(const syntax::LitStr& s);
syntax::TokenStream respan_token_stream(syntax::TokenStream stream, syntax::Span span);
syntax::TokenTree respan_token_tree(syntax::TokenTree token, syntax::Span span);

}  // namespace attr
}  // namespace internals
