// A walk over types, paths, bounds and expressions with overridable visits.
//
// Each `visit_*` default walks into the node's children; an override that
// does not call the default stops the walk there (a visitor that meets
// `PhantomData<T>` in `visit_path` need not look at `T`). Macro calls are
// never entered, neither their path nor their tokens; tokens kept verbatim
// are not walked either.
#pragma once

#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace syntax {

class Visitor {
 public:
  virtual ~Visitor() = default;

  virtual void visit_type(const Type& ty);
  virtual void visit_type_path(const TypePath& ty);
  virtual void visit_qself(const QSelf& qself);
  virtual void visit_path(const Path& path);
  virtual void visit_path_segment(const PathSegment& segment);
  virtual void visit_generic_argument(const GenericArgument& arg);
  virtual void visit_lifetime(const Lifetime& lifetime);
  virtual void visit_type_param_bound(const TypeParamBound& bound);
  virtual void visit_trait_bound(const TraitBound& bound);
  virtual void visit_bound_lifetimes(const BoundLifetimes& binder);
  virtual void visit_lifetime_param(const LifetimeParam& param);
  virtual void visit_generics(const Generics& generics);
  virtual void visit_generic_param(const GenericParam& param);
  virtual void visit_where_predicate(const WherePredicate& predicate);
  virtual void visit_expr(const Expr& expr);
  virtual void visit_expr_path(const ExprPath& path);
  // Called for macro calls in type and expression position; the default
  // does nothing.
  virtual void visit_macro(const Path& path, const Group& tokens);
};

}  // namespace syntax
