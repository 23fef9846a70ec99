/*
 * Checks the Rust text generated for an internally tagged enum: a tagged read splits the input
 * into `__tagged.tag` and `__tagged.content`, and a match on the tag hands the content to the
 * chosen variant. The tests parse an item into a `DeModel`, run the generator on its variants and
 * attributes, and compare text from which `de_compact` and `de_squash` have removed the spacing.
 * One arm is too long to hold in full and is checked by pieces, as are the table rows. The last
 * test calls the single-variant generator directly.
 */
#include "src/de/enum_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ast.h"
#include "syntax/panic.h"
#include "syntax/quote.h"
#include "tests/src/de/enum_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;

// The tag name comes from the parsed container attributes, so the item must carry `tag = ...`. It
// must also be an enum, because the result of `as_enum()` is dereferenced without a check.
std::string internal_body(const DeModel& model) {
  const internals::attr::TagType& tag = model.cont().attrs.tag();
  return de_compact(de::deserialize_internally_tagged_enum(model.params(), model.cont().data.as_enum()->variants,
                                                           model.cont().attrs, tag.tag));
}

TEST(DeInternal, TaggedReadAndArms) {
  DeModel model(R"(#[wexom(tag = "type")] enum E { A, B(S), C { x: u8 } })");
  std::string out = internal_body(model);
  std::string tail = out.substr(out.find(de_squash("let __tagged")));
  // Searching inside `tail` skips the identifier code that comes before the tagged read, so the
  // mark found is the match arm of variant C.
  std::string c_arm = tail.substr(tail.find(de_squash("__Field::__field2 =>")));
  // What lies between the two marks is compared in full: with a `tail` of 900 characters and a
  // `c_arm` of 500, the first 400. If a mark is missing, `substr` gets `npos` and throws, which
  // also fails the test.
  EXPECT_EQ(tail.substr(0, tail.size() - c_arm.size()), de_squash(R"(
    let __tagged = try!(_wexom::Deserializer::deserialize_any(__deserializer,
      _wexom::private::de::TaggedContentVisitor::<__Field>::new("type")));
    match __tagged.tag {
      __Field::__field0 => {
        try!(_wexom::Deserializer::deserialize_any(
          _wexom::private::de::ContentDeserializer::<__D::Error>::new(__tagged.content),
          _wexom::private::de::InternallyTaggedUnitVisitor::new("E", "A")));
        _wexom::export::Ok(E::A)
      }
      __Field::__field1 => _wexom::export::Result::map(
        <S as _wexom::Deserialize>::deserialize(
          _wexom::private::de::ContentDeserializer::<__D::Error>::new(__tagged.content)),
        E::B),
  )"));
  // The first member is the item text, which `enum_expect` does not read, so it can stay empty
  // here.
  de_testing::enum_expect(out, {"", {"#[allow(non_camel_case_types)] enum __Field { __field0, __field1, __field2, }",
                                     "const VARIANTS: &'static [&'static str] = &[\"A\", \"B\", \"C\"];",
                                     "let __tagged", "__Field::__field2 => {", "\"struct variant E::C\"",
                                     "fn visit_seq",
                                     "_wexom::Deserializer::deserialize_any("
                                     "_wexom::private::de::ContentDeserializer::<__D::Error>::new(__tagged.content),"
                                     " __Visitor {"},
                                {}});
}

TEST(DeInternal, Shapes) {
  // Matched names follow the attributes while the visitor texts keep the Rust names: A is matched
  // as "x", B as "b" through `rename_all`, and the container's "F" appears nowhere. A skipped
  // variant still uses up its index, so A, B, C with B skipped gives `__field0` and `__field2`. If
  // no variant is left, the match has no arms.
  const de_testing::EnumCase cases[] = {
      {R"(#[wexom(tag = "t", rename = "F", rename_all = "lowercase")] enum E { #[wexom(rename = "x")] A, B })",
       {"\"x\" => _wexom::export::Ok(__Field::__field0)", "\"b\" =>", "InternallyTaggedUnitVisitor::new(\"E\", \"A\")",
        "InternallyTaggedUnitVisitor::new(\"E\", \"B\")"},
       {"\"F\""}},
      {R"(#[wexom(tag = "t")] enum E { A, #[wexom(skip_deserializing)] B, C })",
       {"__Field::__field0 =>", "__Field::__field2 =>"},
       {"__field1"}},
      {R"(#[wexom(tag = "t")] enum E { #[wexom(skip_deserializing)] A })", {"match __tagged.tag { }"}, {}},
      {R"(#[wexom(tag = "t")] enum E {})", {"const VARIANTS: &'static [&'static str] = &[];", "match __tagged.tag { }"},
       {}},
      {R"(#[wexom(tag = "t")] enum E { #[wexom(deserialize_with = "parse")] V { a: u8 } })",
       {"struct __DeserializeWith<'de> { value: (u8),",
        "_wexom::export::Result::map(<__DeserializeWith<'de> as _wexom::Deserialize>::deserialize("
        "_wexom::private::de::ContentDeserializer::<__D::Error>::new(__tagged.content)), |__wrap| E::V { a: "
        "__wrap.value })"},
       {"deserialize_any(_wexom::private::de::ContentDeserializer::<__D::Error>::new(__tagged.content), __Visitor"}},
      {R"(#[wexom(tag = "t")] enum E { V(#[wexom(deserialize_with = "parse")] u8) })",
       {"let __value: _wexom::export::Result<u8, _> = parse("
        "_wexom::private::de::ContentDeserializer::<__D::Error>::new(__tagged.content));"},
       {}},
      {R"(#[wexom(tag = "t")] enum E { #[wexom(other)] Unknown })",
       {"_ => { _wexom::export::Ok(__Field::__field0) }", "InternallyTaggedUnitVisitor::new(\"E\", \"Unknown\")"},
       {"unknown_variant"}},
      // Raw identifiers keep their `r#` here as in every expecting text;
      // the tag is matched through the variant identifier, without it.
      {R"(#[wexom(tag = "t")] enum r#match { r#type })",
       {"\"type\" => _wexom::export::Ok(__Field::__field0)",
        "InternallyTaggedUnitVisitor::new(\"r#match\", \"r#type\")", "r#match::r#type"},
       {}},
  };
  for (const de_testing::EnumCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    de_testing::enum_expect(internal_body(model), c);
  }
}

// The front end refuses `tag` with a tuple variant; a caller that breaks
// this ends the derive.
TEST(DeInternal, TupleVariantIsAnInvariant) {
  // The item has no `tag`, so it parses, and the variant generator is called without
  // `internal_body`, which would need one.
  DeModel model("enum E { V(u8, u8) }");
  try {
    de::deserialize_internally_tagged_variant(model.params(), model.cont().data.as_enum()->variants[0],
                                              model.cont().attrs, syntax::quote(WEXOM_TEMPLATE("d")));
    // Reached only if the call returns. An exception of another type is not caught below and fails
    // the test as well.
    FAIL() << "no panic";
  } catch (const syntax::Panic& e) {
    EXPECT_STREQ(e.what(), "internal error: entered unreachable code: checked in wexom_derive_internals");
  }
}

}  // namespace
