#include "src/ser/length_sum.h"

#include <utility>
#include <vector>

#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "syntax/quote.h"

namespace ser {

syntax::TokenStream length_sum(
    const std::vector<ast::Field>& fields, syntax::TokenStream seed,
    syntax::FunctionRef<syntax::TokenStream(const ast::Field&, std::size_t)> field_expr) {
  std::vector<syntax::TokenStream> terms;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ast::Field& field = fields[i];
    if (field.attrs.skip_serializing()) continue;
    if (const syntax::ExprPath* path = field.attrs.skip_serializing_if()) {
      terms.push_back(syntax::quote(WEXOM_TEMPLATE("if #path(#field_expr) { 0 } else { 1 }"),
                                    {{"path", *path}, {"field_expr", field_expr(field, i)}}));
    } else {
      terms.push_back(syntax::quote(WEXOM_TEMPLATE("1")));
    }
  }
  // One expansion for the whole sum, not one for each term added.
  return syntax::quote(WEXOM_TEMPLATE("#seed #(+ #terms)*"), {{"seed", std::move(seed)}, {"terms", std::move(terms)}});
}

bool any_field_serialized(const std::vector<ast::Field>& fields) {
  for (const ast::Field& field : fields) {
    if (!field.attrs.skip_serializing()) return true;
  }
  return false;
}

}  // namespace ser
