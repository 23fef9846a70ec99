/*
 * Parses Rust expressions from a token cursor into a tree of `Expr` nodes and prints such a tree
 * back as tokens. Parsing descends from `parse_binary`, which climbs operator precedence, through
 * `parse_unary` and `parse_postfix` to `parse_primary`, and returns to `parse_binary` for the
 * contents of groups. Forms that are not modelled, such as `if`, `match` or closures, are kept as
 * raw tokens so that printing can still reproduce them. The functions share the caller's cursor: a
 * peek leaves it in place, a parse moves it past what it took, and a failure throws
 * `ParseFailure`. Nesting is charged to the cursor's depth, which bounds the recursion.
 */
#include "syntax/expr.h"

#include <string>

#include "syntax/fragment_marks.h"
#include "syntax/lifetime.h"
#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/special_members.h"
#include "syntax/type.h"

namespace syntax {

// Every node type is wrapped by moving it into `kind`. A new node type needs a constructor here
// and a `to_tokens` overload for the visit at the end of the file.
Expr::Expr(ExprLit alt) : kind(std::move(alt)) {}
Expr::Expr(ExprPath alt) : kind(std::move(alt)) {}
Expr::Expr(ExprUnary alt) : kind(std::move(alt)) {}
Expr::Expr(ExprReference alt) : kind(std::move(alt)) {}
Expr::Expr(ExprBinary alt) : kind(std::move(alt)) {}
Expr::Expr(ExprCast alt) : kind(std::move(alt)) {}
Expr::Expr(ExprCall alt) : kind(std::move(alt)) {}
Expr::Expr(ExprMethodCall alt) : kind(std::move(alt)) {}
Expr::Expr(ExprField alt) : kind(std::move(alt)) {}
Expr::Expr(ExprIndex alt) : kind(std::move(alt)) {}
Expr::Expr(ExprTry alt) : kind(std::move(alt)) {}
Expr::Expr(ExprParen alt) : kind(std::move(alt)) {}
Expr::Expr(ExprTuple alt) : kind(std::move(alt)) {}
Expr::Expr(ExprArray alt) : kind(std::move(alt)) {}
Expr::Expr(ExprRepeat alt) : kind(std::move(alt)) {}
Expr::Expr(ExprBlock alt) : kind(std::move(alt)) {}
Expr::Expr(ExprGroup alt) : kind(std::move(alt)) {}
Expr::Expr(ExprMacro alt) : kind(std::move(alt)) {}
Expr::Expr(ExprStruct alt) : kind(std::move(alt)) {}
Expr::Expr(ExprVerbatim alt) : kind(std::move(alt)) {}
WEXOM_DEFAULT_SPECIAL_MEMBERS(Expr);

// ---- parsing ----

namespace {

// Binding strength of binary operators, loosest first.
enum Prec : int { Assign = 1, Range, Or, And, Compare, BitOr, BitXor, BitAnd, Shift, Arith, Term, Cast };

// Spelling and `Prec` value of an operator made of punctuation. `as` has no entry because it is an
// identifier; `parse_binary` handles it on its own.
struct BinaryOp {
  std::string_view text;
  int prec;
};

// Searched front to back and the first match wins, so longer spellings stand before their own
// prefixes: `<<=` before `<<` before `<`. Keep that order when adding one.
constexpr BinaryOp binary_ops[] = {
    {"<<=", Assign}, {">>=", Assign}, {"..=", Range},  {"==", Compare}, {"!=", Compare},
    {"<=", Compare}, {">=", Compare}, {"&&", And},     {"||", Or},      {"<<", Shift},
    {">>", Shift},   {"+=", Assign},  {"-=", Assign},  {"*=", Assign},  {"/=", Assign},
    {"%=", Assign},  {"^=", Assign},  {"&=", Assign},  {"|=", Assign},  {"..", Range},
    {"+", Arith},    {"-", Arith},    {"*", Term},     {"/", Term},     {"%", Term},
    {"^", BitXor},   {"&", BitAnd},   {"|", BitOr},    {"<", Compare},  {">", Compare},
    {"=", Assign},
};

// The operator at the cursor, or null when the expression ends here. The result points into the
// static table, so it stays valid after the cursor moves on.
const BinaryOp* peek_binary_op(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr || t->punct() == nullptr) return nullptr;
  // `=>` and `->` end an expression rather than continue it; `...` is no
  // operator of an expression.
  if ((peek_op(input, "=>") || peek_op(input, "->") || peek_op(input, "..."))) return nullptr;
  for (const BinaryOp& op : binary_ops) {
    if (peek_op(input, op.text)) return &op;
  }
  return nullptr;
}

bool peek_range_op(const Cursor& input) { return peek_op(input, "..=") || peek_op(input, ".."); }

// Call only once `peek_range_op` has said yes; otherwise it fails as an unexpected token.
Op parse_range_op(Cursor& input) {
  return parse_op(input, peek_op(input, "..=") ? "..=" : "..", msg::unexpected_token);
}

// Whether an expression can start here (for the optional end of a range).
bool peek_expr_start(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr) return false;
  if (t->group() != nullptr || t->literal() != nullptr) return true;
  // `as` cannot begin an operand, so a range followed by it stays open-ended and the cast is left
  // to the loop in `parse_binary`.
  if (const Ident* i = t->ident()) return *i != "as";
  return t->is_punct('-') || t->is_punct('!') || t->is_punct('*') || t->is_punct('&') ||
         t->is_punct('<') || t->is_punct('|') || t->is_punct('\'') || peek_op(input, "::");
}

