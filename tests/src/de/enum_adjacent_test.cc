#include "src/de/enum_adjacent.h"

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

std::string adjacent_body(const DeModel& model) {
  // The key names come from the item's own attributes, so an item passed here has to set both
  // `tag` and `content`.
  const internals::attr::TagType& tag = model.cont().attrs.tag();
  return de_compact(de::deserialize_adjacently_tagged_enum(model.params(), model.cont().data.as_enum()->variants,
                                                           model.cont().attrs, tag.tag, tag.content));
}

std::size_t adjacent_count(const std::string& out, const char* part) {
  // `out` is already without spaces, so the part has to be squashed too or it would never be
  // found.
  std::string squashed = de_squash(part);
  std::size_t n = 0;
  // The search resumes one character after each hit, not after its end, so overlapping hits count:
  // `aa` is found twice in `aaa`.
  for (std::size_t at = out.find(squashed); at != std::string::npos; at = out.find(squashed, at + 1)) ++n;
  return n;
}

const char* const kAdjacentKeyLoop =
    "{ let mut __rk: _wexom::export::Option<_wexom::private::de::TagOrContentField> = _wexom::export::None;"
    " while let _wexom::export::Some(__k) = try!(_wexom::de::MapAccess::next_key_seed(&mut __map,"
    " _wexom::private::de::TagContentOtherFieldVisitor { tag: \"t\", content: \"c\", })) {"
    " match __k { _wexom::private::de::TagContentOtherField::Other => {"
    " let _ = try!(_wexom::de::MapAccess::next_value::<_wexom::de::IgnoredAny>(&mut __map)); continue; },"
    " _wexom::private::de::TagContentOtherField::Tag => {"
    " __rk = _wexom::export::Some(_wexom::private::de::TagOrContentField::Tag); break; }"
    " _wexom::private::de::TagContentOtherField::Content => {"
    " __rk = _wexom::export::Some(_wexom::private::de::TagOrContentField::Content); break; } } } __rk }";

TEST(DeAdjacent, FrameInOrder) {
  // One unit and one newtype variant are enough to reach both kinds of arm. The rename separates
  // two names: `Wire` is passed to `deserialize_struct`, while the `expecting` text keeps the Rust
  // name `E`.
  DeModel model(R"(#[wexom(tag = "t", content = "c", rename = "Wire")] enum E { A, B(u8) })");
  std::string out = adjacent_body(model);
  // The item text is empty because `out` has been built above. The fragments run from the
  // identifier enum through the seed and the visitor to the final call. When the tag comes first,
  // the seed carries it to the content. When the content comes first, it is held in `__content`
  // and replayed through `ContentDeserializer` once the tag is known. With no content, `A`
  // succeeds and every other member reports `c` as missing. A sequence that stops early reports
  // length 0 or 1.
  de_testing::enum_expect(
      out, {"",
            {"#[allow(non_camel_case_types)] enum __Field { __field0, __field1, }",
             "const VARIANTS: &'static [&'static str] = &[\"A\", \"B\"];",
             "struct __Seed<'de> { field: __Field, marker: _wexom::export::PhantomData<E>,"
             " lifetime: _wexom::export::PhantomData<&'de ()>, }",
             "impl<'de> _wexom::de::DeserializeSeed<'de> for __Seed<'de> { type Value = E;"
             " fn deserialize<__D>(self, __deserializer: __D) -> _wexom::export::Result<Self::Value, __D::Error>"
             " where __D: _wexom::Deserializer<'de>, { match self.field {"
             " __Field::__field0 => match _wexom::Deserializer::deserialize_any(__deserializer,"
             " _wexom::private::de::UntaggedUnitVisitor::new(\"E\", \"A\")) {",
             "__Field::__field1 => _wexom::export::Result::map(<u8 as _wexom::Deserialize>::deserialize("
             "__deserializer), E::B), } } }",
             "struct __Visitor<'de>", "write_str(__formatter, \"adjacently tagged enum E\")",
             "fn visit_map<__A>(self, mut __map: __A) -> _wexom::export::Result<Self::Value, __A::Error>"
             " where __A: _wexom::de::MapAccess<'de>, {",
             "_wexom::export::None => match __field { __Field::__field0 => _wexom::export::Ok(E::A),"
             " _ => _wexom::export::Err(<__A::Error as _wexom::de::Error>::missing_field(\"c\")) }",
             "let __deserializer = _wexom::private::de::ContentDeserializer::<__A::Error>::new(__content);"
             " let __ret = try!(match try!(_wexom::de::MapAccess::next_value(&mut __map)) { __Field::__field0 =>",
             "fn visit_seq<__A>(self, mut __seq: __A)",
             "_wexom::export::Err(_wexom::de::Error::invalid_length(1, &self))",
             "_wexom::export::Err(_wexom::de::Error::invalid_length(0, &self))",
             "const FIELDS: &'static [&'static str] = &[\"t\", \"c\"];"
             " _wexom::Deserializer::deserialize_struct(__deserializer, \"Wire\", FIELDS, __Visitor {"
             " marker: _wexom::export::PhantomData::<E>, lifetime: _wexom::export::PhantomData, },)"},
            {"#[inline] fn visit_", "\"adjacently tagged enum Wire\""}});
  // The key loop stands whole wherever the next relevant key is read: the
  // outer match, the two inner ones and the two checks of further keys.
  EXPECT_EQ(adjacent_count(out, kAdjacentKeyLoop), 5u) << out;
  // The arms serve the seed and the buffered content alike.
  EXPECT_EQ(adjacent_count(out, "__Field::__field1 => _wexom::export::Result::map("), 2u) << out;
}

