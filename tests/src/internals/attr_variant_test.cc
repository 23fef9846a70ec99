#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/attr.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "tests/src/internals/attr_reader_test_util.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals {
namespace {

using testing::At;

// `source` is an enum; every variant is read, in order, into one context.
struct VariantCase {
  const char* source;
  std::vector<At> errors;
  // Empty for a variant at rest; otherwise the keys must follow the order in which settings()
  // prints them, not the order in the source.
  std::vector<const char*> settings;  // one line per variant
};

void expect_variants(const std::vector<VariantCase>& cases) {
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = testing::parse_source(c.source);
    // A failed assertion returns from this function, so the cases after it are not run either.
    ASSERT_NE(item.as_enum(), nullptr);
    // A new context for each case keeps its messages apart from those of the case before.
    Ctxt cx;
    std::vector<std::string> got;
    for (const syntax::Variant& variant : item.as_enum()->variants) {
      got.push_back(testing::settings(attr::Variant::from_ast(cx, variant)));
    }
    // The expected lines are turned into strings so that text is compared and not pointers. A
    // wrong number of lines fails as well.
    EXPECT_EQ(got, std::vector<std::string>(c.settings.begin(), c.settings.end()));
    testing::expect_checked(cx, testing::place(c.source, c.errors));
  }
}

// The key is quoted as the source spells it, so a raw `r#rename` keeps its prefix in the message.
std::string unknown(const char* key) {
  return std::string("unknown wexom variant attribute `") + key + "`";
}
// The key is the name of the setting already filled, which can differ from the key written: a
// second `with` is reported as `serialize_with` and `deserialize_with`.
std::string duplicate(const char* key) {
  return std::string("duplicate wexom attribute `") + key + "`";
}
const char* const newtype_only = "#[wexom(borrow)] may only be used on newtype variants";

TEST(VariantAttrs, EveryKeyInEveryForm) {
  // Attributes other than `wexom` and an empty `#[wexom()]` leave the record at rest. A short form
  // fills both sides: `with = "m"` gives `m::serialize` and `m::deserialize`, and `skip` sets both
  // skip flags. A form with one side leaves the other unset, hence `UPPERCASE|None`. Aliases add
  // to the accepted names, so `rename = "a"` with aliases `z` and `b` prints `accept=[a,b,z]`.
  expect_variants({
      {"enum E { #[doc = \"x\"] #[other(rename = \"y\")] V, #[wexom()] W(u8) }", {}, {"", ""}},
      {"enum E {\n"
       "  #[wexom(rename = \"a\", alias = \"z\", alias = \"b\", rename_all = \"camelCase\")]\n"
       "  #[wexom(skip_deserializing, other, bound = \"T: A\", with = \"m\")]\n"
       "  V { r#type: u8 },\n"
       "  #[wexom(rename(serialize = \"s\", deserialize = \"d\"), skip_serializing)]\n"
       "  #[wexom(rename_all(serialize = \"UPPERCASE\"), bound(deserialize = \"T: B\"))]\n"
       "  #[wexom(serialize_with = \"f\", deserialize_with = \"g::h\")]\n"
       "  W,\n"
       "  #[wexom(skip)] r#X,\n"
       "}",
       {},
       {"rename=a|a accept=[a,b,z] rename_all=camelCase|camelCase ser_bound=[T:A] de_bound=[T:A] "
        "skip_deserializing other serialize_with=m::serialize deserialize_with=m::deserialize",
        "rename=s|d rename_all=UPPERCASE|None de_bound=[T:B] skip_serializing "
        "serialize_with=f deserialize_with=g::h",
        "skip_deserializing skip_serializing"}},
      // Several deserialize names: the first is the primary one, all are
      // accepted; the serialize name stays the source name.
      {"enum E { #[wexom(rename(deserialize = \"b\", deserialize = \"a\"))] V }",
       {},
       {"rename=V|b accept=[a,b]"}},
      // An alias changes neither name.
      {"enum E { #[wexom(alias = \"x\")] V }", {}, {"accept=[x,V]"}},
  });
}

