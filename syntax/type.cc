/*
 * Turns a run of token trees into a `Type` and prints a `Type` back into trees. Parsing goes
 * through `parse_type_impl`, which picks one parser by the next tree; those parsers call it again
 * for inner types, so nesting is plain recursion over one shared cursor. The flag `allow_plus`
 * travels down with it and says whether a `+` after a bound may be taken or must be left to the
 * caller. Failures leave through `fail`, which does not return. Printing mirrors the parsing with
 * one `to_tokens` per node, each appending to the caller's stream in source order.
 */
#include "syntax/type.h"

#include "syntax/expr.h"
#include "syntax/fragment_marks.h"
#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/special_members.h"

namespace syntax {

WEXOM_DEFAULT_SPECIAL_MEMBERS(TypeBareFn);

Type::Type() = default;
Type::Type(TypePath alt) : kind(std::move(alt)) {}
Type::Type(TypeReference alt) : kind(std::move(alt)) {}
Type::Type(TypePtr alt) : kind(std::move(alt)) {}
Type::Type(TypeSlice alt) : kind(std::move(alt)) {}
Type::Type(TypeArray alt) : kind(std::move(alt)) {}
Type::Type(TypeTuple alt) : kind(std::move(alt)) {}
Type::Type(TypeParen alt) : kind(std::move(alt)) {}
Type::Type(TypeGroup alt) : kind(std::move(alt)) {}
Type::Type(TypeBareFn alt) : kind(std::move(alt)) {}
Type::Type(TypeNever alt) : kind(std::move(alt)) {}
Type::Type(TypeTraitObject alt) : kind(std::move(alt)) {}
Type::Type(TypeImplTrait alt) : kind(std::move(alt)) {}
Type::Type(TypeInfer alt) : kind(std::move(alt)) {}
Type::Type(TypeMacro alt) : kind(std::move(alt)) {}
Type::Type(TypeVerbatim alt) : kind(std::move(alt)) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(Type);

Type Type::from_ident(const Ident& ident) { return from_path(Path::from_ident(ident)); }

// Walks down nested groups until another kind turns up: a group in a group around `u32` gives the
// path `u32`, while `(u32)` comes back as the `TypeParen` itself. The result refers into this
// type's own tree, so it must not outlive it.
const Type& Type::ungrouped() const {
  const Type* ty = this;
  while (const TypeGroup* group = ty->as<TypeGroup>()) ty = &*group->elem;
  return *ty;
}

// ---- parsing ----

namespace {

Type parse_type_impl(Cursor& input, bool allow_plus);

// Tells a lone `+` from the start of `+=`. An Alone `+` cannot be joined to what follows, so it
// counts at once; a Joint one counts unless the next tree is `=`. Nothing is consumed.
bool peek_plus(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr || !t->is_punct('+')) return false;
  return t->punct()->spacing == Spacing::Alone || !input.peek_punct('=', 1);
}

// Never returns, which is why callers may end on it without a return value. The cursor must still
// stand at the offending place, as both the span and the choice of message are read from it.
[[noreturn]] void fail_expected_type(const Cursor& input) {
  fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_type);
}

// After the first bound of a bare trait object, the others: `A + B + 'a`.
Type finish_trait_object(Cursor& input, Optional<Ident> dyn_token, TraitBound first) {
  // The first bound is already consumed and the cursor stands after it. For `A + B + 'a` this ends
  // with three items and two separators; with no `+` ahead the object has the one bound.
  TypeTraitObject object{std::move(dyn_token), {}};
  object.bounds.items.push_back(TypeParamBound{std::move(first)});
  while (peek_plus(input)) {
    object.bounds.seps.push_back(parse_op(input, "+", msg::unexpected_token));
    // A trailing `+` is accepted: `A +` leaves one item and one separator, and the separator is
    // kept so that printing can give it back.
    if (!peek_bound_start(input)) break;
    object.bounds.items.push_back(parse_type_param_bound(input));
  }
  return Type{std::move(object)};
}