TEST(DeAdjacent, MissingContentAndEmptyForms) {
  // The first list of a case holds fragments that must appear, the second those that must not.
  // Most cases turn on the match for absent content: unit variants get an arm with `Ok`, and the
  // catch-all error stands in for the others. With `A, B` both units there are two arms and no
  // catch-all; with `A(u8)` alone there is no match at all, just the error. When no variant can be
  // read, the branch for content before tag matches on the tag with no arms and never binds
  // `__ret`. A remote enum is built through its path, `other::E::A`.
  const de_testing::EnumCase cases[] = {
      // Unit variants only: no catch-all.
      {R"(#[wexom(tag = "t", content = "c")] enum E { A, B })",
       {"_wexom::export::None => match __field { __Field::__field0 => _wexom::export::Ok(E::A),"
        " __Field::__field1 => _wexom::export::Ok(E::B), } }"},
       {"_ => _wexom::export::Err(<__A::Error"}},
      // No unit variant: the bare error.
      {R"(#[wexom(tag = "t", content = "c")] enum E { A(u8) })",
       {"_wexom::export::None => _wexom::export::Err(<__A::Error as _wexom::de::Error>::missing_field(\"c\")) }"},
       {"match __field"}},
      // A skipped unit variant still makes a match, with only the catch-all.
      {R"(#[wexom(tag = "t", content = "c")] enum E { #[wexom(skip_deserializing)] A, B(u8) })",
       {"match __field { _ => _wexom::export::Err(<__A::Error as _wexom::de::Error>::missing_field(\"c\")) }",
        "__Field::__field1 =>"},
       {"__Field::__field0"}},
      // Listed units cover every member, yet a skipped non-unit variant
      // keeps the catch-all.
      {R"(#[wexom(tag = "t", content = "c")] enum E { A, #[wexom(skip_deserializing)] B(u8) })",
       {"match __field { __Field::__field0 => _wexom::export::Ok(E::A), _ =>"}, {}},
      {R"(#[wexom(tag = "t", content = "c")] enum E { #[wexom(skip_deserializing)] A })",
       {"match self.field { }", "match __field { }",
        "let __deserializer = _wexom::private::de::ContentDeserializer::<__A::Error>::new(__content);"
        " match try!(_wexom::de::MapAccess::next_value::<__Field>(&mut __map)) { }"},
       {"let __ret = try!(match"}},
      {R"(#[wexom(tag = "t", content = "c")] enum E {})",
       {"match self.field { }", "_wexom::export::None => _wexom::export::Err(<__A::Error as "
                                "_wexom::de::Error>::missing_field(\"c\")) }",
        "match try!(_wexom::de::MapAccess::next_value::<__Field>(&mut __map)) { }"},
       {"match __field"}},
      {R"(#[wexom(tag = "t", content = "c")] enum E { V(u8, u8), W { x: u8 } })",
       {"_wexom::Deserializer::deserialize_tuple(__deserializer, 2usize, __Visitor {",
        "_wexom::Deserializer::deserialize_any(__deserializer, __Visitor {"},
       {"\"struct variant E::W with 1 element\""}},
      {R"(#[wexom(tag = "t", content = "c", remote = "other::E")] enum Local { A, B(u8) })",
       {"__Field::__field0 => _wexom::export::Ok(other::E::A),"}, {}},
  };
  for (const de_testing::EnumCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    // The whole case is handed over, so both lists are checked against the same output.
    de_testing::enum_expect(adjacent_body(model), c);
  }
}

TEST(DeAdjacent, DenyUnknownFieldsReadsKeysBare) {
  // With unknown keys refused there is nothing to skip, so each read of a key is a single call
  // instead of a loop.
  DeModel model(R"(#[wexom(tag = "t", content = "c", deny_unknown_fields)] enum E { A(u8) })");
  std::string out = adjacent_body(model);
  // `__rk` belongs to the skipping loop, so its absence shows that no copy of the loop is left.
  EXPECT_FALSE(forms_contains(out, "__rk")) << out;
  // `IgnoredAny` is what reads the value of a skipped key, and no key is skipped here.
  EXPECT_FALSE(forms_contains(out, "IgnoredAny")) << out;
  // The visitor differs from the one in the loop: `TagOrContentFieldVisitor` knows the two keys
  // and has no `Other` result. The count equals that of the loop in the default form, so all five
  // places where a key is read must have switched over.
  EXPECT_EQ(adjacent_count(out,
                           "try!(_wexom::de::MapAccess::next_key_seed(&mut __map,"
                           " _wexom::private::de::TagOrContentFieldVisitor { tag: \"t\", content: \"c\", }))"),
            5u)
      << out;
}

}  // namespace
