/*
 * Reads generics, bounds and where clauses from a Cursor into syntax nodes, edits those nodes, and
 * prints them back into a TokenStream. Parsing chooses an alternative by peeking and consumes
 * afterwards, so several parse functions take tokens unchecked and rely on the peek before them.
 * Separators are stored beside the items, which is how a trailing comma or plus is remembered.
 * Optional punctuation is printed as stored when present and made at the call site when a node was
 * built by code. split_for_impl returns views that point into the Generics, and printing a view
 * reads it at that moment.
 */
#include "syntax/generics.h"

#include "syntax/expr.h"
#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/special_members.h"
#include "syntax/type.h"

namespace syntax {

// Generics and WhereClause reach Box<Type> and Box<Expr> through their parameters and predicates.
// The header forward-declares Type and Expr, while both are complete here.
WEXOM_DEFAULT_SPECIAL_MEMBERS(Generics);
WEXOM_DEFAULT_SPECIAL_MEMBERS(LifetimeParam);
WEXOM_DEFAULT_SPECIAL_MEMBERS(WhereClause);

WherePredicate::WherePredicate(PredicateType alt) : value(std::move(alt)) {}
WherePredicate::WherePredicate(PredicateLifetime alt) : value(std::move(alt)) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(WherePredicate);

WherePredicate WherePredicate::param_bound(const Ident& param, const Path& bound) {
  return WherePredicate(
      PredicateType::make(Type::from_ident(param), TypeParamBound(TraitBound::make(bound))));
}

GenericParam::GenericParam() = default;
GenericParam::GenericParam(LifetimeParam alt) : value(std::move(alt)) {}
GenericParam::GenericParam(TypeParam alt) : value(std::move(alt)) {}
GenericParam::GenericParam(ConstParam alt) : value(std::move(alt)) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(GenericParam);

TypeParamBound::TypeParamBound() = default;
TypeParamBound::TypeParamBound(TraitBound alt) : value(std::move(alt)) {}
TypeParamBound::TypeParamBound(Lifetime alt) : value(std::move(alt)) {}
TypeParamBound::TypeParamBound(PreciseCapture alt) : value(std::move(alt)) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(TypeParamBound);

// ---- parsing ----

namespace {

// `+` on its own, not the start of `+=`.
bool generics_peek_plus(const Cursor& input) {
  // In `A += x` the plus is joined to a following `=`, so it ends the bounds. In `A +?Sized` it is
  // joined too, but to `?`, and still separates. In `A + = x` it stands alone and counts as a
  // trailing separator.
  const TokenTree* t = input.peek();
  if (t == nullptr || !t->is_punct('+')) return false;
  return t->punct()->spacing == Spacing::Alone || !input.peek_punct('=', 1);
}

// The group must hold `const` and nothing else, so that `[T]` or `[u8; 4]` is not taken for a
// modifier.
bool peek_bracket_const(const Cursor& input, std::size_t n = 0) {
  const TokenTree* t = input.peek(n);
  if (t == nullptr || t->group() == nullptr || t->group()->delimiter != Delimiter::Bracket) return false;
  const TokenStream& s = t->group()->stream;
  return s.size() == 1 && s[0].is_ident("const");
}

bool peek_precise_capture(const Cursor& input) {
  return input.peek_ident("use") && input.peek_punct('<', 1);
}

// `Self` is tested by name beside the plain identifiers. Any other tree fails at its own span, and
// fail must not return, since no value follows it.
CapturedParam parse_captured_param(Cursor& input) {
  if (peek_lifetime(input)) return CapturedParam{parse_lifetime(input)};
  const TokenTree* t = input.peek();
  if (t != nullptr && t->ident() != nullptr && (peek_plain_ident(input) || t->is_ident("Self"))) {
    return CapturedParam{*input.next().ident()};
  }
  fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_use_param);
}

PreciseCapture parse_precise_capture(Cursor& input) {
  // The caller has already peeked `use` and `<`, so neither is checked here. Braces evaluate their
  // initialisers from left to right, which is what takes `use` before `<`; parentheses would leave
  // the order open.
  PreciseCapture capture{*input.next().ident(), *input.next().punct(), {}, Punct{}};
  // `use<>` skips the loop and gives an empty list. `use<'a, T,>` ends with two items and two
  // separators. Each pass consumes a parameter or fails, so unfinished input cannot loop forever.
  while (!input.peek_punct('>')) {
    capture.params.items.push_back(parse_captured_param(input));
    if (input.peek_punct(',')) {
      capture.params.seps.push_back(parse_op(input, ",", msg::expected_comma_or_gt));
      continue;
    }
    if (!input.peek_punct('>')) fail(input.span(), msg::expected_comma_or_gt);
  }
  capture.gt = *input.next().punct();
  return capture;
}

// Modifiers between the binder and `?`: `const`, `~const`, `[const]`, `async`.
TokenStream parse_bound_modifiers(Cursor& input) {
  TokenStream modifiers;
  while (true) {
    // Both tokens are peeked before either is taken. A `~` without `const` stays in the input, and
    // the path check in parse_trait_bound then rejects it.
    if (input.peek_punct('~') && input.peek_ident("const", 1)) {
      modifiers.push(input.next());
      modifiers.push(input.next());
    } else if (input.peek_ident("const") || peek_bracket_const(input)) {
      modifiers.push(input.next());
    } else if (input.peek_ident("async") && !peek_op(input, "::", 1)) {
      // An `async` followed by `::` is left alone, as it would be the first segment of a path.
      modifiers.push(input.next());
    } else {
      return modifiers;
    }
  }
}

LifetimeParam parse_lifetime_param(Cursor& input) {
  LifetimeParam param;
  param.attrs = parse_attributes(input);
  param.lifetime = parse_lifetime(input);
  // `'a:` with nothing after it is accepted: the colon is set, the bounds stay empty, and printing
  // gives the colon back.
  if (input.peek_punct(':') && !peek_op(input, "::")) {
    param.colon = *input.next().punct();
    param.bounds = parse_lifetime_bounds(input);
  }
  return param;
}

// The attributes come in from parse_generic_param, which had to read past them to learn the kind
// of parameter.
TypeParam parse_type_param(Cursor& input, std::vector<Attribute> attrs) {
  TypeParam param;
  param.attrs = std::move(attrs);
  param.ident = parse_plain_ident(input);
  if (input.peek_punct(':') && !peek_op(input, "::")) {
    param.colon = *input.next().punct();
    param.bounds = parse_bounds(input, true);
  }
  // The default comes after the bounds, as in `T: A + B = C`: parse_bounds stops at the `=`
  // because no bound starts there.
  if (input.peek_punct('=')) {
    param.eq = *input.next().punct();
    param.default_type = Box<Type>(parse_type(input));
  }
  return param;
}

ConstParam parse_const_param(Cursor& input, std::vector<Attribute> attrs) {
  // parse_generic_param has peeked `const`, so the identifier is taken unchecked. Unlike the other
  // two kinds, a const parameter must have its colon and type.
  Ident const_token = *input.next().ident();
  Ident ident = parse_plain_ident(input);
  Punct colon = parse_punct(input, ':', msg::expected_colon);
  ConstParam param{std::move(attrs), std::move(const_token), std::move(ident), colon,
                   Box<Type>(parse_type(input)), std::nullopt, std::nullopt};
  if (input.peek_punct('=')) {
    param.eq = *input.next().punct();
    // The default is read as a const argument, not as a full expression, because the `>` that
    // closes the list could otherwise be taken for a comparison.
    param.default_value = Box<Expr>(parse_const_arg(input));
  }
  return param;
}

}  // namespace

