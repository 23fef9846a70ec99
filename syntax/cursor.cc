#include "syntax/cursor.h"

#include <stdexcept>

#include "syntax/messages.h"

namespace syntax {

Op Op::make(std::string_view text, Span span) {
  if (text.empty() || text.size() > 3) throw std::logic_error("Op::make: bad operator text");
  Op op;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Spacing spacing = i + 1 < text.size() ? Spacing::Joint : Spacing::Alone;
    op.puncts[i] = Punct{text[i], spacing, span};
  }
  op.len = static_cast<std::uint8_t>(text.size());
  return op;
}

std::string Op::text() const {
  std::string out;
  for (std::size_t i = 0; i < len; ++i) out += puncts[i].ch;
  return out;
}

void to_tokens(const Op& op, TokenStream& out) {
  for (std::size_t i = 0; i < op.len; ++i) out.push(op.puncts[i]);
}

namespace {

// Characters that may glue onto an operator to make a longer one; used so
// that `..` is not read out of `...` or `..=`, nor `::` out of `:::`.
bool extends(std::string_view text, char next) {
  if (text == "::") return next == ':';
  if (text == "..") return next == '.' || next == '=';
  if (text == "<" || text == ">") return next == '=' || next == text[0];
  return false;
}

}  // namespace

bool peek_op(const Cursor& input, std::string_view text, std::size_t n) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const TokenTree* t = input.peek(n + i);
    if (t == nullptr) return false;
    const Punct* p = t->punct();
    if (p == nullptr || p->ch != text[i]) return false;
    if (i + 1 < text.size() && p->spacing != Spacing::Joint) return false;
  }
  const Punct* last = input.peek(n + text.size() - 1)->punct();
  if (text.size() > 1 && last->spacing == Spacing::Joint) {
    const TokenTree* after = input.peek(n + text.size());
    if (after != nullptr && after->punct() != nullptr && extends(text, after->punct()->ch)) {
      return false;
    }
  }
  return true;
}

Op parse_op(Cursor& input, std::string_view text, std::string_view message) {
  if (!peek_op(input, text)) fail(input.span(), std::string(message));
  Op op;
  for (std::size_t i = 0; i < text.size(); ++i) op.puncts[i] = *input.next().punct();
  op.len = static_cast<std::uint8_t>(text.size());
  return op;
}

Punct parse_punct(Cursor& input, char c, std::string_view message) {
  if (!input.peek_punct(c)) fail(input.span(), std::string(message));
  return *input.next().punct();
}

bool peek_group(const Cursor& input, Delimiter delimiter, std::size_t n) {
  const TokenTree* t = input.peek(n);
  return t != nullptr && t->group() != nullptr && t->group()->delimiter == delimiter;
}

const Group& parse_group(Cursor& input, Delimiter delimiter, std::string_view message) {
  if (!peek_group(input, delimiter)) fail(input.span(), std::string(message));
  return *input.next().group();
}

bool is_keyword(const Ident& ident) {
  // Keywords of every edition. `async`, `await`, `dyn`, `try` and `gen` are
  // identifiers in older editions, so the parsers treat them by context.
  static constexpr std::string_view keywords[] = {
      "Self",   "abstract", "as",      "become", "box",   "break",  "const", "continue",
      "crate",  "do",       "else",    "enum",   "extern", "false", "final", "fn",
      "for",    "if",       "impl",    "in",     "let",   "loop",   "macro", "match",
      "mod",    "move",     "mut",     "override", "priv", "pub",   "ref",   "return",
      "self",   "static",   "struct",  "super",  "trait", "true",   "type",  "typeof",
      "unsafe", "unsized",  "use",     "virtual", "where", "while", "yield"};
  if (ident.raw) return false;
  for (std::string_view keyword : keywords) {
    if (ident.name == keyword) return true;
  }
  return false;
}

bool peek_plain_ident(const Cursor& input, std::size_t n) {
  const TokenTree* t = input.peek(n);
  return t != nullptr && t->ident() != nullptr && !is_keyword(*t->ident()) && t->ident()->name != "_";
}

Ident parse_plain_ident(Cursor& input) {
  if (!peek_plain_ident(input)) fail(input.span(), msg::expected_identifier);
  return *input.next().ident();
}

Ident parse_keyword(Cursor& input, std::string_view keyword) {
  if (!input.peek_ident(keyword)) fail(input.span(), msg::expected_keyword(keyword));
  return *input.next().ident();
}

}  // namespace syntax
