#include "src/internals/case_.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/optional.h"

namespace internals::case_ {
namespace {

TEST(RenameRule, FromStrTakesTheEightTextsExactly) {
  struct Case {
    const char* text;
    syntax::Optional<RenameRule> rule;
  };
  const std::vector<Case> cases = {
      {"lowercase", RenameRule::LowerCase},
      {"UPPERCASE", RenameRule::UPPERCASE},
      {"PascalCase", RenameRule::PascalCase},
      {"camelCase", RenameRule::CamelCase},
      {"snake_case", RenameRule::SnakeCase},
      {"SCREAMING_SNAKE_CASE", RenameRule::ScreamingSnakeCase},
      {"kebab-case", RenameRule::KebabCase},
      {"SCREAMING-KEBAB-CASE", RenameRule::ScreamingKebabCase},
      {"Lowercase", std::nullopt},
      {"LOWERCASE", std::nullopt},
      {"lowercase ", std::nullopt},
      {"none", std::nullopt},
      {"None", std::nullopt},
      {"", std::nullopt},
      {"screaming_snake_case", std::nullopt},
      {"screaming-kebab-case", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RenameRule::from_str(c.text), c.rule);
  }
}

struct Conversion {
  RenameRule rule;
  const char* name;
  const char* expected;
};

TEST(RenameRule, ApplyToVariant) {
  using R = RenameRule;
  // Snake case leaves an underscore of the name in place and adds its own before the capital, so
  // "Foo_Bar" becomes "foo__bar", and kebab case turns both into hyphens. PascalCase returns the
  // name as it stands, even "variant_NAME".
  const std::vector<Conversion> cases = {
      {R::None, "VariantName", "VariantName"},
      {R::LowerCase, "VariantName", "variantname"},
      {R::UPPERCASE, "VariantName", "VARIANTNAME"},
      {R::PascalCase, "VariantName", "VariantName"},
      {R::PascalCase, "variant_NAME", "variant_NAME"},
      {R::CamelCase, "VariantName", "variantName"},
      {R::SnakeCase, "VariantName", "variant_name"},
      {R::ScreamingSnakeCase, "VariantName", "VARIANT_NAME"},
      {R::KebabCase, "VariantName", "variant-name"},
      {R::ScreamingKebabCase, "VariantName", "VARIANT-NAME"},
      // Every capital after the first gets its own underscore; digits none.
      {R::SnakeCase, "A", "a"},
      {R::SnakeCase, "IOError", "i_o_error"},
      {R::SnakeCase, "Point3D", "point3_d"},
      {R::SnakeCase, "Foo_Bar", "foo__bar"},
      {R::SnakeCase, "_Hidden", "__hidden"},
      {R::KebabCase, "IOError", "i-o-error"},
      {R::KebabCase, "Foo_Bar", "foo--bar"},
      {R::CamelCase, "IOError", "iOError"},
      // Capitals outside ASCII count for the underscore and keep their case;
      // positions are characters, so a leading one is not preceded by `_`.
      {R::SnakeCase, "ÄpfelÖl", "Äpfel_Öl"},
      {R::SnakeCase, "ÉtéÀ", "Été_À"},
      {R::ScreamingSnakeCase, "ΑλφαΒήτα", "Αλφα_Βήτα"},
      {R::SnakeCase, "MaßStab", "maß_stab"},
      {R::SnakeCase, "ArmԱԲ", "arm_Ա_Բ"},     // Armenian capitals
      {R::SnakeCase, "XǅY", "xǅ_y"},          // titlecase: not Uppercase
      {R::SnakeCase, "FooⅠ", "foo_Ⅰ"},        // a Roman numeral is Other_Uppercase
      {R::CamelCase, "ÄpfelBaum", "ÄpfelBaum"},
      {R::LowerCase, "ÄB", "Äb"},
  };
  for (const Conversion& c : cases) {
    // The trace shows the rule as its number, since value() is turned into text with to_string.
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.rule.value()));
    EXPECT_EQ(c.rule.apply_to_variant(c.name), c.expected);
  }
}

TEST(RenameRule, ApplyToField) {
  using R = RenameRule;
  // PascalCase drops underscores and capitalizes the character after them, so "_foo__bar_" becomes
  // "FooBar". A digit uses up that capital: "foo_1bar" becomes "Foo1bar". CamelCase then differs
  // only in its first letter. Case changes touch ASCII letters alone, so "über_groß" keeps its
  // small "ü".
  const std::vector<Conversion> cases = {
      {R::None, "field_name", "field_name"},
      {R::LowerCase, "field_name", "field_name"},
      {R::UPPERCASE, "field_name", "FIELD_NAME"},
      {R::PascalCase, "field_name", "FieldName"},
      {R::CamelCase, "field_name", "fieldName"},
      {R::SnakeCase, "field_name", "field_name"},
      {R::ScreamingSnakeCase, "field_name", "FIELD_NAME"},
      {R::KebabCase, "field_name", "field-name"},
      {R::ScreamingKebabCase, "field_name", "FIELD-NAME"},
      {R::LowerCase, "fooBar", "fooBar"},
      {R::SnakeCase, "fooBar", "fooBar"},
      {R::PascalCase, "_foo__bar_", "FooBar"},
      {R::PascalCase, "foo_1bar", "Foo1bar"},
      {R::PascalCase, "fooBar", "FooBar"},
      {R::PascalCase, "___", ""},
      {R::CamelCase, "___", ""},
      {R::CamelCase, "_foo_bar", "fooBar"},
      {R::PascalCase, "über_groß", "überGroß"},
      {R::CamelCase, "éclair_x", "éclairX"},
      {R::ScreamingKebabCase, "straße_a", "STRAßE-A"},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.rule.value()));
    EXPECT_EQ(c.rule.apply_to_field(c.name), c.expected);
  }
}

TEST(RenameRule, UnnamedFieldPositionUnchangedByEveryRule) {
  // The loop relies on the rule values running without gaps from None to ScreamingKebabCase; a
  // rule added outside that range would not be tried here.
  for (int v = RenameRule::None; v <= RenameRule::ScreamingKebabCase; ++v) {
    RenameRule rule(static_cast<RenameRule::Value>(v));
    EXPECT_EQ(rule.apply_to_field("12"), "12");
  }
}

}  // namespace
}  // namespace internals::case_