// Keywords whose whole expression is kept as raw tokens. A raw identifier such as `r#match` is an
// ordinary name and is not matched.
bool is_verbatim_keyword(const Ident& ident) {
  // `async`, `try` and the like are identifiers in older editions and stay
  // paths here.
  static constexpr std::string_view keywords[] = {"if",    "match",    "loop", "while", "for",
                                                  "return", "break", "continue", "let", "move"};
  if (ident.raw) return false;
  for (std::string_view k : keywords) {
    if (ident.name == k) return true;
  }
  return false;
}

// Tokens up to the next `,` or `;` at this level, or the end: a form kept
// as written. Always takes at least one tree.
Expr parse_verbatim(Cursor& input) {
  ExprVerbatim verbatim;
  // The first tree is taken without a test, which guarantees progress. A group counts as one tree,
  // so in `return f(a, b), c` the comma inside the parentheses does not stop the scan and the
  // result is `return f(a, b)`.
  verbatim.tokens.push(input.next());
  while (!input.eof() && !input.peek_punct(',') && !input.peek_punct(';')) verbatim.tokens.push(input.next());
  return Expr{std::move(verbatim)};
}

Expr parse_binary(Cursor& input, int min_prec);

// Reads expressions until `inner` runs out. A trailing comma is allowed and recorded: `a, b` gives
// two items and one separator, `a, b,` two of each, and empty input an empty list. `message` is
// reported at the tree found where a comma should be.
Punctuated<Expr> parse_comma_list(Cursor& inner, const char* message) {
  Punctuated<Expr> list;
  while (!inner.eof()) {
    list.items.push_back(parse_binary(inner, Assign));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) fail(inner.span(), message);
    list.seps.push_back(parse_op(inner, ",", message));
  }
  return list;
}

// A statement this parser keeps as written: `let`, an item, an attribute.
bool peek_let_or_item(const Cursor& inner) {
  static constexpr std::string_view starts[] = {"let",  "fn",  "struct", "enum",   "impl", "trait",
                                                "type", "use", "mod",    "static", "extern", "pub"};
  // The pointer is used without a null check, so the caller must make sure that `inner` is not at
  // its end.
  const TokenTree* t = inner.peek();
  if (t->is_punct('#') || t->is_punct(';')) return true;
  const Ident* i = t->ident();
  if (i == nullptr || i->raw) return false;
  // `const { .. }` is an expression, while `const` before anything else starts an item.
  if (*i == "const") return !peek_group(inner, Delimiter::Brace, 1);
  for (std::string_view s : starts) {
    if (i->name == s) return true;
  }
  return false;
}

// The content of a block, when it is a list of expression statements.
bool parse_block_stmts(Cursor& inner, std::vector<Stmt>& stmts) {
  // False means that the content is not a plain list of expression statements; `stmts` may then be
  // partly filled, and `parse_block` clears it.
  while (!inner.eof()) {
    if (peek_let_or_item(inner)) return false;
    Stmt stmt{Box<Expr>(parse_binary(inner, Assign)), std::nullopt};
    if (inner.peek_punct(';')) stmt.semi = *inner.next().punct();
    // Only the last statement may lack its `;`. In `{ {a} b }` the first statement ends with
    // neither a semicolon nor the end of input, so the whole block is kept as written.
    bool ended = stmt.semi.has_value() || inner.eof();
    stmts.push_back(std::move(stmt));
    if (!ended) return false;
  }
  return true;
}

