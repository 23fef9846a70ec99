#include "src/ser/length_sum.h"

#include <utility>

#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "syntax/quote.h"

namespace ser {

syntax::TokenStream length_sum(
    const std::vector<ast::Field>& fields, syntax::TokenStream seed,
    syntax::FunctionRef<syntax::TokenStream(const ast::Field&, std::size_t)> field_expr) {
  syntax::TokenStream sum = std::move(seed);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ast::Field& field = fields[i];
    if (field.attrs.skip_serializing()) continue;
    syntax::TokenStream term;
    if (const syntax::ExprPath* path = field.attrs.skip_serializing_if()) {
      term = syntax::quote(WEXOM_TEMPLATE("if #path(#field_expr) { 0 } else { 1 }"),
                           {{"path", *path}, {"field_expr", field_expr(field, i)}});
    } else {
      term = syntax::quote(WEXOM_TEMPLATE("1"));
    }
    // Handed over, the sum so far grows in place instead of being copied
    // for every field.
    sum = syntax::quote(WEXOM_TEMPLATE("#sum + #term"), {{"sum", std::move(sum)}, {"term", std::move(term)}});
  }
  return sum;
}

bool any_field_serialized(const std::vector<ast::Field>& fields) {
  for (const ast::Field& field : fields) {
    if (!field.attrs.skip_serializing()) return true;
  }
  return false;
}

}  // namespace ser
