#include "src/bound.h"

#include <string>
#include <utility>
#include <vector>

#include "src/internals/ast.h"
#include "src/internals/receiver.h"
#include "syntax/item.h"
#include "syntax/lifetime.h"
#include "syntax/panic.h"
#include "syntax/parse_quote.h"
#include "syntax/split_generics.h"
#include "syntax/type.h"
#include "syntax/visit.h"

namespace bound {

namespace ast = internals::ast;
namespace attr = internals::attr;

namespace {

// The names of a few type parameters: a list, searched from the start.
// Identifiers compare as written (`r#` included) without a string made for
// each look-up.
class TypeParamNames {
 public:
  bool count(const syntax::Ident& name) const {
    for (const syntax::Ident& n : names_) {
      if (n == name) return true;
    }
    return false;
  }
  void insert(const syntax::Ident& name) {
    if (!count(name)) names_.push_back(name);
  }

 private:
  std::vector<syntax::Ident> names_;
};

// The search of `with_bound` over the field types.
class FindTyParams final : public syntax::Visitor {
 public:
  explicit FindTyParams(const syntax::Generics& generics) {
    for (const syntax::GenericParam& param : generics.params) {
      if (const syntax::TypeParam* t = param.type()) all_type_params.insert(t->ident);
    }
  }

  // A field of type `T::Assoc` needs the bound on the associated type
  // itself; the check looks at the field's type only, not inside it.
  void visit_field(const syntax::Type& ty) {
    if (const auto* path = ty.ungrouped().as<syntax::TypePath>()) {
      const auto& segments = path->path.segments;
      if (segments.size() > 1 && all_type_params.count(segments[0].ident)) {
        associated_type_usage.push_back(path);
      }
    }
    visit_type(ty);
  }

  void visit_path(const syntax::Path& path) override {
    // A type used only as the argument of `PhantomData` does not need the
    // trait, so the walk does not go in.
    if (!path.segments.empty() && path.segments.back().ident == "PhantomData") return;
    if (!path.leading_colon && path.segments.size() == 1) {
      const syntax::Ident& name = path.segments[0].ident;
      if (all_type_params.count(name)) relevant_type_params.insert(name);
    }
    syntax::Visitor::visit_path(path);
  }