// The next tree must be a brace group, with any `unsafe` or `const` already consumed and passed as
// `prefix`. The group is consumed at once and its content is read through a separate cursor, so
// `input` stands just after the block even when the content cannot be followed.
Expr parse_block(Cursor& input, Optional<Ident> prefix) {
  const Group& group = *input.next().group();
  ExprBlock block{std::move(prefix), group.span, {}, std::nullopt};
  Cursor inner = input.enter(group);
  // A block whose content this parser does not follow is kept as written;
  // only running out of nesting depth stays an error.
  bool parsed = false;
  try {
    parsed = parse_block_stmts(inner, block.stmts);
  } catch (const ParseFailure& failure) {
    // The message text is what tells a depth error from the rest, so `msg::nesting_too_deep` has
    // to equal the text that `Cursor` throws; with a different text the error would be swallowed
    // and the block kept verbatim.
    if (failure.error.message == msg::nesting_too_deep) throw;
  }
  if (!parsed) {
    block.stmts.clear();
    block.verbatim = group.stream;
  }
  return Expr{std::move(block)};
}

// The comma decides the node: `()` is an empty tuple, `(a)` an `ExprParen`, and `(a,)` a tuple of
// one. The first element and its comma are read here and the remainder by `parse_comma_list`, then
// the two parts are joined in order.
Expr parse_paren_expr(Cursor& input) {
  const Group& group = *input.next().group();
  Cursor inner = input.enter(group);
  ExprTuple tuple{group.span, {}};
  if (inner.eof()) return Expr{std::move(tuple)};
  Expr first = parse_binary(inner, Assign);
  if (inner.eof()) return Expr{ExprParen{group.span, Box<Expr>(std::move(first))}};
  if (!inner.peek_punct(',')) fail(inner.span(), msg::expected_comma_or_rparen);
  tuple.elems.items.push_back(std::move(first));
  tuple.elems.seps.push_back(parse_op(inner, ",", msg::expected_comma_or_rparen));
  Punctuated<Expr> rest = parse_comma_list(inner, msg::expected_comma_or_rparen);
  for (Expr& e : rest.items) tuple.elems.items.push_back(std::move(e));
  for (Op& sep : rest.seps) tuple.elems.seps.push_back(sep);
  return Expr{std::move(tuple)};
}

// What follows the first expression decides the form: `[x; 4]` becomes an `ExprRepeat`, while
// `[]`, `[x]` and `[x, y]` become an `ExprArray`. A `;` after a later element, as in `[x, y; 4]`,
// is an error.
Expr parse_bracket_expr(Cursor& input) {
  const Group& group = *input.next().group();
  Cursor inner = input.enter(group);
  ExprArray array{group.span, {}};
  if (inner.eof()) return Expr{std::move(array)};
  Expr first = parse_binary(inner, Assign);
  if (inner.peek_punct(';')) {
    Punct semi = *inner.next().punct();
    Expr len = parse_binary(inner, Assign);
    if (!inner.eof()) fail(inner.span(), msg::expected_rbracket);
    return Expr{ExprRepeat{group.span, Box<Expr>(std::move(first)), semi, Box<Expr>(std::move(len))}};
  }
  array.elems.items.push_back(std::move(first));
  if (inner.eof()) return Expr{std::move(array)};
  if (!inner.peek_punct(',')) fail(inner.span(), msg::expected_comma_semi_or_rbracket);
  array.elems.seps.push_back(parse_op(inner, ",", msg::unexpected_token));
  Punctuated<Expr> rest = parse_comma_list(inner, msg::expected_comma_or_rbracket);
  for (Expr& e : rest.items) array.elems.items.push_back(std::move(e));
  for (Op& sep : rest.seps) array.elems.seps.push_back(sep);
  return Expr{std::move(array)};
}

// An undelimited group must hold exactly one expression. It keeps its own node, so a group holding
// `1 + 2` followed by `* 3` is multiplied as a whole instead of being regrouped by precedence. An
// empty group fails at the group's span, which is the inner cursor's end span.
Expr parse_none_group(Cursor& input) {
  const Group& group = *input.next().group();
  Cursor inner = input.enter(group);
  Expr e = parse_binary(inner, Assign);
  if (!inner.eof()) fail(inner.span(), msg::unexpected_token);
  return Expr{ExprGroup{group.span, Box<Expr>(std::move(e))}};
}

