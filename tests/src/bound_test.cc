#include "src/bound.h"

#include <gtest/gtest.h>

#include "src/internals/ast.h"
#include "syntax/cursor.h"
#include "syntax/panic.h"
#include "syntax/type.h"
#include "tests/src/model_test_util.h"
#include "tests/syntax/syntax_test_util.h"

namespace {

namespace attr = internals::attr;
using gen_testing::Model;
using syntax::Generics;
using syntax::testing::compact;

// `<...> where ...` as written after an item's name.
Generics bound_generics(std::string_view text) {
  syntax::TokenStream tokens = syntax::testing::lex_ok(text);
  return syntax::testing::parse_all(tokens, [](syntax::Cursor& input) {
    Generics g = syntax::parse_generics(input);
    // The parameters and the where clause are parsed in two steps, in the order they stand in the
    // text, and the clause is then stored in the generics.
    g.where_clause = syntax::parse_where_clause(input);
    return g;
  });
}

syntax::Path bound_path(std::string_view text) {
  syntax::TokenStream tokens = syntax::testing::lex_ok(text);
  return syntax::testing::parse_all(tokens, [](syntax::Cursor& input) { return syntax::parse_path(input); });
}

// What `input` holds depends on the test: a parameter list, the type of one field or a whole item.
struct BoundCase {
  const char* input;
  const char* expected;
};

// The parameters and the where clause view, without spaces.
std::string bound_print(const Generics& g) {
  // The bar keeps the halves apart, and a clause without predicates prints as nothing after it:
  // `<T>|`.
  return compact(g) + "|" + compact(syntax::WhereClauseView{&g});
}

// `T: Clone = u8` becomes `T: Clone` and `U = Vec<T>` becomes `U`, while the const parameter keeps
// its `= 3`. Lifetimes, attributes, bounds and the where clause pass through.
TEST(WithoutDefaults, OnlyTypeParametersLoseTheirDefaults) {
  Generics g = bound_generics("<'a: 'b, #[x] T: Clone = u8, const N: usize = 3, U = Vec<T>> where T: Copy");
  EXPECT_EQ(bound_print(bound::without_defaults(g)), "<'a:'b,#[x]T:Clone,constN:usize=3,U>|whereT:Copy");
  // The argument must be left as it was, defaults included, since the result is a separate value.
  EXPECT_EQ(bound_print(g), "<'a:'b,#[x]T:Clone=u8,constN:usize=3,U=Vec<T>>|whereT:Copy");
}

TEST(WithWherePredicates, AppendedAfterTheUsersOwn) {
  Generics preds = bound_generics("<> where A: X, B: Y");
  // The brackets are empty because only the predicates are wanted. `items` holds them without
  // their commas, so the function under test has to place the separators itself, also after a
  // user's trailing comma.
  std::vector<syntax::WherePredicate> list = preds.where_clause->predicates.items;
  const BoundCase cases[] = {
      {"<T>", "<T>|whereA:X,B:Y"},
      {"<T> where T: Z", "<T>|whereT:Z,A:X,B:Y"},
      {"<T> where T: Z,", "<T>|whereT:Z,A:X,B:Y"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(bound_print(bound::with_where_predicates(bound_generics(c.input), list)), c.expected);
  }
  Generics none = bound::with_where_predicates(bound_generics("<T>"), {});
  ASSERT_TRUE(none.where_clause.has_value());  // created, and prints as nothing
  EXPECT_EQ(bound_print(none), "<T>|");
}

TEST(WithLifetimeBound, EveryLifetimeAndTypeParameterGetsTheNewLifetime) {
  // The new lifetime comes first in the list, then each lifetime and type parameter gains it as a
  // further bound: `'a: 'b` turns into `'a: 'b + '__a`. Const parameters and the where clause stay
  // as they are. The last case already ends in `+`, and the bound must follow it without a second
  // one.
  const BoundCase cases[] = {
      {"", "<'__a>|"},
      {"<'a, T: Clone>", "<'__a,'a:'__a,T:Clone+'__a>|"},
      {"<'a: 'b, T, const N: usize> where T: X", "<'__a,'a:'b+'__a,T:'__a,constN:usize>|whereT:X"},
      {"<T: Clone +,>", "<'__a,T:Clone+'__a,>|"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(bound_print(bound::with_lifetime_bound(bound_generics(c.input), "'__a")), c.expected);
  }
}

// Picks the fields whose types count towards the bounds. A field is left out when it or its
// variant is skipped for serializing.
bool bound_test_filter(const attr::Field& field, const attr::Variant* variant) {
  // Fields of a struct come with a null variant, so the null test has to stand before the variant
  // is asked.
  return !field.skip_serializing() && (variant == nullptr || !variant->skip_serializing());
}

// The where clause `with_bound` gives for an item, with the bound `Tr`.
std::string bound_inferred(std::string_view item) {
  Model model(item);
  // The container supplies the fields to search, the generics supply the parameters to look for
  // and the clause to extend.
  Generics g = bound::with_bound(model.cont(), model.generics(), bound_test_filter, bound_path("Tr"));
  return compact(syntax::WhereClauseView{&g});
}

TEST(WithBound, FieldTypesAgainstPredicates) {
  // Every type here becomes the one field of a struct with parameters `T` and `U`. A parameter
  // counts wherever it is met in the type, but once only: `HashMap<T, Vec<Option<(U, T)>>>` meets
  // `T` twice and yields a single `T: Tr`. Predicates on associated types follow those on
  // parameters. `PhantomData` is passed over with its arguments, with or without a path in front,
  // and so are the tokens of a macro call.
  const BoundCase cases[] = {
      {"T", "whereT:Tr"},
      {"u8", ""},
      {"Option<T>", "whereT:Tr"},
      {"&'static mut T", "whereT:Tr"},
      {"*const T", "whereT:Tr"},
      {"(U, T)", "whereT:Tr,U:Tr"},  // parameter order, not the order met
      {"Box<[T]>", "whereT:Tr"},
      {"[T; 3]", "whereT:Tr"},
      {"[u8; core::mem::size_of::<T>()]", "whereT:Tr"},  // an expression inside the type
      {"fn(T) -> U", "whereT:Tr,U:Tr"},
      {"Box<dyn Fn(T) -> U + Send>", "whereT:Tr,U:Tr"},
      {"Box<dyn Iterator<Item = T>>", "whereT:Tr"},
      {"(T)", "whereT:Tr"},
      {"<T as Iterator>::Item", "whereT:Tr"},  // through the qualified self only
      {"HashMap<T, Vec<Option<(U, T)>>>", "whereT:Tr,U:Tr"},
      {"T::Assoc", "whereT::Assoc:Tr"},  // the associated type, not the parameter
      {"T::Assoc<U>", "whereU:Tr,T::Assoc<U>:Tr"},
      {"Vec<T::Assoc>", ""},                // nested: neither
      {"::T", ""},                          // a leading `::` names no parameter
      {"m::T", ""},
      {"PhantomData<T>", ""},
      {"std::marker::PhantomData<(T, U)>", ""},
      {"Vec<PhantomData<T>>", ""},
      {"(PhantomData<T>, U)", "whereU:Tr"},
      {"m!(T)", ""},
      {"Vec<m!(T)>", ""},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.input);
    std::string item = std::string("struct S<T, U> { a: ") + c.input + " }";
    EXPECT_EQ(bound_inferred(item), c.expected);
  }
}

TEST(WithBound, FieldsVariantsOrderRepeatsAndFilter) {
  // Parameters are listed once each in declared order, but associated types are listed per field,
  // so two fields of type `T::Item` give that predicate twice. In the enum, `A` gives `V`, `B` is
  // filtered out with its `U`, and `C` gives `T` and `T::X`; the result is `T`, `V`, then `T::X`.
  // Predicates the user wrote stay in front, and neither `'a` nor `N` receives a bound.
  const BoundCase cases[] = {
      {"struct S<T> { a: T, b: Vec<T> }", "whereT:Tr"},
      {"struct S<T, U> { a: U, b: T }", "whereT:Tr,U:Tr"},
      {"struct S<T, U>(T::Item, U, T::Item);", "whereU:Tr,T::Item:Tr,T::Item:Tr"},
      {"struct S<T, U> { #[wexom(skip_serializing)] a: T, b: U }", "whereU:Tr"},
      {"struct S<T> where T: Copy { a: T }", "whereT:Copy,T:Tr"},
      {"struct S<'a, T: 'a, const N: usize> { a: &'a [T; N] }", "whereT:Tr"},
      {"struct S { a: u8 }", ""},
      {"enum E<T, U, V> { A(V), #[wexom(skip_serializing)] B(U), C { x: T::X, y: T } }",
       "whereT:Tr,V:Tr,T::X:Tr"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(bound_inferred(c.input), c.expected);
  }
}

TEST(WithBound, AnyTraitPathAndTheWhereClauseIsCreated) {
  Model model("struct S<'de, T> { a: T }");
  // The trait path is carried into the predicate whole, with its own generic arguments.
  Generics g = bound::with_bound(model.cont(), model.generics(), bound_test_filter,
                                 bound_path("_wexom::Deserialize<'de>"));
  EXPECT_EQ(bound_print(g), "<'de,T>|whereT:_wexom::Deserialize<'de>");

  Model plain("struct S { a: u8 }");
  Generics none = bound::with_bound(plain.cont(), plain.generics(), bound_test_filter, bound_path("Tr"));
  // With no parameter to bound, a clause is still created, so callers may rely on its presence
  // after `with_bound`.
  EXPECT_TRUE(none.where_clause.has_value());
}

TEST(WithWherePredicatesFrom, FieldsAndVariantsInOrder) {
  // A plain `bound = "..."` counts for both directions, the nested forms for one only. On the
  // serialize side the fields give `U: B, T: B` from `X`, nothing from `a` and `U: B` from `b`. On
  // the other side they give `T: C` from `a` and `U: B` from `b`. The repeat of `U: B` is kept.
  Model model(R"(enum E<T, U> {
      #[wexom(bound = "T: A")] X(#[wexom(bound(serialize = "U: B, T: B"))] T),
      Y { #[wexom(bound(deserialize = "T: C"))] a: U, #[wexom(bound = "U: B")] b: U },
  })");
  // The member pointer chooses the direction; the walk over the fields is the same for both.
  Generics fields = bound::with_where_predicates_from_fields(model.cont(), model.generics(),
                                                             &attr::Field::ser_bound);
  EXPECT_EQ(compact(syntax::WhereClauseView{&fields}), "whereU:B,T:B,U:B");
  Generics de = bound::with_where_predicates_from_fields(model.cont(), model.generics(),
                                                         &attr::Field::de_bound);
  EXPECT_EQ(compact(syntax::WhereClauseView{&de}), "whereT:C,U:B");
  // Starts from `fields` rather than from the model's generics, so the variant's `T: A` lands
  // behind the predicates already gathered. The two calls can be chained in this way.
  Generics variants = bound::with_where_predicates_from_variants(model.cont(), fields,
                                                                 &attr::Variant::ser_bound);
  EXPECT_EQ(compact(syntax::WhereClauseView{&variants}), "whereU:B,T:B,U:B,T:A");

  // A struct has no variants to visit, and there the two functions differ: the variant form hands
  // back generics without a where clause, the field form creates an empty one.
  Model plain("struct S<T> { a: T }");
  Generics unchanged = bound::with_where_predicates_from_variants(plain.cont(), plain.generics(),
                                                                  &attr::Variant::ser_bound);
  EXPECT_FALSE(unchanged.where_clause.has_value());
  Generics created = bound::with_where_predicates_from_fields(plain.cont(), plain.generics(),
                                                              &attr::Field::ser_bound);
  EXPECT_TRUE(created.where_clause.has_value());
}

TEST(WritesSelf, WhereTheReceiverIsReplaced) {
  struct Case {
    const char* item;
    bool writes;
  };
  const Case cases[] = {
      {"struct S<T> where T: Copy { a: T, b: Vec<u8> }", false},
      {"struct S { a: Box<Self> }", true},
      // The field types read on their nodes, and the shapes printed instead.
      {"struct S<'a> { a: std::collections::HashMap<String, Vec<&'a mut u8>>, b: &'a str }", false},
      {"struct S<'a> { a: &'a Vec<Self> }", true},
      {"struct S { a: Option<[Self; 2]> }", true},
      {"struct S { a: <Self as Tr>::X }", true},
      {"struct S { a: Box<Fn(Self) -> u8> }", true},
      {"struct S { a: fn(u8) -> Self }", true},
      {"struct S { a: Vec<Vec<Self>> }", true},
      {"struct S(u8, Option<Box<Self>>);", true},
      {"struct S { a: [u8; Self::N] }", true},
      {"struct S { a: m!(x [Self]) }", true},  // inside a macro's groups
      {"struct S<T = Self> { a: T }", true},
      {"struct S<T> where T: From<Self> { a: T }", true},
      {"enum E { A, B(u8), C { x: Vec<Self> } }", true},
      {"enum E { A = Self::X as isize }", false},  // a discriminant is not replaced
      {"#[wexom(bound = \"Self: Tr\")] struct S { #[x(Self)] a: u8 }", false},
      {"union U { a: *const Self }", false},  // a union's fields are not replaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(bound::writes_self(internals::testing::parse_source(c.item)), c.writes);
  }
}

TEST(WithSelfBound, TheItemsOwnTypeAlwaysWithAngleBrackets) {
  // The arguments are bare names in declared order: `'a, T: Clone = u8` is applied as `<'a, T>`,
  // without bounds or defaults. An item with no parameters still prints `<>`. The new predicate
  // comes after the user's own.
  const BoundCase cases[] = {
      {"struct Item<'a, T: Clone = u8> where T: Copy { a: &'a T }",
       "whereT:Copy,Item<'a,T>:_wexom::export::Default"},
      {"struct Item { a: u8 }", "whereItem<>:_wexom::export::Default"},
      {"enum E<T, 'b> { A(&'b T) }", "whereE<T,'b>:_wexom::export::Default"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.input);
    Model model(c.input);
    Generics g = bound::with_self_bound(model.cont(), model.generics(), bound_path("_wexom::export::Default"));
    EXPECT_EQ(compact(syntax::WhereClauseView{&g}), c.expected);
  }
}

TEST(WithSelfBound, ConstParameterStopsTheDerive) {
  // Building the model must succeed, since the const parameter is refused only when the item's own
  // type is written out.
  Model model("struct S<T, const N: usize> { a: [T; N] }", internals::Derive::Deserialize);
  try {
    bound::with_self_bound(model.cont(), model.generics(), bound_path("Tr"));
    // Reached only when the call returns normally; without it a missing panic would let the test
    // pass.
    ADD_FAILURE() << "no panic";
  } catch (const syntax::Panic& panic) {
    EXPECT_STREQ(panic.what(), "Wexom does not support const generics yet");
  }
  // Elsewhere const parameters are carried along and never bounded.
  Generics g = bound::with_bound(model.cont(), model.generics(), bound_test_filter, bound_path("Tr"));
  EXPECT_EQ(bound_print(g), "<T,constN:usize>|whereT:Tr");
}

}  // namespace
