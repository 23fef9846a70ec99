/*
 * Parses, queries and prints paths: plain ones, ones behind a self type such as `<T as Tr>::f`,
 * and the arguments of their segments. `parse_qpath` and `parse_path` hand over to
 * `parse_segments`, which reads one segment at a time with `parse_segment_into`, and that one
 * calls the argument parsers. Segments and separators sit in two parallel lists that parsing fills
 * in step and printing merges again. The parsers advance the cursor they are given and report bad
 * input through `fail`; the peek functions leave it in place.
 */
#include "syntax/path.h"

#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/special_members.h"
#include "syntax/type.h"

namespace syntax {

WEXOM_DEFAULT_SPECIAL_MEMBERS(Path);
WEXOM_DEFAULT_SPECIAL_MEMBERS(ExprPath);
WEXOM_DEFAULT_SPECIAL_MEMBERS(QSelf);

GenericArgument::GenericArgument() = default;
GenericArgument::GenericArgument(Lifetime alt) : value(std::move(alt)) {}
GenericArgument::GenericArgument(Box<Type> alt) : value(std::move(alt)) {}
GenericArgument::GenericArgument(Box<Expr> alt) : value(std::move(alt)) {}
GenericArgument::GenericArgument(AssocType alt) : value(std::move(alt)) {}
GenericArgument::GenericArgument(AssocConst alt) : value(std::move(alt)) {}
GenericArgument::GenericArgument(Constraint alt) : value(std::move(alt)) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(GenericArgument);

PathSegment::PathSegment() = default;
WEXOM_DEFAULT_SPECIAL_MEMBERS(PathSegment);

PathSegment PathSegment::make(Ident ident) {
  PathSegment segment;
  segment.ident = std::move(ident);
  return segment;
}

// ---- parsing ----

bool is_path_segment_ident(const Ident& ident) {
  // Most names are no keyword: they are settled by the one keyword lookup.
  if (!is_keyword(ident)) return ident.raw || ident.name != "_";
  // Of the keywords just these four may stand in a path: `crate` gives true, `fn` false.
  const std::string& n = ident.name;
  return n == "self" || n == "super" || n == "crate" || n == "Self";
}

// Descends into groups, because a flat scan would miss the `Self` in `(u8, [Self; 2])`, which lies
// two groups down.
bool mentions_self(const TokenStream& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TokenTree& tree = tokens[i];
    if (tree.is_ident("Self")) return true;
    const Group* group = tree.group();
    if (group != nullptr && mentions_self(group->stream)) return true;
  }
  return false;
}

// Looks `n` trees ahead for a usable name or a leading `::`. A `<` gives false, so a caller that
// also accepts `<T>::f` has to test for it separately.
bool peek_path_start(const Cursor& input, std::size_t n) {
  const TokenTree* t = input.peek(n);
  if (t == nullptr) return false;
  if (const Ident* i = t->ident()) return is_path_segment_ident(*i);
  return peek_op(input, "::", n);
}

namespace {

// `=` on its own, not the start of `==` or `=>`.
bool peek_lone_eq(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr || !t->is_punct('=')) return false;
  if (t->punct()->spacing == Spacing::Alone) return true;
  // A joint `=` may still stand alone in meaning: in `N=-1` it touches the `-`, yet it is no `==`
  // or `=>` and counts as lone.
  return !input.peek_punct('=', 1) && !input.peek_punct('>', 1);
}

// `:` on its own, not the start of `::`.
bool peek_lone_colon(const Cursor& input) {
  return input.peek_punct(':') && !peek_op(input, "::");
}

// The caller must have peeked a punctuation token, since `punct()` is dereferenced without a test.
// It takes a single token, enough for `,` but not for `::`.
Op take_punct_op(Cursor& input) {
  Op op;
  op.puncts[0] = *input.next().punct();
  op.len = 1;
  return op;
}

// The single segment of a parsed argument that could name an associated
// item: `Item` or `Assoc<'a>`, nothing else.
const PathSegment* assoc_segment(const Type& ty) {
  // Null for `a::B`, `::B`, `<T>::B` and `Fn(A)`. The result points into `ty`, so it must not be
  // used once `ty` is moved or gone.
  const TypePath* p = ty.as<TypePath>();
  if (p == nullptr || p->qself || p->path.leading_colon || p->path.segments.size() != 1) {
    return nullptr;
  }
  const PathSegment& seg = p->path.segments[0];
  return seg.parenthesized() ? nullptr : &seg;
}

