// Attributes (`#[path tokens]`) and meta items, the structured reading of an
// attribute's content: `key`, `key = literal`, `key(entry, ...)`.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "syntax/cursor.h"
#include "syntax/lit.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"
#include "syntax/punctuated.h"
#include "syntax/special_members.h"
#include "syntax/token.h"

namespace syntax {

// The path of an attribute, `doc` or `rustfmt::skip`. Any identifier may be
// a segment (`#[unsafe(...)]`).
struct AttrPath {
  Optional<Op> leading_colon;
  Punctuated<Ident> segments;  // separated by `::`

  // One segment written exactly as `name`, without leading `::`.
  bool is_ident(std::string_view name) const {
    return !leading_colon && segments.size() == 1 && segments[0] == name;
  }
};

struct Attribute {
  Punct pound;
  Optional<Punct> bang;  // `#![...]`; only outer attributes reach a derive
  Span bracket_span;
  // The content came in an invisible group (a `$m:meta` fragment).
  Optional<Span> invisible_group;
  AttrPath path;
  TokenStream tokens;  // what follows the path: `(...)`, `= value` or nothing

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  Attribute() = default;
  WEXOM_SPECIAL_MEMBERS(Attribute);
};

struct NestedMeta;

enum class MetaKind : std::uint8_t { Word, List, NameValue };

// The value of a name-value entry of a list: the literal written or, when
// what follows `=` is no literal (`skip_serializing_if = Option::is_none`),
// the tokens written in its place up to the next comma of the list, kept so
// that the reader that wanted a literal says so at them and the list's
// other entries are still read.
struct MetaValue {
  OneOf<Lit, TokenStream> item;

  // Out of line, in the family's source, as for the nodes below.
  explicit MetaValue(Lit lit);
  explicit MetaValue(TokenStream tokens);
  WEXOM_SPECIAL_MEMBERS(MetaValue);

  const Lit* lit() const { return get_if<Lit>(&item); }
  // The string literal, when the value is one.
  Optional<LitStr> as_str() const;

  friend bool operator==(const MetaValue& a, const MetaValue& b) { return a.item == b.item; }
};

struct Meta {
  Ident key;
  MetaKind kind = MetaKind::Word;
  Optional<Punct> eq;        // NameValue
  Optional<MetaValue> value;  // NameValue; a literal outside a list
  Optional<Span> paren_span;  // List
  Punctuated<NestedMeta> entries;   // List, in source order

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  Meta() = default;
  WEXOM_SPECIAL_MEMBERS(Meta);

  // Same key, form, value and entries; spans and separators play no part.
  friend bool operator==(const Meta& a, const Meta& b);
};

// One entry of a meta list: a meta item or a literal.
struct NestedMeta {
  OneOf<Meta, Lit> item;
  // The invisible group around the entry when a `macro_rules!` fragment
  // (`$m:meta`) supplied it; printing puts it back.
  Optional<Span> invisible_group;

  // Out of line, in the family's source: the variant's copy, move and
  // destruction are instantiated there alone.
  NestedMeta(Meta meta, Optional<Span> invisible_group);
  NestedMeta(Lit lit, Optional<Span> invisible_group);
  WEXOM_SPECIAL_MEMBERS(NestedMeta);

  const Meta* meta() const { return get_if<Meta>(&item); }
  const Lit* lit() const { return get_if<Lit>(&item); }

  // The same item; spans, and so the group, play no part.
  friend bool operator==(const NestedMeta& a, const NestedMeta& b) { return a.item == b.item; }
};

// Outer attributes (and, harmlessly, inner ones) at the cursor.
std::vector<Attribute> parse_attributes(Cursor& input);
Attribute parse_attribute(Cursor& input);

// One meta item as an entry of a list; the cursor stops after it.
Meta parse_meta(Cursor& input);
// A meta item or a literal.
NestedMeta parse_nested_meta(Cursor& input);
// The content of an attribute as one meta item, its path being the key;
// fails when the path has more than one segment or tokens are left over.
Meta attribute_meta(const Attribute& attr);

void to_tokens(const AttrPath& path, TokenStream& out);
void to_tokens(const Attribute& attr, TokenStream& out);
void to_tokens(const std::vector<Attribute>& attrs, TokenStream& out);
void to_tokens(const MetaValue& value, TokenStream& out);
void to_tokens(const Meta& meta, TokenStream& out);
void to_tokens(const NestedMeta& entry, TokenStream& out);

}  // namespace syntax
