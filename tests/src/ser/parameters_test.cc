#include "src/ser/parameters.h"

#include <gtest/gtest.h>

#include "syntax/generics.h"
#include "tests/src/ser/ser_test_util.h"

namespace ser {
namespace {

using testing::Model;
using testing::printed;
using testing::rust;

std::string where_of(const Parameters& params) {
  syntax::TokenStream out;
  to_tokens(syntax::split_for_impl(*params.generics).where_clause, out);
  return printed(out);
}

std::string impl_generics_of(const Parameters& params) {
  syntax::TokenStream out;
  to_tokens(syntax::split_for_impl(*params.generics).impl_generics, out);
  return printed(out);
}

TEST(Parameters, LocalAndRemote) {
  Model local("struct r#Raw { a: u8 }");
  EXPECT_EQ(local.params().self_var.name, "self");
  EXPECT_FALSE(local.params().is_remote);
  // A raw identifier keeps its r# prefix here.
  EXPECT_EQ(local.params().type_name(), "r#Raw");

  Model remote("#[wexom(remote = \"other::Thing<u8>\")] struct Local { a: u8 }");
  EXPECT_EQ(remote.params().self_var.name, "__self");
  EXPECT_TRUE(remote.params().is_remote);
  // Only the last path segment remains: other::Thing<u8> gives Thing, without module or arguments.
  EXPECT_EQ(remote.params().type_name(), "Thing");
}

struct BoundCase {
  const char* name;
  const char* item;
  const char* where_clause;
};

class BuildGenerics : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BuildGenerics, WhereClause) {
  Model model(GetParam().item);
  EXPECT_EQ(where_of(model.params()), rust(GetParam().where_clause));
}

// Inferred bounds follow the order of the type parameters, not of the fields: S<T, U> with a: U
// first still lists T before U. A field's own bound replaces inference for that field alone, a
// container bound for the whole type. Written where predicates come first.
const BoundCase kBounds[] = {
    {"inferred", "struct S<T, U> { a: U, b: Vec<T> }", "where T: _wexom::Serialize, U: _wexom::Serialize"},
    {"skipped_with_and_phantom_need_nothing",
     "struct S<T, U, V> { #[wexom(skip_serializing)] a: T, #[wexom(serialize_with = \"f\")] b: U, c: "
     "PhantomData<V> }",
     ""},
    {"skipped_variant_needs_nothing",
     "enum E<T, U> { #[wexom(skip_serializing)] A(T), #[wexom(serialize_with = \"f\")] B(U) }", ""},
    {"field_bound_kept_others_inferred",
     "struct S<T, U> where T: Copy { #[wexom(bound = \"T: Tr\")] a: T, b: U }",
     "where T: Copy, T: Tr, U: _wexom::Serialize"},
    {"container_bound_replaces_inference", "#[wexom(bound = \"T: Tr\")] struct S<T> { a: T }", "where T: Tr"},
    {"empty_bound_turns_inference_off", "#[wexom(bound = \"\")] struct S<T> { a: T }", ""},
};

INSTANTIATE_TEST_SUITE_P(Ser, BuildGenerics, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Rust rejects parameter defaults in an impl header, so they have to go while the type of the
// const parameter stays.
TEST(BuildGenerics, DefaultsAreDropped) {
  Model model("struct S<T = u8, const N: usize = 3> { a: [T; N] }");
  EXPECT_EQ(impl_generics_of(model.params()), rust("<T, const N: usize>"));
}

}  // namespace
}  // namespace ser
