/*
 * Classifies literal tokens by their text, splits off suffixes, decodes string bodies, and reads
 * and prints literals. literal_kind decides from the first characters, and literal_suffix uses its
 * answer to choose how to split. Both string decoders go through split_quoted, then through
 * unescape or raw_body, and give nullopt for text they cannot decode; parse_lit instead fails at
 * the cursor when peek_lit finds no literal.
 */
#include "syntax/lit.h"

#include <cstddef>

#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/utf8.h"

namespace syntax {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The caller must have checked `c` with is_hex, since anything else falls into the last line. `C`
// gives 67 - 65 + 10 = 12.
int lit_hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The parts of a quoted literal's text: the body between the quotes and
// what follows the closing quote.
struct QuotedParts {
  bool raw = false;
  // Both views point into the text that was split and are valid only as long as it is.
  std::string_view body;
  std::string_view suffix;
};

// Splits `text` (prefix already removed) as `"..."` or, when `raw`, as
// `#*"..."#*`. Nothing when the quotes do not match.
Optional<QuotedParts> split_quoted(std::string_view text, bool raw) {
  std::size_t hashes = 0;
  if (raw) {
    while (hashes < text.size() && text[hashes] == '#') ++hashes;
  }
  if (hashes >= text.size() || text[hashes] != '"') return std::nullopt;
  std::string_view rest = text.substr(hashes + 1);
  std::size_t close = std::string_view::npos;
  if (raw) {
    // A quote closes a raw string only with as many hashes behind it as came before the opening
    // one. In `##"a"b"##x` the terminator is `"##`, so the body is `a"b` and the suffix `x`.
    std::string terminator = "\"" + std::string(hashes, '#');
    close = rest.find(terminator);
    if (close == std::string_view::npos) return std::nullopt;
    return QuotedParts{true, rest.substr(0, close), rest.substr(close + terminator.size())};
  }
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\') {
      // Skips the escaped character, so the quote in `\"` does not close the string. A backslash
      // at the very end runs past the text, and no closing quote is found.
      ++i;
    } else if (rest[i] == '"') {
      close = i;
      break;
    }
  }
  if (close == std::string_view::npos) return std::nullopt;
  return QuotedParts{false, rest.substr(0, close), rest.substr(close + 1)};
}

// The quoted part of a string-like literal after its prefix letters (`b`,
// `c`) and the raw marker `r`.
Optional<QuotedParts> split_string_like(std::string_view text, std::size_t prefix) {
  // `prefix` must not exceed the length of `text`. For `br"a"` it is 1, which leaves `r"a"` for
  // the raw check.
  text.remove_prefix(prefix);
  bool raw = !text.empty() && text[0] == 'r';
  if (raw) text.remove_prefix(1);
  return split_quoted(text, raw);
}

