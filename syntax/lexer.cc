/*
 * Turns UTF-8 source text into a stream of tokens with nested groups, or into one error with its
 * position. lex decodes the whole text to code points first, and the Lexer then walks those by
 * index, cutting token text out of the original bytes through a table of offsets. Its dispatcher
 * picks a reader by the next characters, and finished tokens go to the innermost open group, which
 * joins its parent when it closes. For quoted literals the reader finds the end and BodyCheck then
 * validates the body without changing it. Errors leave by exception, which lex turns into its
 * result.
 */
#include "syntax/lexer.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "syntax/cursor.h"
#include "syntax/escape.h"
#include "syntax/unicode_xid.h"
#include "syntax/utf8.h"

namespace syntax {

namespace {

// Past the last character; never a valid code point.
constexpr char32_t kEnd = 0x110000;

// ---------------------------------------------------------------------------
// Characters

bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Gives -1 for anything that is not a hex digit, including kEnd, so loops that test the result
// also stop at the end of input. `B` gives 11.
int hex_value(char32_t c) {
  if (is_ascii_digit(c)) return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

// kEnd lies outside the range test, so the end of input is never an identifier character and the
// table lookup sees only real code points. ASCII is decided here without the table.
bool is_id_start(char32_t c) {
  if (c < 0x80) return c == '_' || is_ascii_alpha(c);
  return c < kEnd && is_xid_start(c);
}

// Differs from is_id_start for ASCII in taking digits: `a1` is one identifier, while `1a` starts
// as a number.
bool is_id_continue(char32_t c) {
  if (c < 0x80) return c == '_' || is_ascii_alpha(c) || is_ascii_digit(c);
  return c < kEnd && is_xid_continue(c);
}

// Pattern_White_Space, which is what separates tokens.
bool is_whitespace(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0x200E: case 0x200F: case 0x2028: case 0x2029:
      return true;
    default:
      return false;
  }
}

bool is_punct_char(char32_t c) {
  switch (c) {
    case '=': case '<': case '>': case '!': case '~': case '+': case '-': case '*':
    case '/': case '%': case '^': case '&': case '|': case '@': case '.': case ',':
    case ';': case ':': case '#': case '$': case '?':
      return true;
    default:
      return false;
  }
}

// A character as messages show it: printable ASCII as is, the rest escaped.
std::string shown(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return std::string(1, static_cast<char>(c));
  if (c == '\t') return "\\t";
  if (c == '\n') return "\\n";
  if (c == '\r') return "\\r";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
  return buffer;
}

std::string ticked(char32_t c) { return "`" + shown(c) + "`"; }

// ---------------------------------------------------------------------------
// Decoding

struct Decoded {
  std::u32string chars;
  // Holds one entry more than `chars`, so a token that ends at the end of the text still has an
  // end offset. For `é=` the characters are 2 and the offsets 0, 2, 3.
  std::vector<std::size_t> offsets;  // byte offset of each character, and of the end
};

// Lines and columns start at 1 and columns count characters, not bytes: in `é x` the `x` is at
// column 3. Lexer::bump counts the same way, so errors from both passes use the same positions.
Decoded decode(std::string_view source, std::uint32_t span_id) {
  Decoded d;
  d.chars.reserve(source.size());
  d.offsets.reserve(source.size() + 1);
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  for (std::size_t i = 0; i < source.size();) {
    char32_t c = 0;
    const std::size_t n = decode_utf8(source, i, c);
    // A length of 0 marks an invalid sequence. The loop could not advance past it, so decoding has
    // to stop here.
    if (n == 0) fail(Span{span_id, line, column}, "source is not valid UTF-8");
    d.chars.push_back(c);
    d.offsets.push_back(i);
    i += n;
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  d.offsets.push_back(source.size());
  return d;
}

// ---------------------------------------------------------------------------
// Literal bodies: checked the way the compiler checks them, so that a literal
// the compiler would reject is reported here, at the literal.

enum class Quoted { Char, Byte, Str, ByteStr, CStr };

bool is_single(Quoted q) { return q == Quoted::Char || q == Quoted::Byte; }
bool is_bytes(Quoted q) { return q == Quoted::Byte || q == Quoted::ByteStr; }

constexpr char nul_in_c_string[] = "null characters in C string literals are not supported";

// Checks one literal body, given without prefix, quotes or suffix. Errors are reported at the span
// of the whole literal, not at the offending character. An object serves for one body, as the
// index only moves forward.
class BodyCheck {
 public:
  BodyCheck(std::u32string_view body, Quoted kind, Span span)
      : body_(body), kind_(kind), span_(span) {}

  // Counts units, not characters: the body `\n` is two characters but one unit, so it is a valid
  // char literal. A line continuation adds no unit. The count matters only for char and byte
  // literals, which need exactly one.
  void quoted() {
    std::size_t units = 0;
    while (i_ < body_.size()) {
      const char32_t c = body_[i_++];
      if (c == '\\') {
        // Only strings may continue over a line end. In a char or byte literal the backslash goes
        // on to escape(), which refuses the line break as an unknown escape.
        if (!is_single(kind_) && at_line_end()) {
          skip_continuation();
          continue;
        }
        escape();
      } else {
        plain(c);
      }
      ++units;
    }
    if (!is_single(kind_)) return;
    const bool byte = kind_ == Quoted::Byte;
    if (units == 0) fail(span_, byte ? "empty byte literal" : "empty character literal");
    if (units > 1) {
      fail(span_, byte ? "byte literal may only contain one byte"
                       : "character literal may only contain one codepoint");
    }
  }

  // A backslash is an ordinary character here, so `\0` in a raw C string is two characters and
  // passes, while a real NUL character fails. A CR is accepted only as part of CR LF.
  void raw() {
    for (std::size_t i = 0; i < body_.size(); ++i) {
      const char32_t c = body_[i];
      const bool crlf = c == '\r' && i + 1 < body_.size() && body_[i + 1] == '\n';
      if (c == '\r' && !crlf) fail(span_, "bare CR not allowed in raw string");
      if (is_bytes(kind_) && c > 0x7F) fail(span_, "non-ASCII character in raw byte string literal");
      if (kind_ == Quoted::CStr && c == 0) fail(span_, nul_in_c_string);
    }
  }

 private:
  // Returns kEnd past the body, which equals no real character, so callers can compare without a
  // bounds check.
  char32_t peek(std::size_t n = 0) const {
    return i_ + n < body_.size() ? body_[i_ + n] : kEnd;
  }

  // A backslash at the end of a line continues the string on the next one.
  bool at_line_end() const { return peek() == '\n' || (peek() == '\r' && peek(1) == '\n'); }

  void skip_continuation() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++i_;
  }

  // `c` has already been consumed, so peek() is the character after it; that is how a CR followed
  // by LF is let through in strings. An unescaped `"` cannot reach this point in a string, because
  // it would have ended the body.
  void plain(char32_t c) {
    const bool single = is_single(kind_);
    if (single && (c == '\n' || c == '\t' || c == '\'' || c == '\r')) {
      fail(span_, std::string(kind_ == Quoted::Byte ? "byte" : "character") +
                      " constant must be escaped: " + ticked(c));
    }
    if (c == '\r' && peek() != '\n') fail(span_, "bare CR not allowed in string, use `\\r` instead");
    if (is_bytes(kind_) && c > 0x7F) {
      fail(span_, single ? "non-ASCII character in byte literal"
                         : "non-ASCII character in byte string literal");
    }
    if (kind_ == Quoted::CStr && c == 0) fail(span_, nul_in_c_string);
  }

  // Called with the index just past the backslash. Each accepted form leaves the index after the
  // whole escape, so quoted() counts it as one unit.
  void escape() {
    if (i_ >= body_.size()) fail(span_, "lone backslash in literal");
    const char32_t c = body_[i_++];
    switch (c) {
      case '"': case 'n': case 'r': case 't': case '\\': case '\'':
        return;
      case '0':
        if (kind_ == Quoted::CStr) fail(span_, nul_in_c_string);
        return;
      case 'x':
        hex_escape();
        return;
      case 'u':
        unicode_escape();
        return;
      default:
        fail(span_, "unknown character escape: " + ticked(c));
    }
  }

  // Takes exactly two digits, so the value is at most 255. `\x7F` is 7 * 16 + 15 = 127 and fits
  // every kind; `\x80` is 128 and is accepted only in byte literals and C strings.
  void hex_escape() {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      if (i_ >= body_.size()) fail(span_, "numeric character escape is too short");
      const char32_t c = body_[i_++];
      const int digit = hex_value(c);
      if (digit < 0) fail(span_, "invalid character in numeric character escape: " + ticked(c));
      value = value * 16 + digit;
    }
    const bool high_bytes = is_bytes(kind_) || kind_ == Quoted::CStr;
    if (value > 0x7F && !high_bytes) fail(span_, "out of range hex escape");
    if (value == 0 && kind_ == Quoted::CStr) fail(span_, nul_in_c_string);
  }

