#include "ffi/buffer.h"

#include <stdexcept>
#include <vector>

#include "syntax/lexer.h"

namespace ffi {

namespace {

enum Kind : std::uint8_t { GroupKind = 0, IdentKind = 1, PunctKind = 2, LiteralKind = 3, LexedKind = 4 };

// Deeper than anything the compiler parses; guards the recursion only.
constexpr unsigned max_group_depth = 4096;

bool buffer_plain_word(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

bool buffer_all_lexable(const syntax::TokenStream& s);

// Whether the compiler, lexing the tree's text, gives back exactly this tree
// with the call-site span. `next` is the tree after it when that one is
// written as text too, else null: a punctuation reads as Joint only when
// another one follows at once.
bool buffer_lexable(const syntax::TokenTree& tree, const syntax::TokenTree* next) {
  if (!(tree.span() == syntax::Span::call_site())) return false;
  if (const auto* g = tree.group()) return g->delimiter != syntax::Delimiter::None && buffer_all_lexable(g->stream);
  if (const auto* i = tree.ident()) return !i->raw && buffer_plain_word(i->name);
  if (const auto* l = tree.literal()) return !l->text.empty() && l->text[0] != '-';
  const syntax::Punct& p = *tree.punct();
  const syntax::Punct* after = next != nullptr ? next->punct() : nullptr;
  if (p.ch == '\'') {  // a lifetime's quote, joined to its name
    const syntax::Ident* name = next != nullptr ? next->ident() : nullptr;
    return p.spacing == syntax::Spacing::Joint && name != nullptr;
  }
  if (p.spacing == syntax::Spacing::Alone) return true;
  if (after == nullptr || after->ch == '\'') return false;
  return !(p.ch == '/' && (after->ch == '/' || after->ch == '*'));  // no comment
}

// For each tree of the stream, whether it is written as text.
std::vector<bool> buffer_lexable_trees(const syntax::TokenStream& s) {
  std::vector<bool> lexable(s.size());
  for (std::size_t i = s.size(); i-- > 0;) {
    const syntax::TokenTree* next = i + 1 < s.size() && lexable[i + 1] ? &s[i + 1] : nullptr;
    lexable[i] = buffer_lexable(s[i], next);
  }
  return lexable;
}

bool buffer_all_lexable(const syntax::TokenStream& s) {
  const syntax::TokenTree* next = nullptr;
  for (std::size_t i = s.size(); i-- > 0;) {
    if (!buffer_lexable(s[i], next)) return false;
    next = &s[i];
  }
  return true;
}

const char* buffer_open(syntax::Delimiter d) {
  switch (d) {
    case syntax::Delimiter::Parenthesis: return "(";
    case syntax::Delimiter::Brace: return "{";
    case syntax::Delimiter::Bracket: return "[";
    case syntax::Delimiter::None: break;
  }
  return "";
}

const char* buffer_close(syntax::Delimiter d) {
  switch (d) {
    case syntax::Delimiter::Parenthesis: return ")";
    case syntax::Delimiter::Brace: return "}";
    case syntax::Delimiter::Bracket: return "]";
    case syntax::Delimiter::None: break;
  }
  return "";
}

class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u32(std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    out_.append(bytes, 4);
  }
  void text(std::string_view s) {
    u32(static_cast<std::uint32_t>(s.size()));
    out_.append(s);
  }
  void stream(const syntax::TokenStream& s) {
    std::vector<bool> lexable = buffer_lexable_trees(s);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) count += !lexable[i] || i == 0 || !lexable[i - 1];
    u32(count);
    for (std::size_t i = 0; i < s.size();) {
      if (!lexable[i]) {
        tree(s[i++]);
        continue;
      }
      std::size_t end = i;
      while (end < s.size() && lexable[end]) ++end;
      lexed(s, i, end);
      i = end;
    }
  }
  std::string take() { return std::move(out_); }

 private:
  void tree(const syntax::TokenTree& tree) {
    if (const auto* g = tree.group()) {
      u8(GroupKind);
      u8(static_cast<std::uint8_t>(g->delimiter));
      u32(g->span.id);
      stream(g->stream);
    } else if (const auto* i = tree.ident()) {
      u8(IdentKind);
      u8(i->raw ? 1 : 0);
      u32(i->span.id);
      text(i->name);
    } else if (const auto* p = tree.punct()) {
      u8(PunctKind);
      u8(static_cast<std::uint8_t>(p->ch));
      u8(static_cast<std::uint8_t>(p->spacing));
      u32(p->span.id);
    } else if (const auto* l = tree.literal()) {
      u8(LiteralKind);
      u32(l->span.id);
      text(l->text);
    }
  }

