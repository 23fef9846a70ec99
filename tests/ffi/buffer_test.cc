#include "ffi/buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ffi {
namespace {

using namespace syntax;
using namespace std::string_literals;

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
  TokenStream out = decode(encode(in).view());
  EXPECT_EQ(out, in);
  EXPECT_EQ(span_ids(out), span_ids(in));
  EXPECT_TRUE(out[0].ident()->raw);
  EXPECT_EQ(out[3].group()->stream[2].group()->delimiter, Delimiter::None);
}

// The count of trees; a head byte with the kind and its spacing, the span id
// in groups of seven bits, lowest first, the char; the stream's end.
TEST(Buffer, LayoutIsHeadsAndShortIntegers) {
  TokenStream s;
  s.push(Punct{'#', Spacing::Joint, Span{0x01020304}});
  EXPECT_EQ(encode(s).view(), "\x01" "\x0a" "\x84\x86\x88\x08" "#" "\x05");
}

// The count before a stream's trees says how many come before its next run
// or its end; past 255 it is 255.
TEST(Buffer, TreesAreCountedUpToARunOrTheEnd) {
  TokenStream many;
  for (int i = 0; i < 300; ++i) many.push(Punct{',', Spacing::Alone, Span{1}});
  std::string buffer(encode(many).view());
  EXPECT_EQ(static_cast<std::uint8_t>(buffer[0]), 255);
  EXPECT_EQ(decode(buffer), many);
}

// `n` call-site identifiers: a run long enough to cross as text.
std::vector<TokenTree> words(std::size_t n) {
  std::vector<TokenTree> trees;
  for (std::size_t i = 0; i < n; ++i) trees.push_back(Ident{"w", Span{}});
  return trees;
}

TokenStream stream_of(std::vector<TokenTree> trees) {
  TokenStream s;
  for (TokenTree& t : trees) s.push(std::move(t));
  return s;
}

// The text those words lex from.
std::string words_text(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += i == 0 ? "w" : " w";
  return text;
}

std::string lexed_element(const std::string& text) {
  return "\x04"s + static_cast<char>(text.size()) + "\x00\x00\x00"s + text;
}

// The number of elements at the top of a well-formed buffer, each tree or
// lexed run one.
std::size_t top_elements(std::string_view b) {
  std::size_t pos = 1;  // past the first count
  auto varint = [&] {
    std::size_t v = 0;
    for (unsigned shift = 0;; shift += 7) {
      auto byte = static_cast<std::uint8_t>(b[pos++]);
      v |= static_cast<std::size_t>(byte & 0x7f) << shift;
      if (byte < 0x80) return v;
    }
  };
  std::size_t depth = 0;
  std::size_t count = 0;
  for (;;) {
    auto head = static_cast<std::uint8_t>(b[pos++]);
    if (head == 5) {
      if (depth == 0) return count;
      --depth;
      continue;
    }
    if (depth == 0) ++count;
    switch (head & 7) {
      case 0: varint(); ++depth; ++pos; break;
      case 2: ++pos; varint(); break;
      case 4: pos += 4 + static_cast<std::uint8_t>(b[pos]) + 1; break;  // short texts only
      default: varint(); pos += varint(); break;
    }
  }
}

// Call-site runs cross as text where lexing gives them back exactly; the
// user's spans, Joint spacing before a non-punctuation, invisible groups and
// runs too short to pay for a lexing call stay trees.
TEST(Buffer, CallSiteRunsCrossAsText) {
  TokenStream none_inner;
  for (const TokenTree& t : words(min_text_run)) none_inner.push(t);
  TokenStream s;
  s.push(Ident{"a", Span{}});
  s.push(Punct{':', Spacing::Joint, Span{}});
  s.push(Punct{':', Spacing::Alone, Span{}});
  s.push(Ident{"x", Span{}});
  s.push(Punct{':', Spacing::Joint, Span{}});
  s.push(Punct{':', Spacing::Alone, Span{}});
  s.push(Ident{"y", Span{}});
  s.push(Punct{':', Spacing::Joint, Span{}});
  s.push(Punct{':', Spacing::Alone, Span{}});
  s.push(Ident{"b", Span{3}});
  s.push(Punct{'&', Spacing::Joint, Span{}});
  s.push(Ident{"self", Span{}});
  s.push(Group{Delimiter::None, none_inner, Span{}});
  std::string expected = "\x00"s + lexed_element("a :: x :: y ::") +
                         "\x04"
                         "\x01" "\x03" "\x01" "b"
                         "\x0a" "\x00" "&"
                         "\x01" "\x00" "\x04" "self"
                         "\x18" "\x00" "\x00"s +
                         lexed_element(words_text(min_text_run)) + "\x00" "\x05" "\x05"s;
  EXPECT_EQ(encode(s).view(), expected);
  TokenStream out = decode(expected);
  EXPECT_EQ(out, s);
  EXPECT_EQ(span_ids(out), span_ids(s));
}