bool is_ascii_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Resolves the escapes of a non-raw string body. `bytes` selects the rules of
// byte strings: `\x` up to FF, no `\u`, ASCII only.
Optional<std::string> unescape(std::string_view body, bool bytes) {
  std::string out;
  out.reserve(body.size());
  std::size_t i = 0;
  while (i < body.size()) {
    // The characters up to the next escape or CR, appended as one run: most
    // bodies are a name without any.
    std::size_t run = i;
    // The cast matters where char is signed: a byte of 0x80 or more would be negative and pass as
    // ASCII.
    while (run < body.size() && body[run] != '\\' && body[run] != '\r' &&
           !(bytes && static_cast<unsigned char>(body[run]) >= 0x80)) {
      ++run;
    }
    out.append(body.data() + i, run - i);
    i = run;
    if (i >= body.size()) break;
    char c = body[i];
    if (c == '\r') {
      // Source text is read with CRLF as LF; a lone CR is not allowed.
      if (i + 1 < body.size() && body[i + 1] == '\n') {
        // Only the CR is dropped here; the LF starts the next run and is copied with it.
        ++i;
        continue;
      }
      return std::nullopt;
    }
    if (c != '\\') return std::nullopt;  // a byte string's non-ASCII byte
    if (i + 1 >= body.size()) return std::nullopt;
    char e = body[i + 1];
    // From here `i` is the position after the escape letter, where the `x` and `u` cases expect
    // their digits or brace.
    i += 2;
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case '0': out += '\0'; break;
      case '\'': out += '\''; break;
      case '"': out += '"'; break;
      case '\n':
      case '\r':
        // A backslash at the end of a line drops the line break and the
        // whitespace that starts the next line.
        --i;
        while (i < body.size() && is_ascii_whitespace(body[i])) ++i;
        break;
      case 'x': {
        // `\x41` gives 4 * 16 + 1 = 65, an `A`. Outside byte strings the limit is 7F, as a higher
        // value would put a lone non-ASCII byte into UTF-8 text.
        if (i + 2 > body.size() || !is_hex(body[i]) || !is_hex(body[i + 1])) return std::nullopt;
        int value = lit_hex_value(body[i]) * 16 + lit_hex_value(body[i + 1]);
        if (!bytes && value > 0x7F) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
        break;
      }
      case 'u': {
        if (bytes || i >= body.size() || body[i] != '{') return std::nullopt;
        ++i;
        std::uint32_t value = 0;
        int digits = 0;
        while (i < body.size() && body[i] != '}') {
          char d = body[i++];
          // Underscores may separate digits but not come first, and they do not count towards the
          // limit of six. Six hex digits reach at most 0xFFFFFF, so `value` cannot overflow.
          if (d == '_' && digits > 0) continue;
          if (!is_hex(d) || ++digits > 6) return std::nullopt;
          value = value * 16 + static_cast<std::uint32_t>(lit_hex_value(d));
        }
        // Either the body ended before `}`, or the braces held no digit.
        if (i >= body.size() || digits == 0) return std::nullopt;
        ++i;  // `}`
        // Surrogates and values above 0x10FFFF are not Unicode scalar values, so append_utf8 is
        // not given them.
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
        append_utf8(out, value);
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

Optional<std::string> raw_body(std::string_view body, bool bytes) {
  std::string out;
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '\r') {
      // The CR of a CRLF is skipped and the LF copied on the next turn. Backslashes get no special
      // treatment, as a raw string has no escapes.
      if (i + 1 < body.size() && body[i + 1] == '\n') continue;
      return std::nullopt;
    }
    if (bytes && static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    out += c;
  }
  return out;
}

Optional<std::string> decode_quoted(std::string_view text, std::size_t prefix, bool bytes) {
  Optional<QuotedParts> q = split_string_like(text, prefix);
  // A suffix makes decoding fail: `"a"u8` has no string value here, though literal_suffix can
  // still report `u8`.
  if (!q || !q->suffix.empty()) return std::nullopt;
  return q->raw ? raw_body(q->body, bytes) : unescape(q->body, bytes);
}

// Checks two characters only, so `r#a` passes as well; split_quoted then yields nothing because no
// quote follows the hashes.
bool starts_raw_quote(std::string_view text, std::size_t at) {
  return text.size() > at + 1 && text[at] == 'r' && (text[at + 1] == '"' || text[at + 1] == '#');
}

bool is_float_suffix(std::string_view suffix) { return suffix == "f32" || suffix == "f64" || suffix == "f16" || suffix == "f128"; }

// The kind and the suffix of a number's text.
struct Number {
  LitKind kind;
  std::string_view suffix;
};

Number classify_number(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b')) {
    std::size_t i = 2;
    // Letters count as digits for `0x` alone. So `0x1f32` is an Int without a suffix, its `f32`
    // being digits, while `0b1u8` has the suffix `u8`.
    bool hex = text[1] == 'x';
    while (i < text.size() && (text[i] == '_' || (hex ? is_hex(text[i]) : is_digit(text[i])))) ++i;
    return Number{LitKind::Int, text.substr(i)};
  }
  std::size_t i = 0;
  bool is_float = false;
  while (i < text.size() && (is_digit(text[i]) || text[i] == '_')) ++i;
  if (i < text.size() && text[i] == '.') {
    is_float = true;
    ++i;
    while (i < text.size() && (is_digit(text[i]) || text[i] == '_')) ++i;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // `j` looks ahead, and `i` follows only if a digit turns up. `2e-3` becomes a Float, whereas
    // in `1em` the `e` begins the suffix `em` and the number stays an Int.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    while (j < text.size() && text[j] == '_') ++j;
    if (j < text.size() && is_digit(text[j])) {
      is_float = true;
      i = j;
      while (i < text.size() && (is_digit(text[i]) || text[i] == '_')) ++i;
    }
  }
  std::string_view suffix = text.substr(i);
  // The suffix alone can make a Float: `1f32` has neither point nor exponent.
  return Number{is_float || is_float_suffix(suffix) ? LitKind::Float : LitKind::Int, suffix};
}

std::string_view char_suffix(std::string_view text) {
  // `'x'`, `'\''`, `'\u{1F600}'`: the closing quote is the last `'`.
  std::size_t close = text.rfind('\'');
  // A last quote at position 0 is the opening one, so there is no closed literal and no suffix. In
  // `'a'u8` it is at 2, and the suffix is `u8`.
  return close == std::string_view::npos || close == 0 ? std::string_view{} : text.substr(close + 1);
}

// The literal token of a Lit: the token itself, or the one inside the
// invisible group that wraps it.
const Literal* lit_literal(const TokenTree& token) {
  if (const Group* g = token.group()) {
    return g->stream.size() == 1 ? g->stream[0].literal() : nullptr;
  }
  return token.literal();
}

bool is_bool(const TokenTree& tree) {
  // `true` and `false` arrive as identifiers rather than literals; the raw forms are names.
  const Ident* i = tree.ident();
  return i != nullptr && !i->raw && (i->name == "true" || i->name == "false");
}

bool is_number(const Literal& l) {
  LitKind k = literal_kind(l);
  return k == LitKind::Int || k == LitKind::Float;
}

// A None group holding exactly one literal, as a `$x:literal` fragment comes.
bool is_wrapped_literal(const TokenTree& tree) {
  const Group* g = tree.group();
  return g != nullptr && g->delimiter == Delimiter::None && g->stream.size() == 1 &&
         g->stream[0].literal() != nullptr;
}

}  // namespace

