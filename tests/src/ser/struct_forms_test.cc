/*
 * Checks the body generated to serialize a struct in its various forms: unit, newtype, tuple,
 * braced, map, remote, transparent and converted. The table cases run from source text through
 * serialize_body to a token comparison with expected Rust. Two further tests look at what this
 * comparison cannot show: the panic when an enum reaches the transparent form, and the source
 * lines carried by the generated callee paths.
 */
#include "src/ser/struct_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "src/fragment.h"
#include "src/ser.h"
#include "syntax/panic.h"
#include "syntax/quote.h"
#include "tests/src/ser/ser_test_util.h"

namespace ser {
namespace {

using testing::Model;
using testing::rust;

// The body as the dispatch chooses it, printed where an expression stands:
// a block body shows its braces, an expression body stands bare.
std::string body_of(const Model& model) {
  // Starts empty, as to_tokens adds to the stream it is given.
  syntax::TokenStream out;
  to_tokens(fragment::Expr{serialize_body(model.cont(), model.params())}, out);
  return testing::printed(out);
}

struct FormCase {
  // Names the form and the rule under test; gtest accepts letters, digits and underscores here and
  // needs the names to be unique.
  const char* name;
  const char* item;
  // Includes the outer braces where the form needs statements, as for tuples, and omits them where
  // a single call is enough, as for unit structs.
  const char* body;
};

class StructForms : public ::testing::TestWithParam<FormCase> {};

// Compares the complete body, so the declared length and the statements that write the fields are
// checked together.
TEST_P(StructForms, BodyIsThePartsTemplate) {
  Model model(GetParam().item);
  EXPECT_EQ(body_of(model), rust(GetParam().body));
}

// A braced struct's length starts with the tag as a bool: false as usize + 1 + if p(&self.bc) { 0
// } else { 1 } is 2 when p is false and 1 when it is true. Skipped fields add no term, and a
// flattened field replaces the sum by None. The state is declared mut only when something is
// written to it, because Rust warns about an unneeded mut. A newtype ignores both skip attributes.
// Remote fields pass through constrain with their declared type, but the transparent form reaches
// the field directly.
const FormCase kForms[] = {
    {"unit", "struct Unit;", R"(_wexom::Serializer::serialize_unit_struct(__serializer, "Unit"))"},
    {"newtype_ignores_skips", "struct N(#[wexom(skip_serializing, skip_serializing_if = \"p\")] u8);",
     R"(_wexom::Serializer::serialize_newtype_struct(__serializer, "N", &self.0))"},
    {"tuple_keeps_positions",
     "struct T(#[wexom(skip_serializing)] u8, u8, #[wexom(skip_serializing_if = \"z\")] u8);",
     R"({
        let mut __wexom_state = try!(_wexom::Serializer::serialize_tuple_struct(__serializer, "T", 0 + 1 + if z(&self.2) { 0 } else { 1 }));
        try!(_wexom::ser::SerializeTupleStruct::serialize_field(&mut __wexom_state, &self.1));
        if !z(&self.2) { try!(_wexom::ser::SerializeTupleStruct::serialize_field(&mut __wexom_state, &self.2)); }
        _wexom::ser::SerializeTupleStruct::end(__wexom_state)
     })"},
    {"tuple_all_skipped", "struct T(#[wexom(skip_serializing)] u8, #[wexom(skip_serializing)] u8);",
     R"({
        let __wexom_state = try!(_wexom::Serializer::serialize_tuple_struct(__serializer, "T", 0));
        _wexom::ser::SerializeTupleStruct::end(__wexom_state)
     })"},
    {"braced_empty", "struct S {}",
     R"({
        let __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, "S", false as usize));
        _wexom::ser::SerializeStruct::end(__wexom_state)
     })"},
    {"braced_empty_tagged", "#[wexom(tag = \"t\")] struct S {}",
     R"({
        let mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, "S", true as usize));
        try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, "t", "S"));
        _wexom::ser::SerializeStruct::end(__wexom_state)
     })"},
    {"braced_renames_and_predicate",
     "#[wexom(rename = \"X\", rename_all = \"UPPERCASE\")] struct S { #[wexom(rename = \"k\")] a: u8, "
     "#[wexom(skip_serializing_if = \"p\")] bc: u8, #[wexom(skip_serializing)] d: u8 }",
     R"({
        let mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, "X", false as usize + 1 + if p(&self.bc) { 0 } else { 1 }));
        try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, "k", &self.a));
        if !p(&self.bc) {
            try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, "BC", &self.bc));
        } else {
            try!(_wexom::ser::SerializeStruct::skip_field(&mut __wexom_state, "BC"));
        }
        _wexom::ser::SerializeStruct::end(__wexom_state)
     })"},
    {"map_without_serialized_fields", "struct M { #[wexom(flatten, skip_serializing)] m: X }",
     R"({
        let __wexom_state = try!(_wexom::Serializer::serialize_map(__serializer, _wexom::export::None));
        _wexom::ser::SerializeMap::end(__wexom_state)
     })"},
    {"map_with_tag_flatten_and_predicate",
     "#[wexom(tag = \"t\")] struct M { a: u8, #[wexom(flatten)] m: X, #[wexom(skip_serializing_if = \"p\")] c: u8 }",
     R"({
        let mut __wexom_state = try!(_wexom::Serializer::serialize_map(__serializer, _wexom::export::None));
        try!(_wexom::ser::SerializeMap::serialize_entry(&mut __wexom_state, "t", "M"));
        try!(_wexom::ser::SerializeMap::serialize_entry(&mut __wexom_state, "a", &self.a));
        try!(_wexom::Serialize::serialize(&&self.m, _wexom::private::ser::FlatMapSerializer(&mut __wexom_state)));
        if !p(&self.c) { try!(_wexom::ser::SerializeMap::serialize_entry(&mut __wexom_state, "c", &self.c)); }
        _wexom::ser::SerializeMap::end(__wexom_state)
     })"},
    {"remote_fields_and_getter",
     "#[wexom(remote = \"other::Thing\")] struct L { #[wexom(getter = \"other::Thing::a\")] a: u8, b: u16 }",
     R"({
        let mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, "L", false as usize + 1 + 1));
        try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, "a", _wexom::private::ser::constrain::<u8>(&other::Thing::a(__self))));
        try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, "b", _wexom::private::ser::constrain::<u16>(&__self.b)));
        _wexom::ser::SerializeStruct::end(__wexom_state)
     })"},
    {"remote_newtype", "#[wexom(remote = \"other::Id\")] struct L(u8);",
     R"(_wexom::Serializer::serialize_newtype_struct(__serializer, "L", _wexom::private::ser::constrain::<u8>(&__self.0)))"},
    {"transparent_reaches_the_field_directly",
     "#[wexom(transparent, remote = \"o::W\")] struct W { #[wexom(skip)] m: u8, v: u8 }",
     R"({ _wexom::Serialize::serialize(&__self.v, __serializer) })"},
    {"transparent_with", "#[wexom(transparent)] struct W(#[wexom(serialize_with = \"f\")] u8);",
     R"({ f(&self.0, __serializer) })"},
    {"into", "#[wexom(into = \"u32\")] struct I(u8);",
     R"({ _wexom::Serialize::serialize(&_wexom::export::Into::<u32>::into(_wexom::export::Clone::clone(self)), __serializer) })"},
};

