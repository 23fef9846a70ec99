/*
 * Reads containers, fields and variants from short source strings and checks the resulting records
 * one accessor at a time. A test parses an item, reads its container into a Ctxt, and where
 * members matter reads them next and applies the container's rename rules to them; struct fields
 * also take the container's default. One Ctxt collects the messages of a whole test, and each test
 * ends by expecting none in it.
 */
#include "src/internals/attr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ctxt.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals::attr {
namespace {

using testing::expect_checked;
using testing::parse_source;

using Names = std::vector<std::string>;

// Tokens print with spaces between them, so a path of one segment gives the bare name but
// `my::wexom` gives `my :: wexom`.
std::string print(const syntax::Path& path) {
  syntax::TokenStream out;
  to_tokens(path, out);
  return syntax::to_string(out);
}

// The fields of a struct read with the container's default, renamed by the
// container's rules, as the model builder does.
std::vector<Field> struct_fields(const Ctxt& cx, const syntax::Item& item, const Container& c) {
  std::vector<Field> fields;
  std::size_t index = 0;
  for (const syntax::Field& f : item.as_struct()->fields.fields) {
    // The index becomes the name of an unnamed field, so it must count from 0 in source order. The
    // null argument stands where a variant's field would pass its variant's record.
    fields.push_back(Field::from_ast(cx, index++, f, nullptr, c.default_()));
    // Renaming follows reading because the rules must know which names were given explicitly:
    // those stay, the others are converted.
    fields.back().rename_by_rules(c.rename_all_rules());
  }
  return fields;
}

TEST(AttrRecords, PlainStructIsAtRest) {
  syntax::Item item = parse_source("struct Point { x: i32, r#type: i32 }");
  Ctxt cx;
  Container c = Container::from_ast(cx, item);
  EXPECT_EQ(c.name().serialize_name(), "Point");
  EXPECT_EQ(c.name().deserialize_name(), "Point");
  EXPECT_FALSE(c.name().serialize_renamed());
  EXPECT_FALSE(c.name().deserialize_renamed());
  // The accepted list holds the primary name even when no alias is written, so a record at rest
  // has one entry here.
  EXPECT_EQ(c.name().deserialize_aliases(), Names{"Point"});
  EXPECT_FALSE(c.transparent());
  EXPECT_FALSE(c.deny_unknown_fields());
  EXPECT_TRUE(c.default_().is_none());
  EXPECT_EQ(c.rename_all_rules().serialize, case_::RenameRule::None);
  EXPECT_EQ(c.rename_all_rules().deserialize, case_::RenameRule::None);
  EXPECT_EQ(c.ser_bound(), nullptr);
  EXPECT_EQ(c.de_bound(), nullptr);
  EXPECT_EQ(c.tag().kind, TagType::Kind::External);
  EXPECT_EQ(c.type_from(), nullptr);
  EXPECT_EQ(c.type_into(), nullptr);
  EXPECT_EQ(c.remote(), nullptr);
  EXPECT_EQ(c.identifier(), Identifier::No);
  EXPECT_FALSE(c.has_flatten());
  EXPECT_EQ(c.custom_wexom_path(), nullptr);
  // Without a `crate` setting this falls back to `_wexom` at the call site, while
  // custom_wexom_path() stays null; that null is what tells the two cases apart.
  EXPECT_EQ(print(c.wexom_path()), "_wexom");
  EXPECT_EQ(c.wexom_path().segments[0].ident.span, syntax::Span::call_site());

  std::vector<Field> fields = struct_fields(cx, item, c);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].name().serialize_name(), "x");
  // The raw prefix is no part of the name: `r#type` is read as `type`.
  EXPECT_EQ(fields[1].name().serialize_name(), "type");
  EXPECT_EQ(fields[1].aliases(), Names{"type"});
  for (const Field& f : fields) {
    EXPECT_FALSE(f.skip_serializing() || f.skip_deserializing() || f.flatten() || f.transparent());
    EXPECT_EQ(f.skip_serializing_if(), nullptr);
    EXPECT_TRUE(f.default_().is_none());
    EXPECT_EQ(f.serialize_with(), nullptr);
    EXPECT_EQ(f.deserialize_with(), nullptr);
    EXPECT_EQ(f.ser_bound(), nullptr);
    EXPECT_EQ(f.de_bound(), nullptr);
    EXPECT_TRUE(f.borrowed_lifetimes().empty());
    EXPECT_EQ(f.getter(), nullptr);
  }
  // These marks are set by calls, not by the source above, so they come last, after the checks
  // that both flags start out false.
  c.mark_has_flatten();
  EXPECT_TRUE(c.has_flatten());
  fields[0].mark_transparent();
  EXPECT_TRUE(fields[0].transparent());
  expect_checked(cx, {});
}