LitKind literal_kind(const Literal& literal) {
  std::string_view t = literal.text;
  if (t.empty()) return LitKind::Verbatim;
  switch (t[0]) {
    case '"': return LitKind::Str;
    case '\'': return LitKind::Char;
    case 'r': return starts_raw_quote(t, 0) ? LitKind::Str : LitKind::Verbatim;
    case 'b':
      if (t.size() > 1 && t[1] == '"') return LitKind::ByteStr;
      if (t.size() > 1 && t[1] == '\'') return LitKind::Byte;
      return starts_raw_quote(t, 1) ? LitKind::ByteStr : LitKind::Verbatim;
    case 'c':
      if (t.size() > 1 && t[1] == '"') return LitKind::CStr;
      return starts_raw_quote(t, 1) ? LitKind::CStr : LitKind::Verbatim;
    default: break;
  }
  // A number's text may carry its own sign. The test skips it, but classify_number gets the whole
  // text because it strips the sign itself; a lone `-` is Verbatim.
  std::string_view digits = t[0] == '-' ? t.substr(1) : t;
  if (!digits.empty() && is_digit(digits[0])) return classify_number(t).kind;
  return LitKind::Verbatim;
}

std::string_view literal_suffix(const Literal& literal) {
  std::string_view t = literal.text;
  switch (literal_kind(literal)) {
    case LitKind::Str:
    case LitKind::ByteStr:
    case LitKind::CStr: {
      // Counts just the `b` or `c`, since split_string_like removes the `r` itself. `br#"a"#x` has
      // prefix 1 and suffix `x`.
      std::size_t prefix = t[0] == '"' || t[0] == 'r' ? 0 : 1;
      Optional<QuotedParts> q = split_string_like(t, prefix);
      return q ? q->suffix : std::string_view{};
    }
    case LitKind::Char: return char_suffix(t);
    case LitKind::Byte: return char_suffix(t.substr(1));
    case LitKind::Int:
    case LitKind::Float: return classify_number(t).suffix;
    default: return {};
  }
}

