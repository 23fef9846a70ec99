/*
 * Checks the Rust generated for enums in the default form, where the variant's name is read
 * through `EnumAccess` and its data through `VariantAccess`. One small enum is compared nearly in
 * full to fix the frame: identifier enum, visitor, name list, final call. The table that follows
 * varies one property at a time and looks only at the fragments it changes.
 */
#include "src/de/enum_external.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ast.h"
#include "tests/src/de/enum_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;
using de_testing::forms_contains;
using de_testing::forms_expect_in_order;

std::string external_body(const DeModel& model) {
  return de_compact(de::deserialize_externally_tagged_enum(model.params(), model.cont().data.as_enum()->variants,
                                                           model.cont().attrs));
}

TEST(DeExternal, UnitAndNewtypeInFull) {
  DeModel model("enum E { A, B(u8) }");
  std::string out = external_body(model);
  // Everything before the visitor is cut off, leaving the identifier code to the last expectation.
  // `__FieldVisitor` does not match this text. If the struct were not found, `substr` would throw
  // and the test would fail there.
  std::string tail = out.substr(out.find(de_squash("struct __Visitor")));
  // Compared as a whole, so an extra or missing token anywhere in the visitor or the final call
  // fails the test. The line breaks and indentation in the raw string carry no meaning.
  EXPECT_EQ(tail, de_squash(R"(
    struct __Visitor<'de> {
      marker: _wexom::export::PhantomData<E>,
      lifetime: _wexom::export::PhantomData<&'de ()>,
    }
    impl<'de> _wexom::de::Visitor<'de> for __Visitor<'de> {
      type Value = E;
      fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
        _wexom::export::Formatter::write_str(__formatter, "enum E")
      }
      fn visit_enum<__A>(self, __data: __A) -> _wexom::export::Result<Self::Value, __A::Error>
      where __A: _wexom::de::EnumAccess<'de>, {
        match try!(_wexom::de::EnumAccess::variant(__data)) {
          (__Field::__field0, __variant) => {
            try!(_wexom::de::VariantAccess::unit_variant(__variant));
            _wexom::export::Ok(E::A)
          }
          (__Field::__field1, __variant) =>
            _wexom::export::Result::map(_wexom::de::VariantAccess::newtype_variant::<u8>(__variant), E::B),
        }
      }
    }
    const VARIANTS: &'static [&'static str] = &["A", "B"];
    _wexom::Deserializer::deserialize_enum(__deserializer, "E", VARIANTS, __Visitor {
      marker: _wexom::export::PhantomData::<E>,
      lifetime: _wexom::export::PhantomData,
    },)
  )"));
  // Position 0 is required: the identifier enum must open the output, not merely occur in it.
  EXPECT_EQ(out.find(de_squash("#[allow(non_camel_case_types)] enum __Field { __field0, __field1, }")), 0u) << out;
}

TEST(DeExternal, VariantShapes) {
  // An enum without variants matches on an impossible value instead of using `try!`, while one
  // whose variants are all skipped names `__Field` in the call. `V()` stays a tuple variant of
  // length 0 and is not treated as a unit. A flattened field rules out a fixed field list, so both
  // `FIELDS` and `visit_seq` go. With `deserialize_with` on a variant, the wrapper holds the tuple
  // `(u8, u16)`, and `a` and `b` are filled from `.0` and `.1`. A `&'static str` field ties the
  // visitor to `'static` in place of `'de`.
  const de_testing::EnumCase cases[] = {
      {"enum E {}",
       {"|(__impossible, _)| match __impossible {}", "&[];", "deserialize_enum(__deserializer, \"E\", VARIANTS,"},
       {"try!(_wexom::de::EnumAccess::variant(__data))"}},
      {"enum E { #[wexom(skip_deserializing)] A }", {"_wexom::de::EnumAccess::variant::<__Field>(__data)"}, {}},
      {"enum E { A, #[wexom(skip_deserializing)] B, C }",
       {"(__Field::__field0, __variant) =>", "(__Field::__field2, __variant) =>"},
       {"__field1"}},
      {R"(#[wexom(rename = "F")] enum E { A })",
       {"write_str(__formatter, \"enum E\")", "deserialize_enum(__deserializer, \"F\", VARIANTS,"},
       {"\"enum F\""}},
      {"enum E { V(u8, u8) }",
       {"\"tuple variant E::V\"", "_wexom::export::Ok(E::V(__field0, __field1))",
        "_wexom::de::VariantAccess::tuple_variant(__variant, 2usize, __Visitor {"},
       {}},
      {"enum E { V() }", {"_wexom::de::VariantAccess::tuple_variant(__variant, 0usize,"}, {"unit_variant"}},
      {"enum E { V { x: u8 } }",
       {"\"struct variant E::V\"", "fn visit_seq", "const FIELDS: &'static [&'static str] = &[\"x\"];",
        "_wexom::de::VariantAccess::struct_variant(__variant, FIELDS, __Visitor {"},
       {}},
      {"enum E { V { #[wexom(flatten)] x: M } }",
       {"_wexom::de::VariantAccess::newtype_variant_seed(__variant, __Visitor {"},
       {"fn visit_seq", "FIELDS"}},
      {R"(enum E { V(#[wexom(deserialize_with = "parse")] u8) })",
       {"struct __DeserializeWith<'de> { value: u8,",
        "_wexom::export::Result::map(_wexom::de::VariantAccess::newtype_variant::<__DeserializeWith<'de>>(__variant),"
        " |__wrapper| E::V(__wrapper.value)) }"},
       {"newtype_variant::<u8>"}},
      {R"(enum E { #[wexom(deserialize_with = "parse")] V { a: u8, b: u16 } })",
       {"struct __DeserializeWith<'de> { value: (u8, u16),",
        "newtype_variant::<__DeserializeWith<'de>>(__variant), |__wrap| E::V { a: __wrap.value.0, b: __wrap.value.1 })"},
       {"struct_variant"}},
      {R"(#[wexom(remote = "other::E")] enum Local { A(u8) })",
       {"type Value = other::E;", "\"enum E\"", "newtype_variant::<u8>(__variant), other::E::A)"},
       {}},
      {"enum E { A(&'static str) }",
       {"impl _wexom::de::Visitor<'static> for __Visitor", "_wexom::de::EnumAccess<'static>"},
       {"__Visitor<'de>", "EnumAccess<'de>"}},
  };
  for (const de_testing::EnumCase& c : cases) {
    // Names the item in a failure, since the expectations inside the helper would not tell which
    // row was running.
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    std::string out = external_body(model);
    // Checks the fragments that must be there and those that must not, such as `unit_variant` for
    // `V()`.
    de_testing::enum_expect(out, c);
  }
}

}  // namespace