Expr parse_path_expr(Cursor& input) {
  ExprPath path = parse_expr_path(input);
  // In `a != b` the `!` belongs to the comparison, so it is taken as a macro bang only when no `=`
  // follows and a group with visible delimiters does. Otherwise nothing is consumed here and the
  // `!` is left for the caller.
  if (!path.qself && input.peek_punct('!') && !input.peek_punct('=', 1)) {
    const TokenTree* g = input.peek(1);
    if (g != nullptr && g->group() != nullptr && g->group()->delimiter != Delimiter::None) {
      Punct bang = *input.next().punct();
      return Expr{ExprMacro{std::move(path.path), bang, *input.next().group()}};
    }
  }
  // Any path directly before a brace group is read as a struct literal, whose body is stored
  // unparsed. `if x { .. }` does not get here, since `parse_primary` takes everything from `if`
  // onward as raw tokens.
  if (peek_group(input, Delimiter::Brace)) {
    return Expr{ExprStruct{std::move(path.qself), std::move(path.path), *input.next().group()}};
  }
  return Expr{std::move(path)};
}

// Reads one operand without prefix operators or postfix links. The order of the tests matters:
// `unsafe {` and `const {` are recognised before the keyword and path checks.
Expr parse_primary(Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr) fail(input.span(), msg::unexpected_end);
  if (t->literal() != nullptr) return Expr{ExprLit{input.next()}};
  if (const Group* g = t->group()) {
    switch (g->delimiter) {
      case Delimiter::Parenthesis: return parse_paren_expr(input);
      case Delimiter::Bracket: return parse_bracket_expr(input);
      case Delimiter::Brace: return parse_block(input, std::nullopt);
      case Delimiter::None: return parse_none_group(input);
    }
  }
  if (const Ident* i = t->ident()) {
    if (*i == "true" || *i == "false") return Expr{ExprLit{input.next()}};
    if ((*i == "unsafe" || *i == "const") && peek_group(input, Delimiter::Brace, 1)) {
      Ident prefix = *input.next().ident();
      return parse_block(input, std::move(prefix));
    }
    if (is_verbatim_keyword(*i)) return parse_verbatim(input);
    if (is_path_segment_ident(*i)) return parse_path_expr(input);
    fail(input.span(), msg::expected_expression);
  }
  if (t->is_punct('<') || peek_op(input, "::")) return parse_path_expr(input);
  // The start of a closure, a loop or block label, or an attribute.
  if (t->is_punct('|') || t->is_punct('\'') || t->is_punct('#')) return parse_verbatim(input);
  fail(input.span(), msg::expected_expression);
}

// `.` on its own, not the start of `..`.
bool peek_dot(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr || !t->is_punct('.')) return false;
  return t->punct()->spacing == Spacing::Alone || !input.peek_punct('.', 1);
}

// The cursor must be at the dot, with `base` already parsed.
Expr parse_dot(Cursor& input, Expr base) {
  Punct dot = *input.next().punct();
  const TokenTree* t = input.peek();
  // A tuple index. Any literal is accepted, so `t.0.1`, whose `0.1` is lexed as one float literal,
  // becomes a single field access with that token as its member.
  if (t != nullptr && t->literal() != nullptr) {
    return Expr{ExprField{Box<Expr>(std::move(base)), dot, input.next()}};
  }
  if (t == nullptr || t->ident() == nullptr) fail(input.span(), msg::expected_identifier);
  Ident member = *input.next().ident();
  Optional<AngleBracketedArgs> turbofish;
  if (peek_op(input, "::") && input.peek_punct('<', 2)) turbofish = parse_angle_bracketed_args(input);
  if (peek_group(input, Delimiter::Parenthesis)) {
    const Group& group = *input.next().group();
    Cursor inner = input.enter(group);
    return Expr{ExprMethodCall{Box<Expr>(std::move(base)), dot, std::move(member), std::move(turbofish),
                               group.span, parse_comma_list(inner, msg::expected_comma_or_rparen)}};
  }
  // Generic arguments after a member name make sense only for a method call.
  if (turbofish) fail(input.span(), msg::expected_lparen);
  return Expr{ExprField{Box<Expr>(std::move(base)), dot, TokenTree(std::move(member))}};
}

