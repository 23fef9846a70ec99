/*
 * Checks the code that expand_derive_serialize generates around a Serialize implementation by
 * comparing printed tokens, without compiling them. expanded() turns item source into that text,
 * contains() looks for a fragment in it, and impl_of() cuts the implementation out of the constant
 * around it. Expected Rust source goes through rust() before it is compared, so the layout of the
 * raw strings need not match the printed spacing. The last test reads the errors of a refused
 * Expansion instead.
 */
#include "src/ser.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/panic.h"
#include "tests/src/ser/ser_test_util.h"

namespace ser {
namespace {

using internals::testing::expect_errors;
using internals::testing::parse_source;
using testing::printed;
using testing::rust;

// Errors of a refused expansion become test failures here and the result is an empty string, so
// tokens() is not read and the caller's comparisons fail as well.
std::string expanded(const char* source) {
  syntax::Item item = parse_source(source);
  Expansion expansion = expand_derive_serialize(item);
  if (!expansion.ok()) {
    for (const syntax::Error& e : expansion.errors()) ADD_FAILURE() << internals::testing::describe(e);
    return {};
  }
  return printed(expansion.tokens());
}

bool contains(const std::string& haystack, const char* rust_source) {
  return haystack.find(rust(rust_source)) != std::string::npos;
}

// The implementation inside the constant: from its first token to the end
// of the constant's block.
std::string impl_of(const std::string& out, const char* first) {
  std::size_t start = out.find(rust(first));
  // The closing brace of the constant's block and its semicolon are cut off through tail. The size
  // check keeps the unsigned length below from wrapping around, and when first is not found the
  // whole output comes back, so the failed comparison prints it.
  const std::string tail = "} ; ";
  if (start == std::string::npos || out.size() < start + tail.size()) return out;
  return out.substr(start, out.size() - tail.size() - start);
}

TEST(SerializeDriver, TraitFrame) {
  std::string out = expanded("struct S<T> { a: T }");
  EXPECT_TRUE(contains(out, "const _IMPL_SERIALIZE_FOR_S: () =")) << out;
  EXPECT_EQ(impl_of(out, "#[automatically_derived]"), rust(R"(
      #[automatically_derived]
      impl<T> _wexom::Serialize for S<T> where T: _wexom::Serialize {
          fn serialize<__S>(&self, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
          where __S: _wexom::Serializer,
          {
              let mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, "S", false as usize + 1));
              try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, "a", &self.a));
              _wexom::ser::SerializeStruct::end(__wexom_state)
          }
      }
  )"));
}

TEST(SerializeDriver, CratePathNamesTheTraitDirectly) {
  // The given path appears in the trait, Result and Serializer of the frame, while the body still
  // says `_wexom`, which the `use` line makes valid.
  std::string out = expanded("#[wexom(crate = \"my::rt\")] struct S;");
  EXPECT_TRUE(contains(out, "use my::rt as _wexom;")) << out;
  EXPECT_EQ(impl_of(out, "#[automatically_derived]"), rust(R"(
      #[automatically_derived]
      impl my::rt::Serialize for S {
          fn serialize<__S>(&self, __serializer: __S) -> my::rt::export::Result<__S::Ok, __S::Error>
          where __S: my::rt::Serializer,
          { _wexom::Serializer::serialize_unit_struct(__serializer, "S") }
      }
  )"));
}

TEST(SerializeDriver, RemoteFrameIsAnInherentFunction) {
  // The value arrives as the parameter `__self`, since an inherent function on the local Pair
  // cannot take `other::Pair` as self. The struct's visibility carries over: `pub struct Pair`
  // gives `pub fn`, the private Unit below a plain `fn`.
  std::string out = expanded("#[wexom(remote = \"other::Pair\")] pub struct Pair<T> { a: T }");
  EXPECT_EQ(out.find(rust("#[automatically_derived]")), std::string::npos) << out;
  EXPECT_EQ(impl_of(out, "impl<T> Pair<T>"), rust(R"(
      impl<T> Pair<T> where T: _wexom::Serialize {
          pub fn serialize<__S>(__self: &other::Pair<T>, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
          where __S: _wexom::Serializer,
          {
              match _wexom::export::None::<Pair<T>> {
                  _wexom::export::Some(Pair { a: ref __v0 }) => {}
                  _ => {}
              }
              let mut __wexom_state = try!(_wexom::Serializer::serialize_struct(__serializer, "Pair", false as usize + 1));
              try!(_wexom::ser::SerializeStruct::serialize_field(&mut __wexom_state, "a", _wexom::private::ser::constrain::<T>(&__self.a)));
              _wexom::ser::SerializeStruct::end(__wexom_state)
          }
      }
  )"));

  std::string private_ = expanded("#[wexom(remote = \"other::Unit\")] struct Unit;");
  EXPECT_EQ(impl_of(private_, "impl Unit"), rust(R"(
      impl Unit {
          fn serialize<__S>(__self: &other::Unit, __serializer: __S) -> _wexom::export::Result<__S::Ok, __S::Error>
          where __S: _wexom::Serializer,
          { _wexom::Serializer::serialize_unit_struct(__serializer, "Unit") }
      }
  )"));
}

TEST(SerializeDriver, IdentifierTypesAreRefusedAfterEveryOtherProblem) {
  struct Case {
    const char* item;
    const char* message;
  };
  for (Case c : {Case{"#[wexom(field_identifier, bogus)]\nenum E { A }", "field identifiers cannot be serialized"},
                 Case{"#[wexom(variant_identifier, bogus)]\nenum E { A }",
                      "variant identifiers cannot be serialized"}}) {
    syntax::Item item = parse_source(c.item);
    Expansion expansion = expand_derive_serialize(item);
    ASSERT_FALSE(expansion.ok()) << c.item;
    ASSERT_EQ(expansion.errors().size(), 2u) << c.item;
    EXPECT_EQ(expansion.errors()[1].message, c.message);
    EXPECT_EQ(expansion.errors()[1].start.line, 1u);  // the whole item, from its first token
    EXPECT_EQ(expansion.errors()[1].end.line, 2u);
  }
}

}  // namespace
}  // namespace ser
