// The small bodies chosen before any shape-specific one: a transparent
// struct reads its one field, a `from` container reads another type and
// converts it, a unit struct accepts a unit value.
#pragma once

#include "src/fragment.h"

namespace syntax {
struct Type;
}
namespace internals::ast {
struct Container;
}  // namespace internals::ast
namespace internals::attr {
class Container;
}  // namespace internals::attr

namespace de {

struct Parameters;

fragment::Fragment deserialize_transparent(const internals::ast::Container& cont, const Parameters& params);
fragment::Fragment deserialize_from(const syntax::Type& type_from);
fragment::Fragment deserialize_unit_struct(const Parameters& params, const internals::attr::Container& cattrs);

}  // namespace de
