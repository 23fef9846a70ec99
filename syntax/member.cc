/*
 * Builds a member from a name or a position, and reads its span or prints it by trying the name
 * first, so `get<Index>` runs just when the position is held.
 */
#include "syntax/member.h"

#include <utility>

#include "syntax/special_members.h"

namespace syntax {

Member::Member(Ident ident) : kind(std::move(ident)) {}
Member::Member(Index index) : kind(index) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(Member);

Span Member::span() const {
  if (const Ident* i = ident()) return i->span;
  return get<Index>(kind).span;
}

void to_tokens(const Member& member, TokenStream& out) {
  if (const Ident* i = member.ident()) {
    out.push(*i);
    return;
  }
  const Index& index = get<Index>(member.kind);
  out.push(Literal::unsuffixed(index.index, index.span));
}

}  // namespace syntax
