/*
 * Covers the parts of enum deserializing that come before any single tag form: the list of variant
 * names, the identifier enum that matches them, and the choice of body by tag attributes.
 * `prepare_enum_variant_enum` is called directly for the first two, while `deserialize_enum` is
 * run through `enum_body` for the choice. Expected Rust is searched for as fragments, so these
 * tests leave the rest of the output open.
 */
#include "src/de/enum_.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ast.h"
#include "tests/src/de/forms_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;
using de_testing::forms_contains;
using de_testing::forms_expect_in_order;

std::string enum_body(const DeModel& model) {
  // `as_enum()` is dereferenced without a check, so the item given must be an enum.
  return de_compact(de::deserialize_enum(model.params(), model.cont().data.as_enum()->variants, model.cont().attrs));
}

TEST(DeEnum, VariantsAndIdentifierMembers) {
  struct Case {
    const char* item;
    const char* variants_stmt;
    const char* members;
    // Where unknown variant names go; null when they are refused.
    const char* fallthrough;
  };
  // Members are numbered by position in the source, not among the variants kept: with `B` skipped,
  // `A` and `C` are `__field0` and `__field2`. `VARIANTS` holds the names used in the data, so
  // renaming shows there and an alias does not. A variant marked `other` is listed and catches
  // unknown names, but once it is skipped as well, unknown names are refused again.
  const Case cases[] = {
      {"enum E {}", "const VARIANTS: &'static [&'static str] = &[];", "enum __Field { }", nullptr},
      {"enum E { #[wexom(skip_deserializing)] A }", "&[];", "enum __Field { }", nullptr},
      {"enum E { A, #[wexom(skip_deserializing)] B, C }", "&[\"A\", \"C\"];", "enum __Field { __field0, __field2, }",
       nullptr},
      {R"(enum E { #[wexom(rename = "x", alias = "y")] A })", "&[\"x\"];", "enum __Field { __field0, }", nullptr},
      {R"(#[wexom(rename_all = "snake_case")] enum E { LongName })", "&[\"long_name\"];",
       "enum __Field { __field0, }", nullptr},
      {"enum E { #[wexom(skip_deserializing)] A, B, #[wexom(other)] Other }", "&[\"B\", \"Other\"];",
       "enum __Field { __field1, __field2, }", "_wexom::export::Ok(__Field::__field2)"},
      {"enum E { A, #[wexom(other, skip_deserializing)] Other }", "&[\"A\"];", "enum __Field { __field0, }", nullptr},
      {"#[wexom(deny_unknown_fields)] enum E { A }", "&[\"A\"];", "enum __Field { __field0, }", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    de::VariantEnum prepared =
        de::prepare_enum_variant_enum(model.cont().data.as_enum()->variants, model.cont().attrs);
    // The printed tokens contain no spaces, so the readable Rust in the table is squashed before
    // the search.
    EXPECT_NE(de_compact(prepared.variants_stmt).find(de_squash(c.variants_stmt)), std::string::npos)
        << de_compact(prepared.variants_stmt);
    std::string visitor = de_compact(prepared.variant_visitor);
    EXPECT_TRUE(forms_contains(visitor, c.members)) << visitor;
    // Unknown names either fail or go to a declared variant, so the identifier never needs a
    // member of its own for them.
    EXPECT_FALSE(forms_contains(visitor, "__ignore")) << visitor;
    EXPECT_FALSE(forms_contains(visitor, "__other")) << visitor;
    // A null `fallthrough` asks for the `unknown_variant` error in place of a match arm.
    if (c.fallthrough) {
      EXPECT_TRUE(forms_contains(visitor, c.fallthrough)) << visitor;
    } else {
      EXPECT_TRUE(forms_contains(visitor, "unknown_variant")) << visitor;
    }
  }
}

TEST(DeEnum, RenameAcceptsAliasesAndListsOnlyTheName) {
  DeModel model(R"(enum E { #[wexom(rename = "x", alias = "y")] A })");
  de::VariantEnum prepared = de::prepare_enum_variant_enum(model.cont().data.as_enum()->variants, model.cont().attrs);
  std::string visitor = de_compact(prepared.variant_visitor);
  // Both spellings lead to the same member, while the Rust name `A` is no longer accepted once a
  // rename is given.
  EXPECT_TRUE(forms_contains(visitor, "\"x\" => _wexom::export::Ok(__Field::__field0)")) << visitor;
  EXPECT_TRUE(forms_contains(visitor, "\"y\" => _wexom::export::Ok(__Field::__field0)")) << visitor;
  EXPECT_FALSE(forms_contains(visitor, "\"A\"")) << visitor;
}

// A flattened field elsewhere in the enum gives the field identifiers an
// `__other` member, never the variant identifier.
TEST(DeEnum, FlattenLeavesTheVariantIdentifierAlone) {
  DeModel model("enum E { A { #[wexom(flatten)] m: M }, B }");
  // The two enums share a name and differ in form: the variant identifier has no lifetime and
  // exactly one member per variant, the field identifier inside `A` takes `'de`.
  forms_expect_in_order(enum_body(model), {"enum __Field { __field0, __field1, }", "enum __Field<'de> {"});
}

TEST(DeEnum, DispatchByTagType) {
  struct Case {
    const char* item;
    const char* marker;
  };
  // Each marker is a piece of code expected of one form: no tag, `tag` alone, `tag` with
  // `content`, and `untagged`. The third is recognised by a field list made of the two key names.
  const Case cases[] = {
      {"enum E { A }", "_wexom::Deserializer::deserialize_enum(__deserializer, \"E\", VARIANTS,"},
      {R"(#[wexom(tag = "t")] enum E { A })", "TaggedContentVisitor::<__Field>::new(\"t\")"},
      {R"(#[wexom(tag = "t", content = "c")] enum E { A })", "const FIELDS: &'static [&'static str] = &[\"t\", \"c\"];"},
      {"#[wexom(untagged)] enum E { A }", "ContentRefDeserializer::<__D::Error>::new(&__content)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    std::string out = enum_body(model);
    EXPECT_TRUE(forms_contains(out, c.marker)) << out;
  }
}

TEST(DeEnum, UntaggedDeclaresNoIdentifier) {
  DeModel model("#[wexom(untagged)] enum E { A, B(u8) }");
  std::string out = enum_body(model);
  // With no tag to read, variant names are never matched, so neither the name list nor the
  // identifier enum may appear.
  EXPECT_FALSE(forms_contains(out, "VARIANTS")) << out;
  EXPECT_FALSE(forms_contains(out, "__Field")) << out;
}

}  // namespace
