#include "src/internals/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ast.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/member.h"
#include "syntax/optional.h"
#include "tests/src/internals/attr_reader_test_util.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals {
namespace {

using testing::At;

// An empty error list means the item must pass without a message. Rows run as Serialize unless
// they name a derive, which matters where the two sides judge a field differently.
struct CheckCase {
  const char* source;
  std::vector<At> errors;
  Derive derive = Derive::Serialize;
};

void expect_checks(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = testing::parse_source(c.source);
    Ctxt cx;
    syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, c.derive);
    ASSERT_TRUE(cont.has_value());
    testing::expect_checked(cx, testing::place(c.source, c.errors));
  }
}

// A message at the whole item, which starts at `first` and ends at its last
// token: a group, placed at its opening delimiter, or a `;`.
At at_item(const char* message, const char* first, const char* last) { return At{message, first, 1, last}; }

// Used by the getter test and again by the test of the order of checks.
const char* const getter_enum = "#[wexom(getter = \"...\")] is not allowed in an enum";
const char* const getter_remote =
    "#[wexom(getter = \"...\")] can only be used in structs that have #[wexom(remote = \"...\")]";

// A wrong getter is reported once for the item, not once per field: two getters in a struct
// without remote give a single error that spans the struct. In an enum the getter is refused even
// when remote is present.
TEST(Checks, Getter) {
  expect_checks({
      {"#[wexom(remote = \"R\")] struct S { a: u8 }", {}},
      {"#[wexom(remote = \"R\")] struct S { #[wexom(getter = \"g\")] a: u8 }", {}},
      {"struct S { #[wexom(getter = \"g\")] a: u8, #[wexom(getter = \"h\")] b: u8 }",
       {at_item(getter_remote, "struct", "{")}},
      {"#[wexom(remote = \"R\")] enum E { A(#[wexom(getter = \"g\")] u8), B { #[wexom(getter = \"h\")] x: u8 } }",
       {at_item(getter_enum, "#[", "{ A")}},
  });
}

// Here the error sits on each offending field, so two flattened tuple fields give two errors.
// Named fields may be flattened, in a struct or in a struct variant. One unnamed field counts as a
// newtype and two as a tuple, and variants get the same wording as structs.
TEST(Checks, Flatten) {
  const char* tuple = "#[wexom(flatten)] cannot be used on tuple structs";
  const char* newtype = "#[wexom(flatten)] cannot be used on newtype structs";
  expect_checks({
      {"struct S { #[wexom(flatten)] a: u8 }", {}},
      {"struct S(#[wexom(flatten)] u8, #[wexom(flatten)] u16);",
       {{tuple, "#[wexom(flatten)] u8", 1, "u8"}, {tuple, "#[wexom(flatten)] u16", 1, "u16"}}},
      {"struct S(#[wexom(flatten)] u8);", {{newtype, "#[", 1, "u8"}}},
      {"enum E { A { #[wexom(flatten)] x: u8 }, B(#[wexom(flatten)] u8), C(u8, #[wexom(flatten)] u16) }",
       {{newtype, "#[wexom(flatten)] u8", 1, "u8)"}, {tuple, "#[wexom(flatten)] u16", 1, "u16"}}},
  });
}