// The caller has seen the `&`. Just one is taken, so for `&&T` the second is found by the
// recursive call and becomes an inner reference.
Type parse_reference(Cursor& input) {
  // The boxed empty type only holds the place until the element is parsed below; the lifetime and
  // `mut` have to be consumed first.
  TypeReference ref{*input.next().punct(), std::nullopt, std::nullopt, Box<Type>(Type{})};
  if (peek_lifetime(input)) ref.lifetime = parse_lifetime(input);
  if (input.peek_ident("mut")) ref.mut_token = *input.next().ident();
  // No `+` is taken here: in `&A + B` the reference ends after `A`, and `+ B` is left for the
  // caller to accept or refuse.
  ref.elem = Box<Type>(parse_type_impl(input, false));
  return Type{std::move(ref)};
}

Type parse_ptr(Cursor& input) {
  Punct star = *input.next().punct();
  if (!input.peek_ident("const") && !input.peek_ident("mut")) {
    fail(input.span(), msg::expected_const_or_mut);
  }
  Ident const_or_mut = *input.next().ident();
  return Type{TypePtr{star, std::move(const_or_mut), Box<Type>(parse_type_impl(input, false))}};
}

// The comma, not the number of elements, tells a tuple from parentheses: `()` is an empty tuple,
// `(T)` a `TypeParen`, `(T,)` a tuple of one. `allow_plus` concerns only what follows the closing
// parenthesis; inside, a `+` is always allowed, since the delimiters end the type.
Type parse_paren(Cursor& input, bool allow_plus) {
  const Group& group = *input.next().group();
  Cursor inner = input.enter(group);
  TypeTuple tuple{group.span, {}};
  if (inner.eof()) return Type{std::move(tuple)};
  Type first = parse_type_impl(inner, true);
  if (inner.eof()) {
    // `(Trait) + Send`: a parenthesised bound opening a bare trait object.
    const TypePath* path = first.as<TypePath>();
    // Only a plain path can be read again as a trait bound. Anything else, or a `+` the caller
    // wants left alone, falls through to `TypeParen`. The parentheses' span moves to the bound, so
    // they are not lost.
    if (allow_plus && path != nullptr && !path->qself && peek_plus(input)) {
      TraitBound bound = TraitBound::make(path->path);
      bound.paren = group.span;
      return finish_trait_object(input, std::nullopt, std::move(bound));
    }
    return Type{TypeParen{group.span, Box<Type>(std::move(first))}};
  }
  tuple.elems.items.push_back(std::move(first));
  // Leaves either after a comma or after an element. `(A, B)` ends with two items and one
  // separator, `(A, B,)` with two of each.
  while (true) {
    if (!inner.peek_punct(',')) fail(inner.span(), msg::expected_comma_or_rparen);
    tuple.elems.seps.push_back(parse_op(inner, ",", msg::expected_comma_or_rparen));
    if (inner.eof()) break;
    tuple.elems.items.push_back(parse_type_impl(inner, true));
    if (inner.eof()) break;
  }
  return Type{std::move(tuple)};
}

// The element comes first in both forms, so the choice waits until it is parsed: nothing after it
// means `[T]`, otherwise `; len` must follow and fill the rest of the group. An empty `[]` fails
// while parsing the element.
Type parse_bracket(Cursor& input) {
  const Group& group = *input.next().group();
  Cursor inner = input.enter(group);
  Type elem = parse_type_impl(inner, true);
  if (inner.eof()) return Type{TypeSlice{group.span, Box<Type>(std::move(elem))}};
  Punct semi = parse_punct(inner, ';', msg::expected_semi_or_rbracket);
  Expr len = parse_expr(inner);
  if (!inner.eof()) fail(inner.span(), msg::unexpected_token);
  return Type{TypeArray{group.span, Box<Type>(std::move(elem)), semi, Box<Expr>(std::move(len))}};
}

