// The local `try` macro every generated body uses for its fallible calls.
#pragma once

#include "syntax/token.h"

namespace try_ {

// `macro_rules! try`: yields the value of an `Ok`, returns an `Err`
// unchanged from the enclosing function.
syntax::TokenStream replacement();

}  // namespace try_
