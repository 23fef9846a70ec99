/*
 * Checks three short deserialize bodies that do not go through the struct or tuple generators:
 * transparent wrappers, conversion with from, and unit structs. The first two read another type's
 * value and map it into the result, while a unit struct gets a small visitor of its own. Bodies
 * are compared whole as compacted text, except in one test that walks the tokens to check their
 * spans.
 */
#include "src/de/simple.h"

#include <gtest/gtest.h>

#include "src/internals/ast.h"
#include "tests/src/de/de_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;

struct DeSimpleCase {
  const char* item;
  const char* body;
};

// One field receives the deserialized value and the others are filled without reading input:
// Default for a skipped field, PhantomData for a marker, or the named default function.
TEST(DeTransparent, TheFieldIsReadAndTheOthersFilled) {
  // The brace form serves tuple structs too, with 0 as the field name. A deserialize_with function
  // is called on the deserializer directly, without a wrapper struct. For a remote item the
  // literal is built with the remote path itself, so no Into follows.
  const DeSimpleCase cases[] = {
      {"#[wexom(transparent)] struct W(u64);",
       "_wexom::export::Result::map(_wexom::Deserialize::deserialize(__deserializer), |__transparent| W { 0: "
       "__transparent })"},
      {"#[wexom(transparent)] struct W<T> { value: T, #[wexom(skip)] hits: u32, marker: PhantomData<T> }",
       "_wexom::export::Result::map(_wexom::Deserialize::deserialize(__deserializer), |__transparent| W { value: "
       "__transparent, hits: _wexom::export::Default::default(), marker: _wexom::export::PhantomData })"},
      {"#[wexom(transparent)] struct W { #[wexom(deserialize_with = \"parse_it\")] a: u8, #[wexom(default = "
       "\"start\")] b: u8 }",
       "_wexom::export::Result::map(parse_it(__deserializer), |__transparent| W { a: __transparent, b: start() })"},
      {"#[wexom(transparent, remote = \"other::W\")] struct Local { a: u8 }",
       "_wexom::export::Result::map(_wexom::Deserialize::deserialize(__deserializer), |__transparent| other::W { "
       "a: __transparent })"},
  };
  for (const DeSimpleCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel m(c.item);
    EXPECT_EQ(de_compact(de::deserialize_transparent(m.cont(), m.params())), de_squash(c.body));
  }
}

// The runtime path is placed at the field, so that a field type without
// `Deserialize` is reported there.
TEST(DeTransparent, DeserializeCallAtTheField) {
  DeModel m("#[wexom(transparent)]\nstruct W {\n  #[doc = \"x\"] a: u8 }");
  syntax::TokenStream body = de::deserialize_transparent(m.cont(), m.params()).tokens();
  const syntax::Group* args = nullptr;
  for (const syntax::TokenTree& t : body) {
    // The assignment in the condition keeps the first group and stops there. It is the argument
    // list of Result::map, whose first tokens form the deserialize call.
    if ((args = t.group())) break;
  }
  // Must be fatal, since args is dereferenced next and stays null if the body has no group.
  ASSERT_NE(args, nullptr);
  const syntax::TokenTree& callee = args->stream[0];
  ASSERT_TRUE(callee.is_ident("_wexom"));
  EXPECT_EQ(callee.span().line, 3u);
  EXPECT_EQ(callee.span().column, 3u);
  // Only the inner call is placed at the field; the Result::map path around it stays at the call
  // site.
  EXPECT_EQ(body[0].span(), syntax::Span::call_site());
}

TEST(DeFrom, ReadsTheOtherTypeAndConverts) {
  DeModel m("#[wexom(from = \"Raw\")] enum E { A }");
  // Only the type named in the attribute is passed in, so the enum's variants have no influence on
  // the body. Dereferencing type_from() relies on the item carrying that attribute.
  EXPECT_EQ(de_compact(de::deserialize_from(*m.cont().attrs.type_from())),
            de_squash("_wexom::export::Result::map(<Raw as _wexom::Deserialize>::deserialize(__deserializer), "
                      "_wexom::export::From::from)"));
}

// The expecting text takes the Rust name, the runtime call the deserialize
// name.
TEST(DeUnitStruct, VisitorAndCall) {
  DeModel m("#[wexom(rename = \"nil\")] struct Nothing;");
  // No field list is passed: visit_unit returns the constructor straight away, and the visitor
  // needs no marker or lifetime members.
  EXPECT_EQ(de_compact(de::deserialize_unit_struct(m.params(), m.cont().attrs)),
            de_squash(R"(
      struct __Visitor;
      impl<'de> _wexom::de::Visitor<'de> for __Visitor {
        type Value = Nothing;
        fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
          _wexom::export::Formatter::write_str(__formatter, "unit struct Nothing")
        }
        #[inline]
        fn visit_unit<__E>(self) -> _wexom::export::Result<Self::Value, __E> where __E: _wexom::de::Error, {
          _wexom::export::Ok(Nothing)
        }
      }
      _wexom::Deserializer::deserialize_unit_struct(__deserializer, "nil", __Visitor)
    )"));
}

}  // namespace