// The contents are parsed with `+` allowed even where the outer type forbids it, because the group
// already bounds them. So `&` before an invisible group holding `dyn A + B` takes both bounds,
// though the same trees without the group would stop at `+`.
Type parse_type_none_group(Cursor& input) {
  const Group& group = *input.next().group();
  Cursor inner = input.enter(group);
  Type elem = parse_type_impl(inner, true);
  if (!inner.eof()) fail(inner.span(), msg::unexpected_token);
  return Type{TypeGroup{group.span, Box<Type>(std::move(elem))}};
}

// A parameter name before `:` in a function pointer type: `a: T`, `_: T`.
bool peek_fn_arg_name(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr || t->ident() == nullptr) return false;
  if (!peek_plain_ident(input) && !t->is_ident("_")) return false;
  // The second test keeps a path apart from a name: in `a::B` the tree after `a` is also `:`, but
  // it begins `::`.
  return input.peek_punct(':', 1) && !peek_op(input, "::", 1);
}

// Reads the contents of the parentheses to the end. Attributes and a name are read before it is
// known whether a type or `...` follows, then moved into whichever it is. After `fn(A, ...)` the
// list holds one input and its comma, with the variadic stored apart.
void parse_fn_args(Cursor& inner, TypeBareFn& fn) {
  while (!inner.eof()) {
    std::vector<Attribute> attrs = parse_attributes(inner);
    Optional<Ident> name;
    Optional<Punct> colon;
    if (peek_fn_arg_name(inner)) {
      name = *inner.next().ident();
      colon = *inner.next().punct();
    }
    if (peek_op(inner, "...")) {
      BareVariadic variadic{std::move(attrs), std::move(name), colon, parse_op(inner, "...", msg::unexpected_token),
                            std::nullopt};
      if (inner.peek_punct(',')) variadic.comma = *inner.next().punct();
      // The variadic must come last; beyond one optional comma nothing may follow it.
      if (!inner.eof()) fail(inner.span(), msg::expected_rparen);
      fn.variadic = std::move(variadic);
      return;
    }
    fn.inputs.items.push_back(BareFnArg{std::move(attrs), std::move(name), colon, Box<Type>(parse_type_impl(inner, true))});
    if (inner.eof()) return;
    if (!inner.peek_punct(',')) fail(inner.span(), msg::expected_comma_or_rparen);
    fn.inputs.seps.push_back(parse_op(inner, ",", msg::expected_comma_or_rparen));
  }
}

// A `for<...>` binder is passed in because the caller has to read it before it can see whether a
// function pointer or a trait bound follows. The qualifiers are looked for in the fixed order
// `unsafe`, `extern`, `fn`; `extern` without a literal gives an `Abi` with no name.
Type parse_bare_fn(Cursor& input, Optional<BoundLifetimes> lifetimes) {
  TypeBareFn fn;
  fn.lifetimes = std::move(lifetimes);
  if (input.peek_ident("unsafe")) fn.unsafe_token = *input.next().ident();
  if (input.peek_ident("extern")) {
    Abi abi{*input.next().ident(), std::nullopt};
    if (const TokenTree* t = input.peek(); t != nullptr && t->literal() != nullptr) {
      abi.name = *input.next().literal();
    }
    fn.abi = std::move(abi);
  }
  fn.fn_token = parse_keyword(input, "fn");
  const Group& group = parse_group(input, Delimiter::Parenthesis, msg::expected_paren);
  fn.paren = group.span;
  Cursor inner = input.enter(group);
  parse_fn_args(inner, fn);
  fn.output = parse_return_type(input);
  return Type{std::move(fn)};
}

bool peek_bare_fn(const Cursor& input) {
  return input.peek_ident("fn") || input.peek_ident("unsafe") || input.peek_ident("extern");
}

