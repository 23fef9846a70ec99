#include "src/ser.h"

#include <utility>
#include <vector>

#include "src/bound.h"
#include "src/dummy.h"
#include "src/fragment.h"
#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "src/internals/ctxt.h"
#include "src/pretend.h"
#include "src/ser/enum_match.h"
#include "src/ser/parameters.h"
#include "src/ser/struct_forms.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"

namespace ser {

namespace ast = internals::ast;
namespace attr = internals::attr;

// Returns nothing: a refusal reaches the caller through `cx`, so this has to run before the
// context is checked.
void precondition(const internals::Ctxt& cx, const ast::Container& cont) {
  switch (cont.attrs.identifier()) {
    case attr::Identifier::No:
      return;
    case attr::Identifier::Field:
      cx.error_spanned_by(cont.original, "field identifiers cannot be serialized");
      return;
    case attr::Identifier::Variant:
      cx.error_spanned_by(cont.original, "variant identifiers cannot be serialized");
      return;
  }
}

// The order is a priority: `transparent` wins over a conversion type, and both win over the shape.
// An enum with a conversion type therefore never reaches `serialize_enum`.
fragment::Fragment serialize_body(const ast::Container& cont, const Parameters& params) {
  if (cont.attrs.transparent()) return serialize_transparent(cont, params);
  if (const syntax::Type* type_into = cont.attrs.type_into()) return serialize_into(params, *type_into);
  if (const ast::Data::Enum* data = cont.data.as_enum()) return serialize_enum(params, data->variants, cont.attrs);
  // Dereferenced without a null check, which relies on the enum case having returned above.
  const ast::Data::Struct* data = cont.data.as_struct();
  switch (data->style) {
    case ast::Style::Struct:
      return serialize_struct(params, data->fields, cont.attrs);
    case ast::Style::Tuple:
      return serialize_tuple_struct(params, data->fields, cont.attrs);
    case ast::Style::Newtype:
      // Reads `fields[0]`, so a newtype style must come with a field.
      return serialize_newtype_struct(params, data->fields[0], cont.attrs);
    case ast::Style::Unit:
      return serialize_unit_struct(cont.attrs);
  }
  syntax::unreachable("struct style");
}

namespace {

syntax::TokenStream ser_trait_frame(const ast::Container& cont, const syntax::SplitGenerics& split,
                                    const syntax::Path& wexom, fragment::Fragment body) {
  return syntax::quote(WEXOM_TEMPLATE(R"(
      #[automatically_derived]
      impl #impl_generics #wexom::Serialize for #ident #ty_generics #where_clause {
          fn serialize<__S>(&self, __serializer: __S) -> #wexom::export::Result<__S::Ok, __S::Error>
          where
              __S: #wexom::Serializer,
          {
              #body
          }
      }
    )"),
                       {{"impl_generics", split.impl_generics},
                        {"ty_generics", split.type_generics},
                        {"where_clause", split.where_clause},
                        {"ident", cont.ident},
                        {"wexom", wexom},
                        {"body", fragment::Stmts{std::move(body)}}});
}

syntax::TokenStream ser_remote_frame(const ast::Container& cont, const syntax::SplitGenerics& split,
                                     const syntax::Path& wexom, const syntax::Path& remote,
                                     fragment::Fragment body) {
  return syntax::quote(WEXOM_TEMPLATE(R"(
      impl #impl_generics #ident #ty_generics #where_clause {
          #vis fn serialize<__S>(__self: &#remote #ty_generics, __serializer: __S) -> #wexom::export::Result<__S::Ok, __S::Error>
          where
              __S: #wexom::Serializer,
          {
              #used
              #body
          }
      }
    )"),
                       {{"impl_generics", split.impl_generics},
                        {"ty_generics", split.type_generics},
                        {"where_clause", split.where_clause},
                        {"ident", cont.ident},
                        {"vis", cont.original.vis},
                        {"remote", remote},
                        {"wexom", wexom},
                        {"used", pretend::pretend_used(cont)},
                        {"body", fragment::Stmts{std::move(body)}}});
}

}  // namespace

Expansion expand_derive_serialize(const syntax::Item& written) {
  syntax::Item copy;
  const syntax::Item& item = bound::receiver_replaced(written, copy);
  internals::Ctxt cx;
  syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, internals::Derive::Serialize);
  if (!cont) return Expansion::failed(std::move(cx).check());
  precondition(cx, *cont);
  std::vector<syntax::Error> errors = std::move(cx).check();
  if (!errors.empty()) return Expansion::failed(std::move(errors));

  Parameters params = Parameters::new_(*cont);
  syntax::SplitGenerics split = syntax::split_for_impl(*params.generics);
  fragment::Fragment body = serialize_body(*cont, params);
  syntax::Path wexom = cont->attrs.wexom_path();
  const syntax::Path* remote = cont->attrs.remote();
  syntax::TokenStream impl_block = remote ? ser_remote_frame(*cont, split, wexom, *remote, std::move(body))
                                          : ser_trait_frame(*cont, split, wexom, std::move(body));
  return Expansion::generated(
      dummy::wrap_in_const(cont->attrs.custom_wexom_path(), "SERIALIZE", cont->ident, std::move(impl_block)));
}

}  // namespace ser
