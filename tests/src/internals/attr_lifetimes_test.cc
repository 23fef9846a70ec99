/*
 * Checks the shape tests, the lifetime collection and the borrowable-lifetimes lookup that work on
 * a field's parsed type. Most cases are a type written as text: TypedField wraps it in a one-field
 * struct, parses that and hands out the field or its type. The fragment cases lex the type on its
 * own instead, so that invisible groups can stand among the tokens. Collected sets are compared as
 * joined text, and errors by message and source position.
 */
#include "src/internals/attr_lifetimes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ctxt.h"
#include "syntax/cursor.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/type.h"
#include "tests/src/internals/attr_reader_test_util.h"
#include "tests/src/internals/front_end_test_util.h"
#include "tests/syntax/syntax_test_util.h"

namespace internals {
namespace {

// The field `f` of `struct S { f: <ty> }`, kept with its item.
struct TypedField {
  // `item` is parsed from the member `source`, so `source` has to stay declared before `item`:
  // members are initialised in declaration order, whatever order is written here.
  explicit TypedField(const std::string& ty)
      : source("struct S { f: " + ty + " }"), item(testing::parse_source(source)) {}

  // Both accessors return references into `item`, so their results must not outlive the
  // TypedField.
  const syntax::Field& field() const { return item.as_struct()->fields.fields[0]; }
  const syntax::Type& ty() const { return field().ty; }

