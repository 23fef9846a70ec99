#include "src/ser/parameters.h"

#include <utility>

#include "src/bound.h"
#include "src/internals/ast.h"
#include "src/internals/attr.h"
#include "syntax/generics.h"

namespace ser {

Parameters Parameters::new_(const ast::Container& cont) {
  const syntax::Path* remote = cont.attrs.remote();
  Parameters params{
      syntax::Ident{remote ? "__self" : "self", syntax::Span::call_site()},
      remote ? *remote : syntax::Path::from_ident(cont.ident),
      build_generics(cont),
      remote != nullptr,
  };
  return params;
}

std::string Parameters::type_name() const { return this_->segments.back().ident.to_string(); }

syntax::Generics build_generics(const ast::Container& cont) {
  syntax::Generics generics = bound::without_defaults(cont.generics);
  generics = bound::with_where_predicates_from_fields(cont, std::move(generics), &attr::Field::ser_bound);
  generics = bound::with_where_predicates_from_variants(cont, std::move(generics), &attr::Variant::ser_bound);
  if (const auto* predicates = cont.attrs.ser_bound()) {
    return bound::with_where_predicates(std::move(generics), *predicates);
  }
  syntax::Path serialize = syntax::Path::from_ident(syntax::Ident{"_wexom", syntax::Span::call_site()});
  serialize.push_segment(syntax::Ident{"Serialize", syntax::Span::call_site()});
  return bound::with_bound(cont, std::move(generics), needs_serialize_bound, serialize);
}

// A custom function or an explicit bound, on the field or on its variant, means the field's type
// should not force `Serialize` on a parameter.
bool needs_serialize_bound(const attr::Field& field, const attr::Variant* variant) {
  if (field.skip_serializing() || field.serialize_with() || field.ser_bound()) return false;
  if (variant == nullptr) return true;
  return !variant->skip_serializing() && !variant->serialize_with() && !variant->ser_bound();
}

}  // namespace ser