// The names show up in the test output and in filters, so a single form can be run by name.
INSTANTIATE_TEST_SUITE_P(Ser, StructForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StructForms, TransparentEnumIsUnreachable) {
  // The checks refuse `transparent` on an enum, so the form is handed one
  // directly.
  Model model("enum E { A(u8) }");
  // The catch names syntax::Panic, so an exception of another type leaves the test body and gtest
  // reports it as a failure.
  try {
    serialize_transparent(model.cont(), model.params());
    ADD_FAILURE() << "no panic";
  } catch (const syntax::Panic& panic) {
    // This message ends without a reason, unlike the unreachable cases that append one after a
    // colon; the comparison is exact.
    EXPECT_STREQ(panic.what(), "internal error: entered unreachable code");
  }
}

// Rust reports a type error at the span of the tokens involved, so a callee with the field's span
// makes the message point at that field.
TEST(StructForms, CalleePathsCarryTheFieldSpan) {
  Model model("struct S {\n  a: u8,\n  #[wexom(flatten)]\n  m: X,\n}");
  syntax::TokenStream body;
  // Stmts leaves out the outer braces that Expr would add. The loop below does not descend into
  // groups, so with braces it would see one group and find no callee.
  to_tokens(fragment::Stmts{serialize_body(model.cont(), model.params())}, body);
  std::vector<std::uint32_t> lines_of_wexom;
  for (const syntax::TokenTree& tree : body) {
    const syntax::Group* group = tree.group();
    // Keeps the argument groups of try! that start with a _wexom path. The final
    // end(__wexom_state) call is passed over, since its group starts with the state variable.
    if (group == nullptr || group->stream.empty() || !group->stream[0].is_ident("_wexom")) continue;
    lines_of_wexom.push_back(group->stream[0].span().line);
  }
  // The two field statements: the callee inside each `try!(...)`.
  ASSERT_EQ(lines_of_wexom.size(), 3u);
  EXPECT_EQ(lines_of_wexom[0], 0u);  // serialize_map, the call site
  EXPECT_EQ(lines_of_wexom[1], 2u);
  EXPECT_EQ(lines_of_wexom[2], 3u);  // the field's attribute starts it
}

}  // namespace
}  // namespace ser
