#include "ffi/buffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "syntax/lexer.h"

namespace ffi {

namespace {

enum Kind : std::uint8_t { GroupKind = 0, IdentKind = 1, PunctKind = 2, LiteralKind = 3, LexedKind = 4, EndKind = 5 };

// A head byte: the kind in the low three bits, what the kind needs above.
constexpr unsigned kind_bits = 3;

constexpr std::uint8_t buffer_head(Kind kind, unsigned extra) {
  return static_cast<std::uint8_t>(kind | extra << kind_bits);
}

// Deeper than anything the compiler parses; guards the recursion only.
constexpr unsigned max_group_depth = 4096;

// For each byte, whether it may stand in a plain identifier: an ASCII
// letter, digit or underscore. A table, as every identifier written goes
// through it byte by byte.
constexpr std::array<bool, 256> buffer_word_bytes = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return table;
}();

bool buffer_plain_word(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!buffer_word_bytes[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

bool buffer_call_site(syntax::Span span) { return span == syntax::Span::call_site(); }

bool buffer_ident_lexable(const syntax::Ident& id) {
  return buffer_call_site(id.span) && !id.raw && buffer_plain_word(id.name);
}

bool buffer_literal_lexable(const syntax::Literal& l) {
  return buffer_call_site(l.span) && !l.text.empty() && l.text[0] != '-';
}

bool buffer_punct_lexable(const syntax::TokenStream& s, std::size_t i);

// Whether the compiler, lexing the text of the tree at `i`, not a group,
// gives back exactly that tree with the call-site span. A punctuation reads
// as Joint only when another one follows at once, and a lifetime's quote
// only before its name, so those depend on the next tree.
bool buffer_leaf_lexable(const syntax::TokenStream& s, std::size_t i) {
  const syntax::TokenTree& tree = s[i];
  if (const auto* id = tree.ident()) return buffer_ident_lexable(*id);
  if (const auto* l = tree.literal()) return buffer_literal_lexable(*l);
  return buffer_punct_lexable(s, i);
}

bool buffer_punct_lexable(const syntax::TokenStream& s, std::size_t i) {
  const syntax::Punct& p = *s[i].punct();
  if (!buffer_call_site(p.span)) return false;
  if (p.spacing == syntax::Spacing::Alone && p.ch != '\'') return true;
  if (i + 1 == s.size()) return false;
  const syntax::TokenTree& next = s[i + 1];
  if (p.ch == '\'') return p.spacing == syntax::Spacing::Joint && next.ident() != nullptr && buffer_leaf_lexable(s, i + 1);
  const syntax::Punct* after = next.punct();
  if (after == nullptr || after->ch == '\'') return false;
  if (p.ch == '/' && (after->ch == '/' || after->ch == '*')) return false;  // a comment
  return buffer_leaf_lexable(s, i + 1);
}

// A visible group's delimiters; an invisible one has none.
struct BufferDelimiters {
  char open;
  char close;
};

BufferDelimiters buffer_delimiters(syntax::Delimiter d) {
  switch (d) {
    case syntax::Delimiter::Parenthesis: return {'(', ')'};
    case syntax::Delimiter::Brace: return {'{', '}'};
    case syntax::Delimiter::Bracket: return {'[', ']'};
    case syntax::Delimiter::None: break;
  }
  return {'\0', '\0'};
}

class Writer {
 public:
  // Decides for every tree, before anything is written, whether it goes as
  // text: the flags are kept in the order the writer meets the trees. It
  // also sizes the output: no tree takes more than `tree_bytes_max` bytes
  // besides its text, its share of a lexed element's head included, so the
  // writer never checks for room.
  void analyse(const syntax::TokenStream& s) {
    std::size_t bound = 1;
    std::size_t weight = 0;
    analyse_stream(s, bound, weight);
    out_ = std::make_unique_for_overwrite<char[]>(bound);
    at_ = out_.get();
  }

  void u8(std::uint8_t v) { *at_++ = static_cast<char>(v); }
  void varint(std::size_t v) {
    while (v >= 0x80) {
      *at_++ = static_cast<char>(v | 0x80);
      v >>= 7;
    }
    *at_++ = static_cast<char>(v);
  }
  void text(std::string_view s) {
    varint(s.size());
    bytes(s);
  }
  void stream(const syntax::TokenStream& s) {
    for (std::size_t i = 0; i < s.size();) {
      if (!next_lexable()) {
        tree(s[i++]);
        continue;
      }
      u8(LexedKind);
      char* text_at = at_;
      at_ += 4;
      bool space = print(s[i++]);
      for (; i < s.size() && next_lexable(); ++i) {
        if (space) u8(' ');
        space = print(s[i]);
      }
      patch(text_at, static_cast<std::size_t>(at_ - text_at - 4));
    }
    u8(EndKind);
  }
  std::string take() const { return std::string(out_.get(), static_cast<std::size_t>(at_ - out_.get())); }

 private:

  // A head, a char, a span, a length; a group's end; a lexed element's head
  // and length; a space; a group's delimiters.
  static constexpr std::size_t tree_bytes_max = 1 + 1 + 5 + 5 + 1 + 5 + 1 + 2;

  // Says whether every tree of `s` could go as text, and adds its tokens to
  // `weight` (a group counts its delimiters). Then keeps as trees the runs
  // too short to be worth a lexing call of their own (see `min_text_run`).
  bool analyse_stream(const syntax::TokenStream& s, std::size_t& bound, std::size_t& weight) {
    bool all = true;
    Run run;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const syntax::TokenTree& tree = s[i];
      bound += tree_bytes_max;
      std::size_t at = lexable_.size();
      std::size_t tree_weight = 1;
      const syntax::Group* g = tree.group();
      if (g == nullptr) {
        bool lexable;
        if (const auto* id = tree.ident()) {
          bound += id->name.size();
          lexable = buffer_ident_lexable(*id);
        } else if (const auto* l = tree.literal()) {
          bound += l->text.size();
          lexable = buffer_literal_lexable(*l);
          // The bridge lexes a literal that crosses as a tree on its own:
          // in a run it costs nothing more.
          tree_weight = min_text_run;
        } else {
          lexable = buffer_punct_lexable(s, i);
        }
        lexable_.push_back(lexable);
      } else {
        lexable_.push_back(false);
        tree_weight = 2;
        bool inner = analyse_stream(g->stream, bound, tree_weight);
        lexable_[at] = inner && g->delimiter != syntax::Delimiter::None && buffer_call_site(g->span);
      }
      weight += tree_weight;
      all = all && lexable_[at];
      if (lexable_[at]) {
        run.add(at, tree_weight);
      } else {
        end_run(run);
      }
    }
    end_run(run);
    return all;
  }

  // The lexable trees met since the last one that is not, by their flags'
  // places; only a short run's places are needed.
  struct Run {
    std::size_t at[min_text_run];
    std::size_t trees = 0;
    std::size_t weight = 0;
    void add(std::size_t place, std::size_t tree_weight) {
      if (trees < min_text_run) at[trees] = place;
      ++trees;
      weight += tree_weight;
    }
  };

  void end_run(Run& run) {
    if (run.trees == 0) return;
    if (run.weight < min_text_run) {
      for (std::size_t k = 0; k < run.trees; ++k) lexable_[run.at[k]] = false;
    }
    run.trees = 0;
    run.weight = 0;
  }

  // Whether the tree the writer meets next goes as text.
  bool next_lexable() const { return lexable_[next_]; }

  static void patch(char* at, std::size_t value) {
    at[0] = static_cast<char>(value);
    at[1] = static_cast<char>(value >> 8);
    at[2] = static_cast<char>(value >> 16);
    at[3] = static_cast<char>(value >> 24);
  }

  void bytes(std::string_view s) {
    std::memcpy(at_, s.data(), s.size());
    at_ += s.size();
  }

  void tree(const syntax::TokenTree& tree) {
    ++next_;
    if (const auto* g = tree.group()) {
      u8(buffer_head(GroupKind, static_cast<unsigned>(g->delimiter)));
      varint(g->span.id);
      stream(g->stream);
    } else if (const auto* i = tree.ident()) {
      u8(buffer_head(IdentKind, i->raw ? 1 : 0));
      varint(i->span.id);
      text(i->name);
    } else if (const auto* p = tree.punct()) {
      u8(buffer_head(PunctKind, static_cast<unsigned>(p->spacing)));
      u8(static_cast<std::uint8_t>(p->ch));
      varint(p->span.id);
    } else if (const auto* l = tree.literal()) {
      u8(buffer_head(LiteralKind, 0));
      varint(l->span.id);
      text(l->text);
    }
  }

  // Writes the tree's text; says whether a space must separate it from the
  // next one (not after a Joint punctuation).
  bool print(const syntax::TokenTree& tree) {
    ++next_;
    if (const auto* g = tree.group()) {
      // Only visible groups go as text.
      BufferDelimiters d = buffer_delimiters(g->delimiter);
      u8(static_cast<std::uint8_t>(d.open));
      bool space = false;
      for (const syntax::TokenTree& inner : g->stream) {
        if (space) u8(' ');
        space = print(inner);
      }
      u8(static_cast<std::uint8_t>(d.close));
    } else if (const auto* id = tree.ident()) {
      bytes(id->name);
    } else if (const auto* l = tree.literal()) {
      bytes(l->text);
    } else {
      const syntax::Punct& p = *tree.punct();
      u8(static_cast<std::uint8_t>(p.ch));
      return p.spacing == syntax::Spacing::Alone;
    }
    return true;
  }

  std::unique_ptr<char[]> out_;  // sized by `analyse`
  char* at_ = nullptr;  // where the next byte goes
  std::vector<std::uint8_t> lexable_;  // for each tree, in the order met
  std::size_t next_ = 0;       // the next tree's index in it
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  syntax::TokenStream stream(unsigned depth) {
    if (depth > max_group_depth) malformed("groups nested too deeply");
    syntax::TokenStream s;
    for (;;) {
      std::uint8_t head = u8();
      if (head == EndKind) return s;
      if (head == LexedKind) {
        s.extend(lexed());
      } else {
        s.push(tree(head, depth));
      }
    }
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
  std::uint32_t varint() {
    std::uint64_t v = 0;
    for (unsigned shift = 0; shift < 35; shift += 7) {
      std::uint8_t b = u8();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (v > UINT32_MAX) break;
      if (b < 0x80) return static_cast<std::uint32_t>(v);
    }
    malformed("integer out of range");
  }
  std::string text(std::uint32_t len) {
    if (len > remaining()) malformed("text exceeds the buffer");
    std::string s(in_.substr(pos_, len));
    pos_ += len;
    return s;
  }
  std::string text() { return text(varint()); }
  syntax::Span span() { return syntax::Span{varint()}; }

  // What the compiler makes of a lexed element: its trees, all with the
  // call-site span.
  syntax::TokenStream lexed() {
    syntax::Lexed lexed = syntax::lex(text(u32()));
    if (lexed.error) malformed("lexed text that does not lex");
    syntax::respan(lexed.tokens, syntax::Span::call_site());
    return std::move(lexed.tokens);
  }

  syntax::TokenTree tree(std::uint8_t head, unsigned depth) {
    unsigned extra = head >> kind_bits;
    switch (head & ((1u << kind_bits) - 1)) {
      case GroupKind: {
        if (extra > 3) malformed("bad delimiter");
        syntax::Span s = span();
        return syntax::Group{static_cast<syntax::Delimiter>(extra), stream(depth + 1), s};
      }
      case IdentKind: {
        if (extra > 1) malformed("bad raw mark");
        syntax::Span s = span();
        return syntax::Ident{text(), s, extra == 1};
      }
      case PunctKind: {
        if (extra > 1) malformed("bad spacing");
        char ch = static_cast<char>(u8());
        return syntax::Punct{ch, static_cast<syntax::Spacing>(extra), span()};
      }
      case LiteralKind: {
        if (extra != 0) malformed("bad tree kind");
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
  w.analyse(stream);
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