// A name that an identifier tree already had goes as its place among the
// names written out; a raw identifier goes whole and takes no place.
TEST(Buffer, RepeatedNamesGoAsTheirPlace) {
  TokenStream s;
  s.push(Ident{"x", Span{2}});
  s.push(Ident{"y", Span{3}});
  s.push(Ident{"x", Span{4}});
  s.push(Ident{"x", Span{2}, true});
  s.push(Ident{"y", Span{5}});
  std::string expected = "\x05"
                         "\x01" "\x02" "\x01" "x"
                         "\x01" "\x03" "\x01" "y"
                         "\x06" "\x04" "\x00"
                         "\x09" "\x02" "\x01" "x"
                         "\x06" "\x05" "\x01"
                         "\x05"s;
  EXPECT_EQ(encode(s).view(), expected);
  TokenStream out = decode(expected);
  EXPECT_EQ(out, s);
  EXPECT_EQ(span_ids(out), span_ids(s));
  EXPECT_TRUE(out[3].ident()->raw);
  EXPECT_THROW(decode("\x01\x06\x00\x00\x05"), std::invalid_argument);
}

// Many names, long ones alike but for their middle, each comes again as a
// back-reference to its own place: two bytes and its place's varint.
TEST(Buffer, ManyNamesComeBackAsTheirOwnPlace) {
  std::vector<std::string> names;
  for (int k = 0; k < 300; ++k) names.push_back("prefix_of_" + std::to_string(k) + "_the_same_suffix");
  for (int k = 0; k < 300; ++k) names.push_back(std::string(1 + k % 7, 'a') + std::to_string(k / 7));
  TokenStream once;
  for (const std::string& n : names) once.push(Ident{n, Span{1}});
  TokenStream twice = once;
  for (const std::string& n : names) twice.push(Ident{n, Span{2}});
  std::size_t back_references = 0;
  for (std::size_t place = 0; place < names.size(); ++place) back_references += place < 128 ? 3 : 4;
  EXPECT_EQ(encode(twice).view().size(), encode(once).view().size() + back_references);
  TokenStream out = decode(encode(twice).view());
  EXPECT_EQ(out, twice);
  EXPECT_EQ(span_ids(out), span_ids(twice));
}

// A group that goes as text has no space inside its delimiters and one
// after, nested or empty, whatever the token before its closing one.
TEST(Buffer, GroupTextSpacesAsTheCompilerPrintsIt) {
  Punct comma{',', Spacing::Alone, Span{}};
  TokenStream args = stream_of({Ident{"a", Span{}}, comma, Group{Delimiter::Parenthesis, stream_of({Ident{"b", Span{}}}), Span{}},
                                comma, Group{Delimiter::Bracket, {}, Span{}}, Punct{'.', Spacing::Joint, Span{}},
                                Punct{'.', Spacing::Alone, Span{}}});
  TokenStream s = stream_of({Ident{"f", Span{}}, Group{Delimiter::Parenthesis, args, Span{}},
                             Group{Delimiter::Brace, stream_of({Literal{"1", Span{}}}), Span{}}, Ident{"y", Span{}}});
  std::string expected = "\x00"s + lexed_element("f (a , (b) , [] ..) {1} y") + "\x00" "\x05"s;
  EXPECT_EQ(encode(s).view(), expected);
  EXPECT_EQ(decode(expected), s);
}

