#include "src/de.h"

#include <utility>

#include "src/bound.h"
#include "src/de/enum_.h"
#include "src/de/identifier.h"
#include "src/de/params.h"
#include "src/de/simple.h"
#include "src/de/struct_.h"
#include "src/de/tuple.h"
#include "src/dummy.h"
#include "src/fragment.h"
#include "src/internals/ast.h"
#include "src/internals/ctxt.h"
#include "src/pretend.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "syntax/quote.h"
#include "syntax/type.h"
#include "syntax/visibility.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

// A struct whose last field is a slice has no size, and nothing can be
// built into it by value.
void precondition_sized(const internals::Ctxt& cx, const ast::Container& cont) {
  const ast::Data::Struct* data = cont.data.as_struct();
  if (!data || data->fields.empty()) return;
  if (data->fields.back().ty.ungrouped().as<syntax::TypeSlice>()) {
    cx.error_spanned_by(cont.original, "cannot deserialize a dynamically sized struct");
  }
}

// The implementation declares its own `'de`; a parameter of that name would
// clash, unless the implementation is for `'static` and declares none.
void precondition_no_de_lifetime(const internals::Ctxt& cx, const ast::Container& cont) {
  if (borrowed_lifetimes(cont).is_static()) return;
  for (const syntax::GenericParam& param : cont.generics.params) {
    const syntax::LifetimeParam* lifetime = param.lifetime();
    if (lifetime && lifetime->lifetime.to_string() == "'de") {
      cx.error_spanned_by(lifetime->lifetime, "cannot deserialize when there is a lifetime parameter called 'de");
      return;
    }
  }
}

// Both checks run even if the first one reports, so one expansion can show both errors.
void precondition(const internals::Ctxt& cx, const ast::Container& cont) {
  precondition_sized(cx, cont);
  precondition_no_de_lifetime(cx, cont);
}

syntax::Optional<fragment::Stmts> deserialize_in_place_body(const ast::Container&, const Parameters&) {
  return std::nullopt;
}

namespace {

syntax::TokenStream de_driver_trait_form(const ast::Container& cont, const Parameters& params,
                                         fragment::Stmts body) {
  const DeSplit& split = split_with_de_lifetime(params);
  syntax::Optional<fragment::Stmts> in_place = deserialize_in_place_body(cont, params);
  return syntax::quote(WEXOM_TEMPLATE(R"(
      #[automatically_derived]
      impl #de_impl_generics #wexom_path::Deserialize<#delife> for #ident #ty_generics #where_clause {
        fn deserialize<__D>(__deserializer: __D) -> #wexom_path::export::Result<Self, __D::Error>
        where
          __D: #wexom_path::Deserializer<#delife>,
        {
          #body
        }
        #in_place
      }
    )"),
                       {{"de_impl_generics", split.de_impl_generics},
                        {"wexom_path", cont.attrs.wexom_path()},
                        {"delife", params.borrowed.de_lifetime()},
                        {"ident", cont.ident},
                        {"ty_generics", split.ty_generics},
                        {"where_clause", split.where_clause},
                        {"body", std::move(body)},
                        {"in_place", in_place}});
}

syntax::TokenStream de_driver_remote_form(const ast::Container& cont, const Parameters& params,
                                          const syntax::Path& remote, fragment::Stmts body) {
  const DeSplit& split = split_with_de_lifetime(params);
  return syntax::quote(WEXOM_TEMPLATE(R"(
      impl #de_impl_generics #ident #ty_generics #where_clause {
        #vis fn deserialize<__D>(__deserializer: __D) -> #wexom_path::export::Result<#remote #ty_generics, __D::Error>
        where
          __D: #wexom_path::Deserializer<#delife>,
        {
          #used
          #body
        }
      }
    )"),
                       {{"de_impl_generics", split.de_impl_generics},
                        {"ident", cont.ident},
                        {"ty_generics", split.ty_generics},
                        {"where_clause", split.where_clause},
                        {"vis", cont.original.vis},
                        {"wexom_path", cont.attrs.wexom_path()},
                        {"remote", remote},
                        {"delife", params.borrowed.de_lifetime()},
                        {"used", pretend::pretend_used(cont)},
                        {"body", std::move(body)}});
}

}  // namespace

// The order of the tests is a precedence: transparent comes before `type_from`, and both come
// before the shape of the data. Identifier enums must be caught ahead of the plain enum test,
// which would take them too.
fragment::Fragment deserialize_body(const ast::Container& cont, const Parameters& params) {
  if (cont.attrs.transparent()) return deserialize_transparent(cont, params);
  if (const syntax::Type* type_from = cont.attrs.type_from()) return deserialize_from(*type_from);
  const ast::Data::Enum* variants = cont.data.as_enum();
  if (cont.attrs.identifier() != attr::Identifier::No) {
    // The next line dereferences `variants`, so a struct marked as an identifier must have been
    // rejected before this point.
    if (!variants) syntax::unreachable("checked in wexom_derive_internals");
    return deserialize_custom_identifier(params, variants->variants, cont.attrs);
  }
  if (variants) return deserialize_enum(params, variants->variants, cont.attrs);
  // Enums have all returned by now, so `as_struct` is dereferenced without a test.
  const ast::Data::Struct& data = *cont.data.as_struct();
  switch (data.style) {
    case ast::Style::Struct:
      return deserialize_struct(nullptr, params, data.fields, cont.attrs, std::nullopt, Untagged::No);
    case ast::Style::Tuple:
    case ast::Style::Newtype:
      return deserialize_tuple(nullptr, params, data.fields, cont.attrs, std::nullopt);
    case ast::Style::Unit:
      return deserialize_unit_struct(params, cont.attrs);
  }
  syntax::unreachable("struct style");
}

Expansion expand_derive_deserialize(const syntax::Item& written) {
  // The visitors and wrappers declared in the generated code copy field
  // types, where `Self` would name them instead of the item.
  syntax::Item copy;
  const syntax::Item& item = bound::receiver_replaced(written, copy);
  internals::Ctxt cx;
  syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, internals::Derive::Deserialize);
  if (!cont) return Expansion::failed(std::move(cx).check());
  precondition(cx, *cont);
  std::vector<syntax::Error> errors = std::move(cx).check();
  if (!errors.empty()) return Expansion::failed(std::move(errors));

  Parameters params = Parameters::new_(*cont);
  fragment::Stmts body(deserialize_body(*cont, params));
  const syntax::Path* remote = cont->attrs.remote();
  syntax::TokenStream impl = remote ? de_driver_remote_form(*cont, params, *remote, std::move(body))
                                    : de_driver_trait_form(*cont, params, std::move(body));
  return Expansion::generated(
      dummy::wrap_in_const(cont->attrs.custom_wexom_path(), "DESERIALIZE", cont->ident, std::move(impl)));
}

}  // namespace de
