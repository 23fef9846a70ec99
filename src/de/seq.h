// The statements of `visit_seq` for the struct-like visitors: the fields in
// declaration order, one element each, skipped ones from their defaults.
#pragma once

#include <string_view>
#include <vector>

#include "src/fragment.h"
#include "syntax/token.h"

namespace internals::ast {
struct Field;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

// `type_path` constructs the value (`this`, or `local` with getters, plus
// `::Variant` for a variant); `is_struct` picks a braced constructor over a
// tuple one; `expecting` starts the length text of a short sequence. The
// statements read `__seq` and name `Self::Value`.
fragment::Fragment deserialize_seq(const syntax::TokenStream& type_path, const Parameters& params,
                                   const std::vector<internals::ast::Field>& fields, bool is_struct,
                                   const internals::attr::Container& cattrs, std::string_view expecting);

// `#[inline] fn visit_seq<__A>(self, mut __seq: __A) ... { #body }`, with
// `_` for the access when every field is skipped (nothing is read then).
syntax::TokenStream visit_seq_method(const Parameters& params, const std::vector<internals::ast::Field>& fields,
                                     fragment::Fragment body);

}  // namespace de
