/*
 * Checks the Rust code that de::deserialize_seq generates to read fields by position. One test
 * pins a complete body, and a table checks ordered fragments for length messages, defaults,
 * wrappers and constructor forms. The remaining tests cover bodies that read nothing and the
 * conversion to a remote type. The generated code reads elements in field order and returns
 * invalid_length at the first required one that is absent.
 */
#include "src/de/seq.h"

#include <gtest/gtest.h>

#include <string>

#include "src/internals/ast.h"
#include "syntax/quote.h"
#include "tests/src/de/forms_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;
using de_testing::forms_expect_in_order;

// The constructor path is always P, so the items are structs of that name. The expecting text is
// only the start of the length message; the generator appends the element count to it.
std::string seq_body(const DeModel& model, bool is_struct, const char* expecting = "tuple struct P") {
  syntax::TokenStream type_path = syntax::quote(WEXOM_TEMPLATE("P"));
  return de_compact(de::deserialize_seq(type_path, model.params(), model.cont().data.as_struct()->fields, is_struct,
                                        model.cont().attrs, expecting));
}

// Variables are numbered by declared position, but error indexes by elements read. With the middle
// field skipped, the String is held in __field2 and reported at index 1, and the message counts 2
// elements rather than 3.
TEST(DeSeqBody, SkippedFieldKeepsItsVariableButNoIndex) {
  DeModel model("struct P(u8, #[wexom(skip_deserializing)] u16, String);");
  EXPECT_EQ(seq_body(model, false), de_squash(R"(
    let __field0 = match try!(_wexom::de::SeqAccess::next_element::<u8>(&mut __seq)) {
      _wexom::export::Some(__value) => __value,
      _wexom::export::None => {
        return _wexom::export::Err(_wexom::de::Error::invalid_length(0usize, &"tuple struct P with 2 elements"));
      }
    };
    let __field1 = _wexom::export::Default::default();
    let __field2 = match try!(_wexom::de::SeqAccess::next_element::<String>(&mut __seq)) {
      _wexom::export::Some(__value) => __value,
      _wexom::export::None => {
        return _wexom::export::Err(_wexom::de::Error::invalid_length(1usize, &"tuple struct P with 2 elements"));
      }
    };
    _wexom::export::Ok(P(__field0, __field1, __field2))
  )"));
}

TEST(DeSeqBody, LengthTextsDefaultsAndConstructors) {
  struct Case {
    const char* item;
    // Selects the constructor form: P { a: __field0 } when true, P(__field0) when false.
    bool is_struct;
    std::vector<const char*> parts;  // each must appear, in this order
  };
  // The count uses the singular for one element. Fields with a default still count towards it:
  // with two of them before a plain u8, the error names index 2 and 3 elements. A container
  // default is evaluated into __default before any element is read, and skipped fields are taken
  // from it. A deserialize_with field is read through a wrapper struct, whose value is mapped out
  // before the test for None.
  const Case cases[] = {
      {"struct P(u8, #[wexom(skip_deserializing)] u8);", false, {"&\"tuple struct P with 1 element\""}},
      {"struct P(#[wexom(skip_deserializing)] u8);", false,
       {"let __field0 = _wexom::export::Default::default(); _wexom::export::Ok(P(__field0))"}},
      {"struct P();", false, {"_wexom::export::Ok(P())"}},
      {R"(struct P(#[wexom(default)] u8, #[wexom(default = "two")] u8, u8);)", false,
       {"_wexom::export::None => { _wexom::export::Default::default() }", "_wexom::export::None => { two() }",
        "invalid_length(2usize, &\"tuple struct P with 3 elements\")"}},
      {"#[wexom(default)] struct P { a: u8, #[wexom(skip_deserializing)] b: u8 }", true,
       {"let __default: Self::Value = _wexom::export::Default::default();", "invalid_length(0usize,",
        "let __field1 = __default.b;", "_wexom::export::Ok(P { a: __field0, b: __field1 })"}},
      {R"(#[wexom(default = "make")] struct P { a: u8 })", true, {"let __default: Self::Value = make();"}},
      {R"(struct P(#[wexom(deserialize_with = "f")] u8);)", false,
       {"let __field0 = match { struct __DeserializeWith<'de>", "value: try!(f(__deserializer))",
        "_wexom::export::Option::map(try!(_wexom::de::SeqAccess::next_element::<__DeserializeWith<'de>>(&mut "
        "__seq)), |__wrap| __wrap.value) }",
        "invalid_length(0usize, &\"tuple struct P with 1 element\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    forms_expect_in_order(seq_body(model, c.is_struct), c.parts);
  }
}

// The body must not mention __seq at all here, because the surrounding visit_seq then declares its
// parameter as _, as the struct and tuple tests show.
TEST(DeSeqBody, NothingReadWithoutDeserializedFields) {
  DeModel model("struct P(#[wexom(skip_deserializing)] u8, #[wexom(skip_deserializing)] u8);");
  std::string out = seq_body(model, false);
  EXPECT_EQ(out.find("__seq"), std::string::npos) << out;
  EXPECT_EQ(out.find("invalid_length"), std::string::npos) << out;
}

// The fields build the local P first, and Into then turns it into other::P, so the visitor returns
// the remote type although only the local one is constructed.
TEST(DeSeqBody, GetterConvertsTheLocalValue) {
  DeModel model(R"(#[wexom(remote = "other::P")] struct P(#[wexom(getter = "other::P::get")] u8);)");
  syntax::TokenStream type_path = syntax::quote(WEXOM_TEMPLATE("P"));
  std::string out = de_compact(de::deserialize_seq(type_path, model.params(), model.cont().data.as_struct()->fields,
                                                   false, model.cont().attrs, "tuple struct P"));
  // The expected fragment is squashed too; with its spacing kept it could not be found in the
  // compacted output.
  EXPECT_NE(out.find(de_squash("_wexom::export::Ok(_wexom::export::Into::<other::P>::into(P(__field0)))")),
            std::string::npos)
      << out;
}

}  // namespace