// True means that a bound may start here, not that it is valid: any parenthesised or invisible
// group passes, and its content is checked when parse_type_param_bound reads it. parse_bounds uses
// a false answer as the end of its list.
bool peek_bound_start(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr) return false;
  if (peek_lifetime(input) || t->is_punct('?') || peek_op(input, "::")) return true;
  if (t->is_punct('~')) return input.peek_ident("const", 1);
  if (const Group* g = t->group()) {
    return g->delimiter == Delimiter::Parenthesis || g->delimiter == Delimiter::None ||
           peek_bracket_const(input);
  }
  if (const Ident* i = t->ident()) {
    return is_path_segment_ident(*i) || *i == "for" || *i == "const" || peek_precise_capture(input);
  }
  return false;
}

TraitBound parse_trait_bound(Cursor& input) {
  // The parts have a fixed order: binder, modifiers, `?`, path. `for<'a> ~const Fn(&'a T)` fills
  // lifetimes with the binder, modifiers with two tokens, and path with the rest.
  TraitBound bound;
  if (input.peek_ident("for")) bound.lifetimes = parse_bound_lifetimes(input);
  bound.modifiers = parse_bound_modifiers(input);
  if (input.peek_punct('?')) bound.question = *input.next().punct();
  // A path from a macro fragment arrives as one group, which must hold the path and nothing more.
  // Its span is kept so that printing can wrap the path again.
  if (peek_group(input, Delimiter::None)) {
    const Group& group = *input.next().group();
    Cursor inner = input.enter(group);
    bound.path = parse_path(inner, PathStyle::Type);
    if (!inner.eof()) fail(inner.span(), msg::unexpected_token);
    bound.path_group = group.span;
    return bound;
  }
  // This also catches a binder or modifier with no path after it: `?` at the end of input reports
  // an unexpected end, `?,` an expected bound.
  if (!peek_path_start(input)) fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_bound);
  bound.path = parse_path(input, PathStyle::Type);
  return bound;
}