// Covers where `other` may stand and which variant shapes the two identifier enums accept. Each
// variant yields at most one message, so the first rule that it breaks decides the text. On an
// untagged enum, `other` on A(u8) is both misplaced and not on a unit variant, yet only the
// untagged message appears.
TEST(Checks, Identifier) {
  const char* other_last = "#[wexom(other)] must be on the last variant";
  const char* other_unit = "#[wexom(other)] must be on a unit variant";
  const char* other_untagged = "#[wexom(other)] cannot appear on untagged enum";
  const char* other_variant_id = "#[wexom(other)] may not be used on a variant identifier";
  const char* field_id_units = "#[wexom(field_identifier)] may only contain unit variants";
  const char* variant_id_units = "#[wexom(variant_identifier)] may only contain unit variants";
  // A field identifier may end in a newtype variant such as C(String), which is why A(u8) in front
  // of other variants is told to be last, while B(u8, u8) is told that only unit variants are
  // allowed. A variant identifier accepts no newtype at all, not even in last place.
  expect_checks({
      // An ordinary enum.
      {"enum E { A(u8), B { x: u8 }, #[wexom(other)] C }", {}},
      {"enum E { #[wexom(other)] A, B }", {{other_last, "#[", 1, "A"}}},
      {"enum E { A, #[wexom(other)] B(u8) }", {{other_unit, "#[", 1, "(u8)"}}},
      {"#[wexom(untagged)] enum E { #[wexom(other)] A(u8), #[wexom(other)] B }",
       {{other_untagged, "#[wexom(other)] A", 1, "(u8)"}, {other_untagged, "#[wexom(other)] B", 1, "B"}}},
      // Skipped variants still count when finding the last one.
      {"enum E { #[wexom(other)] A, #[wexom(skip)] B }", {{other_last, "#[wexom(other", 1, "A"}}},
      // A field identifier.
      {"#[wexom(field_identifier)] enum E { A, B, C(String) }", {}},
      {"#[wexom(field_identifier)] enum E { A(u8), B(u8, u8), C { x: u8 }, #[wexom(other)] D, E }",
       {{"`A` must be the last variant", "A", 1, "(u8)"},
        {field_id_units, "B", 1, "(u8, u8)"},
        {field_id_units, "C", 1, "{ x"},
        {other_last, "#[wexom(other", 1, "D"}}},
      {"#[wexom(field_identifier)] enum E { #[wexom(other)] A(u8) }", {{other_unit, "#[wexom(other", 1, "(u8)"}}},
      // A variant identifier.
      {"#[wexom(variant_identifier)] enum E { A, B }", {}},
      {"#[wexom(variant_identifier)] enum E { #[wexom(other)] A(u8), B(u8) }",
       {{other_variant_id, "#[wexom(other", 1, "(u8)"}, {variant_id_units, "B(", 1, "(u8) }"}}},
  });
}

// `with` counts as both serialize_with and deserialize_with, and `skip` as both skip_serializing
// and skip_deserializing. The row that combines them therefore gives five messages, three for
// serializing and then two for deserializing, because skip_serializing_if concerns only the first
// side. The rows run as Serialize, yet the deserializing conflicts are reported too. Every message
// points at the variant, even when a field causes it.
TEST(Checks, VariantSkipAttrs) {
  const char* head = "variant `V` cannot have both ";
  auto msg = [head](const char* rest) { return std::string(head) + rest; };
  expect_checks({
      {"enum E { #[wexom(with = \"m\")] V(u8) }", {}},
      {"enum E { #[wexom(skip_serializing, skip_deserializing)] V(#[wexom(skip)] u8) }", {}},
      {"enum E { #[wexom(serialize_with = \"f\")] V(#[wexom(skip_serializing_if = \"p\")] u8, #[wexom(skip)] u8) }",
       {{msg("#[wexom(serialize_with)] and a field #0 marked with #[wexom(skip_serializing_if)]"), "#[wexom(ser",
         1, "(#"},
        {msg("#[wexom(serialize_with)] and a field #1 marked with #[wexom(skip_serializing)]"), "#[wexom(ser",
         1, "(#"}}},
      {"enum E { #[wexom(with = \"m\", skip)] V { #[wexom(skip, skip_serializing_if = \"p\")] r#a: u8 } }",
       {{msg("#[wexom(serialize_with)] and #[wexom(skip_serializing)]"), "#[wexom(with", 1, "{ #[wexom(skip,"},
        {msg("#[wexom(serialize_with)] and a field `r#a` marked with #[wexom(skip_serializing)]"), "#[wexom(with",
         1, "{ #[wexom(skip,"},
        {msg("#[wexom(serialize_with)] and a field `r#a` marked with #[wexom(skip_serializing_if)]"),
         "#[wexom(with", 1, "{ #[wexom(skip,"},
        {msg("#[wexom(deserialize_with)] and #[wexom(skip_deserializing)]"), "#[wexom(with", 1, "{ #[wexom(skip,"},
        {msg("#[wexom(deserialize_with)] and a field `r#a` marked with #[wexom(skip_deserializing)]"),
         "#[wexom(with", 1, "{ #[wexom(skip,"}}},
      {"enum E { #[wexom(deserialize_with = \"f\")] V(#[wexom(skip_serializing)] u8, #[wexom(skip_deserializing)] u8) }",
       {{msg("#[wexom(deserialize_with)] and a field #1 marked with #[wexom(skip_deserializing)]"), "#[", 1,
         "(#"}}},
  });
}