// Wraps `e` once per link, from left to right: `a.b()?` becomes a try around a method call on `a`.
// The guard starts with zero levels and gains one per link, all given back on return.
Expr parse_postfix(Cursor& input, Expr e) {
  // Each link nests the expression one level deeper: `f()()()` is as deep
  // as it is long.
  Cursor::DepthGuard chain(input, 0);
  while (true) {
    if (input.peek_punct('?') && !input.peek_punct('=', 1)) {
      chain.add();
      e = Expr{ExprTry{Box<Expr>(std::move(e)), *input.next().punct()}};
    } else if (peek_dot(input)) {
      chain.add();
      e = parse_dot(input, std::move(e));
    } else if (peek_group(input, Delimiter::Parenthesis)) {
      chain.add();
      const Group& group = *input.next().group();
      Cursor inner = input.enter(group);
      e = Expr{ExprCall{Box<Expr>(std::move(e)), group.span, parse_comma_list(inner, msg::expected_comma_or_rparen)}};
    } else if (peek_group(input, Delimiter::Bracket)) {
      chain.add();
      const Group& group = *input.next().group();
      Cursor inner = input.enter(group);
      Expr index = parse_binary(inner, Assign);
      if (!inner.eof()) fail(inner.span(), msg::expected_rbracket);
      e = Expr{ExprIndex{Box<Expr>(std::move(e)), group.span, Box<Expr>(std::move(index))}};
    } else {
      return e;
    }
  }
}

// Prefix operators recurse into themselves and only then reach the postfix links, so `-a.b`
// negates `a.b`. Casts and binary operators are left to `parse_binary`, which makes `-x as T` a
// cast of `-x`. `&&x` in operand position is two references, since one `&` is taken per call.
Expr parse_unary(Cursor& input) {
  const TokenTree* t = input.peek();
  if (t != nullptr && (t->is_punct('-') || t->is_punct('!') || t->is_punct('*'))) {
    Cursor::DepthGuard guard(input);
    Punct op = *input.next().punct();
    return Expr{ExprUnary{op, Box<Expr>(parse_unary(input))}};
  }
  if (t != nullptr && t->is_punct('&')) {
    Cursor::DepthGuard guard(input);
    Punct and_token = *input.next().punct();
    Optional<Ident> mut_token;
    if (input.peek_ident("mut")) mut_token = *input.next().ident();
    return Expr{ExprReference{and_token, std::move(mut_token), Box<Expr>(parse_unary(input))}};
  }
  return parse_postfix(input, parse_primary(input));
}

// `..b`, `..=b`, `..`.
Expr parse_prefix_range(Cursor& input) {
  Op op = parse_range_op(input);
  Optional<Box<Expr>> right;
  // The end of the range takes every operator that binds tighter than a range: `..n + 1` runs up
  // to `n + 1`.
  if (peek_expr_start(input)) right = Box<Expr>(parse_binary(input, Range + 1));
  return Expr{ExprBinary{std::nullopt, op, std::move(right)}};
}

// Precedence climbing: takes operators of strength `min_prec` or more and leaves weaker ones to
// the caller. For `1 + 2 * 3`, `+` has strength 10, so its right side is parsed with 11; `*` has
// 11 and is taken there, giving `1 + (2 * 3)`. For `a - b - c`, the second `-` has 10, below 11,
// so the loop here takes it and the result is `(a - b) - c`.
Expr parse_binary(Cursor& input, int min_prec) {
  Cursor::DepthGuard guard(input);
  Expr lhs = peek_range_op(input) ? parse_prefix_range(input) : parse_unary(input);
  // Each operator of a left-nested chain (`1 + 1 + ...`, `x as A as B`)
  // puts the expression so far one level deeper.
  Cursor::DepthGuard chain(input, 0);
  while (true) {
    if (input.peek_ident("as")) {
      // The right operand of `*` is parsed with a minimum of 12, which equals `Cast`, so `a * b as
      // T` casts `b` alone.
      if (Cast < min_prec) return lhs;
      chain.add();
      Ident as_token = *input.next().ident();
      lhs = Expr{ExprCast{Box<Expr>(std::move(lhs)), std::move(as_token), Box<Type>(parse_type_no_plus(input))}};
      continue;
    }
    const BinaryOp* op = peek_binary_op(input);
    if (op == nullptr || op->prec < min_prec) return lhs;
    chain.add();
    Op token = parse_op(input, op->text, msg::unexpected_token);
    Optional<Box<Expr>> right;
    if (op->prec == Range) {
      if (peek_expr_start(input)) right = Box<Expr>(parse_binary(input, Range + 1));
    } else {
      // Assignment passes its own strength on instead of one more, which makes it group to the
      // right: `a = b = c` is `a = (b = c)`.
      right = Box<Expr>(parse_binary(input, op->prec == Assign ? Assign : op->prec + 1));
    }
    lhs = Expr{ExprBinary{Box<Expr>(std::move(lhs)), token, std::move(right)}};
  }
}

}  // namespace

