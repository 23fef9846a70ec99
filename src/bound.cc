#include "src/bound.h"

#include "syntax/lifetime.h"

namespace bound {

syntax::Generics without_defaults(const syntax::Generics& generics) {
  syntax::Generics out = generics;
  for (syntax::GenericParam& param : out.params) {
    syntax::TypeParam* type = param.type();
    if (type == nullptr) continue;
    type->eq.reset();
    type->default_type.reset();
  }
  return out;
}

syntax::Generics with_where_predicates(const syntax::Generics& generics,
                                       const std::vector<syntax::WherePredicate>& predicates) {
  syntax::Generics out = generics;
  out.append_where_predicates(predicates);
  return out;
}

syntax::Generics with_lifetime_bound(const syntax::Generics& generics, std::string_view lifetime) {
  syntax::Lifetime bound = syntax::Lifetime::make(lifetime);
  syntax::Generics out = generics;
  for (syntax::GenericParam& param : out.params) {
    if (syntax::LifetimeParam* l = param.lifetime()) {
      l->push_bound(bound);
    } else if (syntax::TypeParam* t = param.type()) {
      t->push_bound(syntax::TypeParamBound{bound});
    }
  }
  out.push_front_param(syntax::GenericParam{syntax::LifetimeParam::make(bound)});
  return out;
}

}  // namespace bound
