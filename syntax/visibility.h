// Visibility: nothing (inherited), `pub`, `pub(crate)`, `pub(self)`,
// `pub(super)`, `pub(in path)`.
#pragma once

#include <cstdint>

#include "syntax/cursor.h"
#include "syntax/token.h"

namespace syntax {

enum class VisKind : std::uint8_t { Inherited, Public, Crate, Self, Super, In };

struct Visibility {
  VisKind kind = VisKind::Inherited;
  // The tokens as written: nothing, `pub`, `pub` and its parenthesised
  // restriction, or the invisible group a `$vis:vis` fragment comes in
  // (empty for an inherited visibility).
  TokenStream tokens;

  bool is_inherited() const { return kind == VisKind::Inherited; }
};

// A visibility, or an inherited one when none is written. In a tuple field
// `pub (A, B)` is `pub` followed by a tuple type: only `(crate)`, `(self)`,
// `(super)` and `(in path)` make a restriction.
Visibility parse_visibility(Cursor& input);

void to_tokens(const Visibility& vis, TokenStream& out);

}  // namespace syntax