  void unicode_escape() {
    if (peek() != '{') fail(span_, "incorrect unicode escape sequence");
    ++i_;
    // The loop below skips `_` and stops at `}`, so it would let `{_41}` and `{}` through if these
    // two cases were not refused first.
    if (peek() == '_') fail(span_, "invalid start of unicode escape: `_`");
    if (peek() == '}') fail(span_, "empty unicode escape");
    std::uint32_t value = 0;
    int digits = 0;
    while (true) {
      const char32_t c = peek();
      if (c == kEnd) fail(span_, "unterminated unicode escape");
      ++i_;
      if (c == '_') continue;
      if (c == '}') break;
      const int digit = hex_value(c);
      if (digit < 0) fail(span_, "invalid character in unicode escape: " + ticked(c));
      // Digits past the sixth are counted but not added, which keeps the value within 24 bits
      // however long the escape is, while the count still triggers the overlong error. `1F_600`
      // counts 5 digits and gives 0x1F600.
      if (++digits <= 6) value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    if (digits > 6) fail(span_, "overlong unicode escape");
    // Comes after the digits are read, so a malformed escape in a byte literal is reported for its
    // form first.
    if (is_bytes(kind_)) {
      fail(span_, is_single(kind_) ? "unicode escape in byte literal" : "unicode escape in byte string");
    }
    // Surrogates and values above 0x10FFFF are not characters, even though six hex digits can
    // spell them.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      fail(span_, "invalid unicode character escape");
    }
    if (value == 0 && kind_ == Quoted::CStr) fail(span_, nul_in_c_string);
  }

