// `serialize_with` wrappers: a field or variant serialized by the user's
// function is handed to the serializer as a local `__SerializeWith` value
// whose `Serialize` impl calls that function.
#pragma once

#include <vector>

#include "syntax/token.h"

namespace syntax {
struct ExprPath;
struct Type;
}
namespace internals::ast {
struct Variant;
}

namespace ser {

namespace ast = internals::ast;

struct Parameters;

// A block expression that evaluates to a reference to the wrapper holding
// `field_exprs`; `field_exprs[i]` is a reference to a `field_tys[i]`.
syntax::TokenStream wrap_serialize_with(const Parameters& params, const syntax::ExprPath& serialize_with,
                                        const std::vector<const syntax::Type*>& field_tys,
                                        const std::vector<syntax::TokenStream>& field_exprs);

syntax::TokenStream wrap_serialize_field_with(const Parameters& params, const syntax::Type& field_ty,
                                              const syntax::ExprPath& serialize_with,
                                              const syntax::TokenStream& field_expr);

// Wraps every field of the variant through the names its match arm binds.
syntax::TokenStream wrap_serialize_variant_with(const Parameters& params,
                                                const syntax::ExprPath& serialize_with,
                                                const ast::Variant& variant);

}  // namespace ser
