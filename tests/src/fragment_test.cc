/*
 * Checks how one fragment, an expression or a block of statements, prints when wrapped in a view
 * for an expression, statement or match-arm position. View and kind together decide which tokens
 * are added: braces around a block, or a comma after an expression in a match arm.
 */
#include "src/fragment.h"

#include <gtest/gtest.h>

#include "syntax/quote.h"

namespace {

using fragment::Fragment;
using syntax::TokenStream;

template <class View>
std::string fragment_print(const Fragment& f) {
  return syntax::to_string(syntax::quote(WEXOM_TEMPLATE("#body"), {{"body", View(f)}}));
}

TEST(Fragment, EveryViewOfEveryKind) {
  Fragment expr = Fragment::Expr(syntax::quote(WEXOM_TEMPLATE("f(x)")));
  Fragment block = Fragment::Block(syntax::quote(WEXOM_TEMPLATE("let y = x; g(y)")));
  Fragment empty = Fragment::Block(TokenStream());
  struct Case {
    const Fragment& fragment;
    std::string expr, stmts, match;
  };
  // A block in a match arm needs no comma, since its braces already end the arm, and an empty
  // block still prints `{}` where a value is expected.
  const Case cases[] = {
      {expr, "f (x)", "f (x)", "f (x) ,"},
      {block, "{let y = x ; g (y)}", "let y = x ; g (y)", "{let y = x ; g (y)}"},
      {empty, "{}", "", "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    EXPECT_EQ(fragment_print<fragment::Expr>(c.fragment), c.expr);
    EXPECT_EQ(fragment_print<fragment::Stmts>(c.fragment), c.stmts);
    EXPECT_EQ(fragment_print<fragment::Match>(c.fragment), c.match);
  }
}

TEST(Fragment, AddedTokensAtCallSiteOwnTokensKeepTheirSpans) {
  syntax::Span own{5, 2, 3};
  TokenStream tokens;
  tokens.push(syntax::Ident{"x", own});
  TokenStream matched;
  fragment::to_tokens(fragment::Match(Fragment::Expr(tokens)), matched);
  // Two tokens: `x` and the comma the match view adds. The size has to hold before indexing.
  ASSERT_EQ(matched.size(), 2u);
  EXPECT_EQ(matched[0].span(), own);
  EXPECT_EQ(matched[1].punct()->spacing, syntax::Spacing::Alone);
  EXPECT_EQ(matched[1].span(), syntax::Span::call_site());

  TokenStream braced;
  fragment::to_tokens(fragment::Expr(Fragment::Block(tokens)), braced);
  ASSERT_EQ(braced.size(), 1u);
  const syntax::Group* group = braced[0].group();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->delimiter, syntax::Delimiter::Brace);
  EXPECT_EQ(group->span, syntax::Span::call_site());
  EXPECT_EQ(group->stream[0].span(), own);
}

}  // namespace