  TypeParamNames all_type_params;
  TypeParamNames relevant_type_params;
  // Points into the field types that were searched, which must outlive the visitor. Repeats are
  // kept: two fields of type `T::Item` give two entries.
  std::vector<const syntax::TypePath*> associated_type_usage;
};

// `#ty: #bound`, one bound, no binder.
template <class Ty>
syntax::WherePredicate bound_predicate(const Ty& ty, const syntax::Path& bound) {
  return syntax::parse_quote<syntax::WherePredicate>(WEXOM_TEMPLATE("#ty: #bound"),
                                                     {{"ty", ty}, {"bound", bound}});
}

// Whether the printed node has an identifier `Self` anywhere: printed and
// searched, for the shapes the walks below do not take.
template <class Node>
bool printed_mentions_self(const Node& node) {
  syntax::TokenStream tokens;
  syntax::to_tokens(node, tokens);
  return syntax::mentions_self(tokens);
}

bool type_mentions_self(const syntax::Type& ty);

// The same for a type's angle-bracketed arguments, read on the nodes.
bool args_mention_self(const syntax::AngleBracketedArgs& args) {
  for (const syntax::GenericArgument& arg : args.args) {
    if (const syntax::Type* ty = arg.type()) {
      if (type_mentions_self(*ty)) return true;
    } else if (const syntax::Lifetime* lifetime = arg.lifetime()) {
      if (lifetime->ident == "Self") return true;
    } else if (printed_mentions_self(arg)) {
      return true;
    }
  }
  return false;
}

// Whether printing the type would write `Self`, read on the nodes for the
// usual field types (paths with arguments, references) without printing
// them; any other shape is printed and searched.
bool type_mentions_self(const syntax::Type& ty) {
  if (const syntax::TypeReference* ref = ty.as<syntax::TypeReference>()) {
    if (ref->lifetime && ref->lifetime->ident == "Self") return true;
    return type_mentions_self(*ref->elem);
  }
  const syntax::TypePath* path = ty.as<syntax::TypePath>();
  if (path == nullptr || path->qself) return printed_mentions_self(ty);
  for (const syntax::PathSegment& segment : path->path.segments) {
    if (segment.ident == "Self") return true;
    if (const syntax::AngleBracketedArgs* args = segment.angle_bracketed()) {
      if (args_mention_self(*args)) return true;
    } else if (segment.parenthesized() != nullptr && printed_mentions_self(segment)) {
      return true;
    }
  }
  return false;
}

bool fields_mention_self(const syntax::Fields& fields) {
  for (const syntax::Field& field : fields.fields) {
    if (type_mentions_self(field.ty)) return true;
  }
  return false;
}

}  // namespace

bool writes_self(const syntax::Item& item) {
  // The nodes the replacement looks at: the generics printed into one
  // stream and searched once, the field types read on their nodes.
  syntax::TokenStream tokens;
  syntax::to_tokens(item.generics, tokens);
  syntax::to_tokens(syntax::WhereClauseView{&item.generics}, tokens);
  if (syntax::mentions_self(tokens)) return true;
  if (const syntax::DataStruct* data = item.as_struct()) return fields_mention_self(data->fields);
  if (const syntax::DataEnum* data = item.as_enum()) {
    for (const syntax::Variant& variant : data->variants) {
      if (fields_mention_self(variant.fields)) return true;
    }
  }
  return false;
}

const syntax::Item& receiver_replaced(const syntax::Item& written, syntax::Item& copy) {
  if (!writes_self(written)) return written;
  copy = internals::replace_receiver(written);
  return copy;
}

syntax::Generics without_defaults(const syntax::Generics& generics) {
  syntax::Generics out = generics;
  for (syntax::GenericParam& param : out.params) {
    syntax::TypeParam* type = param.type();
    if (type == nullptr) continue;
    // Both go together, so no `=` is left without a type. Rust does not accept parameter defaults
    // on an `impl`.
    type->eq.reset();
    type->default_type.reset();
  }
  return out;
}

syntax::Generics with_where_predicates(syntax::Generics generics,
                                       const std::vector<syntax::WherePredicate>& predicates) {
  generics.append_where_predicates(predicates);
  return generics;
}

syntax::Generics with_where_predicates_from_fields(const ast::Container& cont, syntax::Generics generics,
                                                   FieldPredicates from_field) {
  generics.make_where_clause();
  for (const ast::Field& field : cont.data.all_fields()) {
    if (const attr::WherePredicates* predicates = (field.attrs.*from_field)()) {
      generics.append_where_predicates(*predicates);
    }
  }
  return generics;
}

syntax::Generics with_where_predicates_from_variants(const ast::Container& cont, syntax::Generics generics,
                                                     VariantPredicates from_variant) {
  const ast::Data::Enum* data = cont.data.as_enum();
  if (data == nullptr) return generics;
  generics.make_where_clause();
  for (const ast::Variant& variant : data->variants) {
    if (const attr::WherePredicates* predicates = (variant.attrs.*from_variant)()) {
      generics.append_where_predicates(*predicates);
    }
  }
  return generics;
}

syntax::Generics with_bound(const ast::Container& cont, syntax::Generics generics, FieldFilter filter,
                            const syntax::Path& bound) {
  FindTyParams visitor(generics);
  if (const ast::Data::Enum* data = cont.data.as_enum()) {
    for (const ast::Variant& variant : data->variants) {
      for (const ast::Field& field : variant.fields) {
        if (filter(field.attrs, &variant.attrs)) visitor.visit_field(field.ty);
      }
    }
  } else if (const ast::Data::Struct* data = cont.data.as_struct()) {
    for (const ast::Field& field : data->fields) {
      if (filter(field.attrs, nullptr)) visitor.visit_field(field.ty);
    }
  }

  std::vector<syntax::WherePredicate> predicates;
  for (const syntax::GenericParam& param : generics.params) {
    const syntax::TypeParam* t = param.type();
    if (t == nullptr || !visitor.relevant_type_params.count(t->ident)) continue;
    predicates.push_back(syntax::WherePredicate::param_bound(t->ident, bound));
  }
  for (const syntax::TypePath* ty : visitor.associated_type_usage) {
    predicates.push_back(bound_predicate(*ty, bound));
  }
  return with_where_predicates(std::move(generics), predicates);
}

// The arguments are bare names, without bounds or defaults: `struct Item<'a, T: Clone>` gives
// `Item<'a, T>`.
syntax::Type type_of_item(const ast::Container& cont) {
  std::vector<syntax::TokenStream> args;
  for (const syntax::GenericParam& param : cont.generics.params) {
    if (const syntax::LifetimeParam* l = param.lifetime()) {
      args.push_back(syntax::quote(WEXOM_TEMPLATE("#lifetime"), {{"lifetime", l->lifetime}}));
    } else if (const syntax::TypeParam* t = param.type()) {
      args.push_back(syntax::quote(WEXOM_TEMPLATE("#ident"), {{"ident", t->ident}}));
    } else {
      // The item's own type needs an argument for the const parameter, and
      // its value is nowhere to be had.
      syntax::panic("Wexom does not support const generics yet");
    }
  }
  return syntax::parse_quote<syntax::Type>(WEXOM_TEMPLATE("#ident<#(#args),*>"),
                                           {{"ident", cont.ident}, {"args", args}});
}

syntax::Generics with_self_bound(const ast::Container& cont, syntax::Generics generics,
                                 const syntax::Path& bound) {
  return with_where_predicates(std::move(generics), {bound_predicate(type_of_item(cont), bound)});
}

syntax::Generics with_lifetime_bound(syntax::Generics generics, std::string_view lifetime) {
  syntax::Lifetime bound = syntax::Lifetime::make(lifetime);
  for (syntax::GenericParam& param : generics.params) {
    if (syntax::LifetimeParam* l = param.lifetime()) {
      l->push_bound(bound);
    } else if (syntax::TypeParam* t = param.type()) {
      t->push_bound(syntax::TypeParamBound{bound});
    }
  }
  generics.push_front_param(syntax::GenericParam{syntax::LifetimeParam::make(bound)});
  return generics;
}

}  // namespace bound