  // Trees [begin, end) of `s` as one lexed element; the length is filled in
  // once the text is written.
  void lexed(const syntax::TokenStream& s, std::size_t begin, std::size_t end) {
    u8(LexedKind);
    std::size_t at = out_.size();
    u32(0);
    print(s, begin, end);
    std::uint32_t len = static_cast<std::uint32_t>(out_.size() - at - 4);
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<char>(len >> (8 * i));
  }

  // Trees separated by a space, except after a Joint punctuation.
  void print(const syntax::TokenStream& s, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const syntax::TokenTree& tree = s[i];
      if (const auto* g = tree.group()) {
        out_ += buffer_open(g->delimiter);
        print(g->stream, 0, g->stream.size());
        out_ += buffer_close(g->delimiter);
      } else if (const auto* id = tree.ident()) {
        out_ += id->name;
      } else if (const auto* l = tree.literal()) {
        out_ += l->text;
      } else {
        const syntax::Punct& p = *tree.punct();
        out_ += p.ch;
        if (p.spacing == syntax::Spacing::Joint) continue;
      }
      if (i + 1 < end) out_ += ' ';
    }
  }

  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  syntax::TokenStream stream(unsigned depth) {
    if (depth > max_group_depth) malformed("groups nested too deeply");
    std::uint32_t count = u32();
    // Every tree takes at least 6 bytes; refuse counts the buffer cannot hold
    // before reserving anything for them.
    if (count > remaining() / 6) malformed("tree count exceeds the buffer");
    syntax::TokenStream s;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (remaining() > 0 && static_cast<std::uint8_t>(in_[pos_]) == LexedKind) {
        ++pos_;
        s.extend(lexed());
      } else {
        s.push(tree(depth));
      }
    }
    return s;
  }

  void finish() const {
    if (pos_ != in_.size()) malformed("trailing bytes");
  }

 private:
  [[noreturn]] static void malformed(const char* what) {
    throw std::invalid_argument(std::string("malformed token buffer: ") + what);
  }

  std::size_t remaining() const { return in_.size() - pos_; }

  std::uint8_t u8() {
    if (remaining() < 1) malformed("unexpected end");
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  std::string text() {
    std::uint32_t len = u32();
    if (len > remaining()) malformed("text exceeds the buffer");
    std::string s(in_.substr(pos_, len));
    pos_ += len;
    return s;
  }
  syntax::Span span() { return syntax::Span{u32()}; }

  // What the compiler makes of a lexed element: its trees, all with the
  // call-site span.
  syntax::TokenStream lexed() {
    syntax::Lexed lexed = syntax::lex(text());
    if (lexed.error) malformed("lexed text that does not lex");
    syntax::respan(lexed.tokens, syntax::Span::call_site());
    return std::move(lexed.tokens);
  }

  syntax::TokenTree tree(unsigned depth) {
    switch (u8()) {
      case GroupKind: {
        std::uint8_t d = u8();
        if (d > 3) malformed("bad delimiter");
        syntax::Span s = span();
        return syntax::Group{static_cast<syntax::Delimiter>(d), stream(depth + 1), s};
      }
      case IdentKind: {
        bool raw = u8() != 0;
        syntax::Span s = span();
        return syntax::Ident{text(), s, raw};
      }
      case PunctKind: {
        char ch = static_cast<char>(u8());
        std::uint8_t spacing = u8();
        if (spacing > 1) malformed("bad spacing");
        return syntax::Punct{ch, static_cast<syntax::Spacing>(spacing), span()};
      }
      case LiteralKind: {
        syntax::Span s = span();
        return syntax::Literal{text(), s};
      }
      default:
        malformed("bad tree kind");
    }
  }

  std::string_view in_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string encode(const syntax::TokenStream& stream) {
  Writer w;
  w.stream(stream);
  return w.take();
}

syntax::TokenStream decode(std::string_view buffer) {
  Reader r(buffer);
  syntax::TokenStream s = r.stream(0);
  r.finish();
  return s;
}

}  // namespace ffi