GenericArgument parse_generic_argument(Cursor& input) {
  if (peek_lifetime(input)) return GenericArgument{parse_lifetime(input)};
  if (peek_const_arg(input)) return GenericArgument{Box<Expr>(parse_const_arg(input))};
  if (!peek_type_start(input)) {
    fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_generic_argument);
  }
  // The forms left all begin like a type, so the type is read first and the token after it
  // decides. In `Item<'a> = u8` the type `Item<'a>` is read, then the `=` makes its name and
  // generics the head of an associated type. `ty` must stay unmoved until `seg` is no longer
  // needed.
  Type ty = parse_type(input);
  const PathSegment* seg = assoc_segment(ty);
  if (seg != nullptr && peek_lone_eq(input)) {
    Optional<AngleBracketedArgs> generics;
    if (const AngleBracketedArgs* a = seg->angle_bracketed()) generics = *a;
    Punct eq = *input.next().punct();
    if (peek_const_arg(input)) {
      return GenericArgument{
          AssocConst{seg->ident, std::move(generics), eq, Box<Expr>(parse_const_arg(input))}};
    }
    return GenericArgument{AssocType{seg->ident, std::move(generics), eq, Box<Type>(parse_type(input))}};
  }
  if (seg != nullptr && peek_lone_colon(input)) {
    Constraint c{seg->ident, std::nullopt, *input.next().punct(), {}};
    if (const AngleBracketedArgs* a = seg->angle_bracketed()) c.generics = *a;
    Punctuated<TypeParamBound> bounds = parse_bounds(input, true);
    // Each bound is boxed in its order and the separators move over as a whole, so both lists keep
    // matching positions.
    for (TypeParamBound& b : bounds.items) c.bounds.items.push_back(Box<TypeParamBound>(std::move(b)));
    c.bounds.seps = std::move(bounds.seps);
    return GenericArgument{std::move(c)};
  }
  return GenericArgument{Box<Type>(std::move(ty))};
}

ParenthesizedArgs parse_parenthesized_args(Cursor& input) {
  const Group& group = *input.next().group();
  ParenthesizedArgs args{group.span, {}, std::nullopt};
  Cursor inner = input.enter(group);
  // `()` skips the loop, and a trailing comma is kept: `(A,)` gives one input and one separator.
  while (!inner.eof()) {
    args.inputs.items.push_back(Box<Type>(parse_type(inner)));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) fail(inner.span(), msg::expected_comma_or_rparen);
    args.inputs.seps.push_back(take_punct_op(inner));
  }
  // The `->` stands after the parentheses, so it is read from the outer cursor, which `next` has
  // already moved past the group.
  args.output = parse_return_type(input);
  return args;
}

// The segment made at the end of `segments`, where it is kept.
void parse_segment_into(Cursor& input, PathStyle style, std::vector<PathSegment>& segments) {
  const TokenTree* t = input.peek();
  if (t == nullptr || t->ident() == nullptr || !is_path_segment_ident(*t->ident())) {
    fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_identifier);
  }
  // `seg` stays valid while its arguments are parsed, because nested paths fill vectors of their
  // own and nothing else is added to `segments` meanwhile.
  PathSegment& seg = segments.emplace_back();
  seg.ident = *input.next().ident();
  // Offset 2 looks past the two tokens of `::`. `f::<T>` is read in both styles, but `f<T>` and
  // `Fn(A)` just in type style, since in an expression the `<` may be a comparison and the
  // parentheses a call. In `a::b` the `::` is left for `parse_segments`.
  if (peek_op(input, "::") && input.peek_punct('<', 2)) {
    seg.arguments = parse_angle_bracketed_args(input);
  } else if (style == PathStyle::Type && input.peek_punct('<')) {
    seg.arguments = parse_angle_bracketed_args(input);
  } else if (style == PathStyle::Type && peek_group(input, Delimiter::Parenthesis)) {
    seg.arguments = parse_parenthesized_args(input);
  }
}

// Segments after the last `::` consumed (or at the start): at least one.
void parse_segments(Cursor& input, Path& path, PathStyle style) {
  while (true) {
    parse_segment_into(input, style, path.segments.items);
    // The `::` is taken just when an identifier follows its two tokens. In `a::*` the path ends
    // after `a` and the `::` stays in the input for the caller. In `a::fn` it is taken, and the
    // next round fails on the keyword.
    const TokenTree* after = input.peek(2);
    if (!peek_op(input, "::") || after == nullptr || after->ident() == nullptr) return;
    path.segments.seps.push_back(parse_op(input, "::", msg::expected_colon2));
  }
}

}  // namespace

