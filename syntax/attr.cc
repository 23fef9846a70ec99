#include "syntax/attr.h"

#include <utility>

#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/special_members.h"

namespace syntax {

WEXOM_DEFAULT_SPECIAL_MEMBERS(Meta);
WEXOM_DEFAULT_SPECIAL_MEMBERS(Attribute);

MetaValue::MetaValue(Lit lit) : item(std::move(lit)) {}
MetaValue::MetaValue(TokenStream tokens) : item(std::move(tokens)) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(MetaValue);

NestedMeta::NestedMeta(Meta meta, Optional<Span> invisible_group)
    : item(std::move(meta)), invisible_group(invisible_group) {}
NestedMeta::NestedMeta(Lit lit, Optional<Span> invisible_group)
    : item(std::move(lit)), invisible_group(invisible_group) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(NestedMeta);

namespace {

bool peek_path_sep(const Cursor& input) { return peek_op(input, "::"); }

Ident parse_any_ident(Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr || t->ident() == nullptr) fail(input.span(), msg::expected_identifier);
  // `t` points into the stream, which the cursor only reads, so it stays valid after the advance.
  input.advance();
  return *t->ident();
}

// Into the attribute's own path, not one made aside and moved there.
void parse_attr_path(Cursor& input, AttrPath& path) {
  if (peek_path_sep(input)) path.leading_colon = parse_op(input, "::", msg::expected_identifier);
  path.segments.items.push_back(parse_any_ident(input));
  while (peek_path_sep(input)) {
    path.segments.seps.push_back(parse_op(input, "::", msg::expected_identifier));
    path.segments.items.push_back(parse_any_ident(input));
  }
}

// The one invisible group that fills an attribute's brackets, if so.
const Group* invisible_content(const TokenStream& stream) {
  // The group counts only when it is the sole tree; with anything beside it, it is left in place
  // as ordinary content.
  if (stream.size() != 1) return nullptr;
  const Group* g = stream[0].group();
  return g != nullptr && g->delimiter == Delimiter::None ? g : nullptr;
}

void read_attribute_content(const Cursor& outer, const Group& brackets, Attribute& attr) {
  Cursor content = outer.enter(brackets);
  if (const Group* inner = invisible_content(brackets.stream)) {
    attr.invisible_group = inner->span;
    content = content.enter(*inner);
  }
  parse_attr_path(content, attr.path);
  while (!content.eof()) attr.tokens.push(content.next());
}

// A value that is no literal runs to the next comma of the list; with
// nothing before the comma, the literal is missing.
MetaValue parse_list_value(Cursor& input) {
  if (peek_lit(input) || input.eof() || input.peek_punct(',')) return MetaValue{parse_lit(input)};
  TokenStream tokens;
  while (!input.eof() && !input.peek_punct(',')) tokens.push(input.next());
  return MetaValue{std::move(tokens)};
}

bool peek_bool_key(const Cursor& input);
const Group* peek_meta_fragment(const Cursor& input);
void parse_meta_rest(Cursor& input, Meta& meta, bool in_list);

// One entry at the end of `entries`: a meta item, the usual entry, is read
// where it is kept instead of being moved there.
void push_nested_meta(Cursor& input, std::vector<NestedMeta>& entries) {
  if ((peek_lit(input) && !peek_bool_key(input)) || peek_meta_fragment(input) != nullptr) {
    entries.push_back(parse_nested_meta(input));
    return;
  }
  Meta& meta = get<Meta>(entries.emplace_back(Meta(), std::nullopt).item);
  meta.key = parse_any_ident(input);
  parse_meta_rest(input, meta, true);
}

void parse_list_entries(Cursor& input, Punctuated<NestedMeta>& entries) {
  while (!input.eof()) {
    push_nested_meta(input, entries.items);
    if (input.eof()) break;
    entries.seps.push_back(parse_op(input, ",", msg::expected_comma));
  }
}

// The value or list after a meta item's key, if any. Only an entry of a
// list ends at a comma, so only there may its value be other than a literal.
void parse_meta_rest(Cursor& input, Meta& meta, bool in_list) {
  if (input.peek_punct('=')) {
    meta.kind = MetaKind::NameValue;
    meta.eq = *input.next().punct();
    meta.value = in_list ? parse_list_value(input) : MetaValue{parse_lit(input)};
    return;
  }
  const TokenTree* t = input.peek();
  const Group* g = t == nullptr ? nullptr : t->group();
  if (g != nullptr && g->delimiter == Delimiter::Parenthesis) {
    meta.kind = MetaKind::List;
    meta.paren_span = g->span;
    input.advance();
    Cursor content = input.enter(*g);
    parse_list_entries(content, meta.entries);
  }
}

// A `$m:meta` fragment arrives as an invisible group around the entry (a
// literal fragment, also in such a group, is taken by `peek_lit` first).
const Group* peek_meta_fragment(const Cursor& input) {
  const TokenTree* t = input.peek();
  const Group* g = t == nullptr ? nullptr : t->group();
  return g != nullptr && g->delimiter == Delimiter::None ? g : nullptr;
}

bool peek_bool_key(const Cursor& input) {
  const TokenTree* t = input.peek();
  return t != nullptr && (t->is_ident("true") || t->is_ident("false")) && input.peek_punct('=', 1);
}

}  // namespace

