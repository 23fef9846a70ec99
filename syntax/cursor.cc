#include "syntax/cursor.h"

#include <stdexcept>

#include "syntax/messages.h"

namespace syntax {

Op Op::make(std::string_view text, Span span) {
  // Three is the size of the `puncts` array. A wrong length is a mistake in the calling code,
  // hence a logic_error and not a ParseFailure, which is kept for bad input.
  if (text.empty() || text.size() > 3) throw std::logic_error("Op::make: bad operator text");
  Op op;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // `..=` becomes Joint, Joint, Alone, the spacing that peek_op asks for when the printed
    // operator is read again.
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
    // Two colons with a space between them are not `::`: the first is Alone.
    if (i + 1 < text.size() && p->spacing != Spacing::Joint) return false;
  }
  // The loop has already shown that this tree exists and is a punct. `text` must not be empty.
  const Punct* last = input.peek(n + text.size() - 1)->punct();
  // For `..` against `..=`, the second dot is Joint and `=` follows, so there is no match. Texts
  // of one character skip this check: `<` does match the start of `<=`, so callers must try longer
  // operators first.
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
  // The reference leads into the stream and stays valid after the cursor is gone, but not after
  // the stream is.
  return *input.next().group();
}

bool is_keyword(const Ident& ident) {
  // Keywords of every edition. `async`, `await`, `dyn`, `try` and `gen` are
  // identifiers in older editions, so the parsers treat them by context.
  // Grouped by length, so that a name is compared with those of its own.
  static constexpr std::string_view keywords[] = {
      "as", "do", "fn", "if", "in",                                              // 2
      "box", "for", "let", "mod", "mut", "pub", "ref", "use",                    // 3
      "Self", "else", "enum", "impl", "loop", "move", "priv", "self", "true",    // 4
      "type",                                                                    // 4
      "break", "const", "crate", "false", "final", "macro", "match", "super",    // 5
      "trait", "where", "while", "yield",                                        // 5
      "become", "extern", "return", "static", "struct", "typeof", "unsafe",      // 6
      "unsized", "virtual",                                                      // 7
      "abstract", "continue", "override"};                                       // 8
  // Where the keywords of each length start, from length 2; the last is the end.
  static constexpr unsigned char starts[] = {0, 5, 13, 23, 35, 42, 44, 47};
  std::string_view name = ident.name;
  if (ident.raw || name.size() < 2 || name.size() > 8) return false;
  for (unsigned i = starts[name.size() - 2]; i < starts[name.size() - 1]; ++i) {
    if (keywords[i][0] == name[0] && keywords[i] == name) return true;
  }
  return false;
}

bool peek_plain_ident(const Cursor& input, std::size_t n) {
  const TokenTree* t = input.peek(n);
  // `_` is missing from the keyword table and has to be excluded separately.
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