  std::u32string_view body_;
  Quoted kind_;
  Span span_;
  std::size_t i_ = 0;
};

// ---------------------------------------------------------------------------
// The lexer proper. It reads one token at a time and builds the groups with an
// explicit stack, so nesting costs no native stack.

// `r#` is refused before these, as the compiler refuses it.
bool can_be_raw(std::string_view name) {
  return name != "_" && name != "crate" && name != "self" && name != "super" && name != "Self";
}

// Keeps references to the decoded text, which must outlive it, and gives its result away at the
// end of run(), so an object is good for one run. The position, line and column change only in
// bump(), which keeps them in step.
class Lexer {
 public:
  Lexer(std::string_view source, const Decoded& decoded, std::uint32_t span_id)
      : source_(source), chars_(decoded.chars), offsets_(decoded.offsets), span_id_(span_id) {}

  // token() either consumes at least one character or fails, so the loop ends. With several groups
  // open at the end, the innermost is reported, at its opening delimiter.
  TokenStream run() {
    while (true) {
      skip_whitespace();
      if (peek() == kEnd) break;
      token();
    }
    if (!stack_.empty()) fail(stack_.back().span, "unclosed delimiter");
    return std::move(root_);
  }

 private:
  struct Frame {
    Delimiter delimiter;
    Span span;
    TokenStream stream;
  };

  // --- reading ---

  char32_t peek(std::size_t n = 0) const {
    return pos_ + n < chars_.size() ? chars_[pos_ + n] : kEnd;
  }

  void bump() {
    // Does nothing at the end, so a reader may step over one more character, such as the one after
    // a backslash, without testing for the end first.
    if (pos_ >= chars_.size()) return;
    if (chars_[pos_++] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
  }

  void bump(std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) bump();
  }

  template <typename Pred>
  void bump_while(Pred pred) {
    while (peek() != kEnd && pred(peek())) bump();
  }

  Span here() const { return Span{span_id_, line_, column_}; }

  // Takes character indexes and converts them to bytes. For `é=1` the offsets are 0, 2, 3, 4, so
  // text(2, 3) cuts bytes 3 to 4, which is `1`.
  std::string text(std::size_t from, std::size_t to) const {
    return std::string(source_.substr(offsets_[from], offsets_[to] - offsets_[from]));
  }
  std::string text_from(std::size_t from) const { return text(from, pos_); }

  // A view into the decoded text, not a copy.
  std::u32string_view body(std::size_t from, std::size_t to) const {
    return std::u32string_view(chars_).substr(from, to - from);
  }

