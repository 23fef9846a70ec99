/*
 * Checks the generated frame around a struct body: the key enum, the visitor with its sequence and
 * map methods, the field list and the final call that hands the visitor over. One helper generates
 * for a plain struct and the other for a single enum variant; both pass the container's
 * attributes, so settings of the enum reach the variant. The tests search the text for pieces,
 * often in a given order, and leave what lies between them unchecked.
 */
#include "src/de/struct_.h"

#include <gtest/gtest.h>

#include <string>

#include "src/internals/ast.h"
#include "syntax/optional.h"
#include "syntax/quote.h"
#include "tests/src/de/forms_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;
using de_testing::forms_contains;
using de_testing::forms_expect;
using de_testing::FormsCase;
using de_testing::forms_expect_in_order;

// The null variant name selects the struct form, and with no deserializer given the final call
// reads from `__deserializer`.
std::string struct_body(const DeModel& model) {
  return de_compact(de::deserialize_struct(nullptr, model.params(), model.cont().data.as_struct()->fields,
                                           model.cont().attrs, std::nullopt, de::Untagged::No));
}

// The optional deserializer decides the final call: without one the variant is read through
// `VariantAccess`, with one the given tokens are the source. The model must hold an enum, and
// `index` is not checked against the number of variants.
std::string struct_variant_body(const DeModel& model, std::size_t index,
                                syntax::Optional<syntax::TokenStream> deserializer = std::nullopt,
                                de::Untagged untagged = de::Untagged::No) {
  const internals::ast::Variant& variant = model.cont().data.as_enum()->variants[index];
  return de_compact(de::deserialize_struct(&variant.ident, model.params(), variant.fields, model.cont().attrs,
                                           std::move(deserializer), untagged));
}

// `Ok(Point { ... })` is listed twice because it ends both `visit_seq` and `visit_map`.
TEST(DeStruct, PointFrameInOrder) {
  DeModel model("struct Point { x: i32, y: i32 }");
  forms_expect_in_order(struct_body(model), {
      "#[allow(non_camel_case_types)] enum __Field { __field0, __field1, __ignore, }",
      "struct __Visitor<'de> { marker: _wexom::export::PhantomData<Point>, "
      "lifetime: _wexom::export::PhantomData<&'de ()>, }",
      "impl<'de> _wexom::de::Visitor<'de> for __Visitor<'de> { type Value = Point;"
      " fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {"
      " _wexom::export::Formatter::write_str(__formatter, \"struct Point\") }"
      " #[inline] fn visit_seq<__A>(self, mut __seq: __A) -> _wexom::export::Result<Self::Value, __A::Error>"
      " where __A: _wexom::de::SeqAccess<'de>, {",
      "\"struct Point with 2 elements\"",
      "_wexom::export::Ok(Point { x: __field0, y: __field1 }) }"
      " #[inline] fn visit_map<__A>(self, mut __map: __A) -> _wexom::export::Result<Self::Value, __A::Error>"
      " where __A: _wexom::de::MapAccess<'de>, {",
      "_wexom::export::Ok(Point { x: __field0, y: __field1 }) } }"
      " const FIELDS: &'static [&'static str] = &[\"x\", \"y\"];"
      " _wexom::Deserializer::deserialize_struct(__deserializer, \"Point\", FIELDS, __Visitor {"
      " marker: _wexom::export::PhantomData::<Point>, lifetime: _wexom::export::PhantomData, })",
  });
}