// `dyn` is a keyword only where a bound follows; `dyn::a` is a path.
bool peek_dyn(const Cursor& input) {
  // `dyn<` is ruled out for the same reason as `dyn::`: it reads as a path with arguments.
  if (!input.peek_ident("dyn") || peek_op(input, "::", 1) || input.peek_punct('<', 1)) return false;
  // The look past `dyn` runs on a copy, so the caller's cursor does not move.
  Cursor after = input;
  after.advance();
  return peek_bound_start(after);
}

Punctuated<TypeParamBound> parse_object_bounds(Cursor& input, bool allow_plus) {
  if (!peek_bound_start(input)) fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_bound);
  return parse_bounds(input, allow_plus);
}

Type parse_path_type(Cursor& input, bool allow_plus) {
  // The path made where it stays, not assigned into a node made before it.
  Optional<QSelf> qself;
  Path path = parse_qpath(input, qself, PathStyle::Type);
  // A macro needs `!` and then a group with real delimiters. In all other cases, `!=` included,
  // the `!` is left unread and the path stands alone.
  if (!qself && input.peek_punct('!') && !input.peek_punct('=', 1)) {
    const TokenTree* g = input.peek(1);
    if (g != nullptr && g->group() != nullptr && g->group()->delimiter != Delimiter::None) {
      Punct bang = *input.next().punct();
      return Type{TypeMacro{std::move(path), bang, *input.next().group()}};
    }
  }
  // A single path stays a `TypePath` even if it names a trait; only a following `+` makes it a
  // trait object. A path with a `qself` is never a bound, so its `+` is left over.
  if (allow_plus && !qself && peek_plus(input)) {
    return finish_trait_object(input, std::nullopt, TraitBound::make(std::move(path)));
  }
  return Type{TypePath{std::move(qself), std::move(path)}};
}

Type parse_ident_type(Cursor& input, bool allow_plus) {
  const Ident& ident = *input.peek()->ident();
  // A type's usual first word is no keyword; `_` and `dyn` are not one
  // either, and every other word looked for here is.
  if (!is_keyword(ident)) {
    if (ident == "_") return Type{TypeInfer{*input.next().ident()}};
    if (peek_dyn(input)) {
      Ident dyn_token = *input.next().ident();
      return Type{TypeTraitObject{std::move(dyn_token), parse_object_bounds(input, allow_plus)}};
    }
    return parse_path_type(input, allow_plus);
  }
  if (peek_bare_fn(input)) return parse_bare_fn(input, std::nullopt);
  if (ident == "for") {
    BoundLifetimes binder = parse_bound_lifetimes(input);
    if (peek_bare_fn(input)) return parse_bare_fn(input, std::move(binder));
    TraitBound first = parse_trait_bound(input);
    // The binder was read ahead of the bound, so it is attached afterwards.
    first.lifetimes = std::move(binder);
    // Without `allow_plus` the object has exactly this bound: `&for<'a> F<'a> + Send` stops before
    // the `+`.
    if (!allow_plus) return Type{TypeTraitObject{std::nullopt, {{TypeParamBound{std::move(first)}}, {}}}};
    return finish_trait_object(input, std::nullopt, std::move(first));
  }
  if (ident == "impl") {
    Ident impl_token = *input.next().ident();
    return Type{TypeImplTrait{std::move(impl_token), parse_object_bounds(input, allow_plus)}};
  }
  if (is_path_segment_ident(ident)) return parse_path_type(input, allow_plus);
  fail_expected_type(input);
}

