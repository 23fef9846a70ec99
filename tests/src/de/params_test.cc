/*
 * Checks the generics and names that the deserialize derive works out before it generates a body.
 * A DeModel computes the params from a Rust item, and de::split_with_de_lifetime turns them into
 * the generics lists and where clause for the impl. The tests cover inferred and user-written
 * bounds, the choice between a 'de parameter and 'static, and the names used for remote types. The
 * last one expects a syntax::Panic while the model is still being built.
 */
#include "src/de/params.h"

#include <gtest/gtest.h>

#include "syntax/panic.h"
#include "tests/src/de/de_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;

// One item and the four printed parts of its split, in the order in which the loop compares them.
// Both sides lose their spacing first, so only tokens and their order count.
struct DeGenericsCase {
  const char* item;
  // Keeps the declared bounds and adds 'de with the lifetimes it must outlive, but drops parameter
  // defaults: U = u8 is printed as U.
  const char* de_impl_generics;
  const char* de_ty_generics;
  // The item's own arguments; 'de does not appear here even when the two other lists have it.
  const char* ty_generics;
  const char* where_clause;
};

// Each printed view of the split, and the where clause with every bound.
TEST(DeParameters, SplitViewsAndWhereClause) {
  // In the worked example 'a is borrowed, hence 'de: 'a. T is bound through field t, while
  // PhantomData<T> adds nothing, and the defaulted field u gives U both Deserialize and Default.
  // The order of bounds is significant: the item's own where clause comes first, field bounds
  // precede container bounds, and the container's Default bound precedes inferred Deserialize
  // bounds. Bounds on T::Item are not merged, so two fields of that type yield it twice.
  const DeGenericsCase cases[] = {
      // the worked example
      {"struct S<'a, T: Clone, U = u8> where T: Debug { name: &'a str, t: T, #[wexom(default)] u: U, m: "
       "PhantomData<T> }",
       "<'de: 'a, 'a, T: Clone, U>", "<'de, 'a, T, U>", "<'a, T, U>",
       "where T: Debug, T: _wexom::Deserialize<'de>, U: _wexom::Deserialize<'de>, U: _wexom::export::Default"},
      {"struct S { name: &'static str }", "", "", "", ""},
      {"struct R<T> { name: &'static str, value: T }", "<T>", "<T>", "<T>",
       "where T: _wexom::Deserialize<'static>"},
      {"struct S;", "<'de>", "<'de>", "", ""},
      // collected as 'b then 'a, printed by name
      {"struct S<'a, 'b> { x: &'b str, y: &'a str }", "<'de: 'a + 'b, 'a, 'b>", "<'de, 'a, 'b>", "<'a, 'b>", ""},
      // a skipped field borrows nothing; a field of a skipped variant does
      {"struct S { #[wexom(skip_deserializing)] name: &'static str }", "<'de>", "<'de>", "", ""},
      {"enum E { #[wexom(skip_deserializing)] A(&'static str) }", "", "", "", ""},
      {"struct S<T> { a: PhantomData<T>, b: T, c: Vec<T> }", "<'de, T>", "<'de, T>", "<T>",
       "where T: _wexom::Deserialize<'de>"},
      {"struct S<T: Iterator> { a: T::Item, b: T::Item, c: Vec<T::Item> }", "<'de, T: Iterator>", "<'de, T>", "<T>",
       "where T::Item: _wexom::Deserialize<'de>, T::Item: _wexom::Deserialize<'de>"},
      {"struct S<T, U, V> { #[wexom(deserialize_with = \"f\")] a: T, #[wexom(bound = \"\")] b: U, c: V }",
       "<'de, T, U, V>", "<'de, T, U, V>", "<T, U, V>", "where V: _wexom::Deserialize<'de>"},
      {"enum E<T, U> { #[wexom(bound(deserialize = \"T: X\"))] A(T), B(U) }", "<'de, T, U>", "<'de, T, U>",
       "<T, U>", "where T: X, U: _wexom::Deserialize<'de>"},
      // a container bound stops inference and the self bound
      {"#[wexom(default, bound(deserialize = \"T: MyTrait\"))] struct S<T> { #[wexom(bound = \"T: F\")] a: T }",
       "<'de, T>", "<'de, T>", "<T>", "where T: F, T: MyTrait"},
      {"#[wexom(default)] struct S<'a, T> { a: &'a T }", "<'de, 'a, T>", "<'de, 'a, T>", "<'a, T>",
       "where S<'a, T>: _wexom::export::Default, T: _wexom::Deserialize<'de>"},
      {"#[wexom(default)] struct S { a: u8 }", "<'de>", "<'de>", "", "where S<>: _wexom::export::Default"},
      {"#[wexom(default = \"make\")] struct S<T> { #[wexom(default = \"f\")] a: T }", "<'de, T>", "<'de, T>", "<T>",
       "where T: _wexom::Deserialize<'de>"},
      {"struct S<T> { #[wexom(skip)] a: T }", "<'de, T>", "<'de, T>", "<T>", "where T: _wexom::export::Default"},
  };
  for (const DeGenericsCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel m(c.item);
    de::DeSplit split = de::split_with_de_lifetime(m.params());
    EXPECT_EQ(de_compact(split.de_impl_generics), de_squash(c.de_impl_generics));
    EXPECT_EQ(de_compact(split.de_ty_generics), de_squash(c.de_ty_generics));
    EXPECT_EQ(de_compact(split.ty_generics), de_squash(c.ty_generics));
    EXPECT_EQ(de_compact(split.where_clause), de_squash(c.where_clause));
  }
}