  // Kept so that tests can look up where a piece of the type stands in the parsed text.
  std::string source;
  syntax::Item item;
};

void expect_predicate(bool (*predicate)(const syntax::Type&), bool expected,
                      const std::vector<const char*>& types) {
  for (const char* ty : types) {
    TypedField f(ty);
    EXPECT_EQ(predicate(f.ty()), expected) << ty;
  }
}

TEST(BorrowedLifetimes, ImplicitlyBorrowed) {
  expect_predicate(attr::is_implicitly_borrowed, true,
                   {"&'a str", "&str", "&'static str", "&'a [u8]", "Option<&'a str>",
                    "std::option::Option<&'a [u8]>", "&'a str<>"});
  // `Option<'a, &'a str>` fails for its extra argument, whereas `&'a str<>` above passes because
  // empty angle brackets count as no arguments.
  expect_predicate(attr::is_implicitly_borrowed, false,
                   {"&'a mut str", "&'a [u8; 4]", "&'a [i8]", "&'a String", "&'a ::str",
                    "&'a std::primitive::str", "&'a (str)", "Option<&'a mut str>",
                    "Option<Option<&'a str>>", "Box<&'a str>", "Result<&'a str, E>", "str",
                    "&'a <X>::str", "Option<'a, &'a str>", "Option(&'a str)", "&'a Str"});
}

bool cow_of_str(const syntax::Type& ty) { return attr::is_cow(ty, attr::is_str); }
bool cow_of_bytes(const syntax::Type& ty) { return attr::is_cow(ty, attr::is_slice_u8); }

// The last path segment decides: a prefix before `Cow` is accepted, even a qualified self type,
// but the arguments must be one lifetime followed by one type that the inner predicate accepts. So
// `Cow<str>` and `Cow<'a, str, X>` both fail.
TEST(BorrowedLifetimes, CowShape) {
  expect_predicate(cow_of_str, true,
                   {"Cow<'a, str>", "std::borrow::Cow<'a, str>", "Cow<'static, str>",
                    "<X as Y>::Cow<'a, str>"});
  expect_predicate(cow_of_str, false,
                   {"Cow<str>", "Cow<'a, str, X>", "Cow<'a, String>", "Option<Cow<'a, str>>",
                    "Cow<'a, [u8]>", "cow<'a, str>", "Cow", "Cow(str)", "&'a Cow<'a, str>"});
  expect_predicate(cow_of_bytes, true, {"Cow<'a, [u8]>", "borrow::Cow<'b, [u8]>"});
  expect_predicate(cow_of_bytes, false, {"Cow<'a, [u8; 2]>", "Cow<'a, str>"});
}

// What stands between backquotes comes as a `macro_rules!` fragment, in an
// invisible group: the shape tests see the type the user wrote, at any
// level, but parentheses the user wrote stay.
TEST(BorrowedLifetimes, ShapesLookThroughFragmentGroups) {
  using Predicate = bool (*)(const syntax::Type&);
  const struct {
    Predicate predicate;
    bool expected;
    std::vector<const char*> types;
  } cases[] = {
      {attr::is_implicitly_borrowed, true,
       {"`&'a str`", "&'a `str`", "`&str`", "`&'a [u8]`", "&'a `[u8]`", "&'a [`u8`]", "`Option<&'a str>`",
        "Option<`&'a str`>", "Option<&'a `[u8]`>"}},
      {attr::is_implicitly_borrowed, false,
       {"`&'a (str)`", "&'a (`str`)", "`&'a mut str`", "&'a `[u8; 4]`", "`Box<&'a str>`",
        "Option<`Option<&'a str>`>", "Option<(`&'a str`)>"}},
      {cow_of_str, true, {"`Cow<'a, str>`", "Cow<'a, `str`>", "`std::borrow::Cow<'static, str>`"}},
      {cow_of_str, false, {"`Cow<str>`", "Cow<'a, (`str`)>", "`Option<Cow<'a, str>>`"}},
      {cow_of_bytes, true, {"`Cow<'a, [u8]>`", "Cow<'a, `[u8]`>", "Cow<'a, [`u8`]>"}},
  };
  for (const auto& c : cases) {
    for (const char* ty : c.types) {
      syntax::Type parsed = syntax::testing::parse_all(
          syntax::testing::lex_with_groups(ty), [](syntax::Cursor& input) { return syntax::parse_type(input); });
      EXPECT_EQ(c.predicate(parsed), c.expected) << ty;
    }
  }
}

TEST(BorrowedLifetimes, PrimitivePath) {
  for (const char* ty : {"str", "str<>"}) {
    TypedField f(ty);
    EXPECT_TRUE(attr::is_primitive_path(f.ty().as<syntax::TypePath>()->path, "str")) << ty;
  }
  for (const char* ty : {"::str", "core::str", "Str", "str<u8>", "r#str"}) {
    TypedField f(ty);
    EXPECT_FALSE(attr::is_primitive_path(f.ty().as<syntax::TypePath>()->path, "str")) << ty;
  }
}

// Joins in the set's own order, which goes by name and not by appearance: `HashMap<&'b str,
// Vec<&'a [u8]>>` gives `'a 'b`. A type with nothing to collect gives an empty string.
std::string collected(const std::string& ty) {
  TypedField f(ty);
  attr::LifetimeSet set;
  attr::collect_lifetimes(f.ty(), set);
  std::string out;
  for (const syntax::Lifetime& lifetime : set) out += (out.empty() ? "" : " ") + lifetime.to_string();
  return out;
}

TEST(BorrowedLifetimes, CollectWalksDataNotSignatures) {
  struct Case {
    const char* ty;
    const char* lifetimes;
  };
  // Associated types are walked (`Item = &'a str`) but bounds in the same place are not (`T:
  // Bound<'a>`). In `Foo<'a>::Fn(&'b str) -> &'c str` the angle-bracketed segment gives `'a`,
  // while the parenthesised inputs and the output give nothing.
  const Case cases[] = {
      {"HashMap<&'b str, Vec<&'a [u8]>>", "'a 'b"},
      {"(&'a str, &'a str)", "'a"},
      {"[&'a str; 2]", "'a"},
      {"*const &'c mut [Cell<'d>]", "'c 'd"},
      {"<Q<'a> as Trait<'b>>::Name", "'a 'b"},
      {"Iterator<Item = &'a str>", "'a"},
      {"PhantomData<&'a ()>", "'a"},
      {"X<'static, T: Bound<'a>, 3>", "'static"},
      {"(((&'z u8)))", "'z"},
      {"fn(&'a str)", ""},
      {"Box<dyn Trait + 'a>", ""},
      {"Box<dyn Fn(&'a str)>", ""},
      {"Foo<'a>::Fn(&'b str) -> &'c str", "'a"},
      {"m!(&'a str)", ""},
      {"impl Trait<'a>", ""},
      {"!", ""},
      {"_", ""},
      {"u32", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(collected(c.ty), c.lifetimes) << c.ty;
}

TEST(BorrowedLifetimes, CollectKeepsTheFirstOfEachName) {
  TypedField f("(&'a u8, &'a u16)");
  attr::LifetimeSet set;
  attr::collect_lifetimes(f.ty(), set);
  ASSERT_EQ(set.size(), 1u);
  // The two `'a` differ in span alone: the first stands at column 17 of the struct's source, the
  // second at column 25, so this shows which one the set kept.
  EXPECT_EQ(set.begin()->span().column, testing::locate(f.source, "'a", 1).column);
}

TEST(BorrowedLifetimes, BorrowableLifetimes) {
  {
    TypedField f("Wrap<'x, &'a u8>");
    Ctxt cx;
    syntax::Optional<attr::LifetimeSet> set = attr::borrowable_lifetimes(cx, "f", f.field());
    ASSERT_TRUE(set.has_value());
    EXPECT_EQ(set->size(), 2u);
    testing::expect_checked(cx, {});
  }
  // From the field's name to its type's last token.
  struct Case {
    const char* ty;
    const char* last;
  };
  // A group token is placed at its opening delimiter, so for `fn(&'a str)` the range ends at `(`,
  // found by searching for `(&`, and not at the closing parenthesis.
  const Case cases[] = {
      {"u32", "u32"}, {"fn(&'a str)", "(&"}, {"Box<dyn Fn(&'a str) + 'b>", ">"}, {"m!('a)", "('a"}};
  for (const Case& c : cases) {
    TypedField f(c.ty);
    Ctxt cx;
    // The field is really called `f`; passing "3" shows that the message quotes the name argument,
    // while the position comes from the field itself.
    EXPECT_FALSE(attr::borrowable_lifetimes(cx, "3", f.field()).has_value()) << c.ty;
    testing::expect_checked(
        cx, testing::place(f.source, {{"field `3` has no lifetimes to borrow", "f:", 1, c.last}}));
  }
}

}  // namespace
}  // namespace internals