  // --- output ---

  TokenStream& out() { return stack_.empty() ? root_ : stack_.back().stream; }

  void push(TokenTree tree) { out().push(std::move(tree)); }

  void open(Delimiter delimiter, Span span) {
    // Tested before pushing, so exactly Cursor::max_depth groups can be open at once and the next
    // opening delimiter fails.
    if (stack_.size() >= Cursor::max_depth) fail(span, "nesting is too deep");
    stack_.push_back(Frame{delimiter, span, TokenStream{}});
  }

  void close(Delimiter delimiter, char ch, Span span) {
    if (stack_.empty()) fail(span, std::string("unexpected closing delimiter: `") + ch + "`");
    if (stack_.back().delimiter != delimiter) {
      fail(span, std::string("mismatched closing delimiter: `") + ch + "`");
    }
    // The frame must leave the stack before push(), which writes to the innermost open group. In
    // `(a[b])` the `]` pops the bracket frame, and its group then lands after `a` in the
    // parenthesis frame. The group keeps the span of its opening delimiter.
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    push(Group{frame.delimiter, std::move(frame.stream), frame.span});
  }

  // --- tokens ---

  void skip_whitespace() { bump_while(is_whitespace); }

  void token() {
    const Span span = here();
    const char32_t c = peek();
    // Comments come first because `/` is also punctuation and would otherwise be read as a single
    // mark.
    if (c == '/' && peek(1) == '/') return line_comment(span);
    if (c == '/' && peek(1) == '*') return block_comment(span);
    switch (c) {
      case '(': bump(); return open(Delimiter::Parenthesis, span);
      case '[': bump(); return open(Delimiter::Bracket, span);
      case '{': bump(); return open(Delimiter::Brace, span);
      case ')': bump(); return close(Delimiter::Parenthesis, ')', span);
      case ']': bump(); return close(Delimiter::Bracket, ']', span);
      case '}': bump(); return close(Delimiter::Brace, '}', span);
      case '\'': return quote(span);
      case '"': return string(span, pos_, Quoted::Str);
      default: break;
    }
    if (is_ascii_digit(c)) return number(span);
    // These letters also start plain identifiers. prefixed_literal consumes nothing when it
    // returns false, so `break` is still read whole by ident().
    if (c == 'r' || c == 'b' || c == 'c') {
      if (prefixed_literal(span)) return;
    }
    if (is_id_start(c)) return ident(span);
    if (is_punct_char(c)) return punct(span);
    fail(span, "unknown start of token: " + shown(c));
  }

  // Joint when the next character starts another punctuation token, which is
  // how the compiler reports spacing: a comment, a literal or a lifetime in
  // between leaves the punctuation Alone.
  bool next_is_punct() const {
    const char32_t c = peek();
    if (!is_punct_char(c)) return false;
    return !(c == '/' && (peek(1) == '/' || peek(1) == '*'));
  }

  // Spacing is decided after the mark is consumed, from what directly follows it: in `-> x` the
  // `-` is Joint and the `>` is Alone.
  void punct(Span span) {
    const char ch = static_cast<char>(peek());
    bump();
    push(Punct{ch, next_is_punct() ? Spacing::Joint : Spacing::Alone, span});
  }

  void ident(Span span) {
    const std::size_t start = pos_;
    bump_while(is_id_continue);
    push(Ident{text_from(start), span, false});
  }

  // `r#name`; the caller has seen `r#` and an identifier start.
  void raw_ident(Span span) {
    // Skips `r#`, so the name is stored without it and the flag on the identifier tells it apart
    // from a plain one.
    bump(2);
    const std::size_t start = pos_;
    bump_while(is_id_continue);
    std::string name = text_from(start);
    if (!can_be_raw(name)) fail(span, "`" + name + "` cannot be a raw identifier");
    push(Ident{std::move(name), span, true});
  }

