/*
 * Checks the path from a token template to a syntax tree node: interpolate the bindings, parse the
 * result as the requested node type, and hand the node back. Printing the node again through
 * `printed` shows what was parsed, and the spans of the printed tokens show where each one came
 * from. Tokens that do not form the requested node raise `Panic`, whose text is compared in full.
 */
#include "syntax/parse_quote.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/panic.h"
#include "syntax/path.h"
#include "syntax/type.h"

namespace syntax {
namespace {

template <class T>
std::string printed(const T& node) {
  TokenStream out;
  to_tokens(node, out);
  return to_string(out);
}

TEST(ParseQuote, EachNodeFromATemplate) {
  Ident ty{"T", Span{5}};
  struct Case {
    std::function<std::string()> parse;
    std::string printed;
  };
  // The expected strings follow the token printer's spacing, not the template's. Optional source
  // details survive too: the trailing comma in `where #ty: Tr,` is still there after parsing.
  const Case cases[] = {
      {[&] { return printed(parse_quote<Type>(WEXOM_TEMPLATE("&'a [#ty]"), {{"ty", ty}})); }, "& 'a [T]"},
      {[&] { return printed(parse_quote<Path>(WEXOM_TEMPLATE("_wexom::Serialize"))); }, "_wexom :: Serialize"},
      {[&] { return printed(parse_quote<ExprPath>(WEXOM_TEMPLATE("<#ty as Default>::default"), {{"ty", ty}})); },
       "<T as Default >:: default"},
      {[&] { return printed(parse_quote<Expr>(WEXOM_TEMPLATE("{ 1 + 2 }"))); }, "{1 + 2}"},
      {[&] { return printed(parse_quote<GenericParam>(WEXOM_TEMPLATE("'de: 'a + 'b"))); }, "'de : 'a + 'b"},
      {[&] { return printed(parse_quote<WherePredicate>(WEXOM_TEMPLATE("#ty: _wexom::Serialize"), {{"ty", ty}})); },
       "T : _wexom :: Serialize"},
      {[&] { return printed(parse_quote<WhereClause>(WEXOM_TEMPLATE("where #ty: Tr,"), {{"ty", ty}})); },
       "where T : Tr ,"},
      {[&] { return printed(parse_quote<TypeParamBound>(WEXOM_TEMPLATE("?Sized"))); }, "? Sized"},
      {[&] { return printed(parse_quote<Lifetime>(WEXOM_TEMPLATE("'de"))); }, "'de"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.parse(), c.printed);
}

TEST(ParseQuote, InterpolatedTokensKeepTheirSpans) {
  Type t = parse_quote<Type>(WEXOM_TEMPLATE("Vec<#ty>"), {{"ty", Ident{"T", Span{5}}}});
  TokenStream out;
  to_tokens(t, out);
  // The tokens are `Vec`, `<`, `T`, `>`. Index 0 comes from the template and gets the call site
  // span, while index 2 is the interpolated `T` with its own span 5.
  EXPECT_EQ(out[0].span(), Span::call_site());
  EXPECT_EQ(out[2].span(), Span{5});
}

TEST(ParseQuote, TokensThatDoNotParseEndTheDerive) {
  struct Case {
    std::function<void()> parse;
    std::string message;
  };
  const Case cases[] = {
      {[] { parse_quote<Type>(WEXOM_TEMPLATE("Vec<")); },
       "internal error: generated tokens do not form a type (unexpected end of input): `Vec <`"},
      {[] { parse_quote<WherePredicate>(WEXOM_TEMPLATE("T: Tr extra")); },
       "internal error: generated tokens do not form a where predicate (unexpected token): `T : Tr extra`"},
      {[] { parse_quote<Lifetime>(WEXOM_TEMPLATE("de")); },
       "internal error: generated tokens do not form a lifetime (expected lifetime): `de`"},
  };
  for (const Case& c : cases) {
    try {
      c.parse();
      // Reached when the parse returned normally. The failure is non-fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no panic for: " << c.message;
    } catch (const Panic& p) {
      // The message joins three parts: the kind of node wanted, the parser's reason in
      // parentheses, and the offending tokens as printed.
      EXPECT_EQ(std::string(p.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace syntax
