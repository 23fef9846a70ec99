// The tag and identifier decisions, reached through the container reader,
// which fills their holders.
#include <gtest/gtest.h>

#include "tests/src/internals/attr_reader_test_util.h"

namespace internals {
namespace {

using testing::expect_containers;

// These texts are shared because a conflict is expected once at each setting that takes part in
// it, with the same words each time.
const char* const tuple_variants = "#[wexom(tag = \"...\")] cannot be used with tuple variants";
const char* const both_tags = "enum cannot be both untagged and internally tagged";
const char* const untagged_content = "untagged enum cannot have #[wexom(content = \"...\")]";
const char* const untagged_tag_content =
    "untagged enum cannot have #[wexom(tag = \"...\", content = \"...\")]";

// Each row holds a source, the expected errors and the settings that remain. A conflict leaves no
// tag setting, so its last column is empty. With `content` written before `tag` the result is
// still `adjacent(t,c)`, tag first. The search text is `tag =` because plain `tag` also occurs
// inside `untagged`.
TEST(DecideTag, EveryCombination) {
  expect_containers({
      {"enum E { A(u8, u8) }", {}, ""},
      {"#[wexom(untagged)] enum E { A(u8, u8) }", {}, "tag=untagged"},
      {"#[wexom(tag = \"t\")] enum E { A { a: u8 }, B, C(u8) }", {}, "tag=internal(t)"},
      {"#[wexom(untagged, tag = \"t\")] enum E { A(u8, u8) }",
       {{both_tags, "untagged"}, {both_tags, "tag ="}},
       ""},
      {"#[wexom(content = \"c\")] enum E {}",
       {{"#[wexom(tag = \"...\", content = \"...\")] must be used together", "content"}},
       ""},
      {"#[wexom(content = \"c\", untagged)] enum E {}",
       {{untagged_content, "untagged"}, {untagged_content, "content"}},
       ""},
      {"#[wexom(content = \"c\", tag = \"t\")] enum E { A(u8, u8), B() }", {}, "tag=adjacent(t,c)"},
      {"#[wexom(content = \"c\", tag = \"t\", untagged)] enum E {}",
       {{untagged_tag_content, "untagged"},
        {untagged_tag_content, "tag ="},
        {untagged_tag_content, "content"}},
       ""},
  });
}

// A newtype variant such as `A(u8)` is accepted, while two fields or none make a tuple variant, so
// `V()` is refused as well. The error does not undo the decision: the internal tag is still
// expected in the settings.
TEST(DecideTag, TupleVariantsUnderAnInternalTag) {
  expect_containers({
      // Only the first offending variant, from its first token to its last.
      {"#[wexom(tag = \"t\")] enum E { A(u8), #[doc = \"b\"] B(u8, u8), C(u8, u8) }",
       {{tuple_variants, "#[doc", 1, "(u8, u8)"}},
       "tag=internal(t)"},
      {"#[wexom(tag = \"t\")] enum E { V() }", {{tuple_variants, "V", 1, "()"}}, "tag=internal(t)"},
      // A struct's fields are not looked at.
      {"#[wexom(tag = \"t\")] struct S { a: (u8, u8) }", {}, "tag=internal(t)"},
  });
}

// A conflict is placed at the first setting; a repetition is reported by
// the reader before it.
TEST(DecideTag, MessagesAtTheFirstSetting) {
  // `untagged` occurs twice here, so the numbers tell the two apart: the repetition belongs to
  // occurrence 2 and the conflict to occurrence 1.
  expect_containers({
      {"#[wexom(untagged, untagged, tag = \"t\")] enum E {}",
       {{"duplicate wexom attribute `untagged`", "untagged", 2},
        {both_tags, "untagged", 1},
        {both_tags, "tag ="}},
       ""},
  });
}

// When both flags are set, each gets the same message, and the one for `field_identifier` is
// expected first although the source writes it second. A flag on the wrong kind of item is
// reported at the `struct` or `union` keyword, not at the attribute.
TEST(DecideIdentifier, EveryCombination) {
  const char* const both = "#[wexom(field_identifier)] and #[wexom(variant_identifier)] cannot both be set";
  expect_containers({
      {"#[wexom(field_identifier)] enum E {}", {}, "identifier=field"},
      {"#[wexom(variant_identifier)] enum E {}", {}, "identifier=variant"},
      // Both flags win over the item kind.
      {"#[wexom(variant_identifier, field_identifier)] struct S;",
       {{both, "field_identifier"}, {both, "variant_identifier"}},
       ""},
      {"#[wexom(field_identifier)] struct S;",
       {{"#[wexom(field_identifier)] can only be used on an enum", "struct"}},
       ""},
      {"#[wexom(variant_identifier)] union U { a: u8 }",
       {{"#[wexom(variant_identifier)] can only be used on an enum", "union"}},
       ""},
  });
}

}  // namespace
}  // namespace internals
