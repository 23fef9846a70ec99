// The two derive entries and the conversion of errors to compile errors.
#pragma once

#include <vector>

#include "syntax/error.h"
#include "syntax/token.h"

// Entry of `#[derive(Serialize)]`: the annotated item in, the generated
// implementation or the compile errors out.
syntax::TokenStream derive_serialize(syntax::TokenStream input);

// Entry of `#[derive(Deserialize)]`.
syntax::TokenStream derive_deserialize(syntax::TokenStream input);

// One `compile_error! { "message" }` per error, in list order: the
// identifier and `!` carry the error's start span, the braces and the
// message its end span, so the compiler reports the range between them.
syntax::TokenStream to_compile_errors(const std::vector<syntax::Error>& errors);
