// The walk the attribute readers share: every entry of the `#[wexom(...)]`
// lists among a node's attributes, in source order, as if all were written
// in one list. A meta item goes to the row of the reader's key table whose
// key and form it has; a literal, or a meta item that no row takes (a
// known key in a form it does not take included), is reported and read
// past.
#pragma once

#include <cstddef>
#include <vector>

#include "src/internals/attr_parse.h"
#include "syntax/attr.h"
#include "syntax/optional.h"

namespace internals {

class Ctxt;

namespace attr {

// One row of a reader's key table. The key is matched exactly as written,
// so `r#rename` is no `rename`.
template <class Reading>
struct KeyRow {
  const char* key;
  syntax::MetaKind form;
  void (*read)(Reading& reading, const syntax::Meta& meta);
};

// "unexpected literal in wexom {what} attribute" at the literal.
void report_literal_entry(const Ctxt& cx, const syntax::Lit& lit, const char* what);
// "unknown wexom {what} attribute `{key}`" at the key.
void report_unknown_key(const Ctxt& cx, const syntax::Ident& key, const char* what);

// Reads one entry by the key table.
template <class Reading, std::size_t N>
void read_wexom_entry(const Ctxt& cx, const syntax::NestedMeta& entry, const char* what,
                      const KeyRow<Reading> (&rows)[N], Reading& reading) {
  const syntax::Meta* meta = entry.meta();
  if (meta == nullptr) {
    report_literal_entry(cx, *entry.lit(), what);
    return;
  }
  for (const KeyRow<Reading>& row : rows) {
    if (meta->kind == row.form && meta->key == row.key) {
      row.read(reading, *meta);
      return;
    }
  }
  report_unknown_key(cx, meta->key, what);
}

// `what` names the reader in its messages: "container", "variant", "field".
// A malformed `wexom` attribute is reported by the list finder, in its
// place among the entries, and contributes none.
template <class Reading, std::size_t N>
void read_wexom_entries(const Ctxt& cx, const std::vector<syntax::Attribute>& attrs,
                        const char* what, const KeyRow<Reading> (&rows)[N], Reading& reading) {
  for (const syntax::Attribute& attribute : attrs) {
    syntax::Optional<std::vector<syntax::NestedMeta>> entries = get_wexom_meta_items(cx, attribute);
    if (!entries) continue;
    for (const syntax::NestedMeta& entry : *entries) read_wexom_entry(cx, entry, what, rows, reading);
  }
}

}  // namespace attr
}  // namespace internals
