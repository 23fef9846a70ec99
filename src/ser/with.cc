#include "src/ser/with.h"

#include <string>

#include "src/bound.h"
#include "src/internals/ast.h"
#include "src/ser/field_visitors.h"
#include "src/ser/parameters.h"
#include "syntax/generics.h"
#include "syntax/path.h"
#include "syntax/quote.h"
#include "syntax/type.h"

namespace ser {

namespace {

// Keeps the order of `types`, so that each entry still lines up with its expression. The pointers
// are dereferenced and must not be null.
std::vector<syntax::TokenStream> with_type_tokens(const std::vector<const syntax::Type*>& types) {
  std::vector<syntax::TokenStream> out(types.size());
  for (std::size_t i = 0; i < types.size(); ++i) syntax::to_tokens(*types[i], out[i]);
  return out;
}

}  // namespace

syntax::TokenStream wrap_serialize_with(const Parameters& params, const syntax::ExprPath& serialize_with,
                                        const std::vector<const syntax::Type*>& field_tys,
                                        const std::vector<syntax::TokenStream>& field_exprs) {
  // Without values there is no reference to bound, and an unused `'__a`
  // would be refused by the compiler.
  syntax::Generics wrapper_generics =
      field_exprs.empty() ? *params.generics : bound::with_lifetime_bound(*params.generics, "'__a");
  syntax::SplitGenerics split = syntax::split_for_impl(*params.generics);
  syntax::SplitGenerics wrapper = syntax::split_for_impl(wrapper_generics);
  std::vector<syntax::Literal> value_reads;
  for (std::size_t n = 0; n < field_exprs.size(); ++n) value_reads.push_back(syntax::Literal::unsuffixed(n));
  return syntax::quote(WEXOM_TEMPLATE(R"({
        struct __SerializeWith #wrapper_impl_generics #where_clause {
            values: (#(&'__a #field_tys,)*),
            phantom: _wexom::export::PhantomData<#this #ty_generics>,
        }
        impl #wrapper_impl_generics _wexom::Serialize for __SerializeWith #wrapper_ty_generics #where_clause {
            fn serialize<__S>(&self, __s: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
            where
                __S: _wexom::Serializer,
            {
                #serialize_with(#(self.values.#value_reads,)* __s)
            }
        }
        &__SerializeWith {
            values: (#(#field_exprs,)*),
            phantom: _wexom::export::PhantomData::<#this #ty_generics>,
        }
      })"),
                       {{"wrapper_impl_generics", wrapper.impl_generics},
                        {"wrapper_ty_generics", wrapper.type_generics},
                        {"where_clause", split.where_clause},
                        {"ty_generics", split.type_generics},
                        {"field_tys", with_type_tokens(field_tys)},
                        {"field_exprs", field_exprs},
                        {"value_reads", value_reads},
                        {"this", params.this_},
                        {"serialize_with", serialize_with}});
}

syntax::TokenStream wrap_serialize_field_with(const Parameters& params, const syntax::Type& field_ty,
                                              const syntax::ExprPath& serialize_with,
                                              const syntax::TokenStream& field_expr) {
  return wrap_serialize_with(params, serialize_with, {&field_ty}, {field_expr});
}

syntax::TokenStream wrap_serialize_variant_with(const Parameters& params,
                                                const syntax::ExprPath& serialize_with,
                                                const ast::Variant& variant) {
  // The type pointers refer into `variant.fields`, which outlives the call below. A unit variant
  // leaves both lists empty and so gets a wrapper without values.
  std::vector<const syntax::Type*> field_tys;
  std::vector<syntax::TokenStream> field_exprs;
  for (std::size_t i = 0; i < variant.fields.size(); ++i) {
    const ast::Field& field = variant.fields[i];
    field_tys.push_back(&field.ty);
    syntax::TokenStream expr;
    // The expressions must match what the arm binds: a struct variant binds field names, a newtype
    // or tuple variant binds `__field0`, `__field1` and so on by position.
    if (variant.style == ast::Style::Struct) {
      to_tokens(field.member, expr);
    } else {
      expr.push(field_binding(i));
    }
    field_exprs.push_back(std::move(expr));
  }
  return wrap_serialize_with(params, serialize_with, field_tys, field_exprs);
}

}  // namespace ser