// Nesting is counted by the types, bounds and groups within.
AngleBracketedArgs parse_angle_bracketed_args(Cursor& input) {
  AngleBracketedArgs args;
  if (peek_op(input, "::")) args.colon2 = parse_op(input, "::", msg::expected_colon2);
  args.lt = parse_punct(input, '<', msg::expected_lt);
  // `<>` gives no arguments, and `<A,>` one argument with one separator, as the comma leads back
  // to this test. The loop is left normally just with `>` next, which is why the closing token
  // below is taken without a check.
  while (!input.peek_punct('>')) {
    args.args.items.push_back(parse_generic_argument(input));
    if (input.peek_punct(',')) {
      args.args.seps.push_back(take_punct_op(input));
      continue;
    }
    if (!input.peek_punct('>')) fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_comma_or_gt);
  }
  args.gt = *input.next().punct();
  return args;
}

Path parse_path(Cursor& input, PathStyle style) {
  Path path;
  if (peek_op(input, "::")) path.leading_colon = parse_op(input, "::", msg::expected_colon2);
  parse_segments(input, path, style);
  return path;
}

// Takes names without arguments. Unlike `parse_segments` it commits to each `::` it sees, so
// `a::<T>` fails at the `<`, while in `a<T>` the `<` is left in the input.
Path parse_mod_style_path(Cursor& input) {
  Path path;
  if (peek_op(input, "::")) path.leading_colon = parse_op(input, "::", msg::expected_colon2);
  while (true) {
    const TokenTree* t = input.peek();
    if (t == nullptr || t->ident() == nullptr || !is_path_segment_ident(*t->ident())) {
      fail(input.span(), input.eof() ? msg::unexpected_end : msg::expected_identifier);
    }
    path.segments.items.push_back(PathSegment::make(*input.next().ident()));
    if (!peek_op(input, "::")) return path;
    path.segments.seps.push_back(parse_op(input, "::", msg::expected_colon2));
  }
}

Path parse_qpath(Cursor& input, Optional<QSelf>& qself, PathStyle style) {
  if (!input.peek_punct('<')) {
    // Clears what the caller's object held before, or an old self type would be paired with the
    // new path.
    qself.reset();
    return parse_path(input, style);
  }
  Punct lt = *input.next().punct();
  Type ty = parse_type(input);
  Path path;
  Optional<Ident> as_token;
  // Counts the segments of the trait, which print inside the angle brackets: 2 of the 3 in `<T as
  // a::Tr>::f`, and 0 in `<T>::f`. A trait path has at least one segment, so 0 also means that
  // there was no `as`.
  std::size_t position = 0;
  if (input.peek_ident("as")) {
    as_token = *input.next().ident();
    // The trait is in type style whatever `style` says, so `<T as Into<U>>::into` also parses in
    // an expression.
    path = parse_path(input, PathStyle::Type);
    position = path.segments.size();
  }
  Punct gt = parse_punct(input, '>', msg::expected_gt);
  Op colon2 = parse_op(input, "::", msg::expected_colon2);
  // Without a trait no segment precedes this `::`, so it is stored as the leading colon. With one
  // it separates the trait's last segment from the next, which keeps separator `i - 1` in front of
  // segment `i`, as `print_qpath` expects.
  if (position == 0) {
    path.leading_colon = colon2;
  } else {
    path.segments.seps.push_back(colon2);
  }
  parse_segments(input, path, style);
  // Set last, so a failure above leaves the caller's `qself` as it was.
  qself = QSelf{lt, Box<Type>(std::move(ty)), position, std::move(as_token), gt};
  return path;
}

ExprPath parse_expr_path(Cursor& input) {
  ExprPath out;
  out.path = parse_qpath(input, out.qself, PathStyle::Expr);
  return out;
}

// ---- operations ----

AngleBracketedArgs AngleBracketedArgs::make() {
  return AngleBracketedArgs{std::nullopt, Punct{'<', Spacing::Alone, Span::call_site()}, {},
                            Punct{'>', Spacing::Alone, Span::call_site()}};
}

Path Path::from_ident(Ident ident) {
  Path path;
  path.segments.items.push_back(PathSegment::make(std::move(ident)));
  return path;
}

// Gives the name of a bare `a`, and null for `::a`, `a::b` and `a<T>`. The pointer refers into
// this path.
const Ident* Path::get_ident() const {
  if (leading_colon || segments.size() != 1 || segments[0].has_arguments()) return nullptr;
  return &segments[0].ident;
}

void Path::push_segment(Ident ident) { segments.push(PathSegment::make(std::move(ident)), "::"); }

// ---- printing ----

void to_tokens(const AngleBracketedArgs& args, TokenStream& out) {
  if (args.colon2) to_tokens(*args.colon2, out);
  out.push(args.lt);
  print_punctuated(args.args, out);
  out.push(args.gt);
}

