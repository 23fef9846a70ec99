/*
 * Reads the tokens under a derive into an Item tree and prints such a tree back as tokens.
 * parse_item peels off invisible groups around the whole input, then parse_item_here reads
 * strictly left to right: attributes, visibility, keyword, name, generics, body. The helpers share
 * one Cursor that moves as they consume, so the order of calls is the grammar; a delimited body
 * gets a Cursor of its own. Printing follows the same order and rebuilds delimiters and invisible
 * groups from the spans kept in the tree.
 */
#include "syntax/item.h"

#include <utility>

#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/special_members.h"

namespace syntax {

namespace {

// A name: an identifier that is not a keyword (raw ones are fine), possibly
// alone in an invisible group, whose span then goes to `group`.
Ident parse_name(Cursor& input, Optional<Span>& group) {
  // `input` moves past the group only once its content has proved to be a single plain identifier.
  // For a group holding `a b` nothing is consumed, and parse_plain_ident meets the group itself.
  if (peek_group(input, Delimiter::None)) {
    const Group& g = *input.peek()->group();
    Cursor inner = input.enter(g);
    if (peek_plain_ident(inner) && inner.peek(1) == nullptr) {
      group = g.span;
      input.advance();
      return *inner.peek()->ident();
    }
  }
  return parse_plain_ident(input);
}

// Each part made in its place in the field, none made aside and moved in.
// A braced initializer's parts are evaluated in order, so the attributes
// are still read first and the type last.
Field parse_field(Cursor& input, bool named) {
  Optional<Span> ident_group;
  // parse_name fills `ident_group` in the third initializer and the fourth copies it, so the order
  // of these two members matters. A tuple field skips both the name and the colon.
  return Field{parse_attributes(input), parse_visibility(input),
               named ? Optional<Ident>(parse_name(input, ident_group)) : std::nullopt, ident_group,
               named ? Optional<Punct>(parse_punct(input, ':', msg::expected_colon)) : std::nullopt,
               parse_type(input)};
}

// Items separated by `,`, a trailing one allowed, filling `content`, the
// inside of `group`. Room is made first for as many items as the group has
// commas at its top level, and one: the lists are never moved as they grow.
template <class T, class ParseOne>
Punctuated<T> parse_comma_separated(const Group& group, Cursor& content, ParseOne parse_one) {
  Punctuated<T> list;
  if (content.eof()) return list;
  std::size_t commas = 0;
  for (const TokenTree& tree : group.stream) commas += tree.is_punct(',') ? 1 : 0;
  // A top-level comma is an upper bound for separators: `a: A, b: B,` gives room for 3 items and 2
  // separators. Commas in nested groups are not counted, while those in `Map<K, V>` are and merely
  // reserve too much.
  list.items.reserve(commas + 1);
  list.seps.reserve(commas);
  while (!content.eof()) {
    list.items.push_back(parse_one(content));
    // Ending here leaves one separator fewer than items; after a trailing comma the loop condition
    // ends the list instead, with as many separators as items.
    if (content.eof()) break;
    list.seps.push_back(parse_op(content, ",", msg::expected_comma));
  }
  return list;
}

Fields parse_delimited_fields(Cursor& input, Delimiter delimiter) {
  // The next tree must be a group of this delimiter: callers peek for it first, as nothing is
  // checked here. `input` then stands behind the group while `content` walks its inside.
  const Group& group = *input.peek()->group();
  input.advance();
  bool named = delimiter == Delimiter::Brace;
  Cursor content = input.enter(group);
  return Fields{named ? FieldsKind::Named : FieldsKind::Unnamed, group.span,
                parse_comma_separated<Field>(group, content, [named](Cursor& c) { return parse_field(c, named); })};
}

Fields parse_variant_fields(Cursor& input) {
  if (peek_group(input, Delimiter::Brace)) return parse_delimited_fields(input, Delimiter::Brace);
  if (peek_group(input, Delimiter::Parenthesis)) {
    return parse_delimited_fields(input, Delimiter::Parenthesis);
  }
  // A unit variant consumes nothing, so in `A = 1` the `=` is still there for parse_variant.
  return Fields{};
}

// The parts made in place and in order, as for a field.
Variant parse_variant(Cursor& input) {
  Optional<Span> ident_group;
  Variant variant{parse_attributes(input), parse_visibility(input), parse_name(input, ident_group), ident_group,
                  parse_variant_fields(input), std::nullopt};
  if (input.peek_punct('=')) {
    Punct eq = *input.next().punct();
    variant.discriminant = Discriminant{eq, parse_expr(input)};
  }
  return variant;
}

const Group& parse_braces(Cursor& input) {
  return parse_group(input, Delimiter::Brace, msg::expected_brace);
}

DataEnum parse_enum_body(Cursor& input) {
  const Group& braces = parse_braces(input);
  DataEnum data;
  data.brace_span = braces.span;
  Cursor content = input.enter(braces);
  data.variants = parse_comma_separated<Variant>(braces, content, parse_variant);
  return data;
}

DataStruct parse_struct_body(Cursor& input, Generics& generics) {
  if (peek_group(input, Delimiter::Parenthesis)) {
    DataStruct data{parse_delimited_fields(input, Delimiter::Parenthesis), std::nullopt};
    // A tuple struct has its where clause after the fields, `struct A<T>(T) where T: B;`, the
    // other forms before the braces or the `;`. Hence the parentheses are looked for first.
    generics.where_clause = parse_where_clause(input);
    data.semi = parse_punct(input, ';', msg::expected_semi);
    return data;
  }
  generics.where_clause = parse_where_clause(input);
  if (peek_group(input, Delimiter::Brace)) {
    return DataStruct{parse_delimited_fields(input, Delimiter::Brace), std::nullopt};
  }
  if (input.peek_punct(';')) return DataStruct{Fields{}, *input.next().punct()};
  // Once a where clause has been read, a tuple body can no longer follow, so the message names
  // fewer choices.
  fail(input.span(), generics.where_clause ? msg::expected_semi_or_brace : msg::expected_struct_body);
}

bool peek_item_keyword(const Cursor& input) {
  const TokenTree* t = input.peek();
  const Ident* i = t == nullptr ? nullptr : t->ident();
  // A raw `r#struct` is an ordinary name, not a keyword.
  if (i == nullptr || i->raw) return false;
  if (i->name == "struct" || i->name == "enum") return true;
  // `union` is a keyword only before the union's name.
  return i->name == "union" && input.peek(1) != nullptr && input.peek(1)->ident() != nullptr;
}

Item parse_item_here(Cursor& input) {
  Item item;
  item.attrs = parse_attributes(input);
  item.vis = parse_visibility(input);
  if (!peek_item_keyword(input)) fail(input.span(), msg::expected_item);
  item.keyword = *input.next().ident();
  item.ident = parse_name(input, item.ident_group);
  item.generics = parse_generics(input);
  // A struct body reads its own where clause because the place varies; for enums and unions it
  // comes before the braces.
  if (item.keyword.name == "struct") {
    item.data = parse_struct_body(input, item.generics);
  } else {
    item.generics.where_clause = parse_where_clause(input);
    if (item.keyword.name == "enum") {
      item.data = parse_enum_body(input);
    } else {
      if (!peek_group(input, Delimiter::Brace)) fail(input.span(), msg::expected_brace);
      // peek_item_keyword lets just three keywords through, so this branch is a union.
      item.data = DataUnion{parse_delimited_fields(input, Delimiter::Brace)};
    }
  }
  if (!input.eof()) fail(input.span(), msg::unexpected_token);
  return item;
}

// The stream of a lone invisible group that makes up the whole input.
const Group* lone_invisible_group(const Cursor& input) {
  // A group with more trees after it wraps just the front of the item, so it is left to
  // parse_item_here.
  if (!peek_group(input, Delimiter::None) || input.peek(1) != nullptr) return nullptr;
  return input.peek()->group();
}

void print_name(const Ident& ident, const Optional<Span>& group, TokenStream& out) {
  if (!group) {
    out.push(ident);
    return;
  }
  TokenStream inner;
  inner.push(ident);
  out.push(Group{Delimiter::None, std::move(inner), *group});
}

void print_where(const Generics& generics, TokenStream& out) {
  if (generics.where_clause) to_tokens(*generics.where_clause, out);
}

void print_item_body(const Item& item, TokenStream& out) {
  if (const DataStruct* s = item.as_struct()) {
    // Mirrors parse_struct_body: the where clause goes after parentheses but before braces or the
    // `;` of a unit struct.
    if (s->fields.kind != FieldsKind::Unnamed) print_where(item.generics, out);
    to_tokens(s->fields, out);
    if (s->fields.kind == FieldsKind::Unnamed) print_where(item.generics, out);
    if (s->semi) out.push(*s->semi);
    return;
  }
  print_where(item.generics, out);
  if (const DataEnum* e = item.as_enum()) {
    TokenStream variants;
    print_punctuated(e->variants, variants);
    out.push(Group{Delimiter::Brace, std::move(variants), e->brace_span});
    return;
  }
  to_tokens(item.as_union()->fields, out);
}

}  // namespace

Item::Item() = default;
WEXOM_DEFAULT_SPECIAL_MEMBERS(Item);

Item parse_item(Cursor& input) {
  if (const Group* g = lone_invisible_group(input)) {
    Cursor inner = input.enter(*g);
    input.advance();
    Item item = parse_item(inner);
    // Each call peels one group and adds its span in front after the inner call returns. With
    // group A around group B, the inner call yields [B] and this one [A, B], outermost first.
    item.invisible_groups.insert(item.invisible_groups.begin(), g->span);
    return item;
  }
  return parse_item_here(input);
}

void to_tokens(const Field& field, TokenStream& out) {
  to_tokens(field.attrs, out);
  to_tokens(field.vis, out);
  if (field.ident) print_name(*field.ident, field.ident_group, out);
  if (field.colon) out.push(*field.colon);
  to_tokens(field.ty, out);
}

void to_tokens(const Fields& fields, TokenStream& out) {
  // A unit list prints no group at all, unlike an empty tuple list, which prints `()`.
  if (fields.kind == FieldsKind::Unit) return;
  TokenStream content;
  print_punctuated(fields.fields, content);
  Delimiter d = fields.kind == FieldsKind::Named ? Delimiter::Brace : Delimiter::Parenthesis;
  out.push(Group{d, std::move(content), fields.delim_span});
}

void to_tokens(const Variant& variant, TokenStream& out) {
  to_tokens(variant.attrs, out);
  to_tokens(variant.vis, out);
  print_name(variant.ident, variant.ident_group, out);
  to_tokens(variant.fields, out);
  if (variant.discriminant) {
    out.push(variant.discriminant->eq);
    to_tokens(variant.discriminant->expr, out);
  }
}

void to_tokens(const Item& item, TokenStream& out) {
  // Collected apart from `out`, because the invisible groups must wrap this item alone and not
  // what `out` already holds.
  TokenStream tokens;
  to_tokens(item.attrs, tokens);
  to_tokens(item.vis, tokens);
  tokens.push(item.keyword);
  print_name(item.ident, item.ident_group, tokens);
  to_tokens(item.generics, tokens);
  print_item_body(item, tokens);
  // Walked from the innermost span outwards: [A, B] wraps the tokens in B first, then that in A.
  for (auto span = item.invisible_groups.rbegin(); span != item.invisible_groups.rend(); ++span) {
    TokenStream wrapped;
    wrapped.push(Group{Delimiter::None, std::move(tokens), *span});
    tokens = std::move(wrapped);
  }
  out.extend(std::move(tokens));
}

}  // namespace syntax
