/*
 * Works out once per derive what the body generators share. `Parameters::new_` goes in dependency
 * order: the borrowed lifetimes come first, because `build_generics` names the deserializer
 * lifetime in the bounds it infers, and the finished generics are then printed into token streams
 * by `de_split_of`. A single `'static` borrow switches the whole result to an implementation
 * without a lifetime parameter of its own. The two filter functions decide which fields give rise
 * to `Deserialize` and `Default` bounds.
 */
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

namespace {

DeSplit de_split_of(syntax::Generics& generics, const BorrowedLifetimes& borrowed);

// Looks at the fields of structs and variants alike; passing null for the variant is fine because
// `requires_default` ignores it.
bool any_requires_default(const ast::Container& cont) {
  for (const ast::Field& field : cont.data.all_fields()) {
    if (requires_default(field.attrs, nullptr)) return true;
  }
  return false;
}

}  // namespace

Parameters Parameters::new_(const ast::Container& cont) {
  const syntax::Path* remote = cont.attrs.remote();
  BorrowedLifetimes borrowed = borrowed_lifetimes(cont);
  syntax::Generics generics = build_generics(cont, borrowed);
  // Has to run before `generics` is moved below: it edits them in place and puts them back as they
  // were.
  DeSplit split = de_split_of(generics, borrowed);
  // Initialised by position, so the order here must follow the declaration order of the members.
  return Parameters{
      cont.ident,
      remote ? *remote : syntax::Path::from_ident(cont.ident),
      std::move(generics),
      std::move(borrowed),
      cont.data.has_getter(),
      std::move(split),
  };
}

// Needs a path with at least one segment; a remote `a::b::C` gives `C`.
std::string Parameters::type_name() const { return this_->segments.items.back().ident.to_string(); }

BorrowedLifetimes borrowed_lifetimes(const ast::Container& cont) {
  BorrowedLifetimes::Set lifetimes;
  for (const ast::Field& field : cont.data.all_fields()) {
    // A skipped field is not read from the input, so its lifetimes must not constrain `'de`.
    if (field.attrs.skip_deserializing()) continue;
    lifetimes.insert(field.attrs.borrowed_lifetimes());
  }
  // `'static` overrides the rest: fields borrowing `'a` and `'static` give `Static` with an empty
  // set.
  if (lifetimes.contains(syntax::Lifetime::make("'static"))) return BorrowedLifetimes::static_();
  return BorrowedLifetimes::borrowed(std::move(lifetimes));
}

syntax::Generics build_generics(const ast::Container& cont, const BorrowedLifetimes& borrowed) {
  syntax::Generics generics = bound::without_defaults(cont.generics);
  generics = bound::with_where_predicates_from_fields(cont, std::move(generics), &attr::Field::de_bound);
  generics = bound::with_where_predicates_from_variants(cont, std::move(generics), &attr::Variant::de_bound);
  // An explicit container bound replaces inference: returning here leaves out every inferred
  // `Deserialize` and `Default` bound, while the predicates written on fields and variants, added
  // above, stay.
  if (const attr::WherePredicates* predicates = cont.attrs.de_bound()) {
    return bound::with_where_predicates(std::move(generics), *predicates);
  }
  if (cont.attrs.default_().kind() == attr::Default::Kind::Default) {
    generics = bound::with_self_bound(
        cont, std::move(generics), syntax::parse_quote<syntax::Path>(WEXOM_TEMPLATE("_wexom::export::Default")));
  }
  // `_wexom::Deserialize<'de>`, built as a node: no template to expand and
  // parse again for every derive.
  syntax::Path deserialize = syntax::Path::from_ident(syntax::Ident{"_wexom", syntax::Span::call_site()});
  deserialize.push_segment(syntax::Ident{"Deserialize", syntax::Span::call_site()});
  syntax::AngleBracketedArgs delife = syntax::AngleBracketedArgs::make();
  delife.lt.spacing = syntax::Spacing::Joint;  // as `<'de` is written: `<` against the lifetime's `'`
  delife.args.push(syntax::GenericArgument(borrowed.de_lifetime()));
  deserialize.segments.back().arguments = std::move(delife);
  generics = bound::with_bound(cont, std::move(generics), needs_deserialize_bound, deserialize);
  // Without a field that takes its default, that search would add nothing.
  if (!any_requires_default(cont)) return generics;
  return bound::with_bound(cont, std::move(generics), requires_default,
                           syntax::parse_quote<syntax::Path>(WEXOM_TEMPLATE("_wexom::export::Default")));
}

// A field asks for no inferred bound when it is skipped, has its own function or states its own
// bound; the same three on its variant exempt all the variant's fields.
bool needs_deserialize_bound(const attr::Field& field, const attr::Variant* variant) {
  if (field.skip_deserializing() || field.deserialize_with() || field.de_bound()) return false;
  return !variant || (!variant->skip_deserializing() && !variant->deserialize_with() && !variant->de_bound());
}

// Only the plain `default` counts; a default given as a path calls that function and needs no
// `Default` implementation.
bool requires_default(const attr::Field& field, const attr::Variant*) {
  return field.default_().kind() == attr::Default::Kind::Default;
}

namespace {

DeSplit de_split_of(syntax::Generics& generics, const BorrowedLifetimes& borrowed) {
  DeSplit split;
  // Printed while `'de` is still absent, since `ty_generics` must name the item's own parameters
  // only.
  syntax::SplitGenerics plain = syntax::split_for_impl(generics);
  to_tokens(plain.type_generics, split.ty_generics);
  to_tokens(plain.where_clause, split.where_clause);
  syntax::Optional<syntax::LifetimeParam> def = borrowed.de_lifetime_def();
  if (!def) {
    to_tokens(plain.impl_generics, split.de_impl_generics);
    split.de_ty_generics = split.ty_generics;
    return split;
  }
  // The generics themselves, `'de` put in front for both forms and taken
  // out again, not a copy of them: the implementation declares
  // `'de: 'a + 'b`, the type names the bare `'de`.
  syntax::Punctuated<syntax::GenericParam>& params = generics.params;
  // For `<'a, T>` borrowing `'a`, this prints `<'de: 'a, 'a, T>` for the implementation and, after
  // the swap below, `<'de, 'a, T>` for the type.
  generics.push_front_param(syntax::GenericParam{*def});
  to_tokens(syntax::ImplGenerics{&generics}, split.de_impl_generics);
  params.items.front() = syntax::GenericParam{syntax::LifetimeParam::make(def->lifetime)};
  to_tokens(syntax::TypeGenerics{&generics}, split.de_ty_generics);
  // What `push_front_param` added: the parameter, and the comma after it
  // when others follow.
  params.items.erase(params.items.begin());
  // `<T>` had become two items and one comma, so one comma goes; with no parameters `'de` stood
  // alone and there is none to erase.
  if (!params.items.empty()) params.seps.erase(params.seps.begin());
  return split;
}

}  // namespace

const DeSplit& split_with_de_lifetime(const Parameters& params) { return params.split; }

}  // namespace de
