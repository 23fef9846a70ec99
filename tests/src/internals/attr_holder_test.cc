/*
 * Drives the holders that collect attribute values while a list is read, and the name built from
 * them. Values are set under identifiers lexed at known columns, so each expected error can be
 * tied to the call that caused it. The holders report into a shared context as repeats arrive, or,
 * in the case of `at_most_one`, when the values are taken out. Most results are taken from a moved
 * holder, so they are read after the last value has been set.
 */
#include "src/internals/attr_holder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/attr.h"
#include "syntax/optional.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals::attr {
namespace {

using testing::expect_checked;

// The keys of a reader, one a column apart: `k1` at column 1, `k2` at 4, ...
std::vector<syntax::Ident> keys() {
  // The spacing makes `k[i]` sit at column 1 + 3 * i, so an error at column 7 belongs to `k[2]`.
  std::vector<syntax::Ident> out;
  for (const syntax::TokenTree& t : testing::lex_source("k1 k2 k3 k4")) out.push_back(*t.ident());
  return out;
}

// Four calls give two errors, at columns 4 and 7. A repeat neither replaces the value nor adds its
// key to the stored tokens, so the single token left is the first key at column 1.
TEST(AttrHolder, FirstValueWinsAndEveryRepeatIsReported) {
  std::vector<syntax::Ident> k = keys();
  Ctxt cx;
  Attr<std::string> holder = Attr<std::string>::none(cx, "default");
  holder.set(k[0], "first");
  holder.set(k[1], "second");
  holder.set_opt(k[2], syntax::Optional<std::string>("third"));
  // An empty optional counts as nothing written: there is no error at column 10, although the
  // holder is already full.
  holder.set_opt(k[3], std::nullopt);
  auto got = std::move(holder).get_with_tokens();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->second, "first");
  ASSERT_EQ(got->first.size(), 1u);
  EXPECT_EQ(got->first[0].span().column, 1u);
  expect_checked(cx, {
                         {"duplicate wexom attribute `default`", 1, 4, 1, 4},
                         {"duplicate wexom attribute `default`", 1, 7, 1, 7},
                     });
}

// Order decides here. After a written value the implied one is ignored silently, but a written
// value after an implied one is a repeat and is reported at its key.
TEST(AttrHolder, SetIfNoneNeverReportsButCountsAsSet) {
  std::vector<syntax::Ident> k = keys();
  Ctxt cx;
  Attr<std::string> set_first = Attr<std::string>::none(cx, "rename");
  set_first.set(k[0], "given");
  set_first.set_if_none("implied");
  EXPECT_EQ(std::move(set_first).get(), "given");

  Attr<std::string> implied_first = Attr<std::string>::none(cx, "rename");
  implied_first.set_if_none("implied");
  implied_first.set(k[1], "given");
  auto got = std::move(implied_first).get_with_tokens();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->second, "implied");
  // An implied value has no key in the source, so there are no tokens to point at.
  EXPECT_TRUE(got->first.empty());
  expect_checked(cx, {{"duplicate wexom attribute `rename`", 1, 4, 1, 4}});
}

TEST(AttrHolder, UnsetHolderGivesNothing) {
  Ctxt cx;
  Attr<std::string> holder = Attr<std::string>::none(cx, "tag");
  // Asks a copy first, which leaves the holder itself intact for the second way of reading it.
  EXPECT_FALSE(Attr<std::string>(holder).get_with_tokens());
  EXPECT_FALSE(std::move(holder).get());
  expect_checked(cx, {});
}

// Unlike the other holders, a flag can be read in place with `get()`, before and after it is set.
// Repeats are reported but do not change it.
TEST(BoolAttrHolder, FlagWrittenThreeTimes) {
  std::vector<syntax::Ident> k = keys();
  Ctxt cx;
  BoolAttr flag = BoolAttr::none(cx, "transparent");
  EXPECT_FALSE(flag.get());
  flag.set_true(k[0]);
  flag.set_true(k[1]);
  flag.set_true(k[2]);
  EXPECT_TRUE(flag.get());
  auto got = std::move(flag).get_with_tokens();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->first[0].span().column, 1u);
  expect_checked(cx, {
                         {"duplicate wexom attribute `transparent`", 1, 4, 1, 4},
                         {"duplicate wexom attribute `transparent`", 1, 7, 1, 7},
                     });
}

