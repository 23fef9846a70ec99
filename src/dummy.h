// The constant that every generated implementation stands in.
#pragma once

#include <string>
#include <string_view>

#include "syntax/token.h"

namespace syntax {
struct Path;
}

namespace dummy {

// `const _IMPL_<trait_>_FOR_<ty>: () = { alias; try macro; code };`. The
// block is a private scope that reaches the runtime as `_wexom` (through
// `wexom_path` when the container names one) and holds the `try` macro.
syntax::TokenStream wrap_in_const(const syntax::Path* wexom_path, std::string_view trait_,
                                  const syntax::Ident& ty, syntax::TokenStream code);

// The identifier's text without a leading `r#`.
std::string unraw(const syntax::Ident& ident);

}  // namespace dummy
