// A cursor over an immutable token stream. Copying a cursor is cheap and is
// how the parser looks ahead; nothing in the stream is copied.
//
// Parsers report a failure by throwing `ParseFailure`; the public entry
// points of the syntax layer catch it and hand the error back as a value, so
// it never leaves the layer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/error.h"
#include "syntax/token.h"

namespace syntax {

struct ParseFailure {
  Error error;
};

[[noreturn]] inline void fail(Span span, std::string message) {
  throw ParseFailure{Error::at(span, std::move(message))};
}

class Cursor {
 public:
  // Deeper nesting than this (groups, or types within types) is refused with
  // an error instead of exhausting the stack.
  static constexpr unsigned max_depth = 256;

  // `end` is the span reported for "end of input": the closing delimiter of
  // the group being read, or the call site at the top level.
  explicit Cursor(const TokenStream& stream, Span end = Span::call_site(), unsigned depth = 0)
      : stream_(&stream), end_(end), depth_(depth) {}

  bool eof() const { return pos_ >= stream_->size(); }
  std::size_t position() const { return pos_; }
  unsigned depth() const { return depth_; }

  // The tree `n` places ahead, or null past the end.
  const TokenTree* peek(std::size_t n = 0) const {
    return pos_ + n < stream_->size() ? &(*stream_)[pos_ + n] : nullptr;
  }

  bool peek_punct(char c, std::size_t n = 0) const {
    const TokenTree* t = peek(n);
    return t != nullptr && t->is_punct(c);
  }
  bool peek_ident(std::string_view text, std::size_t n = 0) const {
    const TokenTree* t = peek(n);
    return t != nullptr && t->is_ident(text);
  }

  // Span of the next tree, or the end span at the end of input.
  Span span() const { return eof() ? end_ : (*stream_)[pos_].span(); }
  // Span of the last tree consumed, or the end span when none was.
  Span prev_span() const { return pos_ == 0 ? end_ : (*stream_)[pos_ - 1].span(); }
  Span end_span() const { return end_; }

  // Consumes the next tree; fails with "unexpected end of input" at the end.
  const TokenTree& next() {
    if (eof()) fail(end_, "unexpected end of input");
    return (*stream_)[pos_++];
  }
  void advance(std::size_t n = 1) { pos_ = pos_ + n < stream_->size() ? pos_ + n : stream_->size(); }

  // A cursor over the contents of `group`, one level deeper.
  Cursor enter(const Group& group) const {
    if (depth_ + 1 > max_depth) fail(group.span, "nesting is too deep");
    Cursor inner(group.stream, group.span, depth_ + 1);
    inner.group_level_open_ = true;
    return inner;
  }

  // Counts levels of nesting that do not go through a group (a type within
  // a type, `-` before an expression, one more link of `a.b().c`); undone
  // when the guard goes out of scope. One level of source costs one unit:
  // the first guard at the start of a group takes the level the group
  // already counted, so `[[u8; 1]; 1]` and `((1))` cost one a level.
  class DepthGuard {
   public:
    explicit DepthGuard(Cursor& c, unsigned levels = 1) : cursor_(c) {
      if (levels > 0 && cursor_.group_level_open_ && cursor_.pos_ == 0) {
        cursor_.group_level_open_ = false;
        took_group_level_ = true;
        --levels;
      }
      while (levels-- > 0) add();
    }
    // One level more, for a loop that nests its result again each turn.
    void add() {
      if (cursor_.depth_ + 1 > max_depth) fail(cursor_.span(), "nesting is too deep");
      ++cursor_.depth_;
      ++added_;
    }
    ~DepthGuard() {
      cursor_.depth_ -= added_;
      if (took_group_level_) cursor_.group_level_open_ = true;
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

   private:
    Cursor& cursor_;
    unsigned added_ = 0;
    bool took_group_level_ = false;
  };

 private:
  const TokenStream* stream_;
  std::size_t pos_ = 0;
  Span end_;
  unsigned depth_;
  // At the start of an entered group, until a guard takes it: the level
  // that entering counted, not yet used by any node.
  bool group_level_open_ = false;
};

// A punctuation token of one to three characters (`::`, `->`, `...`), kept
// as the punctuation trees that make it, spacing and spans included.
struct Op {
  std::array<Punct, 3> puncts{};
  std::uint8_t len = 0;

  // `text` at `span`, every character but the last Joint.
  static Op make(std::string_view text, Span span = Span::call_site());

  std::string text() const;
  Span span() const { return puncts[0].span; }
  Span last_span() const { return len == 0 ? puncts[0].span : puncts[len - 1].span; }
};

void to_tokens(const Op& op, TokenStream& out);

// Whether the puncts of `text` (one to three characters) start `n` trees
// ahead, every one but the last Joint. `::` does not match the start of
// `:::`, nor `..` the start of `...` or `..=`.
bool peek_op(const Cursor& input, std::string_view text, std::size_t n = 0);
// Consumes the puncts of `text`, or fails with `message` at the next tree.
Op parse_op(Cursor& input, std::string_view text, std::string_view message);
// Consumes one punct `c`, or fails with `message` at the next tree.
Punct parse_punct(Cursor& input, char c, std::string_view message);

// Whether the next tree is a group with that delimiter.
bool peek_group(const Cursor& input, Delimiter delimiter, std::size_t n = 0);
// Consumes a group with that delimiter, or fails with `message`.
const Group& parse_group(Cursor& input, Delimiter delimiter, std::string_view message);

// Keywords of every edition, strict and reserved (`_` and the keywords that
// newer editions added, like `dyn`, excluded); a raw identifier is never one.
bool is_keyword(const Ident& ident);
// Whether the next tree is an identifier that is not a keyword.
bool peek_plain_ident(const Cursor& input, std::size_t n = 0);
// Consumes an identifier that is not a keyword, or fails with
// "expected identifier".
Ident parse_plain_ident(Cursor& input);
// Consumes the identifier `keyword`, or fails with "expected `keyword`".
Ident parse_keyword(Cursor& input, std::string_view keyword);

}  // namespace syntax