// A call-site group goes as text only if all its trees do: one that does
// not, two groups deep, leaves both groups trees, the runs before it at each
// depth still text or, too short, trees.
TEST(Buffer, UserTokenDeepInsideGroupsKeepsThemTrees) {
  std::vector<TokenTree> inner = words(min_text_run);
  inner.push_back(Group{Delimiter::Brace, stream_of({Ident{"m", Span{}}, Ident{"u", Span{3}}}), Span{}});
  std::vector<TokenTree> top = words(min_text_run);
  top.push_back(Group{Delimiter::Parenthesis, stream_of(inner), Span{}});
  TokenStream s = stream_of(top);
  std::string expected = "\x00"s + lexed_element(words_text(min_text_run)) + "\x01" "\x00" "\x00" "\x00"s +
                         lexed_element(words_text(min_text_run)) + "\x01" "\x08" "\x00" "\x02"
                         "\x01" "\x00" "\x01" "m"
                         "\x01" "\x03" "\x01" "u"
                         "\x05" "\x05" "\x05"s;
  EXPECT_EQ(encode(s).view(), expected);
  TokenStream out = decode(expected);
  EXPECT_EQ(out, s);
  EXPECT_EQ(span_ids(out), span_ids(s));
}

// Each case's trees are followed by a run of call-site words (unless the
// case says not), so that whatever joins the run goes as text with it; the
// count is the number of elements its buffer holds at the top.
TEST(Buffer, TextOnlyWhereLexingGivesTheTreeBack) {
  struct Case {
    const char* what;
    std::vector<TokenTree> trees;
    std::uint8_t elements;
    bool padded = true;
  };
  std::vector<TokenTree> words_then_joint = words(min_text_run);
  words_then_joint.push_back(Punct{'#', Spacing::Joint, {}});
  const Case cases[] = {
      {"lifetime", {Punct{'\'', Spacing::Joint, {}}, Ident{"a", {}}}, 1},
      {"group with a user token", {Group{Delimiter::Parenthesis, every_kind(), {}}}, 2},
      {"raw identifier", {Ident{"type", {}, true}}, 2},
      {"non-ASCII identifier", {Ident{"\xC3\xA9", {}}}, 2},
      {"negative literal", {Literal{"-1", {}}}, 2},
      {"comment start", {Punct{'/', Spacing::Joint, {}}, Punct{'/', Spacing::Alone, {}}}, 2},
      {"Joint before a quote", {Punct{'&', Spacing::Joint, {}}, Punct{'\'', Spacing::Joint, {}}, Ident{"a", {}}}, 2},
      {"Joint chain", {Punct{'.', Spacing::Joint, {}}, Punct{'.', Spacing::Joint, {}}, Punct{'=', Spacing::Alone, {}}}, 1},
      {"Joint chain before a word", {Punct{'.', Spacing::Joint, {}}, Punct{'.', Spacing::Joint, {}}}, 3},
      {"Joint at the end", words_then_joint, 2, false},
      {"short run", {Ident{"a", {}}, Ident{"b", {}}}, 2, false},
      {"short run with a literal", {Ident{"a", {}}, Literal{"1", {}}}, 1, false},
  };
  for (const Case& c : cases) {
    TokenStream s;
    for (const TokenTree& t : c.trees) s.push(t);
    if (c.padded) {
      for (const TokenTree& t : words(min_text_run)) s.push(t);
    }
    std::string buffer(encode(s).view());
    EXPECT_EQ(top_elements(buffer), c.elements) << c.what;
    TokenStream out = decode(buffer);
    EXPECT_EQ(out, s) << c.what;
    EXPECT_EQ(span_ids(out), span_ids(s)) << c.what;
  }
}

TEST(Buffer, RefusesMalformedInput) {
  std::string good(encode(every_kind()).view());
  const std::string cases[] = {
      "",                                        // no count
      good.substr(0, good.size() - 1),           // truncated
      good + "x",                                // trailing bytes
      "\x00\x07\x05"s,                           // unknown kind
      "\x00\x20\x00\x00\x05\x05"s,               // unknown delimiter
      "\x00\x01\xff\xff\xff\xff\x7f\x01" "a\x05"s,  // span id out of range
      "\x00\x03\x00\xff\xff\xff\x7f" "1\x05"s,      // long text
      "\x00\x04\xff\xff\xff\x7f" "a\x05"s,           // long lexed text
  };
  for (const std::string& c : cases) {
    EXPECT_THROW(decode(c), std::invalid_argument) << testing::PrintToString(c);
  }
}

}  // namespace
}  // namespace ffi