TypeParamBound parse_type_param_bound(Cursor& input) {
  // The guard lives for the whole call, because a bound's path can hold types with bounds of their
  // own, which lead back here.
  Cursor::DepthGuard guard(input);
  if (peek_lifetime(input)) return TypeParamBound{parse_lifetime(input)};
  if (peek_precise_capture(input)) return TypeParamBound{parse_precise_capture(input)};
  // The content goes to parse_trait_bound, not back to this function, so `(?Sized)` is accepted
  // while a lifetime in parentheses is not.
  if (peek_group(input, Delimiter::Parenthesis)) {
    const Group& group = *input.next().group();
    Cursor inner = input.enter(group);
    TraitBound bound = parse_trait_bound(inner);
    if (!inner.eof()) fail(inner.span(), msg::unexpected_token);
    bound.paren = group.span;
    return TypeParamBound{std::move(bound)};
  }
  if (!peek_bound_start(input)) fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_bound);
  return TypeParamBound{parse_trait_bound(input)};
}

Punctuated<TypeParamBound> parse_bounds(Cursor& input, bool allow_plus) {
  Punctuated<TypeParamBound> bounds;
  while (peek_bound_start(input)) {
    bounds.items.push_back(parse_type_param_bound(input));
    // With allow_plus false the `+` is left in the input for the caller. With it true, `A + B +`
    // followed by `,` stores two bounds and two separators, and the loop then ends because no
    // bound starts at the comma.
    if (!allow_plus || !generics_peek_plus(input)) break;
    bounds.seps.push_back(parse_op(input, "+", msg::unexpected_token));
  }
  return bounds;
}

Punctuated<Lifetime> parse_lifetime_bounds(Cursor& input) {
  Punctuated<Lifetime> bounds;
  while (peek_lifetime(input)) {
    bounds.items.push_back(parse_lifetime(input));
    // In `'b + T` the plus is taken as a trailing separator and `T` stays in the input, since the
    // loop goes on for lifetimes alone.
    if (!generics_peek_plus(input)) break;
    bounds.seps.push_back(parse_op(input, "+", msg::unexpected_token));
  }
  return bounds;
}

BoundLifetimes parse_bound_lifetimes(Cursor& input) {
  BoundLifetimes binder{parse_keyword(input, "for"), parse_punct(input, '<', msg::expected_lt), {}, Punct{}};
  while (!input.peek_punct('>')) {
    // Using the parser of ordinary lifetime parameters lets a binder carry attributes and bounds,
    // as in `for<'a: 'b>`. An empty `for<>` is accepted as well.
    binder.lifetimes.items.push_back(parse_lifetime_param(input));
    if (input.peek_punct(',')) {
      binder.lifetimes.seps.push_back(parse_op(input, ",", msg::expected_comma_or_gt));
      continue;
    }
    if (!input.peek_punct('>')) fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_comma_or_gt);
  }
  binder.gt = *input.next().punct();
  return binder;
}

GenericParam parse_generic_param(Cursor& input) {
  // The kind of parameter shows only after its attributes, so they are first read on a copy of the
  // cursor. parse_lifetime_param reads attributes itself and therefore needs the input untouched;
  // for the other kinds they are read again from the input and handed on.
  Cursor probe = input;
  parse_attributes(probe);
  if (peek_lifetime(probe)) return GenericParam{parse_lifetime_param(input)};
  std::vector<Attribute> attrs = parse_attributes(input);
  if (input.peek_ident("const")) return GenericParam{parse_const_param(input, std::move(attrs))};
  if (peek_plain_ident(input)) return GenericParam{parse_type_param(input, std::move(attrs))};
  fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_generic_param);
}