Attribute parse_attribute(Cursor& input) {
  if (!input.peek_punct('#')) fail(input.span(), msg::expected_attribute);
  Attribute attr;
  attr.pound = *input.next().punct();
  if (input.peek_punct('!')) attr.bang = *input.next().punct();
  const TokenTree* t = input.peek();
  const Group* g = t == nullptr ? nullptr : t->group();
  if (g == nullptr || g->delimiter != Delimiter::Bracket) fail(input.span(), msg::expected_brackets);
  attr.bracket_span = g->span;
  input.advance();
  read_attribute_content(input, *g, attr);
  return attr;
}

std::vector<Attribute> parse_attributes(Cursor& input) {
  std::vector<Attribute> attrs;
  while (input.peek_punct('#')) attrs.push_back(parse_attribute(input));
  return attrs;
}

Meta parse_meta(Cursor& input) {
  Meta meta;
  meta.key = parse_any_ident(input);
  parse_meta_rest(input, meta, true);
  return meta;
}

NestedMeta parse_nested_meta(Cursor& input) {
  // `true = ...` is a meta item keyed `true`; `true` alone is a literal.
  if (peek_lit(input) && !peek_bool_key(input)) return NestedMeta{parse_lit(input), std::nullopt};
  if (const Group* fragment = peek_meta_fragment(input)) {
    input.advance();
    Cursor content = input.enter(*fragment);
    // The recursion also unwraps groups within groups, each one level deeper; the outermost span
    // is the one that remains on the entry.
    NestedMeta entry = parse_nested_meta(content);
    if (!content.eof()) fail(content.span(), msg::unexpected_token);
    entry.invisible_group = fragment->span;
    return entry;
  }
  return NestedMeta{parse_meta(input), std::nullopt};
}

Meta attribute_meta(const Attribute& attr) {
  if (attr.path.leading_colon) fail(attr.path.leading_colon->span(), msg::expected_identifier);
  if (attr.path.segments.size() != 1) {
    fail(attr.path.segments.seps.empty() ? attr.bracket_span : attr.path.segments.seps[0].span(),
         msg::unexpected_token);
  }
  Meta meta;
  meta.key = attr.path.segments[0];
  Cursor rest(attr.tokens, attr.bracket_span);
  parse_meta_rest(rest, meta, false);
  if (!rest.eof()) fail(rest.span(), msg::unexpected_token);
  return meta;
}

Optional<LitStr> MetaValue::as_str() const {
  return lit() == nullptr ? std::nullopt : lit()->as_str();
}

// Entries are compared in order: `a(b, c)` differs from `a(c, b)`.
bool operator==(const Meta& a, const Meta& b) {
  return a.key == b.key && a.kind == b.kind && a.value == b.value &&
         a.entries.items == b.entries.items;
}

void to_tokens(const AttrPath& path, TokenStream& out) {
  if (path.leading_colon) to_tokens(*path.leading_colon, out);
  print_punctuated(path.segments, out, "::");
}

void to_tokens(const Attribute& attr, TokenStream& out) {
  out.push(attr.pound);
  if (attr.bang) out.push(*attr.bang);
  TokenStream content;
  to_tokens(attr.path, content);
  content.extend(attr.tokens);
  // The invisible group goes back inside the brackets, so that parsing the printed tokens finds it
  // again.
  if (attr.invisible_group) {
    TokenStream wrapped;
    wrapped.push(Group{Delimiter::None, std::move(content), *attr.invisible_group});
    content = std::move(wrapped);
  }
  out.push(Group{Delimiter::Bracket, std::move(content), attr.bracket_span});
}

void to_tokens(const std::vector<Attribute>& attrs, TokenStream& out) {
  for (const Attribute& attr : attrs) to_tokens(attr, out);
}

void to_tokens(const MetaValue& value, TokenStream& out) {
  if (const Lit* lit = value.lit()) {
    to_tokens(*lit, out);
  } else {
    out.extend(get<TokenStream>(value.item));
  }
}

void to_tokens(const Meta& meta, TokenStream& out) {
  out.push(meta.key);
  if (meta.eq) out.push(*meta.eq);
  if (meta.value) to_tokens(*meta.value, out);
  // A List without entries still gets its parentheses, which keeps `key()` apart from the word
  // `key`. The key's span serves when the node carries no parenthesis span.
  if (meta.kind != MetaKind::List) return;
  TokenStream entries;
  print_punctuated(meta.entries, entries);
  out.push(Group{Delimiter::Parenthesis, std::move(entries), meta.paren_span.value_or(meta.key.span)});
}

void to_tokens(const NestedMeta& entry, TokenStream& out) {
  if (!entry.invisible_group) {
    visit([&out](const auto& item) { to_tokens(item, out); }, entry.item);
    return;
  }
  TokenStream content;
  visit([&content](const auto& item) { to_tokens(item, content); }, entry.item);
  out.push(Group{Delimiter::None, std::move(content), *entry.invisible_group});
}

}  // namespace syntax