TEST(DeStruct, StructShapes) {
  // A rename changes the name passed to `deserialize_struct`, while the `expecting` text keeps the
  // Rust name. An alias adds a match arm for field 0 yet stays out of `FIELDS`. With `b` skipped
  // among `a`, `b`, `c`, the key enum has `__field0` and `__field2`, and `FIELDS` lists `a` and
  // `c`. With a flattened field the accepted names cannot be listed in advance, so there is no
  // `FIELDS` and the value is read as a map.
  const FormsCase cases[] = {
      {R"(#[wexom(rename = "point")] struct Point { x: i32 })",
       {"\"struct Point\"", "deserialize_struct(__deserializer, \"point\", FIELDS,"}, {"\"struct point\""}},
      {R"(struct S { #[wexom(alias = "z")] a: u8, #[wexom(skip_deserializing)] b: u8, c: u8 })",
       {"enum __Field { __field0, __field2, __ignore, }", "\"z\" => _wexom::export::Ok(__Field::__field0)",
        "const FIELDS: &'static [&'static str] = &[\"a\", \"c\"];"},
       {"__Field::__field1", "\"z\"]"}},
      {"struct S { #[wexom(skip_deserializing)] a: u8 }",
       {"fn visit_seq<__A>(self, _: __A)", "const FIELDS: &'static [&'static str] = &[];"}, {}},
      {"struct S { a: u8, #[wexom(flatten)] rest: Rest }",
       {"enum __Field<'de> { __field0, __other(_wexom::private::de::Content<'de>), }",
        "_wexom::Deserializer::deserialize_map(__deserializer, __Visitor {"},
       {"FIELDS", "visit_seq", "DeserializeSeed"}},
      {R"(#[wexom(remote = "other::S")] struct S { #[wexom(getter = "other::S::a")] a: u8 })",
       {"type Value = other::S;", "_wexom::export::Into::<other::S>::into(S { a: __field0 })",
        "_wexom::export::Into::<other::S>::into(S { a: __field0 })"},
       {}},
  };
  for (const FormsCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    forms_expect(struct_body(model), c);
  }
}

TEST(DeStruct, VariantDispatch) {
  DeModel model("enum Shape { Circle { r: f64 } }");
  forms_expect_in_order(struct_variant_body(model, 0),
                        {"\"struct variant Shape::Circle\"", "fn visit_seq", "_wexom::export::Ok(Shape::Circle { r: __field0 })",
                         "const FIELDS: &'static [&'static str] = &[\"r\"];",
                         "_wexom::de::VariantAccess::struct_variant(__variant, FIELDS, __Visitor {"});

  // The helper takes this argument by value, so its `std::move` leaves `content` usable for the
  // second call. With a given source the variant is read by `deserialize_any`, and the untagged
  // setting drops `visit_seq`, leaving the map form alone.
  syntax::TokenStream content = syntax::quote(WEXOM_TEMPLATE("__deserializer"));
  std::string internal = struct_variant_body(model, 0, content);
  forms_expect_in_order(internal, {"fn visit_seq", "_wexom::Deserializer::deserialize_any(__deserializer, __Visitor {"});
  std::string untagged = struct_variant_body(model, 0, content, de::Untagged::Yes);
  EXPECT_FALSE(forms_contains(untagged, "visit_seq")) << untagged;
  EXPECT_TRUE(forms_contains(untagged, "fn visit_map")) << untagged;
}

// A flattened field in one variant makes every struct variant of the enum
// a map read through `newtype_variant_seed`, with the visitor as the seed.
TEST(DeStruct, FlattenInAnyVariantUsesTheSeed) {
  // The `&'static str` in `B` sets the lifetime for the whole enum. `A` borrows nothing, yet its
  // visitor loses the `'de` parameter and its seed is implemented for `'static`.
  DeModel model("enum E { A { x: u8 }, B { #[wexom(flatten)] rest: Rest, name: &'static str } }");
  std::string out = struct_variant_body(model, 0);
  forms_expect_in_order(out, {
      "enum __Field<'de> { __field0, __other(_wexom::private::de::Content<'de>), }",
      "struct __Visitor { marker: _wexom::export::PhantomData<E>, lifetime: "
      "_wexom::export::PhantomData<&'static ()>, }",
      "impl _wexom::de::DeserializeSeed<'static> for __Visitor { type Value = E;"
      " fn deserialize<__D>(self, __deserializer: __D) -> _wexom::export::Result<Self::Value, __D::Error>"
      " where __D: _wexom::Deserializer<'static>, {"
      " _wexom::Deserializer::deserialize_map(__deserializer, self) } }",
      "_wexom::de::VariantAccess::newtype_variant_seed(__variant, __Visitor {",
  });
  // The seed reads the variant as a map, so neither a fixed field list nor a sequence method has a
  // use here.
  EXPECT_FALSE(forms_contains(out, "FIELDS")) << out;
  EXPECT_FALSE(forms_contains(out, "visit_seq")) << out;
}

}  // namespace
