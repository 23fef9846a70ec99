/*
 * Checks the code that de::deserialize_tuple generates for tuple structs and tuple variants. A
 * visitor is declared first, and the code ends in a call chosen by the number of fields, by
 * whether a variant is given and by whether deserializer tokens are passed. One test pins a
 * complete newtype struct, a table covers the attributes, and the rest check the variant calls and
 * the spans of the type-dependent paths.
 */
#include "src/de/tuple.h"

#include <gtest/gtest.h>

#include <string>

#include "src/internals/ast.h"
#include "syntax/quote.h"
#include "syntax/spanned.h"
#include "tests/src/de/forms_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;
using de_testing::forms_expect_in_order;
using de_testing::forms_find_ident;

// The null variant and missing deserializer tokens select the struct form, whose expecting text
// starts with "tuple struct".
std::string tuple_struct(const DeModel& model) {
  return de_compact(de::deserialize_tuple(nullptr, model.params(), model.cont().data.as_struct()->fields,
                                          model.cont().attrs, std::nullopt));
}

// A struct with one field can be read in two ways, so its visitor has two methods.
// visit_newtype_struct deserializes the u32 straight from the deserializer it is given, while
// visit_seq takes the first element of a sequence and fails with invalid_length at index 0 if
// there is none. The final call is deserialize_newtype_struct, which takes no length.
TEST(DeTuple, NewtypeStructInFull) {
  DeModel model("struct N(u32);");
  EXPECT_EQ(tuple_struct(model), de_squash(R"(
    struct __Visitor<'de> {
      marker: _wexom::export::PhantomData<N>,
      lifetime: _wexom::export::PhantomData<&'de ()>,
    }
    impl<'de> _wexom::de::Visitor<'de> for __Visitor<'de> {
      type Value = N;
      fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
        _wexom::export::Formatter::write_str(__formatter, "tuple struct N")
      }
      #[inline]
      fn visit_newtype_struct<__E>(self, __e: __E) -> _wexom::export::Result<Self::Value, __E::Error>
      where __E: _wexom::Deserializer<'de>, {
        let __field0: u32 = try!(<u32 as _wexom::Deserialize>::deserialize(__e));
        _wexom::export::Ok(N(__field0))
      }
      #[inline]
      fn visit_seq<__A>(self, mut __seq: __A) -> _wexom::export::Result<Self::Value, __A::Error>
      where __A: _wexom::de::SeqAccess<'de>, {
        let __field0 = match try!(_wexom::de::SeqAccess::next_element::<u32>(&mut __seq)) {
          _wexom::export::Some(__value) => __value,
          _wexom::export::None => {
            return _wexom::export::Err(_wexom::de::Error::invalid_length(0usize, &"tuple struct N with 1 element"));
          }
        };
        _wexom::export::Ok(N(__field0))
      }
    }
    _wexom::Deserializer::deserialize_newtype_struct(__deserializer, "N", __Visitor {
      marker: _wexom::export::PhantomData::<N>,
      lifetime: _wexom::export::PhantomData,
    })
  )"));
}

