#include "src/de/params.h"

#include <utility>

#include "src/bound.h"
#include "src/internals/ast.h"
#include "syntax/generics.h"
#include "syntax/optional.h"
#include "syntax/parse_quote.h"
#include "syntax/path.h"

namespace de {

namespace ast = internals::ast;
namespace attr = internals::attr;

BorrowedLifetimes BorrowedLifetimes::borrowed(Set lifetimes) {
  BorrowedLifetimes b;
  b.lifetimes_ = std::move(lifetimes);
  return b;
}

BorrowedLifetimes BorrowedLifetimes::static_() {
  BorrowedLifetimes b;
  b.static_lifetime_ = true;
  return b;
}

syntax::Lifetime BorrowedLifetimes::de_lifetime() const {
  return syntax::Lifetime::make(static_lifetime_ ? "'static" : "'de");
}

syntax::Optional<syntax::LifetimeParam> BorrowedLifetimes::de_lifetime_def() const {
  if (static_lifetime_) return std::nullopt;
  return syntax::LifetimeParam::make(syntax::Lifetime::make("'de"),
                                     std::vector<syntax::Lifetime>(lifetimes_.begin(), lifetimes_.end()));
}

Parameters Parameters::new_(const ast::Container& cont) {
  const syntax::Path* remote = cont.attrs.remote();
  BorrowedLifetimes borrowed = borrowed_lifetimes(cont);
  syntax::Generics generics = build_generics(cont, borrowed);
  return Parameters{
      cont.ident,
      remote ? *remote : syntax::Path::from_ident(cont.ident),
      std::move(generics),
      std::move(borrowed),
      cont.data.has_getter(),
  };
}

std::string Parameters::type_name() const { return this_->segments.items.back().ident.to_string(); }

BorrowedLifetimes borrowed_lifetimes(const ast::Container& cont) {
  BorrowedLifetimes::Set lifetimes;
  for (const ast::Field& field : cont.data.all_fields()) {
    if (field.attrs.skip_deserializing()) continue;
    lifetimes.insert(field.attrs.borrowed_lifetimes());
  }
  if (lifetimes.contains(syntax::Lifetime::make("'static"))) return BorrowedLifetimes::static_();
  return BorrowedLifetimes::borrowed(std::move(lifetimes));
}

syntax::Generics build_generics(const ast::Container& cont, const BorrowedLifetimes& borrowed) {
  syntax::Generics generics = bound::without_defaults(cont.generics);
  generics = bound::with_where_predicates_from_fields(cont, generics, &attr::Field::de_bound);
  generics = bound::with_where_predicates_from_variants(cont, generics, &attr::Variant::de_bound);
  if (const attr::WherePredicates* predicates = cont.attrs.de_bound()) {
    return bound::with_where_predicates(generics, *predicates);
  }
  if (cont.attrs.default_().kind() == attr::Default::Kind::Default) {
    generics = bound::with_self_bound(
        cont, generics, syntax::parse_quote<syntax::Path>(WEXOM_TEMPLATE("_wexom::export::Default")));
  }
  syntax::Path deserialize = syntax::parse_quote<syntax::Path>(WEXOM_TEMPLATE("_wexom::Deserialize<#delife>"),
                                                               {{"delife", borrowed.de_lifetime()}});
  generics = bound::with_bound(cont, generics, needs_deserialize_bound, deserialize);
  return bound::with_bound(cont, generics, requires_default,
                           syntax::parse_quote<syntax::Path>(WEXOM_TEMPLATE("_wexom::export::Default")));
}

bool needs_deserialize_bound(const attr::Field& field, const attr::Variant* variant) {
  if (field.skip_deserializing() || field.deserialize_with() || field.de_bound()) return false;
  return !variant || (!variant->skip_deserializing() && !variant->deserialize_with() && !variant->de_bound());
}

bool requires_default(const attr::Field& field, const attr::Variant*) {
  return field.default_().kind() == attr::Default::Kind::Default;
}

namespace {

// `params.generics` with the deserializer lifetime in front, as `front`
// makes it from the definition; unchanged for `Static`.
template <class Front>
syntax::Generics params_with_de_lifetime(const Parameters& params, Front front) {
  syntax::Generics generics = *params.generics;
  if (syntax::Optional<syntax::LifetimeParam> def = params.borrowed.de_lifetime_def()) {
    generics.push_front_param(syntax::GenericParam{front(std::move(*def))});
  }
  return generics;
}

}  // namespace

void to_tokens(const DeImplGenerics& view, syntax::TokenStream& out) {
  syntax::Generics generics =
      params_with_de_lifetime(*view.params, [](syntax::LifetimeParam def) { return def; });
  to_tokens(syntax::ImplGenerics{&generics}, out);
}

void to_tokens(const DeTypeGenerics& view, syntax::TokenStream& out) {
  syntax::Generics generics = params_with_de_lifetime(
      *view.params, [](syntax::LifetimeParam def) { return syntax::LifetimeParam::make(def.lifetime); });
  to_tokens(syntax::TypeGenerics{&generics}, out);
}

DeSplit split_with_de_lifetime(const Parameters& params) {
  syntax::SplitGenerics split = syntax::split_for_impl(*params.generics);
  return DeSplit{DeImplGenerics{&params}, DeTypeGenerics{&params}, split.type_generics, split.where_clause};
}

}  // namespace de
