/*
 * Checks the pieces of generated Rust that deal with a single field: its `__fieldN` name, the
 * wrapper type that makes a `deserialize_with` function usable as a `Deserialize` impl, and the
 * expression used when the field is absent from the input. The variant form of the wrapper also
 * comes with a closure that turns the wrapped value back into the variant. Text is compared with
 * spacing removed, and one test looks at token spans instead.
 */
#include "src/de/field.h"

#include <gtest/gtest.h>

#include <string>

#include "src/internals/ast.h"
#include "syntax/spanned.h"
#include "tests/src/de/forms_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;
using de_testing::forms_find_ident;

// Needs a struct with at least one field, as neither is checked. The result is a reference into
// the model, so the model has to outlive it.
const internals::ast::Field& field_first(const DeModel& model) { return model.cont().data.as_struct()->fields[0]; }

TEST(DeFieldI, NamesThePosition) {
  EXPECT_EQ(de::field_i(0).name, "__field0");
  EXPECT_EQ(de::field_i(12).name, "__field12");
}

TEST(DeWrapDeserializeWith, FieldWrapperBorrowedAndStatic) {
  struct Case {
    const char* item;
    const char* wrapper;
    const char* wrapper_ty;
  };
  // The phantom members are needed because Rust rejects a type or lifetime parameter that no
  // member uses: in the second item `value: u8` does not mention T, but `PhantomData<S<T>>` does.
  // That item also holds a `&'static str`, and its wrapper is tied to `'static` throughout: there
  // is no `'de` parameter, and the bound on T becomes `Deserialize<'static>`.
  const Case cases[] = {
      {R"(struct S { #[wexom(deserialize_with = "my::parse")] v: Vec<u8> })",
       R"(struct __DeserializeWith<'de> {
            value: Vec<u8>,
            phantom: _wexom::export::PhantomData<S>,
            lifetime: _wexom::export::PhantomData<&'de ()>,
          }
          impl<'de> _wexom::Deserialize<'de> for __DeserializeWith<'de> {
            fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
            where __D: _wexom::Deserializer<'de>, {
              _wexom::export::Ok(__DeserializeWith {
                value: try!(my::parse(__deserializer)),
                phantom: _wexom::export::PhantomData,
                lifetime: _wexom::export::PhantomData,
              })
            }
          })",
       "__DeserializeWith<'de>"},
      {R"(struct S<T> { #[wexom(deserialize_with = "f")] v: u8, t: T, name: &'static str })",
       R"(struct __DeserializeWith<T> where T: _wexom::Deserialize<'static> {
            value: u8,
            phantom: _wexom::export::PhantomData<S<T>>,
            lifetime: _wexom::export::PhantomData<&'static ()>,
          }
          impl<T> _wexom::Deserialize<'static> for __DeserializeWith<T> where T: _wexom::Deserialize<'static> {
            fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
            where __D: _wexom::Deserializer<'static>, {
              _wexom::export::Ok(__DeserializeWith {
                value: try!(f(__deserializer)),
                phantom: _wexom::export::PhantomData,
                lifetime: _wexom::export::PhantomData,
              })
            }
          })",
       "__DeserializeWith<T>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    const internals::ast::Field& field = field_first(model);
    // `deserialize_with()` is dereferenced without a check, so each item in the table has to put
    // the attribute on its first field.
    de::DeserializeWith out = de::wrap_deserialize_field_with(model.params(), field.ty, *field.attrs.deserialize_with());
    EXPECT_EQ(de_compact(out.wrapper), de_squash(c.wrapper));
    EXPECT_EQ(de_compact(out.wrapper_ty), de_squash(c.wrapper_ty));
  }
}