TEST(DeTuple, StructDispatchAndMethods) {
  struct Case {
    const char* item;
    std::vector<const char*> parts;
    // A single fragment that must not occur anywhere in the output.
    const char* absent;
  };
  // The length passed to deserialize_tuple_struct counts declared fields, while the error text
  // counts those that are read: with the second of two skipped, the call has 2usize and the
  // message says 1 element. A rename reaches only the call. Type parameters and their bounds are
  // repeated on the visitor struct and its impl. In the remote row 'static replaces 'de
  // throughout, and the Into conversion is listed twice because both visit methods return the
  // remote type.
  const Case cases[] = {
      {"struct P(u8, String);",
       {"write_str(__formatter, \"tuple struct P\")", "fn visit_seq<__A>(self, mut __seq: __A)",
        "_wexom::Deserializer::deserialize_tuple_struct(__deserializer, \"P\", 2usize, __Visitor { marker: "
        "_wexom::export::PhantomData::<P>, lifetime: _wexom::export::PhantomData, })"},
       "visit_newtype_struct"},
      {R"(#[wexom(rename = "Q")] struct P(u8, u8);)",
       {"\"tuple struct P\"", "deserialize_tuple_struct(__deserializer, \"Q\", 2usize,"}, "\"tuple struct Q\""},
      {"struct E();", {"fn visit_seq<__A>(self, _: __A)", "_wexom::export::Ok(E())",
                       "deserialize_tuple_struct(__deserializer, \"E\", 0usize,"}, "__seq"},
      {"struct P(u8, #[wexom(skip_deserializing)] u8);",
       {"\"tuple struct P with 1 element\"", "deserialize_tuple_struct(__deserializer, \"P\", 2usize,"}, "visit_map"},
      {R"(struct N(#[wexom(deserialize_with = "parse")] u8);)",
       {"let __field0: u8 = try!(parse(__e));", "next_element::<__DeserializeWith<'de>>"}, "<u8 as"},
      {"struct N(#[wexom(skip_deserializing)] u8);",
       {"let __field0: u8 = try!(<u8 as _wexom::Deserialize>::deserialize(__e));", "fn visit_seq<__A>(self, _: __A)",
        "deserialize_newtype_struct(__deserializer, \"N\","}, "next_element"},
      {"struct G<T>(T, u8);",
       {"struct __Visitor<'de, T> where T: _wexom::Deserialize<'de> { marker: _wexom::export::PhantomData<G<T>>,",
        "impl<'de, T> _wexom::de::Visitor<'de> for __Visitor<'de, T> where T: _wexom::Deserialize<'de> {"
        " type Value = G<T>;",
        "marker: _wexom::export::PhantomData::<G<T>>,"}, "<'de>>"},
      {R"(#[wexom(remote = "other::N")] struct N(#[wexom(getter = "other::N::get")] &'static str);)",
       {"struct __Visitor { marker: _wexom::export::PhantomData<other::N>, lifetime: "
        "_wexom::export::PhantomData<&'static ()>, }",
        "impl _wexom::de::Visitor<'static> for __Visitor { type Value = other::N;",
        "_wexom::export::Ok(_wexom::export::Into::<other::N>::into(N(__field0)))",
        "_wexom::export::Ok(_wexom::export::Into::<other::N>::into(N(__field0)))"}, "'de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    std::string out = tuple_struct(model);
    forms_expect_in_order(out, c.parts);
    // The fragment has to be squashed before the search. With its space kept, a text such as "<u8
    // as" could never match the compacted output, and the check would always pass.
    EXPECT_EQ(out.find(de_squash(c.absent)), std::string::npos) << out;
  }
}

TEST(DeTuple, VariantDispatch) {
  // Two fields keep the variant clear of the newtype form, so the two calls below differ only in
  // the deserializer tokens.
  DeModel model("enum E { V(u8, u8) }");
  const internals::ast::Variant& variant = model.cont().data.as_enum()->variants[0];
  std::string by_access = de_compact(
      de::deserialize_tuple(&variant.ident, model.params(), variant.fields, model.cont().attrs, std::nullopt));
  // Without tokens the variant is read through VariantAccess. The expecting text and the
  // constructor both use the E::V path, and the length is the number of fields.
  forms_expect_in_order(by_access, {"\"tuple variant E::V\"", "_wexom::export::Ok(E::V(__field0, __field1))",
                                    "_wexom::de::VariantAccess::tuple_variant(__variant, 2usize, __Visitor {"});
  EXPECT_EQ(by_access.find("visit_newtype_struct"), std::string::npos);

  // The name __d differs from the usual __deserializer, which shows that the given tokens are
  // placed in the call as they are. This call takes a length but no type name.
  std::string by_deserializer = de_compact(de::deserialize_tuple(&variant.ident, model.params(), variant.fields,
                                                                 model.cont().attrs, syntax::quote(WEXOM_TEMPLATE("__d"))));
  forms_expect_in_order(by_deserializer, {"_wexom::Deserializer::deserialize_tuple(__d, 2usize, __Visitor {"});
}

// Reading the element and the newtype's field name the field's type at
// the field's span.
TEST(DeTuple, RuntimePathsAtTheField) {
  // The line break moves the field to the second line, away from where the item starts.
  DeModel model("struct N(\n  u32);");
  const internals::ast::Field& field = model.cont().data.as_struct()->fields[0];
  // Kept as a fragment rather than compacted text, because the spans are read from its tokens.
  fragment::Fragment body =
      de::deserialize_tuple(nullptr, model.params(), model.cont().data.as_struct()->fields, model.cont().attrs,
                            std::nullopt);
  syntax::Span at_field = syntax::first_span(field.original);
  // Without this difference the comparisons below could not tell a field-placed path from one at
  // the call site.
  EXPECT_NE(at_field, syntax::Span::call_site());
  // N has no type parameters and so no inferred bounds, which leaves the newtype method as the
  // only place where the ident Deserialize occurs.
  EXPECT_EQ(forms_find_ident(body.tokens(), "Deserialize")->span, at_field);
  EXPECT_EQ(forms_find_ident(body.tokens(), "next_element")->span, at_field);
  // Only the paths that depend on the field's type move to the field; the visitor's own methods
  // keep the call site span.
  EXPECT_EQ(forms_find_ident(body.tokens(), "visit_seq")->span, syntax::Span::call_site());
}

}  // namespace