Generics parse_generics(Cursor& input) {
  Generics generics;
  // Without a `<` the result has no lt, while a written `<>` has lt and gt set and no parameters.
  // to_tokens for Generics relies on that difference.
  if (!input.peek_punct('<')) return generics;
  generics.lt = *input.next().punct();
  while (!input.peek_punct('>')) {
    generics.params.items.push_back(parse_generic_param(input));
    if (input.peek_punct(',')) {
      generics.params.seps.push_back(parse_op(input, ",", msg::expected_comma_or_gt));
      continue;
    }
    if (!input.peek_punct('>')) fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_comma_or_gt);
  }
  generics.gt = *input.next().punct();
  return generics;
}

WherePredicate parse_where_predicate(Cursor& input) {
  // The lifetime form is tried before any binder is read, so after `for<...>` a type must follow.
  if (peek_lifetime(input)) {
    Lifetime lifetime = parse_lifetime(input);
    Punct colon = parse_punct(input, ':', msg::expected_colon);
    return WherePredicate{PredicateLifetime{std::move(lifetime), colon, parse_lifetime_bounds(input)}};
  }
  Optional<BoundLifetimes> lifetimes;
  if (input.peek_ident("for")) lifetimes = parse_bound_lifetimes(input);
  if (!peek_type_start(input)) {
    fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_where_predicate);
  }
  Type ty = parse_type(input);
  // The colon is required even when no bounds come after it: `T:` is a predicate with an empty
  // list. A `::` here is refused, as its first half would otherwise pass for the colon.
  if (!input.peek_punct(':') || peek_op(input, "::")) fail(input.span(), msg::expected_colon);
  Punct colon = *input.next().punct();
  return WherePredicate{PredicateType{std::move(lifetimes), Box<Type>(std::move(ty)), colon,
                                      parse_bounds(input, true)}};
}

Optional<WhereClause> parse_where_clause(Cursor& input) {
  if (!input.peek_ident("where")) return std::nullopt;
  WhereClause clause{*input.next().ident(), {}};
  // The stops are tested again after each comma, so `where T: A, {` ends cleanly with one
  // predicate and one separator. A lone `where` gives a clause with no predicates, which differs
  // from no clause at all.
  while (!input.eof() && !peek_group(input, Delimiter::Brace) && !input.peek_punct(';') &&
         !input.peek_punct('=')) {
    clause.predicates.items.push_back(parse_where_predicate(input));
    // Without a comma the list is over, and whatever follows is left for the caller to judge.
    if (!input.peek_punct(',')) break;
    clause.predicates.seps.push_back(parse_op(input, ",", msg::unexpected_token));
  }
  return clause;
}

// ---- operations ----

LifetimeParam LifetimeParam::make(Lifetime lifetime, const std::vector<Lifetime>& bounds) {
  LifetimeParam param;
  param.lifetime = std::move(lifetime);
  for (const Lifetime& b : bounds) param.push_bound(b);
  return param;
}

void LifetimeParam::push_bound(Lifetime bound) {
  // A colon that was written, even with no bounds after it, is kept with its own span.
  if (!colon) colon = Punct{':', Spacing::Alone, Span::call_site()};
  bounds.push(std::move(bound), "+");
}

void TypeParam::push_bound(TypeParamBound bound) {
  if (!colon) colon = Punct{':', Spacing::Alone, Span::call_site()};
  bounds.push(std::move(bound), "+");
}

TraitBound TraitBound::make(Path path) {
  TraitBound bound;
  bound.path = std::move(path);
  return bound;
}

PredicateType PredicateType::make(Type ty, TypeParamBound bound) {
  PredicateType predicate{std::nullopt, Box<Type>(std::move(ty)),
                          Punct{':', Spacing::Alone, Span::call_site()}, {}};
  predicate.bounds.push(std::move(bound), "+");
  return predicate;
}

WhereClause& Generics::make_where_clause() {
  // An existing clause is returned untouched, so a written `where` keeps its span. The reference
  // points into this object and ends with it.
  if (!where_clause) where_clause = WhereClause{Ident{"where", Span::call_site()}, {}};
  return *where_clause;
}

void Generics::append_where_predicates(const std::vector<WherePredicate>& predicates) {
  // The clause is made even when `predicates` is empty, which can leave a `where` with nothing
  // after it. WhereClauseView prints nothing for such a clause.
  WhereClause& clause = make_where_clause();
  for (const WherePredicate& p : predicates) clause.predicates.push(p, ",");
}

// This can put a type parameter ahead of lifetimes. The impl and type views print lifetimes first
// whatever the stored order, but printing the whole Generics does not sort them.
void Generics::push_front_param(GenericParam param) { params.push_front(std::move(param), ","); }
void Generics::push_param(GenericParam param) { params.push(std::move(param), ","); }

