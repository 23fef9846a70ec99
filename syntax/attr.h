// Attributes (`#[path tokens]`) and meta items, the structured reading of an
// attribute's content: `key`, `key = literal`, `key(entry, ...)`.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "syntax/cursor.h"
#include "syntax/lit.h"
#include "syntax/token.h"

namespace syntax {

// The path of an attribute, `doc` or `rustfmt::skip`.
struct AttrPath {
  bool leading_colon = false;
  std::vector<Ident> segments;

  // One segment written exactly as `name`, without leading `::`.
  bool is_ident(std::string_view name) const {
    return !leading_colon && segments.size() == 1 && segments[0] == name;
  }
};

struct Attribute {
  Punct pound;
  std::optional<Punct> bang;  // `#![...]`; only outer attributes reach a derive
  Group brackets;             // printed as written
  // Read from the content of the brackets, through an invisible group that
  // a `$m:meta` fragment puts around it.
  AttrPath path;
  TokenStream tokens;  // what follows the path: `(...)`, `= value` or nothing
};

struct NestedMeta;

enum class MetaKind : std::uint8_t { Word, List, NameValue };

struct Meta {
  Ident key;
  MetaKind kind = MetaKind::Word;
  std::optional<Punct> eq;        // NameValue
  std::optional<Lit> value;       // NameValue
  std::optional<Group> parens;    // List, printed as written
  std::vector<NestedMeta> entries;  // List, in source order

  friend bool operator==(const Meta&, const Meta&) = default;
};

// One entry of a meta list: a meta item or a literal.
struct NestedMeta {
  std::variant<Meta, Lit> item;

  const Meta* meta() const { return std::get_if<Meta>(&item); }
  const Lit* lit() const { return std::get_if<Lit>(&item); }

  friend bool operator==(const NestedMeta&, const NestedMeta&) = default;
};

// Outer attributes (and, harmlessly, inner ones) at the cursor.
std::vector<Attribute> parse_attributes(Cursor& input);
Attribute parse_attribute(Cursor& input);

// One meta item; the cursor stops after it.
Meta parse_meta(Cursor& input);
// A meta item or a literal.
NestedMeta parse_nested_meta(Cursor& input);
// The content of an attribute as one meta item, its path being the key;
// fails when the path has more than one segment or tokens are left over.
Meta attribute_meta(const Attribute& attr);

void to_tokens(const Attribute& attr, TokenStream& out);
void to_tokens(const std::vector<Attribute>& attrs, TokenStream& out);
void to_tokens(const Meta& meta, TokenStream& out);
void to_tokens(const NestedMeta& entry, TokenStream& out);

}  // namespace syntax
