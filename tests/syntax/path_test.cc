/*
 * Exercises path parsing in its two styles, type and expression, together with building and
 * extending paths by hand. Most checks parse a text through a cursor and print the node back, so a
 * lost token or a changed span is noticed. The others look at the stored structure: where a
 * qualified path splits between trait and item, what a path leaves unread, and when it counts as a
 * plain identifier. The error table fixes both the message and the column.
 */
#include "syntax/path.h"

#include <gtest/gtest.h>

#include "syntax/messages.h"
#include "syntax/type.h"
#include "tests/syntax/syntax_test_util.h"

namespace syntax {
namespace {

using testing::expect_round_trip;
using testing::lex_ok;
using testing::parse_error;
using testing::print;

// Binds the style, since the round-trip helper calls its parser with nothing but a cursor.
Path type_path(Cursor& c) { return parse_path(c, PathStyle::Type); }
ExprPath expr_path(Cursor& c) { return parse_expr_path(c); }

TEST(PathParse, RoundTripsBothStyles) {
  const char* type_style[] = {
      "a",          "::a::b::C",         "self::a",       "super::super::a",
      "crate::A",   "Self::Assoc",       "r#try::r#type", "Vec<T>",
      "Vec::<T>",   "a::B<'a, T>::C<U>", "Fn(A, B) -> C", "FnMut()",
      "FnOnce(&'a T,) -> Box<dyn Fn() -> u8>",
      "_wexom::Deserialize<'de>",
      "Trait<Item = u8, Assoc<'a> = &'a T, N = { 3 }, C: Clone + 'a>",
  };
  for (const char* text : type_style) expect_round_trip(text, type_path);
  const char* expr_style[] = {
      "f",
      "a::b::f",
      "::a::f",
      "Vec::<u8>::new",
      "size_of::<T>",
      "<T as Default>::default",
      "<T>::f",
      "<T as a::Trait<U>>::f::<V>",
      "<Vec<T> as ::core::iter::FromIterator<T>>::from_iter",
      "r#fn",
  };
  for (const char* text : expr_style) expect_round_trip(text, expr_path);
}

TEST(PathParse, ExpressionStyleTakesOnlyTheTurbofish) {
  // In an expression, `<` without a preceding `::` is a comparison. The path therefore ends after
  // `b` and leaves `<` on the cursor.
  TokenStream tokens = lex_ok("a::b < c");
  Cursor c(tokens);
  ExprPath path = parse_expr_path(c);
  EXPECT_EQ(print(path), "a :: b");
  EXPECT_TRUE(c.peek_punct('<'));

  TokenStream call = lex_ok("f(x)");
  Cursor c2(call);
  parse_expr_path(c2);
  EXPECT_FALSE(c2.eof());  // the parentheses are a call, not `Fn` sugar
}

TEST(PathParse, QualifiedSelfKeepsTheTraitSegmentsInThePath) {
  TokenStream tokens = lex_ok("<T as a::Trait>::f");
  Cursor c(tokens);
  ExprPath path = parse_expr_path(c);
  ASSERT_TRUE(path.qself.has_value());
  // `position` counts the leading segments that belong to the trait. Here `a` and `Trait` make 2,
  // so the segment at index 2, `f`, is the first one after the closing `>`.
  EXPECT_EQ(path.qself->position, 2u);
  ASSERT_EQ(path.path.segments.size(), 3u);
  EXPECT_EQ(path.path.segments[2].ident.name, "f");
  EXPECT_EQ(print(*path.qself->ty), "T");

  TokenStream bare = lex_ok("<T>::f");
  Cursor c2(bare);
  ExprPath plain = parse_expr_path(c2);
  // With no trait the count is 0, and the `::` after `>` is stored as the path's leading colon.
  EXPECT_EQ(plain.qself->position, 0u);
  EXPECT_TRUE(plain.path.leading_colon.has_value());
}

TEST(PathParse, AppendingASegment) {
  TokenStream tokens = lex_ok("<T as m::With>::f::<U>");
  Cursor c(tokens);
  ExprPath path = parse_expr_path(c);
  // Extending the copy must leave `path` as it was, which the second print below confirms.
  ExprPath copy = path;
  copy.push_segment(Ident{"serialize", Span::call_site()});
  EXPECT_EQ(print(copy), "< T as m :: With >:: f ::< U > :: serialize");
  EXPECT_EQ(print(path), "< T as m :: With >:: f ::< U >");
  TokenStream printed;
  to_tokens(copy, printed);
  // The last token is `serialize` and the one before it is the second colon of the added `::`, so
  // the separator takes its span from the new segment.
  EXPECT_EQ(printed[printed.size() - 1].span(), Span::call_site());
  EXPECT_EQ(printed[printed.size() - 2].span(), Span::call_site());

  Path one = Path::from_ident(Ident{"x", Span{}});
  one.push_segment(Ident{"deserialize", Span{}});
  EXPECT_EQ(print(one), "x :: deserialize");
}

TEST(PathBuild, SegmentsWithArgumentsByHand) {
  PathSegment seg = PathSegment::make(Ident{"Item", Span{}});
  // Argument brackets that are present but empty still print, giving `Item<>` and not `Item`.
  seg.arguments = AngleBracketedArgs::make();
  Path empty;
  empty.segments.push(seg, "::");
  EXPECT_EQ(testing::compact(Type::from_path(empty)), "Item<>");

  AngleBracketedArgs args = AngleBracketedArgs::make();
  args.args.push(GenericArgument{Lifetime::make("'a")});
  args.args.push(GenericArgument{Box<Type>(Type::from_path(Path::from_ident(Ident{"T", Span{}})))});
  seg.arguments = args;
  Path full;
  full.segments.push(seg, "::");
  EXPECT_EQ(testing::compact(full), "Item<'a,T>");

  // A tuple of one element needs its comma, because `(T)` would read as a parenthesized type. The
  // printer adds it although none was pushed.
  TypeTuple one{Span{}, {}};
  one.elems.push(Type::from_path(Path::from_ident(Ident{"T", Span{}})));
  EXPECT_EQ(testing::compact(Type{one}), "(T,)");
}

TEST(PathParse, GetIdent) {
  auto ident_of = [](const char* text) -> std::string {
    TokenStream tokens = lex_ok(text);
    Cursor c(tokens);
    Path p = parse_path(c);
    // The pointer refers into the local `p`, so the text is copied out before the lambda returns.
    // Null means the path is more than a bare identifier; even the empty brackets of `T<>` are
    // enough for that.
    const Ident* i = p.get_ident();
    return i ? i->to_string() : "";
  };
  EXPECT_EQ(ident_of("Self"), "Self");
  EXPECT_EQ(ident_of("r#str"), "r#str");
  EXPECT_EQ(ident_of("::str"), "");
  EXPECT_EQ(ident_of("a::b"), "");
  EXPECT_EQ(ident_of("T<>"), "");
}

TEST(PathParse, Errors) {
  struct Case {
    const char* text;
    const char* message;
    std::uint32_t column;
  };
  // Columns count from 1, so in `a::<T;>` the `;` is at 6. Errors raised because the input ran out
  // have no token to point at and report column 0.
  const Case cases[] = {
      {"", msg::unexpected_end, 0},
      {"a b", msg::unexpected_token, 3},
      {"struct", msg::expected_identifier, 1},
      {"::", msg::unexpected_end, 0},
      {"a::<", msg::unexpected_end, 0},
      {"a::<T;>", msg::expected_comma_or_gt, 6},
      {"<T as Tr>", msg::expected_colon2, 0},
      {"<T as Tr>::", msg::unexpected_end, 0},
      {"<T Tr>::f", msg::expected_gt, 4},
      {"a::fn", msg::expected_identifier, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto error = parse_error(c.text, expr_path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(error->start.column, c.column);
  }
}

}  // namespace
}  // namespace syntax
