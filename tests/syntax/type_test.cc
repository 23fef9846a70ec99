/*
 * Feeds Rust type syntax to parse_type and checks the tree it builds, the tokens that tree prints
 * back and the errors bad input gives. Well-formed text goes through the local helper or the
 * shared round-trip check. Bad text goes through parse_error, which hands the failure back as a
 * value. A separate lexing helper supplies types wrapped in invisible groups. The last tests cover
 * the nesting limit, spans and copying.
 */
#include "syntax/type.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/messages.h"
#include "syntax/spanned.h"
#include "tests/syntax/syntax_test_util.h"

namespace syntax {
namespace {

using testing::expect_round_trip;
using testing::lex_ok;
using testing::parse_all;
using testing::parse_error;

// The token stream ends with this call while callers go on reading the tree, so a Type has to
// stand without the stream it was parsed from.
Type parse(std::string_view text) {
  TokenStream tokens = lex_ok(text);
  return parse_all(tokens, [](Cursor& c) { return parse_type(c); });
}

TEST(TypeParse, RoundTripsEveryKind) {
  // Several entries differ only in optional tokens, such as "(A, B, C)" and "(A, B,)", or
  // "Foo<T,>" and "Foo<>". The tree has to remember such tokens to print them back.
  const char* cases[] = {
      "u8",
      "::std::collections::HashMap<String, Vec<u8>>",
      "Vec::<T>",
      "r#type",
      "Self",
      "crate::a::B<'a, 'static, '_>",
      "<T as Iterator>::Item",
      "<T as ::core::ops::Deref>::Target",
      "<T>::Assoc",
      "<<T as A>::B as C<'a>>::D",
      "<Vec<T> as IntoIterator>::IntoIter",
      "&'a str",
      "&&T",
      "&'a mut &'b mut [u8]",
      "*const T",
      "*mut *const u8",
      "[u8]",
      "[u8; 4]",
      "[[u8; N]; 2 * M + 1]",
      "[T; { N + 1 }]",
      "[u8; size_of::<T>()]",
      "[u8; <T as Trait>::LEN]",
      "()",
      "(T,)",
      "(A, B, C)",
      "(A, B,)",
      "(T)",
      "(dyn A + B)",
      "&'a (dyn Fn(&str) -> bool + Send + 'a)",
      "fn()",
      "fn(u8) -> u16",
      "for<'a> fn(&'a T) -> &'a U",
      "unsafe extern \"C\" fn(x: i32, _: *const u8, ...) -> i32",
      "extern fn(#[cfg(x)] a: u8)",
      "unsafe extern \"C\" fn(i32, args: ...)",
      "!",
      "dyn Trait",
      "dyn Trait + 'a + ?Sized",
      "dyn for<'a> Fn(&'a T) -> &'a U + Send",
      "Box<dyn std::error::Error + Send + Sync + 'static>",
      "Box<Display + Send>",
      "Box<(Trait) + Send>",
      "impl Iterator<Item = u8> + 'a",
      "impl Fn(u8) -> u8 + use<'a, T>",
      "impl ~const Trait + async Fn()",
      "_",
      "Vec<_>",
      "m!()",
      "a::m![u8; 3]",
      "m! { anything ; goes }",
      "Option<<T as Trait>::Assoc>",
      "PhantomData<fn() -> T>",
      "HashMap<K, V, S = RandomState>",
      "Foo<3, -1, { N * 2 }, true, 'x', N>",
      "Iterator<Item: Clone + 'a>",
      "Trait<Gat<'a> = &'a u8, N = 3>",
      "Foo<T,>",
      "Foo<>",
      "dyn::Path",
  };
  for (const char* text : cases) {
    expect_round_trip(text, [](Cursor& c) { return parse_type(c); });
  }
}

TEST(TypeParse, KindsAndShapes) {
  EXPECT_NE(parse("&&T").as<TypeReference>(), nullptr);
  // `&&` stands for two nested references, so the outer element is a reference too. The temporary
  // Type lives to the end of the statement, which is as long as the pointer from as() is needed.
  EXPECT_NE(parse("&&T").as<TypeReference>()->elem->as<TypeReference>(), nullptr);
  // The comma alone decides here: "(T,)" is a tuple of one, "(T)" a parenthesized type.
  EXPECT_NE(parse("(T,)").as<TypeTuple>(), nullptr);
  EXPECT_NE(parse("(T)").as<TypeParen>(), nullptr);
  EXPECT_EQ(parse("()").as<TypeTuple>()->elems.size(), 0u);
  EXPECT_NE(parse("[u8]").as<TypeSlice>(), nullptr);
  EXPECT_NE(parse("[u8; 3]").as<TypeArray>(), nullptr);
  EXPECT_NE(parse("_").as<TypeInfer>(), nullptr);
  EXPECT_NE(parse("!").as<TypeNever>(), nullptr);
  EXPECT_NE(parse("m!(x)").as<TypeMacro>(), nullptr);
  // Bounds joined by `+` make a trait object even without `dyn`; the empty dyn_token records that
  // the keyword was absent.
  EXPECT_NE(parse("A + B").as<TypeTraitObject>(), nullptr);
  EXPECT_FALSE(parse("A + B").as<TypeTraitObject>()->dyn_token.has_value());
  // Before `::`, `dyn` is an ordinary path segment and not the keyword.
  EXPECT_NE(parse("dyn::Path").as<TypePath>(), nullptr);
  // A lifetime counts as a bound, so A and 'a make two.
  EXPECT_EQ(parse("dyn A + 'a").as<TypeTraitObject>()->bounds.size(), 2u);

  Type q = parse("<T as a::Trait>::X");
  const TypePath* path = q.as<TypePath>();
  ASSERT_NE(path, nullptr);
  ASSERT_TRUE(path->qself.has_value());
  // The position counts the segments that belong to the trait: a and Trait give 2, and X after the
  // `>` is the third segment of the same path.
  EXPECT_EQ(path->qself->position, 2u);
  EXPECT_EQ(path->path.segments.size(), 3u);

  // One argument of each kind, in order. A bare T is read as a type, and what follows the `=`
  // separates `Item = u8` (a type) from `N = 3` (a constant).
  Type args = parse("Foo<'a, T, 3, Item = u8, N = 3, C: Copy>");
  const auto* seg = args.as<TypePath>()->path.segments[0].angle_bracketed();
  ASSERT_NE(seg, nullptr);
  ASSERT_EQ(seg->args.size(), 6u);
  EXPECT_NE(seg->args[0].lifetime(), nullptr);
  EXPECT_NE(seg->args[1].type(), nullptr);
  EXPECT_NE(seg->args[2].const_arg(), nullptr);
  EXPECT_NE(seg->args[3].assoc_type(), nullptr);
  EXPECT_NE(seg->args[4].assoc_const(), nullptr);
  EXPECT_NE(seg->args[5].constraint(), nullptr);
}

TEST(TypeParse, InvisibleGroupsFromMacroFragments) {
  const char* cases[] = {
      "`Vec<u8>`",
      "Vec<`u8`>",
      "&'a `str`",
      "Option<`[u8; 2]`>",
      "Foo<`3`, `-1`>",
      "Box<dyn `a::Trait` + Send>",
      "impl ?`Sized`",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // Backquoted text becomes a group without visible delimiters, the form a macro fragment takes
    // when it is substituted.
    TokenStream tokens = testing::lex_with_groups(text);
    try {
      Type ty = parse_all(tokens, [](Cursor& c) { return parse_type(c); });
      TokenStream printed;
      to_tokens(ty, printed);
      EXPECT_TRUE(printed == tokens);
      // Stream equality does not look at positions, so the spans need a check of their own.
      EXPECT_TRUE(testing::same_spans(printed, tokens));
    } catch (const ParseFailure& failure) {
      // Catching the failure here marks one case as failed and lets the loop go on to the rest.
      ADD_FAILURE() << failure.error.message;
    }
  }
  TokenStream group = testing::lex_with_groups("`Vec<u8>`");
  Type ty = parse_all(group, [](Cursor& c) { return parse_type(c); });
  ASSERT_NE(ty.as<TypeGroup>(), nullptr);
  EXPECT_NE(ty.as<TypeGroup>()->elem->as<TypePath>(), nullptr);
  TokenStream args = testing::lex_with_groups("Foo<`3`>");
  Type foo = parse_all(args, [](Cursor& c) { return parse_type(c); });
  // The group around `3` must not turn the argument into a type.
  EXPECT_NE(foo.as<TypePath>()->path.segments[0].angle_bracketed()->args[0].const_arg(), nullptr);
}

TEST(TypeParse, ErrorsLandOnTheOffendingToken) {
  struct Case {
    const char* text;
    const char* message;
    // Columns count from 1, and 0 means the input ended before the error could be placed on a
    // token. In "Vec<u8 u16>" the `u16` starts at column 8; in "&dyn A + B" the reference takes
    // only `dyn A`, which leaves the `+` at 8.
    std::uint32_t column;
  };
  const Case cases[] = {
      {"", msg::unexpected_end, 0},
      {"Vec<u8", msg::unexpected_end, 0},
      {"Vec<u8 u16>", msg::expected_comma_or_gt, 8},
      {"&dyn A + B", "unexpected token", 8},
      {"*u8", msg::expected_const_or_mut, 2},
      {"[u8; 3 4]", msg::unexpected_token, 8},
      {"(u8 u16)", msg::expected_comma_or_rparen, 5},
      {"fn(u8 u16)", msg::expected_comma_or_rparen, 7},
      {"impl +", msg::expected_bound, 6},
      {"impl", msg::unexpected_end, 0},
      {"{ x }", msg::expected_type, 1},
      {"3", msg::expected_type, 1},
      {"<T as Tr>", msg::expected_colon2, 0},
      {"a::", "unexpected token", 2},
      {"Fn(u8) ->", msg::unexpected_end, 0},
      {"struct", msg::expected_type, 1},
      {"Foo<=>", msg::expected_generic_argument, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto error = parse_error(c.text, [](Cursor& in) { return parse_type(in); });
    // The checks below dereference the optional, so a case that parses without error has to end
    // the test here.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(error->start.column, c.column);
  }
}

TEST(TypeParse, DeepNestingIsRefused) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "&";
  text += "u8";
  auto error = parse_error(text, [](Cursor& in) { return parse_type(in); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, msg::nesting_too_deep);

  std::string generic;
  // This text is also unfinished, so getting the nesting message rather than the end-of-input one
  // shows that the limit is reached before the tokens run out.
  for (int i = 0; i < 2000; ++i) generic += "A<";
  error = parse_error(generic, [](Cursor& in) { return parse_type(in); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, msg::nesting_too_deep);
}

TEST(TypeParse, SpansOfANode) {
  Type ty = parse("  &'a   Vec<u8>");
  EXPECT_EQ(first_span(ty).column, 3u);
  // A span gives the column where its token starts: `&` is at 3 after two spaces, and the closing
  // `>` at 15.
  EXPECT_EQ(last_span(ty).column, 15u);
  // A node built by hand has no source position to report.
  EXPECT_EQ(first_span(TypeTuple{}), Span::call_site());
}

TEST(TypeParse, CopiesAreIndependent) {
  Type a = parse("&'a Vec<T>");
  Type b = a;
  // Replacing the element through b must leave a as it was, although b began as a copy of the same
  // tree.
  b.as<TypeReference>()->elem.mut() = Type::from_path(Path::from_ident(Ident{"U", Span{}}));
  EXPECT_EQ(testing::print(a), "& 'a Vec < T >");
  EXPECT_EQ(testing::print(b), "& 'a U");
}

}  // namespace
}  // namespace syntax