Optional<std::string> decode_str(std::string_view text) {
  // Without this check decode_quoted would have to be told the prefix: `b"a"` and `c"a"` are
  // refused here.
  if (text.empty() || (text[0] != '"' && !starts_raw_quote(text, 0))) return std::nullopt;
  return decode_quoted(text, 0, false);
}

Optional<std::string> decode_byte_str(std::string_view text) {
  if (text.size() < 2 || text[0] != 'b' || (text[1] != '"' && !starts_raw_quote(text, 1))) {
    return std::nullopt;
  }
  return decode_quoted(text, 1, true);
}

Optional<LitStr> LitStr::from_literal(const Literal& token) {
  Optional<std::string> value = decode_str(token.text);
  if (!value) return std::nullopt;
  return LitStr(token, std::move(*value));
}

LitStr LitStr::make(std::string_view value, Span span) {
  // `value` is already decoded, so it is stored as given beside the new token instead of going
  // through decode_str.
  return LitStr(Literal::string(value, span), std::string(value));
}

Optional<LitByteStr> LitByteStr::from_literal(const Literal& token) {
  Optional<std::string> value = decode_byte_str(token.text);
  if (!value) return std::nullopt;
  return LitByteStr(token, std::move(*value));
}

LitKind Lit::kind() const {
  // Must come first: a bool is an identifier, for which lit_literal finds nothing, and it would
  // end up Verbatim.
  if (is_bool(token)) return LitKind::Bool;
  const Literal* l = lit_literal(token);
  return l == nullptr ? LitKind::Verbatim : literal_kind(*l);
}

Optional<LitStr> Lit::as_str() const {
  const Literal* l = lit_literal(token);
  // A minus belongs to a number, so a literal with one has no string value.
  if (minus || l == nullptr) return std::nullopt;
  return LitStr::from_literal(*l);
}

bool peek_lit(const Cursor& input) {
  const TokenTree* t = input.peek();
  if (t == nullptr) return false;
  if (t->literal() != nullptr || is_bool(*t) || is_wrapped_literal(*t)) return true;
  if (!t->is_punct('-')) return false;
  const TokenTree* n = input.peek(1);
  const Literal* l = n == nullptr ? nullptr : lit_literal(*n);
  // After a minus only a number counts, so `-"a"` is no literal. lit_literal ignores the group's
  // delimiter, hence the extra check, which refuses `-(1)`.
  return l != nullptr && (n->literal() != nullptr || is_wrapped_literal(*n)) && is_number(*l);
}

Lit parse_lit(Cursor& input) {
  if (!peek_lit(input)) fail(input.span(), msg::expected_literal);
  Optional<Punct> minus;
  // peek_lit accepts no punctuation but `-`, so any found here is the sign.
  if (const Punct* p = input.peek()->punct()) {
    minus = *p;
    input.advance();
  }
  // A wrapped literal is taken with its group, which to_tokens therefore prints again unchanged.
  return Lit{minus, input.next()};
}

void to_tokens(const LitStr& lit, TokenStream& out) { out.push(lit.token()); }

void to_tokens(const LitByteStr& lit, TokenStream& out) { out.push(lit.token()); }

void to_tokens(const Lit& lit, TokenStream& out) {
  if (lit.minus) out.push(*lit.minus);
  out.push(lit.token);
}

}  // namespace syntax
