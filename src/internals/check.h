// The checks of settings that are wrong only together: a field's setting
// against its variant's, a container flag against the shape of the data,
// two names that collide. They run on the finished model, record every
// problem and stop nothing; the transparent check also marks the field a
// transparent struct goes through.
#pragma once

#include <string>

#include "src/internals/derive.h"

namespace syntax {
struct Member;
}

namespace internals {

class Ctxt;

namespace ast {
struct Container;
struct Field;
}  // namespace ast

namespace check {

// Runs the seven checks in their fixed order.
void check(const Ctxt& cx, ast::Container& cont, Derive derive);

// A field as messages name it: `name` in backquotes, or `#` and its position.
std::string member_message(const syntax::Member& member);

// Whether the field may be the one a transparent container goes through.
bool allow_transparent(const ast::Field& field, Derive derive);

}  // namespace check
}  // namespace internals