// The entry for other parsers. It stops after one full expression, and checking that nothing
// unwanted follows is up to the caller.
Expr parse_expr(Cursor& input) {
  if (input.eof()) fail(input.span(), msg::unexpected_end);
  return parse_binary(input, Assign);
}

namespace {

// Looks only at the first one or two trees. A bare path gives false although `parse_const_arg`
// accepts one, because those tokens could equally be a type.
bool peek_plain_const_arg(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr) return false;
  if (t->literal() != nullptr || t->is_ident("true") || t->is_ident("false")) return true;
  if (t->is_punct('-')) {
    const TokenTree* n = input.peek(1);
    return n != nullptr && n->literal() != nullptr;
  }
  return peek_group(input, Delimiter::Brace);
}

}  // namespace

// The content of an undelimited group is examined through a temporary cursor, so `input` and its
// depth are untouched. Only one such layer is opened.
bool peek_const_arg(const Cursor& input) {
  // A `$l:literal` or `$e:expr` fragment that begins like a const argument.
  if (peek_group(input, Delimiter::None)) return peek_plain_const_arg(Cursor(input.peek()->group()->stream));
  return peek_plain_const_arg(input);
}

// Takes a restricted set of forms instead of calling `parse_expr`, because a `>` after the
// argument may close the generic list: in `<3>`, the binary parser would read it as a comparison.
// Full expressions are possible inside braces or an undelimited group.
Expr parse_const_arg(Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr) fail(input.span(), msg::unexpected_end);
  if (t->literal() != nullptr || t->is_ident("true") || t->is_ident("false")) return Expr{ExprLit{input.next()}};
  if (t->is_punct('-') && input.peek(1) != nullptr && input.peek(1)->literal() != nullptr) {
    Punct minus = *input.next().punct();
    return Expr{ExprUnary{minus, Box<Expr>(Expr{ExprLit{input.next()}})}};
  }
  if (peek_group(input, Delimiter::Brace)) return parse_block(input, std::nullopt);
  if (peek_group(input, Delimiter::None)) return parse_none_group(input);
  if (peek_path_start(input)) return Expr{parse_expr_path(input)};
  fail(input.span(), msg::expected_const_arg);
}

// ---- printing ----

namespace {

// Reusing the recorded span keeps errors about the group located at its source.
void push_group(Delimiter delimiter, Span span, TokenStream inner, TokenStream& out) {
  out.push(Group{delimiter, std::move(inner), span});
}

}  // namespace

void to_tokens(const ExprLit& e, TokenStream& out) { out.push(e.token); }

void to_tokens(const ExprUnary& e, TokenStream& out) {
  out.push(e.op);
  to_tokens(*e.expr, out);
}

void to_tokens(const ExprReference& e, TokenStream& out) {
  out.push(e.and_token);
  if (e.mut_token) out.push(*e.mut_token);
  to_tokens(*e.expr, out);
}

// Either side can be absent, but only for ranges: `..b`, `a..` and `..` print just what is there.
void to_tokens(const ExprBinary& e, TokenStream& out) {
  if (e.left) to_tokens(**e.left, out);
  to_tokens(e.op, out);
  if (e.right) to_tokens(**e.right, out);
}

void to_tokens(const ExprCast& e, TokenStream& out) {
  to_tokens(*e.expr, out);
  out.push(e.as_token);
  to_tokens(*e.ty, out);
}

void to_tokens(const ExprCall& e, TokenStream& out) {
  to_tokens(*e.func, out);
  TokenStream inner;
  print_punctuated(e.args, inner);
  push_group(Delimiter::Parenthesis, e.paren, std::move(inner), out);
}