Type parse_type_impl(Cursor& input, bool allow_plus) {
  // Every nested type passes through this function, so the guard is held once for each level still
  // being parsed.
  Cursor::DepthGuard guard(input);
  const TokenTree* t = input.peek();
  if (t == nullptr) fail_expected_type(input);
  if (const Group* g = t->group()) {
    switch (g->delimiter) {
      case Delimiter::Parenthesis: return parse_paren(input, allow_plus);
      case Delimiter::Bracket: return parse_bracket(input);
      case Delimiter::None: return parse_type_none_group(input);
      case Delimiter::Brace: fail_expected_type(input);
    }
  }
  if (t->ident() != nullptr) return parse_ident_type(input, allow_plus);
  if (t->is_punct('&')) return parse_reference(input);
  if (t->is_punct('*')) return parse_ptr(input);
  if (t->is_punct('!')) return Type{TypeNever{*input.next().punct()}};
  if (t->is_punct('<') || peek_op(input, "::")) return parse_path_type(input, allow_plus);
  fail_expected_type(input);
}

}  // namespace

Type parse_type(Cursor& input) { return parse_type_impl(input, true); }

Type parse_type_no_plus(Cursor& input) { return parse_type_impl(input, false); }

// Keep this in step with `parse_type_impl`: a new way to start a type belongs in both. It does not
// look into groups, so true is no promise of success: `[]` passes here and fails in
// `parse_bracket`.
bool peek_type_start(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr) return false;
  if (const Group* g = t->group()) return g->delimiter != Delimiter::Brace;
  if (const Ident* i = t->ident()) {
    return is_path_segment_ident(*i) || *i == "_" || *i == "fn" || *i == "unsafe" || *i == "extern" ||
           *i == "for" || *i == "impl";
  }
  return t->is_punct('&') || t->is_punct('*') || t->is_punct('!') || t->is_punct('<') ||
         peek_op(input, "::");
}

// Consumes nothing when there is no arrow. The type takes no `+`, so `-> A + B` ends after `A`.
Optional<ReturnType> parse_return_type(Cursor& input) {
  if (!peek_op(input, "->")) return std::nullopt;
  Op arrow = parse_op(input, "->", msg::unexpected_token);
  return ReturnType{arrow, Box<Type>(parse_type_impl(input, false))};
}

// ---- printing ----

namespace {

// The group's `regroup` keeps its default, `Keep`, so `regroup_fragments` has no mark to act on
// for the group itself.
void type_push_group(Delimiter delimiter, Span span, TokenStream inner, TokenStream& out) {
  out.push(Group{delimiter, std::move(inner), span});
}

}  // namespace

void to_tokens(const TypePath& ty, TokenStream& out) { print_qpath(ty.qself, ty.path, out); }

void to_tokens(const TypeReference& ty, TokenStream& out) {
  out.push(ty.and_token);
  if (ty.lifetime) to_tokens(*ty.lifetime, out);
  if (ty.mut_token) out.push(*ty.mut_token);
  to_tokens(*ty.elem, out);
}

void to_tokens(const TypePtr& ty, TokenStream& out) {
  out.push(ty.star);
  out.push(ty.const_or_mut);
  to_tokens(*ty.elem, out);
}

void to_tokens(const TypeSlice& ty, TokenStream& out) {
  TokenStream inner;
  to_tokens(*ty.elem, inner);
  type_push_group(Delimiter::Bracket, ty.bracket, std::move(inner), out);
}

void to_tokens(const TypeArray& ty, TokenStream& out) {
  TokenStream inner;
  to_tokens(*ty.elem, inner);
  inner.push(ty.semi);
  to_tokens(*ty.len, inner);
  type_push_group(Delimiter::Bracket, ty.bracket, std::move(inner), out);
}

void to_tokens(const TypeTuple& ty, TokenStream& out) {
  TokenStream inner;
  print_punctuated(ty.elems, inner);
  // A one-tuple needs its comma even when built by hand.
  if (ty.elems.size() == 1 && !ty.elems.trailing()) to_tokens(Op::make(","), inner);
  type_push_group(Delimiter::Parenthesis, ty.paren, std::move(inner), out);
}

