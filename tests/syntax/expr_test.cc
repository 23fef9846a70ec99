/*
 * Tests how parse_expr and parse_const_arg read a token stream and how the resulting Expr prints
 * back. The cases cover exact round trips, the point where an expression ends, the node types
 * chosen for it, invisible groups, error positions and the nesting limit. Not everything is taken
 * apart: some forms are kept as plain tokens, and they have to round-trip too.
 */
#include "syntax/expr.h"

#include <gtest/gtest.h>

#include "syntax/messages.h"
#include "syntax/type.h"
#include "tests/syntax/syntax_test_util.h"

namespace syntax {
namespace {

using testing::expect_round_trip;
using testing::lex_ok;
using testing::parse_error;

// Gives the test helpers one plain function to call; it stops where the expression ends and leaves
// the check for leftover input to them.
Expr expr(Cursor& c) { return parse_expr(c); }

TEST(ExprParse, RoundTrips) {
  const char* cases[] = {
      "1",
      "-1",
      "!0",
      "1u8 << 3",
      "A | B | C",
      "1 + 2 * 3 - 4 / 5 % 6",
      "a == b && c != d || !e",
      "x as u8",
      "x as T<A, B>",
      "x as u64 as usize + 1",
      "-(x as i32)",
      "f::<A, B>()",
      "size_of::<T>() * 2",
      "<T as Trait>::CONST + 1",
      "Self::A as isize",
      "a.b.c",
      "a.0.1",
      "x.f::<T>(1, 2,)",
      "x.await?",
      "a[i][j]",
      "&mut x",
      "&&x",
      "*p",
      "(1)",
      "()",
      "(1,)",
      "(1, 2)",
      "[1, 2, 3]",
      "[0; N]",
      "[]",
      "{ N + 1 }",
      "{ let x = 1; x }",
      "unsafe { f() }",
      "const { 3 }",
      "m!(a, b)",
      "a::m![x]",
      "S { a: 1 }.a",
      "if a { 1 } else { 2 }",
      "match x { _ => 1 }",
      "'a: loop { break 'a 1 }",
      "..",
      "a..b",
      "..=b",
      "a..",
      "x = y",
      "x += 1",
      "a < b",
      "a >> b >= c",
      "true",
      "b'x' as u32",
  };
  for (const char* text : cases) expect_round_trip(text, expr);
}

TEST(ExprParse, EndsAtATopLevelComma) {
  struct Case {
    const char* text;
    const char* taken;
  };
  // Commas inside parentheses, braces or the angle brackets of a path belong to the expression.
  // For `f::<A, B>(x, y), C` the parser takes the call with both lists, and the cursor is left on
  // the comma before `C`, not behind it.
  const Case cases[] = {
      {"1, B", "1"},
      {"f::<A, B>(x, y), C", "f ::< A, B > (x, y)"},
      {"x as T<A, B>, C", "x as T < A, B >"},
      {"{ a, b }, C", "{ a, b }"},
      {"1 + (2, 3).0, C", "1 + (2, 3) . 0"},
      {"if a { 1 } else { 2 }, C", "if a { 1 } else { 2 }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TokenStream tokens = lex_ok(c.text);
    Cursor input(tokens);
    Expr e = parse_expr(input);
    EXPECT_EQ(testing::compact(e), testing::squash(c.taken));
    EXPECT_TRUE(input.peek_punct(','));
  }
}

TEST(ExprParse, Shapes) {
  auto parse = [](const char* text) {
    TokenStream tokens = lex_ok(text);
    return testing::parse_all(tokens, expr);
  };
  EXPECT_NE(parse("x as T<A, B>").as<ExprCast>(), nullptr);
  EXPECT_NE(parse("1 + 2 as u8").as<ExprBinary>(), nullptr);
  // `as` binds tighter than `+`, so `1 + 2 as u8` is a sum whose right side is the cast `2 as u8`.
  EXPECT_NE(parse("1 + 2 as u8").as<ExprBinary>()->right->get().as<ExprCast>(), nullptr);
  EXPECT_NE(parse("-1").as<ExprUnary>(), nullptr);
  EXPECT_NE(parse("f::<T>()").as<ExprCall>(), nullptr);
  EXPECT_NE(parse("m!()").as<ExprMacro>(), nullptr);
  ASSERT_NE(parse("{ N + 1 }").as<ExprBlock>(), nullptr);
  // A block holding one expression is parsed into nodes; one with a `let` statement reports
  // parsed() as false.
  EXPECT_TRUE(parse("{ N + 1 }").as<ExprBlock>()->parsed());
  EXPECT_FALSE(parse("{ let x = 1; x }").as<ExprBlock>()->parsed());
  EXPECT_NE(parse("if a { 1 } else { 2 }").as<ExprVerbatim>(), nullptr);
}

TEST(ExprParse, ConstArguments) {
  const char* cases[] = {"3", "-3", "{ N * 2 }", "true", "'c'", "N", "a::N"};
  for (const char* text : cases) {
    expect_round_trip(text, [](Cursor& c) { return parse_const_arg(c); });
  }
}

TEST(ExprParse, InvisibleGroups) {
  TokenStream tokens = testing::lex_with_groups("`N + 1` * 2 as `T`");
  Expr e = testing::parse_all(tokens, expr);
  TokenStream printed;
  to_tokens(e, printed);
  EXPECT_TRUE(printed == tokens);
  // The invisible group keeps `N + 1` together as the left operand, although `*` binds tighter
  // than `+`; without it the outer node would be the sum.
  const ExprBinary* mul = e.as<ExprBinary>();
  ASSERT_NE(mul, nullptr);
  EXPECT_NE(mul->left->get().as<ExprGroup>(), nullptr);
}

TEST(ExprParse, Errors) {
  struct Case {
    const char* text;
    const char* message;
    std::uint32_t column;
  };
  // Column 0 marks input that ended too early, as there is no token to point at. Otherwise the
  // column is that of the offending token: in `f(1 2)` the `2` stands in column 5.
  const Case cases[] = {
      {"", msg::unexpected_end, 0},
      {"1 +", msg::unexpected_end, 0},
      {"1 2", msg::unexpected_token, 3},
      {"struct", msg::expected_expression, 1},
      {"(1 2)", msg::expected_comma_or_rparen, 4},
      {"f(1 2)", msg::expected_comma_or_rparen, 5},
      {"x as", msg::unexpected_end, 0},
      {"x as 3", msg::expected_type, 6},
      {"a.", msg::expected_identifier, 0},
      {"a.f::<T>", msg::expected_lparen, 0},
      {"=> 1", msg::expected_expression, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto error = parse_error(c.text, expr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(error->start.column, c.column);
  }
}

TEST(ExprParse, DeepNestingIsRefused) {
  // The 3000 minus signs each nest one unary expression in another, which is past the limit.
  std::string unary(3000, '-');
  unary += "1";
  auto error = parse_error(unary, expr);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, msg::nesting_too_deep);

  // Inside a block the limit still holds instead of falling back to tokens.
  std::string block = "{ " + unary + " }";
  error = parse_error(block, expr);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, msg::nesting_too_deep);
}

}  // namespace
}  // namespace syntax
