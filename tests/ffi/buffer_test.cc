/*
 * Checks the byte form of token streams by encoding them, decoding the bytes and comparing, then
 * by pinning one exact layout and feeding in damaged buffers. One nested stream serves both as the
 * round trip sample and as the source of the truncated and overlong inputs.
 */
#include "ffi/buffer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ffi {
namespace {

using namespace syntax;

// Every kind of tree, raw identifiers, spacing, literal texts, span ids and
// an invisible group as a macro_rules! fragment arrives.
TokenStream every_kind() {
  // Streams are built from the inside out: `fragment` goes into a group in `parens`, which goes
  // into the fourth tree of `s`. Tests index into this order, so a new tree belongs at the end.
  TokenStream fragment;
  fragment.push(Ident{"u8", Span{5}});
  TokenStream parens;
  parens.push(Literal{"r#\"x\"#", Span{3}});
  parens.push(Punct{',', Spacing::Alone, Span{4}});
  parens.push(Group{Delimiter::None, fragment, Span{6}});
  TokenStream s;
  s.push(Ident{"type", Span{1}, true});
  s.push(Punct{':', Spacing::Joint, Span{2}});
  s.push(Punct{':', Spacing::Alone, Span{0}});
  s.push(Group{Delimiter::Parenthesis, parens, Span{7}});
  s.push(Group{Delimiter::Brace, {}, Span{8}});
  s.push(Group{Delimiter::Bracket, {}, Span{9}});
  s.push(Literal{"b'\\xff'", Span{70000}});
  return s;
}

// Walks depth first, a group's own id before those inside it. For `every_kind` that gives 1, 2, 0,
// 7, 3, 4, 6, 5, 8, 9, 70000.
std::vector<std::uint32_t> span_ids(const TokenStream& s) {
  std::vector<std::uint32_t> ids;
  for (const TokenTree& t : s) {
    ids.push_back(t.span().id);
    if (const Group* g = t.group()) {
      auto inner = span_ids(g->stream);
      ids.insert(ids.end(), inner.begin(), inner.end());
    }
  }
  return ids;
}

TEST(Buffer, RoundTripsEveryTokenKind) {
  TokenStream in = every_kind();
  TokenStream out = decode(encode(in));
  EXPECT_EQ(out, in);
  // Compared on their own, so that a lost span id shows whether or not stream equality looks at
  // spans.
  EXPECT_EQ(span_ids(out), span_ids(in));
  EXPECT_TRUE(out[0].ident()->raw);
  EXPECT_EQ(out[3].group()->stream[2].group()->delimiter, Delimiter::None);
}

TEST(Buffer, LayoutIsLittleEndian) {
  TokenStream s;
  s.push(Punct{'#', Spacing::Joint, Span{0x01020304}});
  // Four bytes of count, one of kind, the character, one of spacing and four of span id make 11.
  // The length is given because the text holds zero bytes; read as a C string it would end after
  // the first byte.
  std::string expected{"\x01\x00\x00\x00" "\x02" "#" "\x01" "\x04\x03\x02\x01", 11};
  EXPECT_EQ(encode(s), expected);
}

TEST(Buffer, RefusesMalformedInput) {
  std::string good = encode(every_kind());
  // The handmade strings carry their lengths for the same reason. Read as little endian, the four
  // `\xff` bytes are a count of 4294967295 with no trees behind it, and the last case ends in
  // 0x7fffffff with no text after it. Both must be refused from the bytes that are really there.
  const std::string cases[] = {
      "",                                    // no count
      good.substr(0, good.size() - 1),       // truncated
      good + "x",                            // trailing bytes
      std::string("\x01\x00\x00\x00\x09", 5),  // unknown kind
      std::string("\xff\xff\xff\xff", 4),    // count the buffer cannot hold
      std::string("\x01\x00\x00\x00\x03\x00\x00\x00\x00\xff\xff\xff\x7f", 13),  // long text
  };
  for (const std::string& c : cases) {
    EXPECT_THROW(decode(c), std::invalid_argument) << testing::PrintToString(c);
  }
}

}  // namespace
}  // namespace ffi