// The check stops at the first clash: three fields named `t` across two variants still give one
// error, placed on the whole enum. Only struct variants of an internally tagged enum matter here,
// so a tagged struct with a field `t` passes. A field counts under its serialized name, and under
// its deserialized name and aliases, unless that side skips it. With camelCase on the variant,
// `t_t` becomes `tT` and meets the tag `tT`.
TEST(Checks, InternalTagFieldNameConflict) {
  const char* conflict = "variant field name `t` conflicts with internal tag";
  expect_checks({
      {"#[wexom(tag = \"t\")] enum E { A { t: u8, #[wexom(rename = \"t\")] u: u8 }, B { t: u8 } }",
       {at_item(conflict, "#[", "{ A")}},
      {"#[wexom(tag = \"t\")] enum E { A { #[wexom(rename = \"x\")] t: u8 }, B(u8), C }", {}},
      // Skipped when serializing, still read under its name.
      {"#[wexom(tag = \"t\")] enum E { A { #[wexom(skip_serializing)] t: u8 } }", {at_item(conflict, "#[", "{ A")}},
      {"#[wexom(tag = \"t\")] enum E { A { #[wexom(skip)] t: u8 } }", {}},
      {"#[wexom(tag = \"t\")] enum E { A { #[wexom(alias = \"t\")] x: u8 } }", {at_item(conflict, "#[", "{ A")}},
      {"#[wexom(tag = \"t\")] enum E { A { #[wexom(skip_deserializing, alias = \"t\")] x: u8 } }", {}},
      // The names after renaming are compared, exactly.
      {"#[wexom(tag = \"tT\", rename_all = \"camelCase\")] enum E { #[wexom(rename_all = \"camelCase\")] A { t_t: u8 } }",
       {at_item("variant field name `tT` conflicts with internal tag", "#[", "{ #[wexom(rename_all")}},
      {"#[wexom(tag = \"T\")] enum E { A { t: u8 } }", {}},
      {"#[wexom(tag = \"t\")] struct S { t: u8 }", {}},
  });
}

// The type tag and the content need different names; equal ones are reported once for the whole
// enum.
TEST(Checks, AdjacentTagConflict) {
  expect_checks({
      {"#[wexom(tag = \"t\", content = \"t\")] enum E { A(u8) }",
       {at_item("enum tags `t` for type and content conflict with each other", "#[", "{")}},
      {"#[wexom(tag = \"t\", content = \"c\")] enum E { A(u8) }", {}},
  });
}

// On a struct with fields the complaints add up, so `from`, `into` and a second usable field give
// three errors in that order. An enum or a unit struct gets just its own message, whereas the
// empty tuple struct S() is told that it lacks a usable field. In the Serialize rows PhantomData
// fields are passed over, whether written bare or with a path.
TEST(Checks, Transparent) {
  const char* with_from = "#[wexom(transparent)] is not allowed with #[wexom(from = \"...\")]";
  const char* with_into = "#[wexom(transparent)] is not allowed with #[wexom(into = \"...\")]";
  const char* at_most_one = "#[wexom(transparent)] requires struct to have at most one transparent field";
  const char* none_ser = "#[wexom(transparent)] requires at least one field that is not skipped";
  const char* none_de = "#[wexom(transparent)] requires at least one field that is neither skipped nor has a default";
  // For Serialize a field drops out when it has skip_serializing; for Deserialize it drops out
  // when it has skip_deserializing or a default. In the last row `a` is skipped only for writing
  // and `b` has a default, so Deserialize is left with exactly `a` and accepts the struct.
  expect_checks({
      {"#[wexom(transparent)] struct S { a: u8, b: PhantomData<u8>, c: std::marker::PhantomData<u8> }", {}},
      {"#[wexom(transparent, from = \"F\", into = \"I\")] struct S(u8, u8);",
       {at_item(with_from, "#[", ";"), at_item(with_into, "#[", ";"), at_item(at_most_one, "#[", ";")}},
      {"#[wexom(transparent)] enum E { A(u8) }", {at_item("#[wexom(transparent)] is not allowed on an enum", "#[", "{")}},
      {"#[wexom(transparent)] struct S;",
       {{"#[wexom(transparent)] is not allowed on a unit struct", "#[", 1, ";"}}},
      {"#[wexom(transparent)] struct S();", {at_item(none_ser, "#[", ";")}},
      {"#[wexom(transparent)] struct S { #[wexom(skip_serializing)] a: u8, b: PhantomData<u8> }",
       {at_item(none_ser, "#[", "{")}},
      // Each side picks its own field.
      {"#[wexom(transparent)] struct S { #[wexom(skip_deserializing)] a: u8 }", {}},
      {"#[wexom(transparent)] struct S { #[wexom(skip_deserializing)] a: u8 }", {at_item(none_de, "#[", "{")},
       Derive::Deserialize},
      {"#[wexom(transparent)] struct S { #[wexom(default)] a: u8 }", {at_item(none_de, "#[", "{")},
       Derive::Deserialize},
      {"#[wexom(transparent)] struct S { #[wexom(skip_serializing)] a: u8, #[wexom(default)] b: u8 }", {},
       Derive::Deserialize},
  });
}