// A single borrowed 'static decides the result, even beside 'a: the deserializer lifetime becomes
// 'static. There is then no 'de to declare, so de_lifetime_def() holds no value.
TEST(DeParameters, DeLifetimeFollowsTheBorrowedLifetimes) {
  DeModel borrowed("struct S<'a> { x: &'a str }");
  EXPECT_FALSE(borrowed.params().borrowed.is_static());
  EXPECT_EQ(de_compact(borrowed.params().borrowed.de_lifetime()), "'de");
  DeModel statics("struct S<'a> { x: &'a str, y: &'static str }");
  EXPECT_TRUE(statics.params().borrowed.is_static());
  EXPECT_EQ(de_compact(statics.params().borrowed.de_lifetime()), "'static");
  EXPECT_FALSE(statics.params().borrowed.de_lifetime_def().has_value());
}

// For a remote item, this_ is the full path of the remote type and type_name() only its last
// segment, so a::b::Other gives Other. The name of the item itself remains available as local, and
// a getter on one field is enough to set has_getter.
TEST(DeParameters, ThisTypeNameAndGetter) {
  DeModel local("struct Local { a: u8 }");
  EXPECT_EQ(de_compact(local.params().this_), "Local");
  EXPECT_EQ(local.params().type_name(), "Local");
  EXPECT_FALSE(local.params().has_getter);
  DeModel remote("#[wexom(remote = \"a::b::Other\")] struct Local { #[wexom(getter = \"Other::a\")] a: u8 }");
  EXPECT_EQ(de_compact(remote.params().this_), "a::b::Other");
  EXPECT_EQ(remote.params().type_name(), "Other");
  EXPECT_EQ(de_compact(remote.params().local), "Local");
  EXPECT_TRUE(remote.params().has_getter);
}

// A container default names the item's own type, which a const parameter
// cannot stand in; the derive stops.
TEST(DeParameters, ContainerDefaultWithConstParameterStops) {
  // The panic comes from constructing the model, so the construction itself has to be inside the
  // try block. Catching it by hand, unlike EXPECT_THROW, allows the message to be compared.
  try {
    DeModel m("#[wexom(default)] struct S<const N: usize> { a: [u8; N] }");
    FAIL() << "no panic";
  } catch (const syntax::Panic& p) {
    EXPECT_STREQ(p.what(), "Wexom does not support const generics yet");
  }
  // A default given as a function path puts no Default bound on the item's type, so the const
  // parameter is accepted.
  DeModel with_path("#[wexom(default = \"make\")] struct S<const N: usize> { a: u8 }");
  // The expected text is written without spaces because de_compact removes them, even between
  // const and N.
  EXPECT_EQ(de_compact(de::split_with_de_lifetime(with_path.params()).de_impl_generics), "<'de,constN:usize>");
}

}  // namespace
