/*
 * Checks the Rust text generated for an untagged enum: the input is buffered once in `__content`,
 * each variant that is not skipped is tried on a reference to it, and the first success returns.
 * If no attempt succeeds, a custom error naming the enum ends the body. `untagged_body` yields the
 * whole body, while `untagged_variant` yields one attempt for a deserializer expression chosen by
 * the test.
 */
#include "src/de/enum_untagged.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ast.h"
#include "syntax/quote.h"
#include "tests/src/de/enum_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;
using de_testing::forms_contains;
using de_testing::forms_expect_in_order;

std::string untagged_body(const DeModel& model) {
  return de_compact(
      de::deserialize_untagged_enum(model.params(), model.cont().data.as_enum()->variants, model.cont().attrs));
}

// `index` counts the declared variants, skipped ones included, and is not checked. The made-up
// call `make_deserializer()` is easy to find in the output, which lets a test count how often the
// expression was pasted.
std::string untagged_variant(const DeModel& model, std::size_t index) {
  return de_compact(de::deserialize_untagged_variant(model.params(), model.cont().data.as_enum()->variants[index],
                                                     model.cont().attrs,
                                                     syntax::quote(WEXOM_TEMPLATE("make_deserializer()"))));
}

std::size_t untagged_count(const std::string& out, const std::string& part) {
  std::size_t n = 0;
  // The search restarts one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (std::size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1)) ++n;
  return n;
}

TEST(DeUntagged, UnitAndNewtypeInFull) {
  // Neither rename shows up below: the visitor text and the final error use the Rust names E and
  // A. Each attempt borrows `__content`, so a failed one leaves it for the next.
  DeModel model(R"(#[wexom(untagged, rename = "F")] enum E { #[wexom(rename = "a")] A, B(u8) })");
  EXPECT_EQ(untagged_body(model), de_squash(R"(
    let __content = try!(<_wexom::private::de::Content as _wexom::Deserialize>::deserialize(__deserializer));
    if let _wexom::export::Ok(__ok) = match _wexom::Deserializer::deserialize_any(
        _wexom::private::de::ContentRefDeserializer::<__D::Error>::new(&__content),
        _wexom::private::de::UntaggedUnitVisitor::new("E", "A")) {
      _wexom::export::Ok(()) => _wexom::export::Ok(E::A),
      _wexom::export::Err(__err) => _wexom::export::Err(__err),
    } {
      return _wexom::export::Ok(__ok);
    }
    if let _wexom::export::Ok(__ok) = _wexom::export::Result::map(
        <u8 as _wexom::Deserialize>::deserialize(
          _wexom::private::de::ContentRefDeserializer::<__D::Error>::new(&__content)),
        E::B) {
      return _wexom::export::Ok(__ok);
    }
    _wexom::export::Err(_wexom::de::Error::custom("data did not match any variant of untagged enum E"))
  )"));
}

TEST(DeUntagged, EmptyAndSkipped) {
  // With no variant to try, the content is still read before the error is returned, so a failure
  // of the input itself is reported first.
  for (const char* item : {"#[wexom(untagged)] enum E {}", "#[wexom(untagged)] enum E { #[wexom(skip)] A(u8) }"}) {
    SCOPED_TRACE(item);
    DeModel model(item);
    EXPECT_EQ(untagged_body(model), de_squash(R"(
      let __content = try!(<_wexom::private::de::Content as _wexom::Deserialize>::deserialize(__deserializer));
      _wexom::export::Err(_wexom::de::Error::custom("data did not match any variant of untagged enum E"))
    )"));
  }
}

// The bodies built here print the deserializer expression once; tuple and
// struct variants read it through the struct forms.
TEST(DeUntagged, VariantBodies) {
  // The two `deserialize_with` rows differ in where the attribute stands. On the field, `parse` is
  // called directly and its result mapped into the variant. On the variant, a wrapper type holds
  // the tuple `(u8, u16)`, which is then taken apart as `.0` and `.1`.
  const de_testing::EnumCase cases[] = {
      {"#[wexom(untagged)] enum E { V(u8, u8) }",
       {"\"tuple variant E::V\"", "_wexom::Deserializer::deserialize_tuple(make_deserializer(), 2usize, __Visitor {"},
       {}},
      {"#[wexom(untagged)] enum E { V { x: u8 } }",
       {"\"struct variant E::V\"", "fn visit_map",
        "_wexom::Deserializer::deserialize_any(make_deserializer(), __Visitor {"},
       {"fn visit_seq"}},
      {R"(#[wexom(untagged)] enum E { V(#[wexom(deserialize_with = "parse")] u8) })",
       {"let __value: _wexom::export::Result<u8, _> = parse(make_deserializer());"
        " _wexom::export::Result::map(__value, E::V)"},
       {"__DeserializeWith"}},
      {R"(#[wexom(untagged)] enum E { #[wexom(deserialize_with = "parse")] V(u8, u16) })",
       {"struct __DeserializeWith<'de> { value: (u8, u16),",
        "_wexom::export::Result::map(<__DeserializeWith<'de> as _wexom::Deserialize>::deserialize("
        "make_deserializer()), |__wrap| E::V(__wrap.value.0, __wrap.value.1))"},
       {"deserialize_tuple"}},
      // Raw identifiers keep their `r#` here as in every expecting text.
      {"#[wexom(untagged)] enum r#match { r#type }",
       {"UntaggedUnitVisitor::new(\"r#match\", \"r#type\")", "r#match::r#type"},
       {}},
  };
  for (const de_testing::EnumCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    std::string out = untagged_variant(model, 0);
    de_testing::enum_expect(out, c);
    // The expression is pasted as tokens, so a second copy would run it a second time in the
    // generated code.
    EXPECT_EQ(untagged_count(out, "make_deserializer()"), 1u) << out;
  }
}

TEST(DeUntagged, AttemptsInDeclarationOrderSkippingSkipped) {
  DeModel model("#[wexom(untagged)] enum E { A(u8), #[wexom(skip_deserializing)] B(u16), C(u32) }");
  std::string out = untagged_body(model);
  // The order decides the result: a number that both `u8` and `u32` accept becomes A, since its
  // attempt returns before C is tried. The error has to come after both.
  forms_expect_in_order(out, {"<u8 as", "E::A", "<u32 as", "E::C", "custom("});
  EXPECT_FALSE(forms_contains(out, "u16")) << out;
}

}  // namespace