  // Literals and raw identifiers that start with `r`, `b` or `c`. Returns
  // false when the letter only starts an identifier.
  bool prefixed_literal(Span span) {
    // `start` stays at the prefix letter while the position moves on, so the finished literal's
    // text includes the prefix.
    const std::size_t start = pos_;
    const char32_t c = peek();
    if (c == 'r') {
      // The character after `r#` decides: an identifier start makes `r#type` a raw identifier,
      // while `r#"` and `r##` go on to raw_string.
      if (peek(1) == '#' && is_id_start(peek(2))) {
        raw_ident(span);
        return true;
      }
      if (peek(1) == '#' || peek(1) == '"') {
        bump();
        raw_string(span, start, Quoted::Str);
        return true;
      }
      return false;
    }
    const Quoted kind = c == 'b' ? Quoted::ByteStr : Quoted::CStr;
    if (c == 'b' && peek(1) == '\'') {
      bump();
      char_literal(span, start, Quoted::Byte);
      return true;
    }
    if (peek(1) == '"') {
      bump();
      string(span, start, kind);
      return true;
    }
    if (peek(1) == 'r' && (peek(2) == '"' || peek(2) == '#')) {
      bump(2);
      raw_string(span, start, kind);
      return true;
    }
    return false;
  }

  static const char* unterminated(Quoted kind) {
    switch (kind) {
      case Quoted::Char: return "unterminated character literal";
      case Quoted::Byte: return "unterminated byte constant";
      case Quoted::Str: return "unterminated double quote string";
      case Quoted::ByteStr: return "unterminated double quote byte string";
      case Quoted::CStr: return "unterminated C string";
    }
    return "unterminated literal";
  }

  // A suffix is an identifier right after the literal: `1u8`, `"x"suffix`.
  void suffix() {
    if (is_id_start(peek())) bump_while(is_id_continue);
  }

  // The token's text is the exact source spelling from `start`, with prefix, quotes, escapes and
  // suffix: `b"\n"x` is kept as written.
  void finish_literal(Span span, std::size_t start) {
    suffix();
    push(Literal{text_from(start), span});
  }

  // At the opening `"`; `start` is where the prefix (if any) began.
  void string(Span span, std::size_t start, Quoted kind) {
    bump();
    const std::size_t body_start = pos_;
    while (true) {
      const char32_t c = peek();
      if (c == kEnd) fail(span, unterminated(kind));
      if (c == '"') break;
      bump();
      // Only an escaped backslash or quote can mislead the search for the end. In `"a\\"` the
      // first backslash takes the second with it, so the quote after them closes the string; other
      // escapes are left to BodyCheck.
      if (c == '\\' && (peek() == '\\' || peek() == '"')) bump();
    }
    BodyCheck(body(body_start, pos_), kind, span).quoted();
    bump();
    finish_literal(span, start);
  }

  // After the prefix letters, at the first `#` or the `"`.
  void raw_string(Span span, std::size_t start, Quoted kind) {
    std::size_t hashes = 0;
    while (peek() == '#') {
      bump();
      ++hashes;
    }
    if (peek() != '"') {
      if (peek() == kEnd) fail(span, "unterminated raw string");
      fail(span, "found invalid character; only `#` is allowed in raw string delimitation: " +
                     shown(peek()));
    }
    if (hashes > 255) {
      fail(span, "too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols, but found " +
                     std::to_string(hashes));
    }
    bump();
    const std::size_t body_start = pos_;
    while (true) {
      bump_while([](char32_t c) { return c != '"'; });
      if (peek() == kEnd) fail(span, "unterminated raw string");
      // Taken before the quote is consumed, so the body leaves out the closing quote and its `#`
      // marks.
      const std::size_t body_end = pos_;
      bump();
      std::size_t closing = 0;
      // Too few marks mean that the quote belongs to the body, and the search goes on. In
      // `r##"a"#b"##` the second quote has only one `#` after it, so the body runs on to the third
      // quote and is `a"#b`.
      while (closing < hashes && peek() == '#') {
        bump();
        ++closing;
      }
      if (closing == hashes) {
        BodyCheck(body(body_start, body_end), kind, span).raw();
        return finish_literal(span, start);
      }
    }
  }

  // At the opening `'` of a char or byte literal; `start` is where the
  // prefix (if any) began.
  void char_literal(Span span, std::size_t start, Quoted kind) {
    bump();
    const std::size_t body_start = pos_;
    // One character and a quote end the literal at once. This lets `'/'` through, which the loop
    // below would refuse, and gives `'''` the body `'`, so that the error asks for an escape
    // instead of reporting an empty literal. A backslash is excluded because in `'\''` the second
    // quote is escaped.
    if (peek(1) == '\'' && peek() != '\\') {
      bump();
    } else {
      while (true) {
        const char32_t c = peek();
        if (c == '\'') break;
        // A `/` more likely starts a comment than belongs to the literal, and a
        // line break ends an unclosed literal.
        if (c == kEnd || c == '/' || (c == '\n' && peek(1) != '\'')) fail(span, unterminated(kind));
        bump();
        // Steps over the escaped character, so the quote in `\'` does not end the literal.
        if (c == '\\') bump();
      }
    }
    BodyCheck(body(body_start, pos_), kind, span).quoted();
    bump();
    finish_literal(span, start);
  }

