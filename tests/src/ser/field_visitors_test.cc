#include "src/ser/field_visitors.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/panic.h"
#include "tests/src/ser/ser_test_util.h"

namespace ser {
namespace {

using testing::Model;
using testing::printed;
using testing::rust;

TEST(FieldVisitors, VariantFieldsAreTheirBindings) {
  Model model(
      "struct T(#[wexom(skip_serializing)] u8, #[wexom(skip_serializing_if = \"p\")] u8, u8);");
  EXPECT_EQ(printed(serialize_tuple_struct_visitor(model.data().fields, model.params(), true,
                                                  TupleTrait::SerializeTupleVariant)),
            rust(R"(
      if !p(__field1) { try!(_wexom::ser::SerializeTupleVariant::serialize_field(&mut __wexom_state, __field1)); }
      try!(_wexom::ser::SerializeTupleVariant::serialize_field(&mut __wexom_state, __field2));
  )"));

  Model named("struct S { #[wexom(skip_serializing_if = \"p\", rename = \"A\")] a: u8, #[wexom(flatten)] b: M }");
  EXPECT_EQ(printed(serialize_struct_visitor(named.data().fields, named.params(), true,
                                            StructTrait::SerializeStructVariant)),
            rust(R"(
      if !p(a) {
          try!(_wexom::ser::SerializeStructVariant::serialize_field(&mut __wexom_state, "A", a));
      } else {
          try!(_wexom::ser::SerializeStructVariant::skip_field(&mut __wexom_state, "A"));
      }
      try!(_wexom::Serialize::serialize(&b, _wexom::private::ser::FlatMapSerializer(&mut __wexom_state)));
  )"));
}

TEST(FieldVisitors, PredicateSeesThePlainFieldAndTheCallTheWrapper) {
  Model model("struct S { #[wexom(skip_serializing_if = \"p\", serialize_with = \"f\")] x: u8 }");
  std::string stmt = printed(
      serialize_struct_visitor(model.data().fields, model.params(), false, StructTrait::SerializeStruct));
  EXPECT_EQ(stmt.rfind(rust("if !p(&self.x)"), 0), 0u) << stmt;
  EXPECT_NE(stmt.find(rust("&__SerializeWith { values: (&self.x,), phantom: _wexom::export::PhantomData::<S>, }")),
            std::string::npos)
      << stmt;
}

TEST(FieldVisitors, GetterOutsideARemoteTypeIsAnInternalError) {
  Model model("#[wexom(remote = \"o::S\")] struct S { #[wexom(getter = \"o::S::a\")] a: u8 }");
  Parameters local = model.params();
  // Works on a copy because the model hands out its parameters as const. The field keeps its
  // getter, which gives the combination that get_member refuses.
  local.is_remote = false;
  try {
    get_member(local, model.data().fields[0], model.data().fields[0].member);
    ADD_FAILURE() << "no panic";
  } catch (const syntax::Panic& panic) {
    EXPECT_STREQ(panic.what(), "internal error: entered unreachable code: getter is only allowed for remote impls");
  }
}

}  // namespace
}  // namespace ser