bool Generics::has_type_params() const {
  for (const GenericParam& p : params) {
    if (p.type()) return true;
  }
  return false;
}

bool Generics::has_const_params() const {
  for (const GenericParam& p : params) {
    if (p.const_param()) return true;
  }
  return false;
}

// The views hold pointers, not copies: `generics` must outlive them, and a later change to it
// shows in what they print.
SplitGenerics split_for_impl(const Generics& generics) {
  return SplitGenerics{ImplGenerics{&generics}, TypeGenerics{&generics}, WhereClauseView{&generics}};
}

// ---- printing ----

void to_tokens(const LifetimeParam& param, TokenStream& out) {
  to_tokens(param.attrs, out);
  to_tokens(param.lifetime, out);
  // Either condition is enough. Bounds stored without a colon get one from the call site, and a
  // colon written without bounds is still printed.
  if (!param.bounds.empty() || param.colon) {
    out.push(param.colon ? *param.colon : Punct{':', Spacing::Alone, Span::call_site()});
    print_punctuated(param.bounds, out, "+");
  }
}

void to_tokens(const BoundLifetimes& binder, TokenStream& out) {
  out.push(binder.for_token);
  out.push(binder.lt);
  print_punctuated(binder.lifetimes, out);
  out.push(binder.gt);
}

void to_tokens(const TraitBound& bound, TokenStream& out) {
  // The bound is built apart because parentheses enclose all of it, binder and modifiers included,
  // as in `(for<'a> Fn(&'a T))`.
  TokenStream inner;
  if (bound.lifetimes) to_tokens(*bound.lifetimes, inner);
  inner.extend(bound.modifiers);
  if (bound.question) inner.push(*bound.question);
  // Only the path goes back into the invisible group, as it was parsed; the binder, modifiers and
  // `?` stay outside.
  if (bound.path_group) {
    TokenStream path;
    to_tokens(bound.path, path);
    inner.push(Group{Delimiter::None, std::move(path), *bound.path_group});
  } else {
    to_tokens(bound.path, inner);
  }
  if (bound.paren) {
    out.push(Group{Delimiter::Parenthesis, std::move(inner), *bound.paren});
  } else {
    out.extend(std::move(inner));
  }
}

void to_tokens(const CapturedParam& param, TokenStream& out) {
  // The overload is chosen by the alternative's type, so a new alternative needs a to_tokens of
  // its own before this compiles.
  visit([&out](const auto& p) { to_tokens(p, out); }, param.value);
}

void to_tokens(const PreciseCapture& capture, TokenStream& out) {
  out.push(capture.use_token);
  out.push(capture.lt);
  print_punctuated(capture.params, out);
  out.push(capture.gt);
}

void to_tokens(const TypeParamBound& bound, TokenStream& out) {
  visit([&out](const auto& b) { to_tokens(b, out); }, bound.value);
}