// Which field the transparent check marks, for each derive.
TEST(Checks, TransparentMarksTheOneField) {
  const struct {
    const char* source;
    Derive derive;
    const char* marked;
  } cases[] = {
      {"#[wexom(transparent)] struct S { p: PhantomData<u8>, a: u8 }", Derive::Serialize, "a"},
      {"#[wexom(transparent)] struct S(#[wexom(skip_serializing)] u8, u16);", Derive::Serialize, "1"},
      {"#[wexom(transparent)] struct S { #[wexom(skip_serializing)] a: u8, #[wexom(default)] b: u8 }",
       Derive::Serialize, "b"},
      {"#[wexom(transparent)] struct S { #[wexom(skip_serializing)] a: u8, #[wexom(default)] b: u8 }",
       Derive::Deserialize, "a"},
      {"#[wexom(transparent)] struct S(u8, u8);", Derive::Serialize, ""},
      {"struct S(u8);", Derive::Serialize, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = testing::parse_source(c.source);
    Ctxt cx;
    syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, c.derive);
    std::move(cx).check();
    std::string marked;
    for (const ast::Field& field : cont->data.all_fields()) {
      if (field.attrs.transparent()) marked += testing::squashed(field.member);
    }
    EXPECT_EQ(marked, c.marked);
  }
}

// These are the forms that appear inside the variant messages above. A name stands in backticks
// and keeps its `r#` when it is a raw identifier, while a position gets a `#` and no backticks.
TEST(Checks, MemberMessage) {
  EXPECT_EQ(check::member_message(syntax::Member::named(syntax::Ident{"a", {}})), "`a`");
  EXPECT_EQ(check::member_message(syntax::Member::named(syntax::Ident{"type", {}, true})), "`r#type`");
  EXPECT_EQ(check::member_message(syntax::Member::unnamed(12)), "#12");
}

// The checks run in a fixed order, after every attribute message.
TEST(Checks, Order) {
  // One item breaks a rule of nearly each check, so the list shows their sequence: attribute
  // parsing, getter, flatten, identifier, variant skips, adjacent tags, transparent. An earlier
  // failure does not silence a later check. Field `t` in B draws no internal tag message, because
  // `content` makes the enum adjacently tagged.
  expect_checks({
      {"#[wexom(transparent, tag = \"t\", content = \"t\", bogus)] enum E { "
       "#[wexom(serialize_with = \"f\", skip_serializing)] A(#[wexom(getter = \"g\", flatten)] u8), "
       "#[wexom(other)] B { t: u8 } }",
       {{"unknown wexom container attribute `bogus`", "bogus"},
        at_item(getter_enum, "#[", "{ #[wexom(ser"),
        {"#[wexom(flatten)] cannot be used on newtype structs", "#[wexom(getter", 1, "u8"},
        {"#[wexom(other)] must be on a unit variant", "#[wexom(other", 1, "{ t"},
        {"variant `A` cannot have both #[wexom(serialize_with)] and #[wexom(skip_serializing)]", "#[wexom(ser", 1,
         "(#"},
        at_item("enum tags `t` for type and content conflict with each other", "#[", "{ #[wexom(ser"),
        at_item("#[wexom(transparent)] is not allowed on an enum", "#[", "{ #[wexom(ser")}},
  });
}

}  // namespace
}  // namespace internals