TEST(DeWrapDeserializeWith, VariantValueTypeAndUnwrap) {
  struct Case {
    const char* variant;
    const char* value_ty;
    const char* unwrap_fn;
  };
  // In Rust `(u8)` is just `u8` in parentheses, not a tuple, so one field is read as
  // `__wrap.value`, while two are read as `__wrap.value.0` and `__wrap.value.1`. With no fields
  // the value is `()` and the closure ignores it.
  const Case cases[] = {
      {"V { a: u8 }", "value: (u8),", "|__wrap| E::V { a: __wrap.value }"},
      {"V { a: u8, b: u16 }", "value: (u8, u16),", "|__wrap| E::V { a: __wrap.value.0, b: __wrap.value.1 }"},
      {"V(u8, u16)", "value: (u8, u16),", "|__wrap| E::V(__wrap.value.0, __wrap.value.1)"},
      {"V(u8)", "value: (u8),", "|__wrap| E::V(__wrap.value)"},
      {"V", "value: (),", "|__wrap| E::V"},
      {"V {}", "value: (),", "|__wrap| E::V { }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    DeModel model(std::string(R"(enum E { #[wexom(deserialize_with = "f")] )") + c.variant + " }");
    const internals::ast::Variant& variant = model.cont().data.as_enum()->variants[0];
    de::VariantDeserializeWith out =
        de::wrap_deserialize_variant_with(model.params(), variant, *variant.attrs.deserialize_with());
    // Only the value member is looked up, as the rest of the wrapper has the frame that the field
    // test compares in full.
    EXPECT_NE(de_compact(out.wrapper).find(de_squash(c.value_ty)), std::string::npos) << de_compact(out.wrapper);
    EXPECT_EQ(de_compact(out.wrapper_ty), "__DeserializeWith<'de>");
    EXPECT_EQ(de_compact(out.unwrap_fn), de_squash(c.unwrap_fn));
  }
}

TEST(DeExprIsMissing, FiveCasesFirstMatchWins) {
  struct Case {
    const char* item;
    const char* expr;
  };
  // The rows show which rule wins. A default on the field beats the container's, and the
  // container's beats the plain default of a skipped field, giving `__default.count`. Only a field
  // with none of these is an error. Renaming changes the name in that error to "Count", but the
  // member access stays `count`. With `deserialize_with` the expression yields no value and
  // returns the error from the enclosing function.
  const Case cases[] = {
      {"struct S { #[wexom(default)] a: u8 }", "_wexom::export::Default::default()"},
      {"#[wexom(default)] struct S { #[wexom(default)] a: u8 }", "_wexom::export::Default::default()"},
      {R"(#[wexom(default)] struct S { #[wexom(default = "start")] a: u8 })", "start()"},
      {R"(#[wexom(default = "make")] struct S { count: u8 })", "__default.count"},
      {"#[wexom(default)] struct S { #[wexom(skip_deserializing)] count: u8 }", "__default.count"},
      {"struct S { #[wexom(skip_deserializing)] count: u8 }", "_wexom::export::Default::default()"},
      {R"(struct S { #[wexom(rename = "Count")] count: u8 })", R"(try!(_wexom::private::de::missing_field("Count")))"},
      {R"(struct S { #[wexom(rename = "Count", deserialize_with = "f")] count: u8 })",
       R"(return _wexom::export::Err(<__A::Error as _wexom::de::Error>::missing_field("Count")))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    fragment::Fragment missing = de::expr_is_missing(field_first(model), model.cont().attrs);
    EXPECT_EQ(missing.kind(), fragment::Fragment::Kind::Expr);
    EXPECT_EQ(de_compact(missing), de_squash(c.expr));
  }
}

// The runtime paths of a field's default and of its missing-field call
// carry the field's span, so that the compiler can point at the field; the
// error of a `deserialize_with` field is written at the call site.
TEST(DeExprIsMissing, RuntimePathsAtTheField) {
  struct Case {
    const char* item;
    const char* path_ident;
    bool at_field;
  };
  const Case cases[] = {
      {"struct S {\n  #[wexom(default)] a: u8 }", "Default", true},
      {"struct S {\n  pub a: u8 }", "missing_field", true},
      {R"(struct S {
           #[wexom(deserialize_with = "f")] a: u8 })", "missing_field", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    const internals::ast::Field& field = field_first(model);
    fragment::Fragment missing = de::expr_is_missing(field, model.cont().attrs);
    const syntax::Ident* path = forms_find_ident(missing.tokens(), c.path_ident);
    // The next lines dereference `path`, so a missing identifier has to end the test here.
    ASSERT_NE(path, nullptr);
    syntax::Span expected = c.at_field ? syntax::first_span(field.original) : syntax::Span::call_site();
    EXPECT_EQ(path->span, expected);
    // The first `_wexom` is checked too, because the span has to cover the start of the path and
    // not just its last part.
    EXPECT_EQ(forms_find_ident(missing.tokens(), "_wexom")->span, expected);
    // Guards the table itself: if the field's span equalled the call site, the two checks above
    // would pass whichever span the generator used.
    EXPECT_EQ(expected == syntax::Span::call_site(), !c.at_field);
  }
}

}  // namespace