namespace {

Punct call_site_punct(char c) { return Punct{c, Spacing::Alone, Span::call_site()}; }

// The head stops before the default, because Rust refuses defaults in an impl header such as
// `impl<T = u8>`. The full printer calls this and then adds the default.
void print_type_param_head(const TypeParam& param, TokenStream& out) {
  to_tokens(param.attrs, out);
  out.push(param.ident);
  if (!param.bounds.empty() || param.colon) {
    out.push(param.colon ? *param.colon : call_site_punct(':'));
    print_punctuated(param.bounds, out, "+");
  }
}

void print_const_param_head(const ConstParam& param, TokenStream& out) {
  to_tokens(param.attrs, out);
  out.push(param.const_token);
  out.push(param.ident);
  out.push(param.colon);
  to_tokens(*param.ty, out);
}

// Impl declares the parameters with their attributes and bounds, as in `impl<T: A>`; Type just
// names them, as in `S<T>`.
enum class View { Impl, Type };

void print_param_view(const GenericParam& param, View view, TokenStream& out) {
  if (const LifetimeParam* l = param.lifetime()) {
    if (view == View::Impl) {
      to_tokens(*l, out);
    } else {
      to_tokens(l->lifetime, out);
    }
  } else if (const TypeParam* t = param.type()) {
    if (view == View::Impl) {
      print_type_param_head(*t, out);
    } else {
      out.push(t->ident);
    }
  } else if (const ConstParam* c = param.const_param()) {
    if (view == View::Impl) {
      print_const_param_head(*c, out);
    } else {
      // `S<{ N }>`: a bare `S<N>` is read as a type when a type `N` is in
      // scope at the derive (E0747); the braces make it a const always.
      TokenStream name;
      name.push(c->ident);
      out.push(Group{Delimiter::Brace, std::move(name), Span::call_site()});
    }
  }
}

// `<...>` of a view: lifetimes first, then the other parameters, each
// followed by its own comma when it had one.
void print_view(const Generics& generics, View view, TokenStream& out) {
  const auto& params = generics.params;
  // Written but empty brackets print nothing in a view, unlike in to_tokens for Generics.
  if (params.empty()) return;
  out.push(generics.lt ? *generics.lt : call_site_punct('<'));
  bool need_comma = false;
  // Rust wants lifetimes before other parameters, so pass 0 prints the lifetimes and pass 1 the
  // rest, each in stored order.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      if ((params[i].lifetime() != nullptr) != (pass == 0)) continue;
      if (need_comma) out.push(call_site_punct(','));
      print_param_view(params[i], view, out);
      // The last parameter may have no separator of its own, yet land in front of others. For `<T,
      // 'a>` pass 0 prints `'a` and sets need_comma; pass 1 adds a comma, then `T` with its stored
      // comma, giving `<'a, T,>`. For `<'a, T>` the flag is set after `T`, where nothing more is
      // printed.
      need_comma = i >= params.seps.size();
      if (!need_comma) to_tokens(params.seps[i], out);
    }
  }
  out.push(generics.gt ? *generics.gt : call_site_punct('>'));
}

}  // namespace

void to_tokens(const TypeParam& param, TokenStream& out) {
  print_type_param_head(param, out);
  if (param.default_type) {
    // The `=` depends on the default: one stored without a default is not printed, and a default
    // set by code gets a call-site `=`.
    out.push(param.eq ? *param.eq : call_site_punct('='));
    to_tokens(**param.default_type, out);
  }
}

void to_tokens(const ConstParam& param, TokenStream& out) {
  print_const_param_head(param, out);
  if (param.default_value) {
    out.push(param.eq ? *param.eq : call_site_punct('='));
    to_const_arg_tokens(**param.default_value, out);
  }
}

void to_tokens(const GenericParam& param, TokenStream& out) {
  visit([&out](const auto& p) { to_tokens(p, out); }, param.value);
}

void to_tokens(const PredicateLifetime& predicate, TokenStream& out) {
  to_tokens(predicate.lifetime, out);
  // The colon is printed even with no bounds, since `'a:` is a valid predicate and `'a` alone is
  // not.
  out.push(predicate.colon);
  print_punctuated(predicate.bounds, out, "+");
}

void to_tokens(const PredicateType& predicate, TokenStream& out) {
  if (predicate.lifetimes) to_tokens(*predicate.lifetimes, out);
  to_tokens(*predicate.bounded_ty, out);
  out.push(predicate.colon);
  print_punctuated(predicate.bounds, out, "+");
}

void to_tokens(const WherePredicate& predicate, TokenStream& out) {
  visit([&out](const auto& p) { to_tokens(p, out); }, predicate.value);
}

void to_tokens(const WhereClause& clause, TokenStream& out) {
  out.push(clause.where_token);
  print_punctuated(clause.predicates, out);
}

void to_tokens(const Generics& generics, TokenStream& out) {
  // A written `<>` is printed back because lt is set. Parameters added by code to generics without
  // brackets get call-site ones below.
  if (generics.params.empty() && !generics.lt) return;
  out.push(generics.lt ? *generics.lt : call_site_punct('<'));
  print_punctuated(generics.params, out);
  out.push(generics.gt ? *generics.gt : call_site_punct('>'));
}

void to_tokens(const ImplGenerics& view, TokenStream& out) { print_view(*view.generics, View::Impl, out); }

void to_tokens(const TypeGenerics& view, TokenStream& out) { print_view(*view.generics, View::Type, out); }

void to_tokens(const Turbofish& view, TokenStream& out) {
  // The test comes before the `::`, so that a type without parameters prints as `S` and not as
  // `S::` with nothing behind it.
  if (view.generics->params.empty()) return;
  to_tokens(Op::make("::"), out);
  print_view(*view.generics, View::Type, out);
}

void to_tokens(const WhereClauseView& view, TokenStream& out) {
  const auto& clause = view.generics->where_clause;
  if (clause && !clause->predicates.empty()) to_tokens(*clause, out);
}

}  // namespace syntax
