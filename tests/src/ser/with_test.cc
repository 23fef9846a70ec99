/*
 * Checks the wrapper type generated for serialize_with, which lets a plain function stand where a
 * Serialize value is expected. The wrapper borrows the values, implements Serialize by calling the
 * function, and ends as a reference to a new instance. The tests cover a field of a plain struct,
 * a field of a generic one, and the three shapes of enum variants.
 */
#include "src/ser/with.h"

#include <gtest/gtest.h>

#include "syntax/parse.h"
#include "syntax/quote.h"
#include "tests/src/ser/ser_test_util.h"

namespace ser {
namespace {

using testing::Model;
using testing::printed;
using testing::rust;

// The path of the user's function in all these tests. Taking value() relies on "f" being a valid
// path.
syntax::ExprPath path_f() {
  return syntax::parse_lit_expr_path(syntax::LitStr::make("f", syntax::Span::call_site())).value();
}

TEST(SerializeWith, FieldOfAPlainStruct) {
  Model model("struct S { x: T }");
  const internals::ast::Field& x = model.data().fields[0];
  // The caller decides how the field is reached; the wrapper puts this expression unchanged into
  // its values tuple.
  syntax::TokenStream expr = syntax::quote(WEXOM_TEMPLATE("&self.x"));
  EXPECT_EQ(printed(wrap_serialize_field_with(model.params(), x.ty, path_f(), expr)), rust(R"({
      struct __SerializeWith<'__a> { values: (&'__a T,), phantom: _wexom::export::PhantomData<S>, }
      impl<'__a> _wexom::Serialize for __SerializeWith<'__a> {
          fn serialize<__S>(&self, __s: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
          where __S: _wexom::Serializer,
          { f(self.values.0, __s) }
      }
      &__SerializeWith { values: (&self.x,), phantom: _wexom::export::PhantomData::<S>, }
  })"));
}

// The wrapper holds &'__a &'a T, and Rust allows such a reference only if 'a and T outlive '__a.
// The container's where clause is repeated on both the struct and the impl.
TEST(SerializeWith, GenericContainerBoundsEveryParameterByTheNewLifetime) {
  // The explicit bound takes the place of the inferred Serialize bound, so T: Tr is the whole
  // where clause.
  Model model("#[wexom(bound = \"T: Tr\")] struct S<'a, T> { x: &'a T }");
  const internals::ast::Field& x = model.data().fields[0];
  syntax::TokenStream expr = syntax::quote(WEXOM_TEMPLATE("&self.x"));
  EXPECT_EQ(printed(wrap_serialize_field_with(model.params(), x.ty, path_f(), expr)), rust(R"({
      struct __SerializeWith<'__a, 'a: '__a, T: '__a> where T: Tr { values: (&'__a &'a T,), phantom: _wexom::export::PhantomData<S<'a, T>>, }
      impl<'__a, 'a: '__a, T: '__a> _wexom::Serialize for __SerializeWith<'__a, 'a, T> where T: Tr {
          fn serialize<__S>(&self, __s: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
          where __S: _wexom::Serializer,
          { f(self.values.0, __s) }
      }
      &__SerializeWith { values: (&self.x,), phantom: _wexom::export::PhantomData::<S<'a, T>>, }
  })"));
}

TEST(SerializeWith, VariantsPassTheirBindings) {
  Model model("enum E { A, B(u8, String), C { a: u8, b: u16 } }");
  const auto& variants = model.data_enum().variants;
  // A unit variant has nothing to borrow, so the wrapper has no '__a lifetime and the function
  // receives the serializer alone.
  EXPECT_EQ(printed(wrap_serialize_variant_with(model.params(), path_f(), variants[0])), rust(R"({
      struct __SerializeWith { values: (), phantom: _wexom::export::PhantomData<E>, }
      impl _wexom::Serialize for __SerializeWith {
          fn serialize<__S>(&self, __s: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
          where __S: _wexom::Serializer,
          { f(__s) }
      }
      &__SerializeWith { values: (), phantom: _wexom::export::PhantomData::<E>, }
  })"));
  // The remaining shapes are checked by the pieces that differ from the full texts above; a
  // failure prints the whole wrapper.
  std::string tuple = printed(wrap_serialize_variant_with(model.params(), path_f(), variants[1]));
  EXPECT_NE(tuple.find(rust("values: (&'__a u8, &'__a String,)")), std::string::npos) << tuple;
  // The values become separate arguments in field order, with the serializer last.
  EXPECT_NE(tuple.find(rust("f(self.values.0, self.values.1, __s)")), std::string::npos) << tuple;
  EXPECT_NE(tuple.find(rust("values: (__field0, __field1,)")), std::string::npos) << tuple;
  std::string named = printed(wrap_serialize_variant_with(model.params(), path_f(), variants[2]));
  // Named fields are bound under their own names, so a and b appear here instead of __field0 and
  // __field1.
  EXPECT_NE(named.find(rust("values: (a, b,)")), std::string::npos) << named;
}

}  // namespace
}  // namespace ser
