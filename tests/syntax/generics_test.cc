#include "syntax/generics.h"

#include <gtest/gtest.h>

#include "syntax/messages.h"
#include "syntax/optional.h"
#include "syntax/parse_quote.h"
#include "syntax/type.h"
#include "tests/syntax/syntax_test_util.h"

namespace syntax {
namespace {

using testing::expect_round_trip;
using testing::lex_ok;
using testing::parse_all;
using testing::parse_error;
using testing::compact;
using testing::squash;

// Generics with the where clause that follows them, as an item has them.
struct GenericsAndWhere {
  Generics generics;
};

// Printing a Generics leaves its where clause out, so the clause is printed here as a second step;
// otherwise the round trips would lose it.
void to_tokens(const GenericsAndWhere& g, TokenStream& out) {
  syntax::to_tokens(g.generics, out);
  if (g.generics.where_clause) syntax::to_tokens(*g.generics.where_clause, out);
}

GenericsAndWhere parse_both(Cursor& c) {
  Generics generics = parse_generics(c);
  // Without a `where` the result is an empty optional, which the printing above skips.
  generics.where_clause = parse_where_clause(c);
  return GenericsAndWhere{std::move(generics)};
}

Generics generics_of(const char* text) {
  TokenStream tokens = lex_ok(text);
  return parse_all(tokens, parse_both).generics;
}

TEST(GenericsParse, RoundTrips) {
  const char* cases[] = {
      "",
      "<>",
      "<T>",
      "<'a, 'b: 'a, T: 'a + Clone, const N: usize>",
      "<'a: 'b + 'c +, T:, U: ?Sized + for<'x> Fn(&'x u8) -> u8,>",
      "<T: Default = u8, const N: usize = 3, const M: i8 = -1, const B: bool = { 1 + 1 == 2 }, const C: usize = N>",
      "<#[cfg(x)] 'a, #[cfg(y)] T: Copy, /// doc\n const N: u8>",
      "<T: (Clone) + ~const Drop + use<'a, T, Self> + async Fn() + [const] Eq>",
      "<r#T, U: r#trait::X>",
      "<T> where T: Clone",
      "<T> where",
      "<'a, T> where T: A + B, for<'x> &'x T: IntoIterator<Item = &'x u8>, 'a: 'static,",
      "<T> where Self: Sized, <T as Tr>::X: Copy, [T; 2]: Default",
      "where T::Assoc: Debug",
  };
  for (const char* text : cases) expect_round_trip(text, parse_both);
}

TEST(GenericsParse, WhereClauseEndsBeforeTheBody) {
  // The clause has to stop in front of the body's brace or the semicolon and leave it to the
  // caller. The comma after `A` does not open a second predicate.
  TokenStream tokens = lex_ok("where T: A, { x: T }");
  Cursor c(tokens);
  auto clause = parse_where_clause(c);
  ASSERT_TRUE(clause.has_value());
  EXPECT_EQ(clause->predicates.size(), 1u);
  EXPECT_TRUE(peek_group(c, Delimiter::Brace));

  TokenStream semi = lex_ok("where T: A;");
  Cursor c2(semi);
  parse_where_clause(c2);
  EXPECT_TRUE(c2.peek_punct(';'));

  TokenStream none = lex_ok("{}");
  Cursor c3(none);
  EXPECT_FALSE(parse_where_clause(c3).has_value());
}

TEST(GenericsPrint, Views) {
  struct Case {
    const char* generics;
    const char* impl_generics;
    const char* type_generics;
    const char* turbofish;
    const char* where_clause;
  };
  // Defaults are dropped from the impl form, and bounds and attributes from the type form too. A
  // const parameter turns into the argument `{N}`, while a trailing comma stays. Empty brackets
  // and a `where` without predicates print as nothing in the views.
  const Case cases[] = {
      {"", "", "", "", ""},
      {"<> where", "", "", "", ""},
      {"<'a, T: Clone, U = u8> where T: Debug", "< 'a, T : Clone, U >", "< 'a, T, U >",
       ":: < 'a, T, U >", "where T : Debug"},
      {"<#[cfg(x)] T: Clone = u8, const N: usize = 3,>", "< #[cfg(x)] T : Clone, const N : usize, >",
       "< T, {N}, >", ":: < T, {N}, >", ""},
      {"<'a: 'b, 'b>", "< 'a : 'b, 'b >", "< 'a, 'b >", ":: < 'a, 'b >", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generics);
    Generics g = generics_of(c.generics);
    SplitGenerics split = split_for_impl(g);
    EXPECT_EQ(compact(split.impl_generics), squash(c.impl_generics));
    EXPECT_EQ(compact(split.type_generics), squash(c.type_generics));
    EXPECT_EQ(compact(as_turbofish(split.type_generics)), squash(c.turbofish));
    EXPECT_EQ(compact(split.where_clause), squash(c.where_clause));
  }
}

TEST(GenericsPrint, LifetimeInFrontWithBounds) {
  Generics g = generics_of("<'a, T: Clone, U = u8> where T: Debug");
  // The parameter goes into a copy; g is printed again below to show that it keeps its own list.
  Generics with = g;
  with.push_front_param(GenericParam{LifetimeParam::make(
      Lifetime::make("'de"), {Lifetime::make("'a"), Lifetime::make("'b")})});
  EXPECT_EQ(compact(ImplGenerics{&with}), squash("< 'de : 'a + 'b, 'a, T : Clone, U >"));
  EXPECT_EQ(compact(TypeGenerics{&with}), squash("< 'de, 'a, T, U >"));
  EXPECT_EQ(compact(ImplGenerics{&g}), squash("< 'a, T : Clone, U >"));  // the original is untouched

  // Every parameter also bounded by the new lifetime.
  Generics bounded = generics_of("<'a, T: Clone, const N: usize>");
  // The new lifetime is added after the loop so that it does not get itself as a bound. `'a` gains
  // its first bound and becomes `'a : '__a`, `T: Clone` becomes `T : Clone + '__a`, and the const
  // parameter matches neither branch.
  for (GenericParam& p : bounded.params) {
    if (LifetimeParam* l = p.lifetime()) l->push_bound(Lifetime::make("'__a"));
    if (TypeParam* t = p.type()) t->push_bound(TypeParamBound{Lifetime::make("'__a")});
  }
  bounded.push_front_param(GenericParam{LifetimeParam::make(Lifetime::make("'__a"))});
  EXPECT_EQ(compact(ImplGenerics{&bounded}), squash("< '__a, 'a : '__a, T : Clone + '__a, const N : usize >"));

  Generics empty;
  empty.push_front_param(GenericParam{LifetimeParam::make(Lifetime::make("'de"))});
  EXPECT_EQ(compact(ImplGenerics{&empty}), squash("< 'de >"));
  EXPECT_EQ(compact(Turbofish{&empty}), squash(":: < 'de >"));
}

// The built predicate prints as the one parsed from `#param: #bound`,
// spans and spacing included.
TEST(ParamBound, AsParsedFromItsTokens) {
  const char* bounds[] = {"Tr", "_wexom::Serialize", "_wexom::Deserialize<'de>", "::m::Tr<T, Item = u8>",
                          "Fn(T) -> U"};
  TokenStream param = lex_ok("T");
  const Ident& ident = *param[0].ident();
  for (const char* text : bounds) {
    SCOPED_TRACE(text);
    TokenStream bound_tokens = lex_ok(text);
    Path bound = parse_all(bound_tokens, [](Cursor& c) { return parse_path(c); });
    TokenStream built;
    to_tokens(WherePredicate::param_bound(ident, bound), built);
    TokenStream parsed;
    to_tokens(parse_quote<WherePredicate>(WEXOM_TEMPLATE("#param: #bound"), {{"param", ident}, {"bound", bound}}),
              parsed);
    EXPECT_EQ(to_string(built), to_string(parsed));
    EXPECT_TRUE(built == parsed);
    EXPECT_TRUE(testing::same_spans(built, parsed));
  }
}

TEST(GenericsPrint, AppendingWherePredicates) {
  TokenStream tokens = lex_ok("where T: Ser, U: Ser");
  std::vector<WherePredicate> predicates;
  {
    Cursor c(tokens);
    Optional<WhereClause> clause = parse_where_clause(c);
    for (const WherePredicate& p : clause->predicates) predicates.push_back(p);
  }
  struct Case {
    const char* generics;
    const char* where_clause;
  };
  const Case cases[] = {
      {"<T, U>", "where T : Ser, U : Ser"},
      {"<T, U> where", "where T : Ser, U : Ser"},
      {"<T, U> where T: Debug", "where T : Debug, T : Ser, U : Ser"},
      {"<T, U> where T: Debug,", "where T : Debug, T : Ser, U : Ser"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generics);
    Generics g = generics_of(c.generics);
    g.append_where_predicates(predicates);
    EXPECT_EQ(compact(WhereClauseView{&g}), squash(c.where_clause));
  }

  Generics none = generics_of("<T>");
  none.make_where_clause();
  EXPECT_EQ(compact(WhereClauseView{&none}), squash(""));

  Generics built = generics_of("<T>");
  built.append_where_predicates({WherePredicate{PredicateType::make(
      Type::from_path(Path::from_ident(Ident{"T", Span{}})),
      TypeParamBound{TraitBound::make(Path::from_ident(Ident{"Copy", Span{}}))})}});
  EXPECT_EQ(compact(WhereClauseView{&built}), squash("where T : Copy"));
}

TEST(GenericsParse, Errors) {
  struct Case {
    const char* text;
    const char* message;
    std::uint32_t column;
  };
  // Column 0 stands for input that ended too early. In `<const N: usize = x + 1>` the default ends
  // after `x`, because a longer expression needs braces, so the error is at the `+` in column 21.
  const Case cases[] = {
      {"<T", msg::unexpected_end, 0},
      {"<T U>", msg::expected_comma_or_gt, 4},
      {"<3>", msg::expected_generic_param, 2},
      {"<const N>", msg::expected_colon, 9},
      {"<const N: usize = x + 1>", msg::expected_comma_or_gt, 21},
      {"<T: 3>", msg::expected_comma_or_gt, 5},
      {"<'a: T>", msg::expected_comma_or_gt, 6},
      {"<T> where T", msg::expected_colon, 0},
      {"<T> where 'a", msg::expected_colon, 0},
      {"<T> where T: A B", msg::unexpected_token, 16},
      {"<T> where ,", msg::expected_where_predicate, 11},
      {"<for<'a> T>", msg::expected_generic_param, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto error = parse_error(c.text, parse_both);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message, c.message);
    EXPECT_EQ(error->start.column, c.column);
  }
}

}  // namespace
}  // namespace syntax
