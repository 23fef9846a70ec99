// Lifetimes: `'a`, `'static`, `'_`, raw `'r#a`. Two trees, as the compiler
// hands them over: `'` with Joint spacing, then an identifier; a
// `$lt:lifetime` fragment arrives as the two inside an invisible group.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "syntax/cursor.h"
#include "syntax/optional.h"
#include "syntax/special_members.h"
#include "syntax/token.h"

namespace syntax {

struct Lifetime {
  Punct apostrophe;
  Ident ident;
  Optional<Span> invisible_group;  // the group of a macro fragment, kept for printing

  // Out of line, in the family's source: copied in many units, its
  // members would be compiled again in each.
  Lifetime() = default;
  Lifetime(Punct tick, Ident name, Optional<Span> group)
      : apostrophe(tick), ident(std::move(name)), invisible_group(group) {}
  WEXOM_SPECIAL_MEMBERS(Lifetime);

  // A lifetime from its text with the apostrophe (`'a`, `'r#a`), both trees
  // at `span`. Throws std::logic_error on a text that is no lifetime.
  static Lifetime make(std::string_view text, Span span = Span::call_site());

  // As written: `'a`, `'r#a`.
  std::string to_string() const { return "'" + ident.to_string(); }
  Span span() const { return apostrophe.span; }

  // Lifetimes are equal and ordered by the text of the identifier after the
  // apostrophe, byte by byte; spans play no part.
  friend bool operator==(const Lifetime& a, const Lifetime& b) {
    return a.ident.to_string() == b.ident.to_string();
  }
  friend bool operator<(const Lifetime& a, const Lifetime& b) {
    return a.ident.to_string() < b.ident.to_string();
  }
};

// Whether a lifetime starts `n` trees ahead.
bool peek_lifetime(const Cursor& input, std::size_t n = 0);
// Fails with "expected lifetime" when none starts here.
Lifetime parse_lifetime(Cursor& input);

void to_tokens(const Lifetime& lifetime, TokenStream& out);

}  // namespace syntax