TEST(VariantAttrs, UnknownKeysLiteralsAndWrongForms) {
  expect_variants({
      {"enum E { #[wexom(skip_serializing = \"x\", alias(x), other(y), with(z), r#rename = \"a\")] V }",
       {{unknown("skip_serializing"), "skip_serializing"},
        {unknown("alias"), "alias"},
        {unknown("other"), "other"},
        {unknown("with"), "with"},
        {unknown("r#rename"), "r#rename"}},
       {""}},
      {"enum E { #[wexom(\"lit\", Skip, skip)] V }",
       {{"unexpected literal in wexom variant attribute", "\"lit\""}, {unknown("Skip"), "Skip"}},
       {"skip_deserializing skip_serializing"}},
      {"enum E { #[wexom = \"x\"] #[wexom(rename = a)] #[wexom(other)] V }",
       {{"expected attribute arguments in parentheses: #[wexom(...)]", "wexom"},
        {"expected wexom rename attribute to be a string: `rename = \"...\"`", "a)"}},
       {"other"}},
      // Unquoted values: refused at their tokens, the rest still read.
      {"enum E { #[wexom(with = m::n, rename = \"r\", bogus = f(x), rename(deserialize = d, deserialize = \"e\"))] V }",
       {{"expected wexom with attribute to be a string: `with = \"...\"`", "m::n", 1, "n,"},
        {unknown("bogus"), "bogus"},
        {"expected wexom rename attribute to be a string: `deserialize = \"...\"`", "d,"}},
       {"rename=r|r accept=[e,r]"}},
  });
}

TEST(VariantAttrs, Duplicates) {
  // The first value stays and the later one is reported. A second `rename` still adds its name to
  // the accepted list, so `a` then `b` prints `rename=a|a accept=[a,b]`. Overlapping keys clash
  // only where they meet: after `skip`, a `skip_serializing` gives one message and not two.
  // Occurrences count plain text matches, also inside longer words, so adding text to a source can
  // shift these numbers.
  expect_variants({
      // The deserialize name is filled only while empty: one message.
      {"enum E { #[wexom(rename = \"a\")] #[wexom(rename = \"b\")] V }",
       {{duplicate("rename"), "rename", 2}},
       {"rename=a|a accept=[a,b]"}},
      // Keys that fill two holders report under each holder's name.
      {"enum E { #[wexom(rename_all = \"lowercase\", bound = \"T: A\", with = \"m\", skip)]\n"
       "#[wexom(rename_all = \"UPPERCASE\", bound = \"T: B\", with = \"n\", skip)] V }",
       {{duplicate("rename_all"), "rename_all", 2},
        {duplicate("rename_all"), "rename_all", 2},
        {duplicate("bound"), "bound", 2},
        {duplicate("bound"), "bound", 2},
        {duplicate("serialize_with"), "with", 2},
        {duplicate("deserialize_with"), "with", 2},
        {duplicate("skip_serializing"), "skip", 2},
        {duplicate("skip_deserializing"), "skip", 2}},
       {"rename_all=lowercase|lowercase ser_bound=[T:A] de_bound=[T:A] skip_deserializing "
        "skip_serializing serialize_with=m::serialize deserialize_with=m::deserialize"}},
      {"enum E { #[wexom(skip, skip_serializing, with = \"m\", serialize_with = \"f\")] V }",
       {{duplicate("skip_serializing"), "skip_serializing"},
        {duplicate("serialize_with"), "serialize_with"}},
       {"skip_deserializing skip_serializing serialize_with=m::serialize "
        "deserialize_with=m::deserialize"}},
      // A refused value sets nothing and so is no first value.
      {"enum E { #[wexom(serialize_with = \"a b\", serialize_with = \"f\", other, other)] V }",
       {{"failed to parse path: \"a b\"", "\"a b\""}, {duplicate("other"), "other", 2}},
       {"other serialize_with=f"}},
  });
}

TEST(VariantAttrs, RenameRules) {
  // Rule names are matched with their case, so `Lowercase` is refused. A bad rule on one side
  // leaves the other side working, as in `None|kebab-case`, and the message quotes the `rename_all
  // = "x"` form even when the source used parentheses. A side given twice is reported as `rename`,
  // and here neither value is kept.
  expect_variants({
      {"enum E { #[wexom(rename_all = \"Lowercase\")] V }",
       {{"unknown rename rule for #[wexom(rename_all = \"Lowercase\")]", "\"Lowercase\""}},
       {""}},
      {"enum E { #[wexom(rename_all(serialize = \"x\", deserialize = \"kebab-case\"))] V }",
       {{"unknown rename rule for #[wexom(rename_all = \"x\")]", "\"x\""}},
       {"rename_all=None|kebab-case"}},
      // Both sides bad: the serialize side's message first.
      {"enum E { #[wexom(rename_all(deserialize = \"y\", serialize = \"x\"))] V }",
       {{"unknown rename rule for #[wexom(rename_all = \"x\")]", "\"x\""},
        {"unknown rename rule for #[wexom(rename_all = \"y\")]", "\"y\""}},
       {""}},
      {"enum E { #[wexom(rename_all(serialize = \"lowercase\", serialize = \"UPPERCASE\"))] V }",
       {{duplicate("rename"), "serialize", 2}},
       {""}},
  });
}