TEST(AttrRecords, UnnamedFieldsAreNamedByPositionAndBorrowImplicitly) {
  syntax::Item item = parse_source("struct Pair<'a>(&'a str, u8);");
  Ctxt cx;
  Container c = Container::from_ast(cx, item);
  std::vector<Field> fields = struct_fields(cx, item, c);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].name().serialize_name(), "0");
  EXPECT_EQ(fields[1].name().deserialize_name(), "1");
  // No `borrow` attribute is written; the reference type alone puts `'a` in the set.
  ASSERT_EQ(fields[0].borrowed_lifetimes().size(), 1u);
  EXPECT_EQ(fields[0].borrowed_lifetimes().begin()->to_string(), "'a");
  expect_checked(cx, {});
}

TEST(AttrRecords, CratePathCarriesTheLiteralSpan) {
  syntax::Item item = parse_source("#[wexom(crate = \"my::wexom\")] struct S;");
  Ctxt cx;
  Container c = Container::from_ast(cx, item);
  ASSERT_NE(c.custom_wexom_path(), nullptr);
  syntax::TokenStream tokens;
  to_tokens(c.wexom_path(), tokens);
  EXPECT_EQ(syntax::to_string(tokens), "my :: wexom");
  // Column 17 is the literal's opening quote: `#[wexom(` fills columns 1 to 8 and `crate = ` fills
  // 9 to 16. Every token of the parsed path carries that one position.
  for (const syntax::TokenTree& t : tokens) EXPECT_EQ(t.span().column, 17u);
  expect_checked(cx, {});
}

// serialize name, deserialize name, then every accepted deserialize name.
struct Renamed {
  std::string ser;
  std::string de;
  // Includes the primary deserialize name, and is compared in order.
  Names aliases;
};

void expect_name(const Name& name, const Renamed& want) {
  EXPECT_EQ(name.serialize_name(), want.ser);
  EXPECT_EQ(name.deserialize_name(), want.de);
  EXPECT_EQ(name.deserialize_aliases(), want.aliases);
}

TEST(RenameByRules, FieldsKeepExplicitNamesAndAliases) {
  syntax::Item item = parse_source(
      "#[wexom(rename_all = \"camelCase\")]\n"
      "struct S {\n"
      "    #[wexom(rename = \"Given\")] first_one: u8,\n"
      "    second_one: u8,\n"
      "    #[wexom(alias = \"keep_me\", rename(serialize = \"s_given\"))] third_one: u8,\n"
      "}\n");
  Ctxt cx;
  Container c = Container::from_ast(cx, item);
  std::vector<Field> fields = struct_fields(cx, item, c);
  ASSERT_EQ(fields.size(), 3u);
  expect_name(fields[0].name(), {"Given", "Given", {"Given"}});
  expect_name(fields[1].name(), {"secondOne", "secondOne", {"secondOne"}});
  // Only the serialize side was given, so the rule still turns `third_one` into `thirdOne` for
  // deserializing. The accepted list takes the converted name in place of the old one, while the
  // alias `keep_me` is left as written.
  expect_name(fields[2].name(), {"s_given", "thirdOne", {"keep_me", "thirdOne"}});
  expect_checked(cx, {});
}

TEST(RenameByRules, VariantsOneSideAtATime) {
  syntax::Item item = parse_source(
      "#[wexom(rename_all(serialize = \"snake_case\", deserialize = \"SCREAMING-KEBAB-CASE\"))]\n"
      "enum E {\n"
      "    IOError,\n"
      "    #[wexom(rename(deserialize = \"given\"), alias = \"OldName\")] NewName,\n"
      "}\n");
  Ctxt cx;
  Container c = Container::from_ast(cx, item);
  std::vector<Variant> variants;
  for (const syntax::Variant& v : item.as_enum()->variants) {
    variants.push_back(Variant::from_ast(cx, v));
    variants.back().rename_by_rules(c.rename_all_rules());
  }
  ASSERT_EQ(variants.size(), 2u);
  // Each capital starts a word, so `IOError` splits into I, O and Error and gives `i_o_error`, not
  // `io_error`. The accepted list follows the deserialize rule alone.
  expect_name(variants[0].name(), {"i_o_error", "I-O-ERROR", {"I-O-ERROR"}});
  expect_name(variants[1].name(), {"new_name", "given", {"OldName", "given"}});
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(variants[1].aliases(), (Names{"OldName", "given"}));
  expect_checked(cx, {});
}

}  // namespace
}  // namespace internals::attr