void to_tokens(const ExprMethodCall& e, TokenStream& out) {
  to_tokens(*e.receiver, out);
  out.push(e.dot);
  out.push(e.method);
  if (e.turbofish) to_tokens(*e.turbofish, out);
  TokenStream inner;
  print_punctuated(e.args, inner);
  push_group(Delimiter::Parenthesis, e.paren, std::move(inner), out);
}

void to_tokens(const ExprField& e, TokenStream& out) {
  to_tokens(*e.base, out);
  out.push(e.dot);
  out.push(e.member);
}

void to_tokens(const ExprIndex& e, TokenStream& out) {
  to_tokens(*e.expr, out);
  TokenStream inner;
  to_tokens(*e.index, inner);
  push_group(Delimiter::Bracket, e.bracket, std::move(inner), out);
}

void to_tokens(const ExprTry& e, TokenStream& out) {
  to_tokens(*e.expr, out);
  out.push(e.question);
}

void to_tokens(const ExprParen& e, TokenStream& out) {
  TokenStream inner;
  to_tokens(*e.expr, inner);
  push_group(Delimiter::Parenthesis, e.paren, std::move(inner), out);
}

void to_tokens(const ExprTuple& e, TokenStream& out) {
  TokenStream inner;
  print_punctuated(e.elems, inner);
  // Without the comma, a tuple of one would print as `(a)` and be read back as a parenthesized
  // expression. When the node already holds a trailing comma, none is added.
  if (e.elems.size() == 1 && !e.elems.trailing()) to_tokens(Op::make(","), inner);
  push_group(Delimiter::Parenthesis, e.paren, std::move(inner), out);
}

void to_tokens(const ExprArray& e, TokenStream& out) {
  TokenStream inner;
  print_punctuated(e.elems, inner);
  push_group(Delimiter::Bracket, e.bracket, std::move(inner), out);
}

void to_tokens(const ExprRepeat& e, TokenStream& out) {
  TokenStream inner;
  to_tokens(*e.expr, inner);
  inner.push(e.semi);
  to_tokens(*e.len, inner);
  push_group(Delimiter::Bracket, e.bracket, std::move(inner), out);
}

// The semicolon is printed only when it was present, since a last statement without one gives the
// block its value.
void to_tokens(const Stmt& s, TokenStream& out) {
  to_tokens(*s.expr, out);
  if (s.semi) out.push(*s.semi);
}

void to_tokens(const ExprBlock& e, TokenStream& out) {
  if (e.prefix) out.push(*e.prefix);
  TokenStream inner;
  // `verbatim` takes precedence over `stmts`, which `parse_block` leaves empty in that case.
  if (e.verbatim) {
    inner = *e.verbatim;
  } else {
    for (const Stmt& s : e.stmts) to_tokens(s, inner);
  }
  push_group(Delimiter::Brace, e.brace, std::move(inner), out);
}

// The content goes out as one marked group instead of loose tokens, so that it still acts as a
// single operand.
void to_tokens(const ExprGroup& e, TokenStream& out) {
  TokenStream inner;
  to_tokens(*e.expr, inner);
  out.push(marked_fragment(std::move(inner), e.group, Regroup::Parenthesize));
}

void to_const_arg_tokens(const Expr& e, TokenStream& out) {
  // `out` may already hold tokens, so the index where this argument will start is noted first. An
  // `ExprGroup` prints as a single `Group` tree, which is therefore found at that index and can
  // have its mark changed.
  std::size_t at = out.size();
  to_tokens(e, out);
  // The compiler refuses a parenthesized const argument; braces mean the same.
  if (e.as<ExprGroup>() != nullptr) get<Group>(out.tree_mut(at).kind).regroup = Regroup::Brace;
}

void to_tokens(const ExprMacro& e, TokenStream& out) {
  to_tokens(e.path, out);
  out.push(e.bang);
  out.push(e.delimited);
}

void to_tokens(const ExprStruct& e, TokenStream& out) {
  print_qpath(e.qself, e.path, out);
  out.push(e.brace);
}

void to_tokens(const ExprVerbatim& e, TokenStream& out) { out.extend(e.tokens); }

// Picks the overload for the node held in `kind`; nested expressions come back through here, so
// the tree is printed recursively.
void to_tokens(const Expr& e, TokenStream& out) {
  visit([&out](const auto& k) { to_tokens(k, out); }, e.kind);
}

}  // namespace syntax