TEST(VariantAttrs, BorrowOnlyOnNewtypeVariants) {
  // The message covers the attribute through the end of the variant, and its end is where the last
  // token begins: the name for a unit variant, the opening bracket for one with fields. `C()` has
  // no field and `D` has two, so both are refused, and for `D` that comes before any complaint
  // about the form `borrow(x)`. In `F` the sixth `borrow` is the second of its own two. The
  // settings lines stay empty because settings() does not print `borrow`.
  expect_variants({
      {"enum E {\n"
       "  #[wexom(borrow)] A,\n"
       "  #[wexom(borrow)] B { a: &'a str },\n"
       "  #[wexom(borrow = \"'a\")] C(),\n"
       "  #[wexom(borrow(x))] D(&'a str, u8),\n"
       "  #[wexom(borrow, borrow = \"'a\")] F(&'a str),\n"
       "}",
       {{newtype_only, "#[wexom(borrow)] A", 1, "A,"},
        {newtype_only, "#[wexom(borrow)] B", 1, "{ a:"},
        {newtype_only, "#[wexom(borrow = \"'a\")] C", 1, "()"},
        {newtype_only, "#[wexom(borrow(x))]", 1, "(&'a str, u8)"},
        {duplicate("borrow"), "borrow", 6}},
       {"", "", "", "", ""}},
  });
}

// The kept entry is read by the single field's reader as its own.
TEST(VariantAttrs, BorrowReachesTheField) {
  // The first type holds both `'a` and `'b`, so a result of only `'b` shows that the variant's
  // entry chose the lifetime. The second entry has a wrong form, which the variant's reader lets
  // through.
  const char* source =
      "enum E { #[wexom(borrow = \"'b\")] A(Cow<'a, Cow<'b, str>>), #[wexom(borrow(x))] B(u8) }";
  syntax::Item item = testing::parse_source(source);
  Ctxt cx;
  std::vector<std::string> borrowed;
  for (const syntax::Variant& variant : item.as_enum()->variants) {
    attr::Variant attrs = attr::Variant::from_ast(cx, variant);
    // Passing the variant's record is what hands its `borrow` entry to the field. Taking element 0
    // relies on both variants having a field.
    attr::Field field = attr::Field::from_ast(cx, 0, variant.fields.fields[0], &attrs,
                                              attr::Default::none());
    std::string text;
    for (const syntax::Lifetime& lifetime : field.borrowed_lifetimes()) text += lifetime.to_string();
    borrowed.push_back(text);
  }
  // `B` borrows nothing, and its `borrow(x)` is reported as a field attribute, which shows that
  // the field's reader judged it.
  EXPECT_EQ(borrowed, (std::vector<std::string>{"'b", ""}));
  testing::expect_checked(cx, testing::place(source, {{"unknown wexom field attribute `borrow`",
                                                       "borrow", 2}}));
}

// `with` appends one segment at the call site to a path whose own tokens
// keep the string's span.
TEST(VariantAttrs, WithAppendsOneSegmentAtTheCallSite) {
  const char* source = "enum E { #[wexom(with = \"<T as m::Tr>::n\")] V }";
  syntax::Item item = testing::parse_source(source);
  Ctxt cx;
  attr::Variant attrs = attr::Variant::from_ast(cx, item.as_enum()->variants[0]);
  testing::expect_checked(cx, {});
  // These stop the test before the pointers are dereferenced below.
  ASSERT_NE(attrs.serialize_with(), nullptr);
  ASSERT_NE(attrs.deserialize_with(), nullptr);
  // squashed() drops every space, so `T as m::Tr` reads `Tasm::Tr`.
  EXPECT_EQ(testing::squashed(*attrs.serialize_with()), "<Tasm::Tr>::n::serialize");
  EXPECT_EQ(testing::squashed(*attrs.deserialize_with()), "<Tasm::Tr>::n::deserialize");

  syntax::TokenStream tokens;
  to_tokens(*attrs.serialize_with(), tokens);
  // Guards the `tokens.size() - 3` below, which would wrap around to a huge unsigned value on a
  // shorter stream.
  ASSERT_GE(tokens.size(), 3u);
  const syntax::Span value_span = tokens[0].span();
  // The value's span starts at the opening quote, so the needle includes it.
  EXPECT_EQ(value_span.column, testing::locate(source, "\"<T", 1).column);
  // All but the last three tokens come from the string. Adding 3 to the index, and not subtracting
  // it from the size, keeps the unsigned comparison from wrapping.
  for (std::size_t i = 0; i + 3 < tokens.size(); ++i) EXPECT_EQ(tokens[i].span(), value_span) << i;
  // The last three tokens are the appended segment: two colons and the name `serialize`.
  for (std::size_t i = tokens.size() - 3; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].span(), syntax::Span::call_site()) << i;
  }
}

}  // namespace
}  // namespace internals
