// What every `Serialize` body generator of one derive shares: how the
// generated code names the value, the path of its type, and the generics of
// the implementation with the bounds the generated code relies on.
#pragma once

#include <string>

#include "syntax/box.h"
#include "syntax/nodes.h"
#include "syntax/token.h"

namespace internals::ast {
struct Container;
}
namespace internals::attr {
class Field;
class Variant;
}

namespace ser {

namespace ast = internals::ast;
namespace attr = internals::attr;

struct Parameters {
  // `self`, or `__self` for a remote type, whose `serialize` is an inherent
  // function taking the value as an ordinary parameter.
  syntax::Ident self_var;
  // The serialized type: the item's own name, or the remote path.
  syntax::Box<syntax::Path> this_;
  syntax::Box<syntax::Generics> generics;
  bool is_remote = false;

  static Parameters new_(const ast::Container& cont);

  // The identifier of the last segment of `this_`, `r#` kept.
  std::string type_name() const;
};

syntax::Generics build_generics(const ast::Container& cont);

// Whether a field's type is searched for the type parameters that need
// `Serialize`; `variant` is absent for a struct's field.
bool needs_serialize_bound(const attr::Field& field, const attr::Variant* variant);

}  // namespace ser
