/*
 * Turns token streams into the flat byte format described in the header and back. `encode` drives
 * a `Writer` that appends to one string; `decode` drives a `Reader` that moves a single position
 * through its input. Both recurse the same way, from a stream into its trees and from a group into
 * its inner stream, so the field order in `Writer::tree` and `Reader::tree` must stay in step. The
 * reader reports a bad buffer by throwing.
 */
#include "ffi/buffer.h"

#include <stdexcept>

namespace ffi {

namespace {

// These values are the kind bytes in the buffer, so renumbering one changes the format for both
// sides.
enum Kind : std::uint8_t { GroupKind = 0, IdentKind = 1, PunctKind = 2, LiteralKind = 3 };

// Deeper than anything the compiler parses; guards the recursion only.
constexpr unsigned max_group_depth = 4096;

class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Lowest byte first whatever the host's byte order: 0x01020304 is written as 04 03 02 01.
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void text(std::string_view s) {
    u32(static_cast<std::uint32_t>(s.size()));
    out_.append(s);
  }
  void stream(const syntax::TokenStream& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    for (const syntax::TokenTree& tree : s) this->tree(tree);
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

  std::string out_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  syntax::TokenStream stream(unsigned depth) {
    // The outermost stream has depth 0, so 4096 nested groups pass and the 4097th is refused
    // before its count is read.
    if (depth > max_group_depth) malformed("groups nested too deeply");
    std::uint32_t count = u32();
    // Every tree takes at least 6 bytes; refuse counts the buffer cannot hold
    // before reserving anything for them.
    if (count > remaining() / 6) malformed("tree count exceeds the buffer");
    syntax::TokenStream s;
    for (std::uint32_t i = 0; i < count; ++i) s.push(tree(depth));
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
    // Widened before the shift, since a byte promoted to `int` and moved up 24 bits could run into
    // the sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  std::string text() {
    std::uint32_t len = u32();
    // Compared with what is left instead of adding to `pos_`, so a huge length cannot wrap around.
    if (len > remaining()) malformed("text exceeds the buffer");
    std::string s(in_.substr(pos_, len));
    pos_ += len;
    return s;
  }
  syntax::Span span() { return syntax::Span{u32()}; }

  syntax::TokenTree tree(unsigned depth) {
    switch (u8()) {
      case GroupKind: {
        std::uint8_t d = u8();
        if (d > 3) malformed("bad delimiter");
        // Read into a local first: in the buffer the span precedes the nested stream, while
        // `Group` takes it last, and braced initializers are evaluated left to right.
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
  // Without this, bytes after a complete stream would be ignored silently.
  r.finish();
  return s;
}

}  // namespace ffi
