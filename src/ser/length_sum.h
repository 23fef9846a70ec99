// The declared length of a tuple, struct or variant body: a flat chain of
// `+` over the fields that are serialized.
#pragma once

#include <cstddef>
#include <vector>

#include "syntax/function_ref.h"
#include "syntax/token.h"

namespace internals::ast {
struct Field;
}

namespace ser {

namespace ast = internals::ast;

// `#seed + #term + ...`: each field that is not `skip_serializing` adds `1`,
// or with `skip_serializing_if` `if #path(#field_expr) { 0 } else { 1 }`,
// where `field_expr` gives the plain access of the field at its position.
syntax::TokenStream length_sum(
    const std::vector<ast::Field>& fields, syntax::TokenStream seed,
    syntax::FunctionRef<syntax::TokenStream(const ast::Field&, std::size_t)> field_expr);

// Whether some field is not `skip_serializing`: a statement then borrows
// the state.
bool any_field_serialized(const std::vector<ast::Field>& fields);

}  // namespace ser
