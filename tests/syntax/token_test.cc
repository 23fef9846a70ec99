#include "syntax/token.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/fragment_marks.h"
#include "syntax/lit.h"

namespace syntax {
namespace {

// Gives each token its own span, so a test can tell exactly which ones were changed.
TokenStream sample() {
  TokenStream inner;
  inner.push(Ident{"x", Span{3}});
  // Joint spacing makes the two colons print as `::`. In the same way, the joint quote below
  // attaches to `de` and prints as `'de`.
  inner.push(Punct{':', Spacing::Joint, Span{4}});
  inner.push(Punct{':', Spacing::Alone, Span{5}});
  inner.push(Literal{"1u8", Span{6}});
  TokenStream s;
  s.push(Punct{'\'', Spacing::Joint, Span{1}});
  s.push(Ident{"de", Span{2}});
  s.push(Group{Delimiter::Parenthesis, inner, Span{7}});
  s.push(Ident{"type", Span{8}, true});
  return s;
}

TEST(TokenStream, PrintsLikeTheCompiler) {
  EXPECT_EQ(to_string(sample()), "'de (x :: 1u8) r#type");
}

TEST(TokenStream, CopiesAreDeep) {
  TokenStream a = sample();
  TokenStream b = a;
  respan(b, Span{9});
  EXPECT_EQ(a, b);  // equality ignores spans
  EXPECT_EQ(a[2].group()->stream[0].span(), Span{3});
  // `respan` reaches into the group's contents, and the check on `a` shows that the copy shares no
  // nested stream with it.
  EXPECT_EQ(b[2].group()->stream[0].span(), Span{9});
}

// A stream handed its own trees keeps them valid while it grows, and a
// copy taken before stays as it was.
TEST(TokenStream, TakesItsOwnTreesWhileGrowing) {
  TokenStream s = sample();
  TokenStream before = s;
  for (int i = 0; i < 20; ++i) s.push(s[1]);  // `de`, through several growths
  s.extend(s);
  s.append(s.begin(), s.begin() + 2);
  EXPECT_EQ(before, sample());
  ASSERT_EQ(s.size(), 2 * (4 + 20) + 2);
  EXPECT_EQ(to_string(s).substr(0, 28), "'de (x :: 1u8) r#type de de ");
  EXPECT_EQ(s[2 * 24 - 1], s[1]);
  EXPECT_EQ(s[2 * 24], s[0]);
  EXPECT_EQ(s[2 * 24 + 1], s[1]);
  TokenStream moved = std::move(s);
  moved.extend(std::move(moved));
  EXPECT_EQ(moved.size(), 2 * (2 * 24 + 2));
  EXPECT_EQ(moved[2 * 24 + 2], moved[0]);
}

// Identifiers, literals and groups are pushed without a tree between, also
// from a tree of the stream itself; names too long to be kept inline
// survive the growths, copies and moves as well as short ones.
TEST(TokenStream, TakesItsOwnLeavesWhileGrowing) {
  const std::string name(40, 'n');
  TokenStream s = sample();
  s.push(Ident{name, Span{10}});
  for (int i = 0; i < 20; ++i) s.push(*s[s.size() - 1].ident());
  s.push(*s[2].group()->stream[3].literal());
  s.push(*s[s.size() - 1].literal());
  s.push(std::move(get<Ident>(s.tree_mut(4).kind)));
  s.push(Group{get<Group>(s[2].kind)});
  s.push(std::move(get<Group>(s.tree_mut(28).kind)));
  ASSERT_EQ(s.size(), 4u + 21 + 5);
  EXPECT_EQ(s[29], s[2]);
  EXPECT_EQ(s[24], (Ident{name, Span{}}));
  EXPECT_EQ(s[24].span(), Span{10});
  EXPECT_EQ(s[26], s[25]);
  EXPECT_EQ(s[25].span(), Span{6});
  EXPECT_EQ(s[27], (Ident{name, Span{}}));

  TokenStream copy = s;
  copy.extend(s);
  TokenTree tree = copy[2];
  tree = copy[24];
  EXPECT_EQ(tree, copy[24 + s.size()]);
  tree = std::move(copy.tree_mut(2));
  EXPECT_EQ(to_string(tree.group()->stream), "x :: 1u8");
  EXPECT_EQ(to_string(s).substr(0, 17), "'de (x :: 1u8) r#");
}

TEST(Ident, ComparesAsWritten) {
  Ident raw{"type", Span{}, true};
  EXPECT_TRUE(raw == "r#type");
  // A raw identifier compares with its `r#` prefix, so the bare name does not match.
  EXPECT_FALSE(raw == "type");
  EXPECT_TRUE((Ident{"type", Span{}} == "type"));
}

TEST(Literal, Constructors) {
  EXPECT_EQ(Literal::string("a\"b\\\n\x01").text, "\"a\\\"b\\\\\\n\\u{1}\"");
  EXPECT_EQ(Literal::u32_suffixed(0).text, "0u32");
  EXPECT_EQ(Literal::u64_suffixed(7).text, "7u64");
  EXPECT_EQ(Literal::usize_suffixed(3).text, "3usize");
  // The length is given explicitly because the text contains a zero byte, where a plain C string
  // would end. The newline is written as `\x0a` here, whereas the string literal above uses `\n`.
  EXPECT_EQ(Literal::unsuffixed(12).text, "12");
  EXPECT_EQ(Literal::byte_string(std::string("a\"\\ ~\0\x7f\x80\xff\n", 10)).text,
            R"(b"a\"\\ ~\x00\x7f\x80\xff\x0a")");
}

TEST(TokenStream, RegroupingGivesMarkedGroupsRealDelimiters) {
  auto group = [](Delimiter d, TokenStream inner, Span span, Regroup r = Regroup::Keep) {
    TokenStream s;
    s.push(Group{d, std::move(inner), span, r});
    return s;
  };
  TokenStream x;
  x.push(Ident{"x", Span{2}});
  // One marked group sits inside another, so the conversion has to continue into groups it has
  // already changed.
  TokenStream inner = group(Delimiter::None, x, Span{3}, Regroup::Brace);
  TokenStream s = group(Delimiter::None, inner, Span{4}, Regroup::Parenthesize);
  s.extend(group(Delimiter::None, x, Span{5}));
  s.extend(group(Delimiter::Bracket, x, Span{6}, Regroup::Parenthesize));  // only None groups change
  regroup_fragments(s);
  const Group& outer = *s[0].group();
  EXPECT_EQ(outer.delimiter, Delimiter::Parenthesis);
  // A converted group takes the call site span, while the `x` inside it keeps span 2.
  EXPECT_EQ(outer.span, Span::call_site());
  EXPECT_EQ(outer.stream[0].group()->delimiter, Delimiter::Brace);
  EXPECT_EQ(outer.stream[0].group()->stream[0].span(), Span{2});
  EXPECT_EQ(s[1].group()->delimiter, Delimiter::None);
  EXPECT_EQ(s[1].group()->span, Span{5});
  EXPECT_EQ(s[2].group()->delimiter, Delimiter::Bracket);
  EXPECT_EQ(s[2].group()->span, Span{6});
  // Running it a second time must change nothing, since the converted groups are no longer
  // invisible.
  TokenStream again = s;
  regroup_fragments(again);
  EXPECT_EQ(again, s);
}

// A stream noted to have no marked group is not walked; the note must not
// outlive a change that could bring one in, in place or through a copy.
TEST(TokenStream, NoteOfNoFragmentsEndsAtAnyChange) {
  TokenStream x;
  x.push(Ident{"x", Span{2}});
  TokenStream marked;
  marked.push(marked_fragment(x, Span{3}, Regroup::Parenthesize));
  auto regrouped_delimiter = [](TokenStream s, std::size_t i) {
    regroup_fragments(s);
    return s[i].group()->delimiter;
  };
  TokenStream s = x;
  s.note_no_fragments();
  EXPECT_TRUE(s.noted_no_fragments());
  TokenStream copy = s;
  EXPECT_TRUE(copy.noted_no_fragments());  // the same trees
  copy.extend(marked);
  EXPECT_FALSE(copy.noted_no_fragments());
  EXPECT_EQ(regrouped_delimiter(copy, 1), Delimiter::Parenthesis);
  s.reserve(4);
  s.note_no_fragments();
  s.push(marked[0]);  // in place, no growth
  EXPECT_EQ(regrouped_delimiter(s, 1), Delimiter::Parenthesis);
  TokenStream m = marked;
  m.note_no_fragments();  // untrue here: the walk is skipped
  EXPECT_EQ(regrouped_delimiter(m, 0), Delimiter::None);
  get<Group>(m.tree_mut(0).kind).span = Span{4};
  EXPECT_EQ(regrouped_delimiter(m, 0), Delimiter::Parenthesis);
}

// Every byte value survives the trip through the literal's text.
TEST(Literal, ByteStringHoldsAnyBytes) {
  std::string all;
  // The counter is an `int` because a `char` could not reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  Literal lit = Literal::byte_string(all, Span{4});
  EXPECT_EQ(lit.span, Span{4});
  EXPECT_EQ(decode_byte_str(lit.text), all);
  EXPECT_EQ(decode_byte_str(Literal::byte_string("").text), "");
}

}  // namespace
}  // namespace syntax
