// The printing views of generics, for generated implementations: what a
// generator needs to write `impl<...> Trait for Type<...> where ...` without
// the definitions of the generics themselves (syntax/generics.h).
#pragma once

#include "syntax/nodes.h"
#include "syntax/token.h"

namespace syntax {

// Printing views. Each prints nothing when there are no parameters and
// otherwise lists lifetime parameters before the others.
//
// Impl generics: parameters with their attributes and bounds, without the
// defaults of type and const parameters.
struct ImplGenerics {
  const Generics* generics;
};
// Type generics: the parameters' names only, `<'a, T, N>`.
struct TypeGenerics {
  const Generics* generics;
};
// Type generics after `::`, for an expression.
struct Turbofish {
  const Generics* generics;
};
// The where clause: nothing when absent or without predicates.
struct WhereClauseView {
  const Generics* generics;
};

struct SplitGenerics {
  ImplGenerics impl_generics;
  TypeGenerics type_generics;
  WhereClauseView where_clause;
};
SplitGenerics split_for_impl(const Generics& generics);
inline Turbofish as_turbofish(const TypeGenerics& type_generics) {
  return Turbofish{type_generics.generics};
}

void to_tokens(const ImplGenerics& view, TokenStream& out);
void to_tokens(const TypeGenerics& view, TokenStream& out);
void to_tokens(const Turbofish& view, TokenStream& out);
void to_tokens(const WhereClauseView& view, TokenStream& out);

}  // namespace syntax
