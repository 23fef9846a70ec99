#include "src/de.h"

#include <optional>

#include "src/internals/ast.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"

namespace de {

// Builds and checks the model; the implementation itself is not generated yet.
Expansion expand_derive_deserialize(const syntax::Item& item) {
  internals::Ctxt cx;
  std::optional<internals::ast::Container> cont =
      internals::ast::Container::from_ast(cx, item, internals::Derive::Deserialize);
  std::vector<syntax::Error> errors = std::move(cx).check();
  if (!errors.empty()) return Expansion::failed(std::move(errors));
  return Expansion::generated({});
}

}  // namespace de
