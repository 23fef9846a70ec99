/*
 * Checks the match expression generated to serialize an enum, for the external, internal and
 * adjacent tag forms. The table cases go from source text to a Model, through serialize_body, and
 * are compared with expected Rust token by token. Which form a case exercises follows from the
 * attributes in its item: no tag, a tag alone, or a tag with content. One pair that cannot arrive
 * that way, a tuple variant under an internal tag, is passed straight to the generator and has to
 * end in a panic.
 */
#include "src/ser/enum_match.h"

#include <gtest/gtest.h>

#include <string>

#include "src/fragment.h"
#include "src/ser.h"
#include "src/ser/tagged_variants.h"
#include "syntax/panic.h"
#include "tests/src/ser/ser_test_util.h"

namespace ser {
namespace {

using testing::Model;
using testing::printed;
using testing::rust;

// Goes through serialize_body rather than a function for one tag form, so the choice of form is
// tested along with its output. The body is placed as an expression; a match already is one, so no
// braces are printed around it and the expected texts start at the match keyword.
std::string enum_body_of(const Model& model) {
  syntax::TokenStream out;
  to_tokens(fragment::Expr{serialize_body(model.cont(), model.params())}, out);
  return printed(out);
}

struct EnumCase {
  // Becomes the last part of the test's name, so it has to be unique in the table and consist of
  // letters, digits and underscores.
  const char* name;
  // Has to pass the front end without errors, because Model reports an error there as a test
  // failure of its own.
  const char* item;
  // Line breaks and indentation are free, since both sides are reduced to tokens. Commas are
  // tokens, though: the trailing comma in serialize_unit_variant(..., "big_box",) has to be
  // written exactly as generated.
  const char* body;
};

// The suite has no state of its own; a failure in one case leaves the others to run under their
// own names.
class EnumForms : public ::testing::TestWithParam<EnumCase> {};

// The whole body is compared, not fragments of it, so an added, dropped or reordered token
// anywhere in the match fails the case.
TEST_P(EnumForms, BodyIsThePartsTemplate) {
  Model model(GetParam().item);
  EXPECT_EQ(enum_body_of(model), rust(GetParam().body));
}

// Variant indices count skipped variants: Hidden holds index 1, so N gets 2u32. Lengths are sums
// written into the code: for E::T the skipped field adds no term and the predicate adds 0 or 1,
// giving 0 + if p(__field1) { 0 } else { 1 }. A skipped field is still bound in the pattern. Under
// an internal tag the tag is counted too, so S with its one field skipped has length 0 + 1. A
// flattened field makes the length unknown, hence a map opened with None inside a newtype variant.
const EnumCase kEnums[] = {
    {"no_variants", "enum E {}", "match *self {}"},
    {"externally_tagged_shapes",
     "#[wexom(rename_all = \"snake_case\")] enum E { BigBox, #[wexom(skip_serializing)] Hidden { x: u8 }, "
     "N(u8), T(), S {} }",
     R"(match *self {
        E::BigBox => _wexom::Serializer::serialize_unit_variant(__serializer, "E", 0u32, "big_box",),
        E::Hidden {..} => _wexom::export::Err(_wexom::ser::Error::custom("the enum variant E::Hidden cannot be serialized")),
        E::N(ref __field0) => _wexom::Serializer::serialize_newtype_variant(__serializer, "E", 2u32, "n", __field0,),
        E::T() => {
            let __wexom_state = try!(_wexom::Serializer::serialize_tuple_variant(__serializer, "E", 3u32, "t", 0));
            _wexom::ser::SerializeTupleVariant::end(__wexom_state)
        }
        E::S {} => {
            let __wexom_state = try!(_wexom::Serializer::serialize_struct_variant(__serializer, "E", 4u32, "s", 0,));
            _wexom::ser::SerializeStructVariant::end(__wexom_state)
        }
     })"},
    {"externally_tagged_fields",
     "enum E { T(#[wexom(skip_serializing)] u8, #[wexom(skip_serializing_if = \"p\")] u8), "
     "S { #[wexom(rename = \"k\")] a: u8 } }",
     R"(match *self {
        E::T(ref __field0, ref __field1) => {
            let mut __wexom_state = try!(_wexom::Serializer::serialize_tuple_variant(__serializer, "E", 0u32, "T", 0 + if p(__field1) { 0 } else { 1 }));
            if !p(__field1) { try!(_wexom::ser::SerializeTupleVariant::serialize_field(&mut __wexom_state, __field1)); }
            _wexom::ser::SerializeTupleVariant::end(__wexom_state)
        }
        E::S { ref a } => {
            let mut __wexom_state = try!(_wexom::Serializer::serialize_struct_variant(__serializer, "E", 1u32, "S", 0 + 1,));
            try!(_wexom::ser::SerializeStructVariant::serialize_field(&mut __wexom_state, "k", a));
            _wexom::ser::SerializeStructVariant::end(__wexom_state)
        }
     })"},
    {"remote_raw_skipped",
     "#[wexom(remote = \"other::Thing\")] enum L { #[wexom(skip_serializing)] r#type }",
     R"(match *__self {
        other::Thing::r#type => _wexom::export::Err(_wexom::ser::Error::custom("the enum variant Thing::r#type cannot be serialized")),
     })"},
    {"internally_tagged",
     "#[wexom(tag = \"type\", rename = \"Shape\")] enum E { #[wexom(rename = \"circle\")] Circle, Wrap(Inner), "
     "S { #[wexom(skip_serializing)] a: u8 } }",
     R"(match *self {
        E::Circle => {
            let mut __struct = try!(_wexom::Serializer::serialize_struct(__serializer, "Shape", 1));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, "type", "circle"));
            _wexom::ser::SerializeStruct::end(__struct)
        }
        E::Wrap(ref __field0) => _wexom::private::ser::serialize_tagged_newtype(__serializer, "E", "Wrap", "type", "Wrap", __field0,),
        E::S { ref a } => {
            let mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, "Shape", 0 + 1,));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, "type", "S",));
            _wexom::ser::SerializeStruct::end(__wexom_state)
        }
     })"},
    {"adjacently_tagged_content_wrappers",
     "#[wexom(tag = \"t\", content = \"c\")] enum E { N(u8), T(u8, String), U() }",
     R"(match *self {
        E::N(ref __field0) => {
            let mut __struct = try!(_wexom::Serializer::serialize_struct(__serializer, "E", 2));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, "t", "N"));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, "c", __field0));
            _wexom::ser::SerializeStruct::end(__struct)
        }
        E::T(ref __field0, ref __field1) => {
            struct __AdjacentlyTagged<'__a> { data: (&'__a u8, &'__a String,), phantom: _wexom::export::PhantomData<E>, }
            impl<'__a> _wexom::Serialize for __AdjacentlyTagged<'__a> {
                fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
                where __S: _wexom::Serializer,
                {
                    let (__field0, __field1,) = self.data;
                    let mut __wexom_state = try!(_wexom::Serializer::serialize_tuple(__serializer, 0 + 1 + 1));
                    try!(_wexom::ser::SerializeTuple::serialize_element(&mut __wexom_state, __field0));
                    try!(_wexom::ser::SerializeTuple::serialize_element(&mut __wexom_state, __field1));
                    _wexom::ser::SerializeTuple::end(__wexom_state)
                }
            }
            let mut __struct = try!(_wexom::Serializer::serialize_struct(__serializer, "E", 2));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, "t", "T"));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, "c", &__AdjacentlyTagged { data: (__field0, __field1,), phantom: _wexom::export::PhantomData::<E>, }));
            _wexom::ser::SerializeStruct::end(__struct)
        }
        E::U() => {
            struct __AdjacentlyTagged { data: (), phantom: _wexom::export::PhantomData<E>, }
            impl _wexom::Serialize for __AdjacentlyTagged {
                fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
                where __S: _wexom::Serializer,
                {
                    let () = self.data;
                    let __wexom_state = try!(_wexom::Serializer::serialize_tuple(__serializer, 0));
                    _wexom::ser::SerializeTuple::end(__wexom_state)
                }
            }
            let mut __struct = try!(_wexom::Serializer::serialize_struct(__serializer, "E", 2));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, "t", "U"));
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __struct, "c", &__AdjacentlyTagged { data: (), phantom: _wexom::export::PhantomData::<E>, }));
            _wexom::ser::SerializeStruct::end(__struct)
        }
     })"},
    {"externally_tagged_flatten",
     "enum E<'a, T> { V { a: &'a T, #[wexom(flatten)] extra: M } }",
     R"(match *self {
        E::V { ref a, ref extra } => {
            struct __EnumFlatten<'__a, 'a: '__a, T: '__a> where T: _wexom::Serialize { data: (&'__a &'a T, &'__a M,), phantom: _wexom::export::PhantomData<E<'a, T>>, }
            impl<'__a, 'a: '__a, T: '__a> _wexom::Serialize for __EnumFlatten<'__a, 'a, T> where T: _wexom::Serialize {
                fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
                where __S: _wexom::Serializer,
                {
                    let (a, extra,) = self.data;
                    let mut __wexom_state = try!(_wexom::Serializer::serialize_map(__serializer, _wexom::export::None));
                    try!(_wexom::ser::SerializeMap::serialize_entry(&mut __wexom_state, "a", a));
                    try!(_wexom::Serialize::serialize(&extra, _wexom::private::ser::FlatMapSerializer(&mut __wexom_state)));
                    _wexom::ser::SerializeMap::end(__wexom_state)
                }
            }
            _wexom::Serializer::serialize_newtype_variant(__serializer, "E", 0u32, "V", &__EnumFlatten { data: (a, extra,), phantom: _wexom::export::PhantomData::<E<'a, T>>, })
        }
     })"},
};

// The generator lambda turns the name field into the test name; without it the cases would be
// numbered, and inserting one would rename those after it.
INSTANTIATE_TEST_SUITE_P(Ser, EnumForms, ::testing::ValuesIn(kEnums),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards the contract between the checks and the generator: if such a variant gets through,
// generation stops instead of emitting code for it.
TEST(EnumForms, TupleVariantUnderAnInternalTagIsUnreachable) {
  // The front end refuses this pair, so the generator is handed it directly.
  Model model("enum E { T(u8, u8) }");
  try {
    // The item has no tag attribute, so building its model raises no error; the tag name "t" comes
    // in as an argument instead. Variant 0 is T(u8, u8), whose two fields make it a tuple variant
    // rather than a newtype.
    serialize_internally_tagged_variant(model.params(), model.data_enum().variants[0], model.cont().attrs, "t");
    // Reached if the call returns normally. A panic skips this line, and without it a silent
    // return would pass the test.
    ADD_FAILURE() << "no panic";
  } catch (const syntax::Panic& panic) {
    // Compares the full text, including the reason after the colon, so a panic raised for some
    // other cause does not satisfy the test.
    EXPECT_STREQ(panic.what(), "internal error: entered unreachable code: checked in wexom_derive_internals");
  }
}

}  // namespace
}  // namespace ser
