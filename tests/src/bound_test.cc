#include "src/bound.h"

#include <gtest/gtest.h>

#include "syntax/cursor.h"
#include "tests/syntax/syntax_test_util.h"

namespace {

using syntax::Generics;
using syntax::testing::compact;

// `<...> where ...` as written after an item's name.
Generics bound_generics(std::string_view text) {
  syntax::TokenStream tokens = syntax::testing::lex_ok(text);
  return syntax::testing::parse_all(tokens, [](syntax::Cursor& input) {
    Generics g = syntax::parse_generics(input);
    g.where_clause = syntax::parse_where_clause(input);
    return g;
  });
}

// The parameters and the where clause view, without spaces.
std::string bound_print(const Generics& g) {
  return compact(g) + "|" + compact(syntax::WhereClauseView{&g});
}

TEST(WithoutDefaults, OnlyTypeParametersLoseTheirDefaults) {
  Generics g = bound_generics("<'a: 'b, #[x] T: Clone = u8, const N: usize = 3, U = Vec<T>> where T: Copy");
  EXPECT_EQ(bound_print(bound::without_defaults(g)), "<'a:'b,#[x]T:Clone,constN:usize=3,U>|whereT:Copy");
  EXPECT_EQ(bound_print(g), "<'a:'b,#[x]T:Clone=u8,constN:usize=3,U=Vec<T>>|whereT:Copy");
}

TEST(WithWherePredicates, AppendedAfterTheUsersOwn) {
  Generics preds = bound_generics("<> where A: X, B: Y");
  std::vector<syntax::WherePredicate> list = preds.where_clause->predicates.items;
  struct Case {
    const char* generics;
    const char* expected;
  };
  const Case cases[] = {
      {"<T>", "<T>|whereA:X,B:Y"},
      {"<T> where T: Z", "<T>|whereT:Z,A:X,B:Y"},
      {"<T> where T: Z,", "<T>|whereT:Z,A:X,B:Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generics);
    EXPECT_EQ(bound_print(bound::with_where_predicates(bound_generics(c.generics), list)), c.expected);
  }
  Generics none = bound::with_where_predicates(bound_generics("<T>"), {});
  ASSERT_TRUE(none.where_clause.has_value());  // created, and prints as nothing
  EXPECT_EQ(bound_print(none), "<T>|");
}

TEST(WithLifetimeBound, EveryLifetimeAndTypeParameterGetsTheNewLifetime) {
  struct Case {
    const char* generics;
    const char* expected;
  };
  const Case cases[] = {
      {"", "<'__a>|"},
      {"<'a, T: Clone>", "<'__a,'a:'__a,T:Clone+'__a>|"},
      {"<'a: 'b, T, const N: usize> where T: X", "<'__a,'a:'b+'__a,T:'__a,constN:usize>|whereT:X"},
      {"<T: Clone +,>", "<'__a,T:Clone+'__a,>|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generics);
    EXPECT_EQ(bound_print(bound::with_lifetime_bound(bound_generics(c.generics), "'__a")), c.expected);
  }
}

}  // namespace
