/*
 * Gives a span and prints tokens for a field reference, branching on whether the variant holds a
 * name or an index.
 */
#include "syntax/member.h"

namespace syntax {

Span Member::span() const {
  if (const Ident* i = ident()) return i->span;
  return std::get<Index>(kind).span;
}

void to_tokens(const Member& member, TokenStream& out) {
  if (const Ident* i = member.ident()) {
    out.push(*i);
    return;
  }
  const Index& index = std::get<Index>(member.kind);
  out.push(Literal::unsuffixed(index.index, index.span));
}

}  // namespace syntax
