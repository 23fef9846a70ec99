/*
 * Walks a syntax tree depth first through virtual methods that subclasses override. Where a node
 * holds one of several alternatives, a set of lambdas picks the branch by the alternative's type,
 * and the lambdas hand the children back to the visit methods, so an override also meets nodes
 * nested deep inside others. Types, paths, generic arguments and expressions call into one
 * another, so the recursion goes as deep as the input nests. The walk keeps no state of its own;
 * whatever a visitor gathers has to live in the subclass.
 */
#include "syntax/visit.h"

#include "syntax/optional.h"

namespace syntax {

namespace {

// Joins the call operators of several lambdas into one overload set. None of the sets below has a
// catch-all lambda, so an alternative that no lambda accepts is a compile error and not a silently
// skipped node.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Deduces the closure types from the braces, as they have no names that could be written out.
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

// Wrappers go back through visit_type and are not peeled in place, so an override sees each layer.
// For `&'a [T]` the calls are visit_type on the reference, visit_lifetime on `'a`, visit_type on
// the slice, visit_type on `T`, then visit_type_path.
void Visitor::visit_type(const Type& ty) {
  visit(
      Overload{
          [this](const TypePath& t) { visit_type_path(t); },
          [this](const TypeReference& t) {
            if (t.lifetime) visit_lifetime(*t.lifetime);
            visit_type(*t.elem);
          },
          [this](const TypePtr& t) { visit_type(*t.elem); },
          [this](const TypeSlice& t) { visit_type(*t.elem); },
          [this](const TypeArray& t) {
            visit_type(*t.elem);
            // The length is an expression, so the `N` of `[T; N]` arrives through visit_expr and
            // visit_expr_path, not as a type.
            visit_expr(*t.len);
          },
          [this](const TypeTuple& t) {
            for (const Type& e : t.elems) visit_type(e);
          },
          [this](const TypeParen& t) { visit_type(*t.elem); },
          [this](const TypeGroup& t) { visit_type(*t.elem); },
          [this](const TypeBareFn& t) {
            if (t.lifetimes) visit_bound_lifetimes(*t.lifetimes);
            for (const BareFnArg& arg : t.inputs) visit_type(*arg.ty);
            if (t.output) visit_type(*t.output->ty);
          },
          [](const TypeNever&) {},
          [this](const TypeTraitObject& t) {
            for (const TypeParamBound& b : t.bounds) visit_type_param_bound(b);
          },
          [this](const TypeImplTrait& t) {
            for (const TypeParamBound& b : t.bounds) visit_type_param_bound(b);
          },
          [](const TypeInfer&) {},
          [this](const TypeMacro& t) { visit_macro(t.path, t.delimited); },
          [](const TypeVerbatim&) {},
      },
      ty.kind);
}

// In `<T as Trait>::Item` the self type `T` is walked first as a type of its own, so it reaches
// visit_path in a separate call from the path that follows.
void Visitor::visit_type_path(const TypePath& ty) {
  if (ty.qself) visit_qself(*ty.qself);
  visit_path(ty.path);
}

void Visitor::visit_qself(const QSelf& qself) { visit_type(*qself.ty); }

void Visitor::visit_path(const Path& path) {
  for (const PathSegment& segment : path.segments) visit_path_segment(segment);
}

// Only the arguments are passed on. A visitor that needs the segment's name must read it here or
// in visit_path, and a plain segment without arguments ends the walk.
void Visitor::visit_path_segment(const PathSegment& segment) {
  if (const AngleBracketedArgs* args = segment.angle_bracketed()) {
    for (const GenericArgument& arg : args->args) visit_generic_argument(arg);
  } else if (const ParenthesizedArgs* args = segment.parenthesized()) {
    for (const Box<Type>& input : args->inputs) visit_type(*input);
    if (args->output) visit_type(*args->output->ty);
  }
}

void Visitor::visit_generic_argument(const GenericArgument& arg) {
  // Generics written on an associated item's name, as in `Item<'a> = T`, are walked before its
  // value or bounds. They go through visit_generic_argument, so an override sees them like other
  // arguments.
  auto visit_assoc_generics = [this](const Optional<AngleBracketedArgs>& generics) {
    if (!generics) return;
    for (const GenericArgument& a : generics->args) visit_generic_argument(a);
  };
  visit(Overload{
                 [this](const Lifetime& l) { visit_lifetime(l); },
                 [this](const Box<Type>& t) { visit_type(*t); },
                 [this](const Box<Expr>& e) { visit_expr(*e); },
                 [&](const AssocType& a) {
                   visit_assoc_generics(a.generics);
                   visit_type(*a.ty);
                 },
                 [&](const AssocConst& a) {
                   visit_assoc_generics(a.generics);
                   visit_expr(*a.value);
                 },
                 [&](const Constraint& c) {
                   visit_assoc_generics(c.generics);
                   for (const Box<TypeParamBound>& b : c.bounds) visit_type_param_bound(*b);
                 },
             },
             arg.value);
}

// A leaf that exists to be overridden. Declarations and uses both arrive here, so a visitor that
// must tell them apart has to override visit_lifetime_param or visit_bound_lifetimes too.
void Visitor::visit_lifetime(const Lifetime&) {}

void Visitor::visit_type_param_bound(const TypeParamBound& bound) {
  visit(Overload{
                 [this](const TraitBound& b) { visit_trait_bound(b); },
                 [this](const Lifetime& l) { visit_lifetime(l); },
                 [this](const PreciseCapture& c) {
                   for (const CapturedParam& p : c.params) {
                     // Captured parameters that are not lifetimes are skipped, so the `T` of
                     // `use<'a, T>` is not reported.
                     if (const auto* l = get_if<Lifetime>(&p.value)) visit_lifetime(*l);
                   }
                 },
             },
             bound.value);
}

// The `for<'a>` binder comes first, so a visitor that tracks scopes knows the bound lifetimes
// before it meets them in the path.
void Visitor::visit_trait_bound(const TraitBound& bound) {
  if (bound.lifetimes) visit_bound_lifetimes(*bound.lifetimes);
  visit_path(bound.path);
}

void Visitor::visit_bound_lifetimes(const BoundLifetimes& binder) {
  for (const LifetimeParam& param : binder.lifetimes) visit_lifetime_param(param);
}

// For `'a: 'b + 'c` visit_lifetime is called three times, with the declared `'a` first.
void Visitor::visit_lifetime_param(const LifetimeParam& param) {
  visit_lifetime(param.lifetime);
  for (const Lifetime& bound : param.bounds) visit_lifetime(bound);
}

// No other default method calls this one, so a caller who wants parameters and where clause walked
// starts here.
void Visitor::visit_generics(const Generics& generics) {
  for (const GenericParam& param : generics.params) visit_generic_param(param);
  if (generics.where_clause) {
    for (const WherePredicate& p : generics.where_clause->predicates) visit_where_predicate(p);
  }
}

void Visitor::visit_generic_param(const GenericParam& param) {
  visit(Overload{
                 [this](const LifetimeParam& p) { visit_lifetime_param(p); },
                 [this](const TypeParam& p) {
                   for (const TypeParamBound& b : p.bounds) visit_type_param_bound(b);
                   // The first `*` opens the optional and the second the box inside it, which is
                   // why the test must come first.
                   if (p.default_type) visit_type(**p.default_type);
                 },
                 [this](const ConstParam& p) {
                   visit_type(*p.ty);
                   if (p.default_value) visit_expr(**p.default_value);
                 },
             },
             param.value);
}

void Visitor::visit_where_predicate(const WherePredicate& predicate) {
  visit(Overload{
                 [this](const PredicateType& p) {
                   if (p.lifetimes) visit_bound_lifetimes(*p.lifetimes);
                   visit_type(*p.bounded_ty);
                   for (const TypeParamBound& b : p.bounds) visit_type_param_bound(b);
                 },
                 [this](const PredicateLifetime& p) {
                   visit_lifetime(p.lifetime);
                   for (const Lifetime& b : p.bounds) visit_lifetime(b);
                 },
             },
             predicate.value);
}

// Does the same as visit_type_path without calling it. A visitor interested in paths in both
// positions should override visit_path.
void Visitor::visit_expr_path(const ExprPath& path) {
  if (path.qself) visit_qself(*path.qself);
  visit_path(path.path);
}

// Operands are visited in source order, and types inside expressions, such as a cast's target, go
// back to visit_type.
void Visitor::visit_expr(const Expr& expr) {
  auto each = [this](const Punctuated<Expr>& list) {
    for (const Expr& e : list) visit_expr(e);
  };
  visit(Overload{
                 [](const ExprLit&) {},
                 [this](const ExprPath& e) { visit_expr_path(e); },
                 [this](const ExprUnary& e) { visit_expr(*e.expr); },
                 [this](const ExprReference& e) { visit_expr(*e.expr); },
                 [this](const ExprBinary& e) {
                   // Either operand can be absent, so each is tested before it is dereferenced.
                   if (e.left) visit_expr(**e.left);
                   if (e.right) visit_expr(**e.right);
                 },
                 [this](const ExprCast& e) {
                   visit_expr(*e.expr);
                   visit_type(*e.ty);
                 },
                 [&](const ExprCall& e) {
                   visit_expr(*e.func);
                   each(e.args);
                 },
                 [&](const ExprMethodCall& e) {
                   visit_expr(*e.receiver);
                   // These arguments belong to the method name and not to a path, so
                   // visit_path_segment does not see them.
                   if (e.turbofish) {
                     for (const GenericArgument& a : e.turbofish->args) visit_generic_argument(a);
                   }
                   each(e.args);
                 },
                 [this](const ExprField& e) { visit_expr(*e.base); },
                 [this](const ExprIndex& e) {
                   visit_expr(*e.expr);
                   visit_expr(*e.index);
                 },
                 [this](const ExprTry& e) { visit_expr(*e.expr); },
                 [this](const ExprParen& e) { visit_expr(*e.expr); },
                 [&](const ExprTuple& e) { each(e.elems); },
                 [&](const ExprArray& e) { each(e.elems); },
                 [this](const ExprRepeat& e) {
                   visit_expr(*e.expr);
                   visit_expr(*e.len);
                 },
                 [this](const ExprBlock& e) {
                   // Dereferences without a test, so each statement in a block must hold an
                   // expression.
                   for (const Stmt& s : e.stmts) visit_expr(*s.expr);
                 },
                 [this](const ExprGroup& e) { visit_expr(*e.expr); },
                 [this](const ExprMacro& e) { visit_macro(e.path, e.delimited); },
                 [this](const ExprStruct& e) {
                   // Passes on the self type and the path and nothing else of the struct
                   // expression. The path goes straight to visit_path, so an override of
                   // visit_expr_path is not told of it.
                   if (e.qself) visit_qself(*e.qself);
                   visit_path(e.path);
                 },
                 [](const ExprVerbatim&) {},
             },
             expr.kind);
}

void Visitor::visit_macro(const Path&, const Group&) {}

}  // namespace syntax