void to_tokens(const TypeParen& ty, TokenStream& out) {
  TokenStream inner;
  to_tokens(*ty.elem, inner);
  type_push_group(Delimiter::Parenthesis, ty.paren, std::move(inner), out);
}

void to_tokens(const TypeGroup& ty, TokenStream& out) {
  TokenStream inner;
  to_tokens(*ty.elem, inner);
  // Parentheses are valid around any type (`&'static (dyn A + B)`).
  out.push(marked_fragment(std::move(inner), ty.group, Regroup::Parenthesize));
}

void to_tokens(const Abi& abi, TokenStream& out) {
  out.push(abi.extern_token);
  if (abi.name) out.push(*abi.name);
}

void to_tokens(const BareFnArg& arg, TokenStream& out) {
  to_tokens(arg.attrs, out);
  if (arg.name) {
    out.push(*arg.name);
    // A named argument built without a colon still gets one; a colon without a name is not
    // printed.
    out.push(arg.colon ? *arg.colon : Punct{':', Spacing::Alone, Span::call_site()});
  }
  to_tokens(*arg.ty, out);
}

void to_tokens(const BareVariadic& variadic, TokenStream& out) {
  to_tokens(variadic.attrs, out);
  if (variadic.name) {
    out.push(*variadic.name);
    out.push(variadic.colon ? *variadic.colon : Punct{':', Spacing::Alone, Span::call_site()});
  }
  to_tokens(variadic.dots, out);
  if (variadic.comma) out.push(*variadic.comma);
}

void to_tokens(const TypeBareFn& ty, TokenStream& out) {
  if (ty.lifetimes) to_tokens(*ty.lifetimes, out);
  if (ty.unsafe_token) out.push(*ty.unsafe_token);
  if (ty.abi) to_tokens(*ty.abi, out);
  out.push(ty.fn_token);
  TokenStream inner;
  print_punctuated(ty.inputs, inner);
  if (ty.variadic) {
    // Separates the last input from `...`. A parsed `fn(A, ...)` has the comma as the inputs'
    // trailing separator and needs no other; with no inputs, `fn(...)` must not begin with one.
    if (!ty.inputs.empty() && !ty.inputs.trailing()) to_tokens(Op::make(","), inner);
    to_tokens(*ty.variadic, inner);
  }
  type_push_group(Delimiter::Parenthesis, ty.paren, std::move(inner), out);
  if (ty.output) to_tokens(*ty.output, out);
}

void to_tokens(const TypeNever& ty, TokenStream& out) { out.push(ty.bang); }

void to_tokens(const TypeTraitObject& ty, TokenStream& out) {
  if (ty.dyn_token) out.push(*ty.dyn_token);
  print_punctuated(ty.bounds, out, "+");
}

void to_tokens(const TypeImplTrait& ty, TokenStream& out) {
  out.push(ty.impl_token);
  print_punctuated(ty.bounds, out, "+");
}

void to_tokens(const TypeInfer& ty, TokenStream& out) { out.push(ty.underscore); }

void to_tokens(const TypeMacro& ty, TokenStream& out) {
  to_tokens(ty.path, out);
  out.push(ty.bang);
  out.push(ty.delimited);
}

// The parser above never makes this kind; it comes only from code that builds types itself.
void to_tokens(const TypeVerbatim& ty, TokenStream& out) { out.extend(ty.tokens); }

void to_tokens(const Type& ty, TokenStream& out) {
  // Most types printed are a plain path (`u32`, `Option<T>`): straight to
  // the path, without the dispatch over every kind.
  if (const TypePath* path = ty.as<TypePath>(); path != nullptr && !path->qself) {
    to_tokens(path->path, out);
    return;
  }
  // Each alternative of `kind` needs its own `to_tokens` for this call to compile. Boxed elements
  // come back through this function, and a path with a `qself` takes this way to reach
  // `print_qpath`.
  visit([&out](const auto& k) { to_tokens(k, out); }, ty.kind);
}

}  // namespace syntax