  // `'` starts a lifetime or a char literal; decided as the compiler does.
  void quote(Span span) {
    const std::size_t start = pos_;
    // `'a'` has a quote two places on and is a char literal; `'a` followed by anything else is
    // tried as a lifetime. Digits are let in as well so that `'1a` gets its own message further
    // down.
    const char32_t first = peek(1);
    const bool can_be_lifetime =
        peek(2) != '\'' && (is_id_start(first) || is_ascii_digit(first));
    if (!can_be_lifetime) return char_literal(span, start, Quoted::Char);
    bump();
    const Span name_span = here();
    if (peek() == 'r' && peek(1) == '#' && is_id_start(peek(2))) {
      bump(2);
      const std::size_t name_start = pos_;
      bump_while(is_id_continue);
      std::string name = text_from(name_start);
      if (!can_be_raw(name)) fail(span, "`'" + name + "` cannot be a raw lifetime");
      return lifetime(span, Ident{std::move(name), name_span, true});
    }
    const std::size_t name_start = pos_;
    bump();
    bump_while(is_id_continue);
    if (peek() == '\'') {
      // `'ab'`: a char literal with too much in it.
      BodyCheck(body(name_start, pos_), Quoted::Char, span).quoted();
      bump();
      return finish_literal(span, start);
    }
    // Comes after the check for a closing quote, so `'12'` is reported as a char literal that is
    // too long and only an unclosed `'1a` as a bad lifetime.
    if (is_ascii_digit(first)) fail(span, "lifetimes cannot start with a number");
    lifetime(span, Ident{text_from(name_start), name_span, false});
  }

  // A lifetime becomes two tokens, a Joint `'` and the name, each with its own span. The mark is
  // always Joint, because the name follows it directly.
  void lifetime(Span span, Ident name) {
    push(Punct{'\'', Spacing::Joint, span});
    push(std::move(name));
  }

  // --- numbers ---

  bool eat_digits(bool hex) {
    // True only when a real digit was read: `_` is consumed but does not count, so `0x_` is
    // refused by number().
    bool any = false;
    while (true) {
      const char32_t c = peek();
      if (c == '_') {
        bump();
      } else if (hex ? hex_value(c) >= 0 : is_ascii_digit(c)) {
        any = true;
        bump();
      } else {
        return any;
      }
    }
  }

  bool eat_exponent() {
    // The caller has seen the `e`. A false result comes after the letter and sign are consumed, so
    // callers must fail on it and not carry on.
    bump();  // `e` or `E`
    if (peek() == '-' || peek() == '+') bump();
    return eat_digits(false);
  }

  void number(Span span) {
    const std::size_t start = pos_;
    int base = 10;
    const char32_t first = peek();
    bump();
    if (first == '0' && (peek() == 'b' || peek() == 'o' || peek() == 'x')) {
      base = peek() == 'b' ? 2 : peek() == 'o' ? 8 : 16;
      bump();
      if (!eat_digits(base == 16)) fail(span, "no valid digits found for number");
      // eat_digits takes 0 to 9 even for binary and octal, so `0b12` is read whole and refused
      // here instead of splitting into `0b1` and `2`. The `+ 2` skips the base prefix.
      check_digits(span, start + 2, pos_, base);
    } else {
      // The result can be ignored, since the first digit has already been consumed.
      eat_digits(false);
    }
    // `1..2` is a range and `1.foo()` a method call, not floats.
    const bool fraction = peek() == '.' && peek(1) != '.' && !is_id_start(peek(1));
    // Cannot hold together with `fraction`, as both look at the same next character. In hex an `e`
    // has already been taken as a digit, so `0x1e5` is an integer.
    const bool exponent = peek() == 'e' || peek() == 'E';
    if (!fraction && !exponent) return finish_literal(span, start);
    if (fraction) {
      bump();
      // With no digit after the dot the literal ends there, so `1.` is a complete float.
      if (is_ascii_digit(peek())) {
        eat_digits(false);
        if ((peek() == 'e' || peek() == 'E') && !eat_exponent()) {
          fail(span, "expected at least one digit in exponent");
        }
      }
    } else if (!eat_exponent()) {
      fail(span, "expected at least one digit in exponent");
    }
    // A fraction or exponent has been read by now, so `0b1.0` and `0o7e1` are refused as floats of
    // an unsupported base.
    if (base == 2) fail(span, "binary float literal is not supported");
    if (base == 8) fail(span, "octal float literal is not supported");
    if (base == 16) fail(span, "hexadecimal float literal is not supported");
    finish_literal(span, start);
  }