// The nested optional tells three outcomes apart: no outer value means an error was recorded, an
// outer value without an inner one means nothing was written, and both mean exactly one value.
// Three values give one error, at the second key in column 4, where a single-value holder would
// report the third as well.
TEST(VecAttrHolder, AtMostOneReportsOnceAtTheSecondValue) {
  std::vector<syntax::Ident> k = keys();
  Ctxt cx;
  VecAttr<int> three = VecAttr<int>::none(cx, "rename");
  three.insert(k[0], 1);
  three.insert(k[1], 2);
  three.insert(k[2], 3);
  EXPECT_FALSE(std::move(three).at_most_one());

  VecAttr<int> none = VecAttr<int>::none(cx, "rename");
  syntax::Optional<syntax::Optional<int>> empty = std::move(none).at_most_one();
  ASSERT_TRUE(empty);
  EXPECT_FALSE(*empty);

  VecAttr<int> one = VecAttr<int>::none(cx, "rename");
  one.insert(k[3], 7);
  EXPECT_EQ(std::move(one).at_most_one(), syntax::Optional<syntax::Optional<int>>(7));

  VecAttr<int> all = VecAttr<int>::none(cx, "rename");
  all.insert(k[0], 3);
  all.insert(k[1], 1);
  all.insert(k[2], 3);
  // Taking all values accepts repeats without an error and keeps them in the order of insertion,
  // `3, 1, 3`.
  EXPECT_EQ(std::move(all).get(), (std::vector<int>{3, 1, 3}));
  expect_checked(cx, {{"duplicate wexom attribute `rename`", 1, 4, 1, 4}});
}

TEST(Unraw, DropsTheRawMark) {
  syntax::TokenStream t = testing::lex_source("r#match name r#type");
  EXPECT_EQ(unraw(*t[0].ident()), "match");
  EXPECT_EQ(unraw(*t[1].ident()), "name");
  EXPECT_EQ(unraw(*t[2].ident()), "type");
}

// One row for building a name from the source name `src`; a side without a value falls back to
// that name.
struct NameCase {
  syntax::Optional<std::string> ser;
  syntax::Optional<std::string> de;
  std::vector<std::string> aliases;
  std::vector<std::string> expected_aliases;  // deserialize_aliases()
};

// The accepted names are the aliases, sorted and without repeats, followed by the deserialize name
// if it is not among them. Aliases `b` and `z` with the name `m` give `b, z, m`, while the name
// `b` adds nothing. Sorting goes by bytes, so `B` comes before `a` and `é` after `z`.
TEST(AttrName, FromAttrs) {
  const std::vector<NameCase> cases = {
      {std::nullopt, std::nullopt, {}, {"src"}},
      {"s", std::nullopt, {}, {"src"}},
      {std::nullopt, "m", {"b", "z"}, {"b", "z", "m"}},
      {std::nullopt, "b", {"z", "b"}, {"b", "z"}},
      {std::nullopt, std::nullopt, {"b", "a", "b"}, {"a", "b", "src"}},
      {std::nullopt, std::nullopt, {"a", "B"}, {"B", "a", "src"}},
      {std::nullopt, std::nullopt, {"é", "z"}, {"z", "é", "src"}},
  };
  for (const NameCase& c : cases) {
    Ctxt cx;
    Attr<std::string> ser = Attr<std::string>::none(cx, "rename");
    Attr<std::string> de = Attr<std::string>::none(cx, "rename");
    VecAttr<std::string> aliases = VecAttr<std::string>::none(cx, "rename");
    // Set without a key, because the rows have no source tokens to offer.
    if (c.ser) ser.set_if_none(*c.ser);
    if (c.de) de.set_if_none(*c.de);
    for (const std::string& a : c.aliases) aliases.insert(syntax::TokenStream(), a);
    Name name = Name::from_attrs("src", std::move(ser), std::move(de), &aliases);
    EXPECT_EQ(name.serialize_name(), c.ser.value_or("src"));
    // Tells whether a rename was given, which is why it is compared with the presence of a value
    // and not with the text.
    EXPECT_EQ(name.serialize_renamed(), c.ser.has_value());
    EXPECT_EQ(name.deserialize_name(), c.de.value_or("src"));
    EXPECT_EQ(name.deserialize_renamed(), c.de.has_value());
    EXPECT_EQ(name.deserialize_aliases(), c.expected_aliases);
    expect_checked(cx, {});
  }
}

// Passing null for the aliases is allowed and leaves the name itself as the one accepted text.
TEST(AttrName, ContainerHasNoAliases) {
  Ctxt cx;
  Name name = Name::from_attrs("Point", Attr<std::string>::none(cx, "rename"),
                               Attr<std::string>::none(cx, "rename"), nullptr);
  EXPECT_EQ(name.deserialize_aliases(), std::vector<std::string>{"Point"});
  expect_checked(cx, {});
}

}  // namespace
}  // namespace internals::attr