void to_tokens(const GenericArgument& arg, TokenStream& out) {
  if (const Expr* e = arg.const_arg()) {
    to_const_arg_tokens(*e, out);
    return;
  }
  // `out` may already hold tokens, so this marks where the argument's first tree will land. For a
  // `TypeGroup` that tree has to be a `Group`, or the `get<Group>` below panics.
  std::size_t at = out.size();
  visit([&out](const auto& a) { to_tokens(a, out); }, arg.value);
  // A fragment alone as an argument needs no grouping, and may be a const
  // kept as a type (`Arr<$e>` with `$e = N`), which parentheses would break.
  const Type* ty = arg.type();
  if (ty != nullptr && ty->as<TypeGroup>() != nullptr) get<Group>(out.tree_mut(at).kind).regroup = Regroup::Keep;
}

namespace {

// Works for any node with an `ident` and optional `generics`, the part that comes before the `=`
// or `:`.
template <class Assoc>
void print_assoc_head(const Assoc& assoc, TokenStream& out) {
  out.push(assoc.ident);
  if (assoc.generics) to_tokens(*assoc.generics, out);
}

}  // namespace

void to_tokens(const AssocType& assoc, TokenStream& out) {
  print_assoc_head(assoc, out);
  out.push(assoc.eq);
  to_tokens(*assoc.ty, out);
}

void to_tokens(const AssocConst& assoc, TokenStream& out) {
  print_assoc_head(assoc, out);
  out.push(assoc.eq);
  to_const_arg_tokens(*assoc.value, out);
}

void to_tokens(const Constraint& constraint, TokenStream& out) {
  print_assoc_head(constraint, out);
  out.push(constraint.colon);
  print_punctuated(constraint.bounds, out, "+");
}

void to_tokens(const ReturnType& output, TokenStream& out) {
  to_tokens(output.arrow, out);
  to_tokens(*output.ty, out);
}

void to_tokens(const ParenthesizedArgs& args, TokenStream& out) {
  // The inputs need a stream of their own, which becomes the content of the group; the return type
  // follows outside it.
  TokenStream inner;
  print_punctuated(args.inputs, inner);
  out.push(Group{Delimiter::Parenthesis, std::move(inner), args.paren});
  if (args.output) to_tokens(*args.output, out);
}

void to_tokens(const PathSegment& segment, TokenStream& out) {
  out.push(segment.ident);
  if (const AngleBracketedArgs* a = segment.angle_bracketed()) to_tokens(*a, out);
  if (const ParenthesizedArgs* p = segment.parenthesized()) to_tokens(*p, out);
}

void to_tokens(const Path& path, TokenStream& out) {
  // One segment, the usual path, printed without the walk over separators.
  if (!path.leading_colon && path.segments.items.size() == 1 && path.segments.seps.empty()) {
    to_tokens(path.segments.items[0], out);
    return;
  }
  if (path.leading_colon) to_tokens(*path.leading_colon, out);
  print_punctuated(path.segments, out, "::");
}

void print_qpath(const Optional<QSelf>& qself, const Path& path, TokenStream& out) {
  if (!qself) {
    to_tokens(path, out);
    return;
  }
  const auto& segs = path.segments;
  // Caps a position beyond the end of the path, in which case all segments print inside the
  // brackets.
  std::size_t position = qself->position < segs.size() ? qself->position : segs.size();
  out.push(qself->lt);
  to_tokens(*qself->ty, out);
  if (position > 0) {
    out.push(qself->as_token ? *qself->as_token : Ident{"as", Span::call_site()});
    // With a trait the leading colon belongs to it, as in `<T as ::a::Tr>::f`. Without one it is
    // the `::` after the `>` and is printed in the loop.
    if (path.leading_colon) to_tokens(*path.leading_colon, out);
  }
  // For `<T as a::Tr>::f` the position is 2: round 0 prints `a`, round 1 `::Tr`, and round 2
  // closes with `>` before it prints `::` and `f`. Where the path stores no separator, a new `::`
  // is made.
  for (std::size_t i = 0; i < segs.size(); ++i) {
    if (i == position) {
      out.push(qself->gt);
      if (position == 0) {
        to_tokens(path.leading_colon ? *path.leading_colon : Op::make("::"), out);
      } else {
        to_tokens(i - 1 < segs.seps.size() ? segs.seps[i - 1] : Op::make("::"), out);
      }
    } else if (i > 0) {
      to_tokens(i - 1 < segs.seps.size() ? segs.seps[i - 1] : Op::make("::"), out);
    }
    to_tokens(segs[i], out);
  }
  // The loop stops before reaching a position equal to the segment count, so the closing `>` is
  // still due, also for a path with no segments.
  if (position == segs.size()) out.push(qself->gt);
}

void to_tokens(const ExprPath& path, TokenStream& out) { print_qpath(path.qself, path.path, out); }

}  // namespace syntax