  void check_digits(Span span, std::size_t from, std::size_t to, int base) {
    if (base == 16) return;
    for (std::size_t i = from; i < to; ++i) {
      const char32_t c = chars_[i];
      // eat_digits let through only 0 to 9 and `_`, so the subtraction gives 0 to 9; in base 2 the
      // digit `2` gives 2 and fails.
      if (c != '_' && static_cast<int>(c - '0') >= base) {
        fail(span, "invalid digit for a base " + std::to_string(base) + " literal");
      }
    }
  }

  // --- comments ---

  void line_comment(Span span) {
    bump(2);
    // `//!` is an inner doc comment and `///` an outer one, but four slashes or more make a plain
    // comment, which leaves no token.
    const bool inner = peek() == '!';
    const bool outer = peek() == '/' && peek(1) != '/';
    const std::size_t content_start = pos_ + 1;
    bump_while([](char32_t c) { return c != '\n'; });
    if (inner || outer) doc_comment(span, inner, content_start, pos_);
  }

  void block_comment(Span span) {
    bump(2);
    const bool inner = peek() == '!';
    const bool outer = peek() == '*' && peek(1) != '*' && peek(1) != '/';
    const std::size_t content_start = pos_ + 1;
    std::size_t depth = 1;
    while (depth > 0) {
      const char32_t c = peek();
      if (c == kEnd) {
        fail(span, inner || outer ? "unterminated block doc-comment" : "unterminated block comment");
      }
      bump();
      if (c == '/' && peek() == '*') {
        bump();
        ++depth;
      } else if (c == '*' && peek() == '/') {
        bump();
        --depth;
      }
    }
    if (inner || outer) doc_comment(span, inner, content_start, pos_ - 2);
  }

  // `#[doc = "text"]`, or `#![doc = "text"]` for an inner comment, every token
  // at the comment. Both punctuation marks are Alone, as the compiler makes
  // them.
  void doc_comment(Span span, bool inner, std::size_t from, std::size_t to) {
    std::string value;
    for (std::size_t i = from; i < to; ++i) {
      const char32_t c = chars_[i];
      if (c == '\r') {
        // A line break written as CR LF is a line break.
        if (i + 1 < chars_.size() && chars_[i + 1] == '\n') continue;
        fail(span, "bare CR not allowed in doc-comment");
      }
      append_utf8(value, c);
    }
    TokenStream attr;
    attr.push(Ident{"doc", span, false});
    attr.push(Punct{'=', Spacing::Alone, span});
    // The text becomes a string literal, so it has to be escaped before the quotes are put around
    // it.
    attr.push(Literal{"\"" + escape_string_contents(value) + "\"", span});
    push(Punct{'#', Spacing::Alone, span});
    if (inner) push(Punct{'!', Spacing::Alone, span});
    push(Group{Delimiter::Bracket, std::move(attr), span});
  }

  std::string_view source_;
  const std::u32string& chars_;
  const std::vector<std::size_t>& offsets_;
  std::uint32_t span_id_;
  // An index into the decoded characters, not a byte offset into `source_`.
  std::size_t pos_ = 0;
  std::uint32_t line_ = 1;
  std::uint32_t column_ = 1;
  TokenStream root_;
  std::vector<Frame> stack_;
};

}  // namespace

Lexed lex(std::string_view source, std::uint32_t span_id) {
  try {
    // A named local, because the Lexer refers to it during the whole run.
    const Decoded decoded = decode(source, span_id);
    return Lexed{Lexer(source, decoded, span_id).run(), std::nullopt};
  } catch (const ParseFailure& failure) {
    // Tokens read before the failure are dropped, so a result with an error carries an empty
    // stream.
    return Lexed{TokenStream{}, failure.error};
  }
}

}  // namespace syntax
