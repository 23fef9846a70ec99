// How a field is reached: by its name, or by its position in a tuple
// struct or variant. The position prints as an unsuffixed literal
// (`self.0`), never as a typed integer.
#pragma once

#include <cstdint>

#include "syntax/one_of.h"
#include "syntax/span.h"
#include "syntax/special_members.h"
#include "syntax/token.h"

namespace syntax {

struct Index {
  std::uint32_t index = 0;
  Span span;

  friend bool operator==(const Index& a, const Index& b) { return a.index == b.index; }
};

struct Member {
  OneOf<Ident, Index> kind;

  // Out of line, in member.cc: the variant is instantiated there alone.
  explicit Member(Ident ident);
  explicit Member(Index index);
  WEXOM_SPECIAL_MEMBERS(Member);

  static Member named(Ident ident) { return Member(std::move(ident)); }
  static Member unnamed(std::uint32_t index, Span span = Span::call_site()) {
    return Member(Index{index, span});
  }

  const Ident* ident() const { return get_if<Ident>(&kind); }
  const Index* index() const { return get_if<Index>(&kind); }
  Span span() const;

  friend bool operator==(const Member& a, const Member& b) { return a.kind == b.kind; }
  friend bool operator!=(const Member& a, const Member& b) { return !(a == b); }
};

void to_tokens(const Member& member, TokenStream& out);

}  // namespace syntax
