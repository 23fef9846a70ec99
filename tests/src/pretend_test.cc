/*
 * Compares the code that pretend generates for structs and enums with expected Rust, then looks at
 * the spans of its tokens. The table test builds a model per item and prints the field part, the
 * variant part and the combined output, passing both sides through squash before comparing. The
 * span test calls struct_pattern directly and inspects single tokens, because a wrong span would
 * not show in the printed text.
 */
#include "src/pretend.h"

#include <gtest/gtest.h>

#include "src/internals/ast.h"
#include "tests/src/model_test_util.h"

namespace {

using gen_testing::Model;
using syntax::testing::squash;

struct PretendCase {
  const char* item;
  // A unit variant gets no arm: in enum E<T> { A, B(u8), C { x: T } } the arms are for B and C,
  // and both number their bindings from __v0. Fields marked skip_serializing stay in the pattern.
  const char* fields;
  // Empty for structs and for an enum without variants. Otherwise one match per variant in
  // declaration order, skipped variants included; two fields arrive as the tuple (__v0, __v1,).
  const char* variants;
};

TEST(PretendUsed, FieldAndVariantParts) {
  const PretendCase cases[] = {
      {"struct S;", "", ""},
      {"struct S(u8);",
       "match _wexom::export::None::<S> { _wexom::export::Some(S { 0: ref __v0 }) => {} _ => {} }", ""},
      {"struct S<T>(T, u8);",
       "match _wexom::export::None::<S<T>> { _wexom::export::Some(S { 0: ref __v0, 1: ref __v1 }) => {} _ => {} }",
       ""},
      {"struct S();", "match _wexom::export::None::<S> { _wexom::export::Some(S {}) => {} _ => {} }", ""},
      {"struct S { a: u8, #[wexom(skip_serializing)] b: u8 }",
       "match _wexom::export::None::<S> { _wexom::export::Some(S { a: ref __v0, b: ref __v1 }) => {} _ => {} }",
       ""},
      {"struct S<'a, T: 'a> where T: Copy { r#type: &'a T }",
       "match _wexom::export::None::<S<'a, T>> { _wexom::export::Some(S { r#type: ref __v0 }) => {} _ => {} }",
       ""},
      {"enum E {}", "match _wexom::export::None::<E> { _ => {} }", ""},
      {"enum E<T> { A, B(u8), C { x: T } }",
       "match _wexom::export::None::<E<T>> { _wexom::export::Some(E::B { 0: ref __v0 }) => {}"
       " _wexom::export::Some(E::C { x: ref __v0 }) => {} _ => {} }",
       "match _wexom::export::None { _wexom::export::Some(()) => { let _ = E::A::<T>; } _ => {} }"
       "match _wexom::export::None { _wexom::export::Some((__v0,)) => { let _ = E::B::<T>(__v0); } _ => {} }"
       "match _wexom::export::None { _wexom::export::Some((__v0,)) => { let _ = E::C::<T> { x: __v0 }; } _ => {} }"},
      {"enum E { #[wexom(skip_serializing)] A(u8, u16), B {}, C() }",
       "match _wexom::export::None::<E> { _wexom::export::Some(E::A { 0: ref __v0, 1: ref __v1 }) => {}"
       " _wexom::export::Some(E::B {}) => {} _wexom::export::Some(E::C {}) => {} _ => {} }",
       "match _wexom::export::None { _wexom::export::Some((__v0, __v1,)) => { let _ = E::A(__v0, __v1); } _ => {} }"
       "match _wexom::export::None { _wexom::export::Some(()) => { let _ = E::B {}; } _ => {} }"
       "match _wexom::export::None { _wexom::export::Some(()) => { let _ = E::C(); } _ => {} }"},
      {"enum E { A { x: u8, y: u8 } }",
       "match _wexom::export::None::<E> { _wexom::export::Some(E::A { x: ref __v0, y: ref __v1 }) => {} _ => {} }",
       "match _wexom::export::None { _wexom::export::Some((__v0, __v1,)) => { let _ = E::A { x: __v0, y: __v1 }; } _ => {} }"},
  };
  for (const PretendCase& c : cases) {
    SCOPED_TRACE(c.item);
    Model model(c.item);
    EXPECT_EQ(squash(syntax::to_string(pretend::pretend_fields_used(model.cont()))), squash(c.fields));
    EXPECT_EQ(squash(syntax::to_string(pretend::pretend_variants_used(model.cont()))), squash(c.variants));
    // The combined output is the field part followed by the variant part, so the order of this
    // concatenation matters for enums.
    EXPECT_EQ(squash(syntax::to_string(pretend::pretend_used(model.cont()))),
              squash(std::string(c.fields) + c.variants));
  }
}

TEST(PretendUsed, NamesKeepTheirSpansTemplateTokensAtTheCallSite) {
  Model model("struct S { a: u8 }");
  syntax::TokenStream out = pretend::struct_pattern(model.cont().data.as_struct()->fields);
  const syntax::Group* braces = out[0].group();
  // Stops here on null, since the lines below dereference the group.
  ASSERT_NE(braces, nullptr);
  ASSERT_EQ(braces->stream.size(), 4u);  // a : ref __v0
  EXPECT_EQ(braces->stream[0].span(), model.cont().data.as_struct()->fields[0].member.ident()->span);
  // Without this check the equality above would also hold if the parsed name itself had the
  // call-site span.
  EXPECT_NE(braces->stream[0].span(), syntax::Span::call_site());
  // The last token is the binding __v0, which the generator makes up and which has no place in the
  // source.
  EXPECT_EQ(braces->stream[3].span(), syntax::Span::call_site());
}

}  // namespace
