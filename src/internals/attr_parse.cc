/*
 * Turns the content of `wexom` attributes into typed values, recording a message in the `Ctxt`
 * when the input does not fit. The list readers `get_renames`, `get_multiple_renames` and
 * `get_where_predicates` go through `get_ser_and_de`, which sorts entries into a holder for each
 * side and hands each literal to a `ValueReader`; they then decide how many values a side may
 * have. Single values pass through `get_lit_str` first and are then parsed by a `parse_lit_str`
 * specialization. Nothing is kept here between calls.
 */
#include "src/internals/attr_parse.h"

#include <utility>

#include "src/internals/ctxt.h"
#include "syntax/escape.h"
#include "syntax/optional.h"

namespace internals::attr {

syntax::Optional<std::vector<syntax::NestedMeta>> get_wexom_meta_items(const Ctxt& cx,
                                                                       const syntax::Attribute& attr) {
  // An attribute of another name leaves without a message. The caller cannot tell this result from
  // a failed read, and need not: either way there are no entries to handle.
  if (!attr.path.is_ident("wexom")) return std::nullopt;
  syntax::Parsed<syntax::Meta> meta = syntax::parse_attribute_meta(attr);
  // A malformed attribute is reported rather than passed over: passing over
  // would drop every setting in it while the derive succeeds.
  if (!meta) {
    cx.error_at(meta.error());
    return std::nullopt;
  }
  // `#[wexom]` and `#[wexom = "x"]` read as meta items but hold no entry list, so they stop here
  // instead of being taken for an empty `#[wexom()]`.
  if (meta.value().kind != syntax::MetaKind::List) {
    cx.error_spanned_by(attr.path, "expected attribute arguments in parentheses: #[wexom(...)]");
    return std::nullopt;
  }
  return std::move(meta).value().entries.items;
}

// Sorts entries by key into two holders and keeps repeats. Whether a repeat is allowed is left to
// the caller, which takes a side with `at_most_one` or with `get`. An empty `metas` is a success
// with two empty holders.
template <class T>
syntax::Optional<SerAndDe<VecAttr<T>>> get_ser_and_de(const Ctxt& cx, const char* attr_name,
                                                      const std::vector<syntax::NestedMeta>& metas,
                                                      ValueReader<T> reader) {
  VecAttr<T> ser_meta = VecAttr<T>::none(cx, attr_name);
  VecAttr<T> de_meta = VecAttr<T>::none(cx, attr_name);
  // The readers want an identifier, but only the list's name as text is at hand. The call-site
  // span does not matter, because the readers used here put only its text into messages.
  syntax::Ident attr_ident{attr_name, syntax::Span::call_site()};
  for (const syntax::NestedMeta& entry : metas) {
    const syntax::Meta* meta = entry.meta();
    // The null test must come first, since an entry that is no meta item has no kind or key.
    // `value` is read only behind this flag, so the bare word `serialize` and the list
    // `serialize(...)` end in the malformed branch although their key matches.
    bool name_value = meta != nullptr && meta->kind == syntax::MetaKind::NameValue;
    if (name_value && meta->key == "serialize") {
      // A value the reader refuses is left out and the loop goes on, unlike an entry of the wrong
      // form, which ends the list. `rename(serialize = 1, deserialize = "b")` reports the `1` and
      // still returns `b` for the deserialize side.
      if (syntax::Optional<T> v = reader(cx, attr_ident, meta->key, *meta->value)) {
        ser_meta.insert(meta->key, std::move(*v));
      }
    } else if (name_value && meta->key == "deserialize") {
      if (syntax::Optional<T> v = reader(cx, attr_ident, meta->key, *meta->value)) {
        de_meta.insert(meta->key, std::move(*v));
      }
    } else {
      std::string name(attr_name);
      cx.error_spanned_by(entry, "malformed " + name + " attribute, expected `" + name +
                                     "(serialize = ..., deserialize = ...)`");
      return std::nullopt;
    }
  }
  return SerAndDe<VecAttr<T>>{std::move(ser_meta), std::move(de_meta)};
}

// The template body is visible only in this source file, and the header declares these two
// instantiations `extern`. A further element type needs a line here and one in the header, or its
// callers do not link.
template syntax::Optional<SerAndDe<VecAttr<syntax::LitStr>>> get_ser_and_de(
    const Ctxt&, const char*, const std::vector<syntax::NestedMeta>&, ValueReader<syntax::LitStr>);
template syntax::Optional<SerAndDe<VecAttr<WherePredicates>>> get_ser_and_de(
    const Ctxt&, const char*, const std::vector<syntax::NestedMeta>&, ValueReader<WherePredicates>);

namespace {

// At most one value a side, the serialize side first: a repeat there fails
// the list before the deserialize side is looked at.
template <class T>
syntax::Optional<SerAndDe<syntax::Optional<T>>> attr_parse_one_each(
    syntax::Optional<SerAndDe<VecAttr<T>>> both) {
  if (!both) return std::nullopt;
  // The outer `Optional` stands for failure and the inner one for absence. A side with two values
  // gives an empty outer one and ends the read; a side with none gives a present outer one around
  // an empty inner one, which is passed on as not given.
  syntax::Optional<syntax::Optional<T>> ser = std::move(both->ser).at_most_one();
  if (!ser) return std::nullopt;
  syntax::Optional<syntax::Optional<T>> de = std::move(both->de).at_most_one();
  if (!de) return std::nullopt;
  return SerAndDe<syntax::Optional<T>>{std::move(*ser), std::move(*de)};
}

std::string attr_parse_debug(const syntax::LitStr& s) { return syntax::debug_string(s.value()); }

}  // namespace

// `rename(serialize = "a")` gives `a` for the serialize side and an empty deserialize side.
// Callers must test each side on its own, even after a successful read.
syntax::Optional<SerAndDe<syntax::Optional<syntax::LitStr>>> get_renames(
    const Ctxt& cx, const std::vector<syntax::NestedMeta>& items) {
  return attr_parse_one_each(get_ser_and_de<syntax::LitStr>(cx, "rename", items, get_lit_str));
}

syntax::Optional<std::pair<syntax::Optional<syntax::LitStr>, std::vector<syntax::LitStr>>>
get_multiple_renames(const Ctxt& cx, const std::vector<syntax::NestedMeta>& items) {
  auto both = get_ser_and_de<syntax::LitStr>(cx, "rename", items, get_lit_str);
  if (!both) return std::nullopt;
  syntax::Optional<syntax::Optional<syntax::LitStr>> ser = std::move(both->ser).at_most_one();
  if (!ser) return std::nullopt;
  // Only the serialize side went through the count check. `rename(serialize = "a", deserialize =
  // "b", deserialize = "c")` gives `a` paired with `b` and `c`, while a second `serialize` entry
  // fails the whole list.
  return std::pair(std::move(*ser), std::move(both->de).get());
}

// A side given as `""` comes back as a present, empty list and a side not written as nothing, so
// `bound(serialize = "")` yields two different results for its two sides.
syntax::Optional<SerAndDe<syntax::Optional<WherePredicates>>> get_where_predicates(
    const Ctxt& cx, const std::vector<syntax::NestedMeta>& items) {
  return attr_parse_one_each(
      get_ser_and_de<WherePredicates>(cx, "bound", items, parse_lit_into_where));
}

// The two names differ only inside a list: `rename(serialize = 5)` is reported as a `rename`
// attribute that should read `serialize = "..."`, whereas for `alias = 5` both places say `alias`.
syntax::Optional<syntax::LitStr> get_lit_str(const Ctxt& cx, const syntax::Ident& attr_name,
                                             const syntax::Ident& meta_name,
                                             const syntax::MetaValue& value) {
  if (syntax::Optional<syntax::LitStr> s = value.as_str()) return s;
  cx.error_spanned_by(value, "expected wexom " + attr_name.to_string() +
                               " attribute to be a string: `" + meta_name.to_string() +
                               " = \"...\"`");
  return std::nullopt;
}

namespace {

// A string value parsed as a `T`; a failure is reported with the message
// that `describe` makes of the literal, the parser's own error dropped.
template <class T, class Describe>
syntax::Optional<T> attr_parse_lit_into(const Ctxt& cx, const syntax::Ident& attr_name,
                                        const syntax::MetaValue& value, Describe describe) {
  syntax::Optional<syntax::LitStr> s = get_lit_str(cx, attr_name, attr_name, value);
  if (!s) return std::nullopt;
  syntax::Parsed<T> node = parse_lit_str<T>(*s);
  if (!node) {
    cx.error_spanned_by(value, describe(*s));
    return std::nullopt;
  }
  return std::move(node).value();
}

std::string attr_parse_path_failure(const syntax::LitStr& s) {
  return "failed to parse path: " + attr_parse_debug(s);
}

}  // namespace

syntax::Optional<syntax::Path> parse_lit_into_path(const Ctxt& cx, const syntax::Ident& attr_name,
                                                   const syntax::MetaValue& value) {
  return attr_parse_lit_into<syntax::Path>(cx, attr_name, value, attr_parse_path_failure);
}

syntax::Optional<syntax::ExprPath> parse_lit_into_expr_path(const Ctxt& cx,
                                                            const syntax::Ident& attr_name,
                                                            const syntax::MetaValue& value) {
  return attr_parse_lit_into<syntax::ExprPath>(cx, attr_name, value, attr_parse_path_failure);
}

// The message includes the key, which the path readers leave out. The lambda holds `attr_name` by
// reference; that is sound because `describe` is called before this function returns and is not
// stored.
syntax::Optional<syntax::Type> parse_lit_into_ty(const Ctxt& cx, const syntax::Ident& attr_name,
                                                 const syntax::MetaValue& value) {
  return attr_parse_lit_into<syntax::Type>(cx, attr_name, value, [&](const syntax::LitStr& s) {
    return "failed to parse type: " + attr_name.to_string() + " = " + attr_parse_debug(s);
  });
}

// Does not share `attr_parse_lit_into` because it differs in three ways: it takes separate list
// and key names, accepts an empty text, and reports the parser's own error instead of a fixed
// message.
syntax::Optional<WherePredicates> parse_lit_into_where(const Ctxt& cx, const syntax::Ident& attr_name,
                                                       const syntax::Ident& meta_name,
                                                       const syntax::MetaValue& value) {
  syntax::Optional<syntax::LitStr> s = get_lit_str(cx, attr_name, meta_name, value);
  if (!s) return std::nullopt;
  // Answered before the keyword is added, so the parser never sees a lone `where` from an empty
  // text. A text of spaces is not empty and does go to the parser.
  if (s->value().empty()) return WherePredicates();
  // The user writes only the predicates, while the parser reads a whole clause: `T: Clone` becomes
  // `where T: Clone`. The new literal takes the old one's span, so the parsed tokens still point
  // at the user's value.
  syntax::LitStr where = syntax::LitStr::make("where " + s->value(), s->span());
  syntax::Parsed<syntax::WhereClause> clause = parse_lit_str<syntax::WhereClause>(where);
  if (!clause) {
    cx.error_spanned_by(value, clause.error());
    return std::nullopt;
  }
  return std::move(clause).value().predicates.items;
}

syntax::Optional<LifetimeSet> parse_lit_into_lifetimes(const Ctxt& cx, const syntax::Ident& attr_name,
                                                       const syntax::MetaValue& value) {
  syntax::Optional<syntax::LitStr> s = get_lit_str(cx, attr_name, attr_name, value);
  if (!s) return std::nullopt;
  // Tested apart from the parse so that an empty text gets a message saying what is required, not
  // one about a failed parse.
  if (s->value().empty()) {
    cx.error_spanned_by(value, "at least one lifetime must be borrowed");
    return std::nullopt;
  }
  syntax::Parsed<std::vector<syntax::Lifetime>> lifetimes =
      parse_lit_str<std::vector<syntax::Lifetime>>(*s);
  if (!lifetimes) {
    cx.error_spanned_by(value, "failed to parse borrowed lifetimes: " + attr_parse_debug(*s));
    return std::nullopt;
  }
  LifetimeSet set;
  for (syntax::Lifetime& lifetime : std::move(lifetimes).value()) {
    // The text is taken before the insert because the lifetime is moved into it, and the duplicate
    // message still needs the name afterwards.
    std::string text = lifetime.to_string();
    // A refused insert is reported and the loop continues. `'a + 'b + 'a` records one message for
    // `'a` and returns a set of two lifetimes.
    if (!set.insert(std::move(lifetime))) {
      cx.error_spanned_by(value, "duplicate borrowed lifetime `" + text + "`");
    }
  }
  return set;
}

// The header declares this and the following specializations, so the templates above may call them
// before their definitions. There is no general definition: another `T` compiles but fails to link
// until it gets its own specialization.
template <>
syntax::Parsed<syntax::Path> parse_lit_str<syntax::Path>(const syntax::LitStr& s) {
  return syntax::parse_lit_path(s);
}

template <>
syntax::Parsed<syntax::ExprPath> parse_lit_str<syntax::ExprPath>(const syntax::LitStr& s) {
  return syntax::parse_lit_expr_path(s);
}

template <>
syntax::Parsed<syntax::Type> parse_lit_str<syntax::Type>(const syntax::LitStr& s) {
  return syntax::parse_lit_type(s);
}

template <>
syntax::Parsed<syntax::WhereClause> parse_lit_str<syntax::WhereClause>(const syntax::LitStr& s) {
  return syntax::parse_lit_where_clause(s);
}

template <>
syntax::Parsed<std::vector<syntax::Lifetime>> parse_lit_str<std::vector<syntax::Lifetime>>(
    const syntax::LitStr& s) {
  return syntax::parse_lit_lifetimes(s);
}

syntax::Parsed<syntax::TokenStream> spanned_tokens(const syntax::LitStr& s) {
  return syntax::lit_tokens(s);
}

// The stream is a by-value parameter changed in place and returned, so a caller that passes a copy
// keeps its own spans as they were.
syntax::TokenStream respan_token_stream(syntax::TokenStream stream, syntax::Span span) {
  syntax::respan(stream, span);
  return stream;
}

// `respan` takes a stream, so the token is wrapped in a stream of one and read back at index 0,
// which exists because of the push just before.
syntax::TokenTree respan_token_tree(syntax::TokenTree token, syntax::Span span) {
  syntax::TokenStream one;
  one.push(std::move(token));
  syntax::respan(one, span);
  return one[0];
}

}  // namespace internals::attr
