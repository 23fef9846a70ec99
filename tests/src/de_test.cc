/*
 * Runs the deserialize derive on item sources and checks its outer parts: the wrapping constant,
 * the impl head with its lifetimes and bounds, the choice of body and the errors recorded before
 * generation. One helper goes from source to squashed output, while the other stops after the
 * model and the preconditions and gives the errors as text. The dispatch and in-place tests bypass
 * the driver and call the body functions on a prepared model.
 */
#include "src/de.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/de/params.h"
#include "src/fragment.h"
#include "src/internals/ast.h"
#include "src/internals/ctxt.h"
#include "syntax/optional.h"
#include "syntax/panic.h"
#include "tests/src/de/de_test_util.h"
#include "tests/src/internals/front_end_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;

// The generated tokens, squashed.
std::string de_expand(std::string_view source) {
  syntax::Item item = internals::testing::parse_source(source);
  Expansion e = de::expand_derive_deserialize(item);
  // The failure has to be recorded here, because the empty string alone could go unnoticed: a
  // check that some text is absent, such as the last one of the heads test, would pass on it.
  if (!e.ok()) {
    ADD_FAILURE() << "errors: " << e.errors()[0].message;
    return {};
  }
  return de_compact(e.tokens());
}

// The errors of the model and the preconditions, with the line and column
// where each starts and ends; generation is not run.
std::vector<std::string> de_errors(std::string_view source) {
  syntax::Item item = internals::testing::parse_source(source);
  internals::Ctxt cx;
  syntax::Optional<internals::ast::Container> cont =
      internals::ast::Container::from_ast(cx, item, internals::Derive::Deserialize);
  // The preconditions run even if reading the item has already recorded errors, provided a model
  // came out. A union yields no model, so its own message is the last.
  if (cont) de::precondition(cx, *cont);
  std::vector<std::string> out;
  // `check()` is called on an rvalue, which gives up the context, so it has to come after the last
  // call that may record an error.
  for (const syntax::Error& error : std::move(cx).check()) {
    // The end column is where the last token of the range starts, not where it stops: for `struct
    // S { ... }` the range 1:1-1:10 ends at the opening brace, and the single token `nope` gives
    // 1:9-1:9.
    out.push_back(std::to_string(error.start.line) + ":" + std::to_string(error.start.column) + "-" +
                  std::to_string(error.end.line) + ":" + std::to_string(error.end.column) + " " + error.message);
  }
  return out;
}

// The implementation inside the wrapping constant.
TEST(DeDriver, TraitFormOfAUnitStruct) {
  std::string out = de_expand("struct Unit;");
  EXPECT_NE(out.find("const_IMPL_DESERIALIZE_FOR_Unit:()={"), std::string::npos);
  EXPECT_NE(out.find("externcratewexomas_wexom;"), std::string::npos);
  EXPECT_NE(out.find("macro_rules!try"), std::string::npos);
  std::size_t impl = out.find("#[automatically_derived]");
  // `substr` throws when the position is past the end, so the test must stop here if the attribute
  // is not found.
  ASSERT_NE(impl, std::string::npos);
  // The comparison runs to the end of the output, which is why the expected text closes with the
  // `};` of the constant.
  EXPECT_EQ(out.substr(impl), de_squash(R"(
      #[automatically_derived]
      impl<'de> _wexom::Deserialize<'de> for Unit {
        fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
        where __D: _wexom::Deserializer<'de>,
        {
          struct __Visitor;
          impl<'de> _wexom::de::Visitor<'de> for __Visitor {
            type Value = Unit;
            fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
              _wexom::export::Formatter::write_str(__formatter, "unitstructUnit")
            }
            #[inline]
            fn visit_unit<__E>(self) -> _wexom::export::Result<Self::Value, __E> where __E: _wexom::de::Error, {
              _wexom::export::Ok(Unit)
            }
          }
          _wexom::Deserializer::deserialize_unit_struct(__deserializer, "Unit", __Visitor)
        }
      }
    };
  )"));
}

struct DeHeadCase {
  const char* item;
  const char* head;  // found in the squashed output
};

TEST(DeDriver, HeadsByLifetimeCratePathAndRemote) {
  // A `&'static str` field replaces `'de` by `'static`, and the impl then introduces no lifetime.
  // The bound on `T` is added after the item's own `where` clause. A remote derive becomes an
  // inherent impl whose function takes the visibility of the local type and returns the remote
  // one, with the local type's generics added when the path has none: `Remote` turns into
  // `Remote<T>`.
  const DeHeadCase cases[] = {
      {"#[wexom(transparent)] struct S { name: &'static str }",
       "forS{fndeserialize<__D>(__deserializer:__D)->_wexom::export::Result<Self,__D::Error>where__D:_wexom::"
       "Deserializer<'static>,{"},
      {"#[wexom(transparent)] struct S { name: &'static str }", "impl_wexom::Deserialize<'static>forS{"},
      {"#[wexom(crate = \"my::path\")] struct S;", "usemy::pathas_wexom;"},
      {"#[wexom(crate = \"my::path\")] struct S;",
       "impl<'de>my::path::Deserialize<'de>forS{fndeserialize<__D>(__deserializer:__D)->my::path::export::"
       "Result<Self,__D::Error>where__D:my::path::Deserializer<'de>,{struct__Visitor;"},
      {"#[wexom(from = \"u8\")] struct S<'a, T> where T: Copy { a: &'a T }",
       "impl<'de,'a,T>_wexom::Deserialize<'de>forS<'a,T>whereT:Copy,T:_wexom::Deserialize<'de>{"},
      {"#[wexom(remote = \"other::Remote\")] pub(crate) struct Local;",
       "impl<'de>Local{pub(crate)fndeserialize<__D>(__deserializer:__D)->_wexom::export::Result<other::Remote,__D::"
       "Error>where__D:_wexom::Deserializer<'de>,{struct__Visitor;"},
      {"#[wexom(remote = \"Remote\", transparent)] struct Local<T> { a: T }",
       "impl<'de,T>Local<T>whereT:_wexom::Deserialize<'de>{fndeserialize<__D>(__deserializer:__D)->_wexom::export::"
       "Result<Remote<T>,__D::Error>where__D:_wexom::Deserializer<'de>,{match_wexom::export::None::<Local<T>>"},
  };
  for (const DeHeadCase& c : cases) {
    SCOPED_TRACE(c.item);
    std::string out = de_expand(c.item);
    EXPECT_NE(out.find(c.head), std::string::npos) << out;
  }
  // The attribute starts the trait impl, and a remote derive writes no trait impl.
  EXPECT_EQ(de_expand("#[wexom(remote = \"R\")] struct L;").find("automatically_derived"), std::string::npos);
}

TEST(DeDriver, BodyDispatchFirstMatchWins) {
  // The first three items could also be handled by their shape, but the attribute decides: `E` is
  // an enum, yet `from` makes it read a `u8`. The plain `struct S;` has no such attribute and
  // falls through to its style.
  const DeHeadCase cases[] = {
      {"#[wexom(transparent)] struct S(u8);", "|__transparent|S{0:__transparent}"},
      {"#[wexom(from = \"u8\")] enum E { A }", "<u8as_wexom::Deserialize>::deserialize(__deserializer)"},
      {"#[wexom(field_identifier)] enum F { A }", "_wexom::Deserializer::deserialize_identifier(__deserializer,"},
      {"struct S;", "deserialize_unit_struct(__deserializer,\"S\",__Visitor)"},
  };
  for (const DeHeadCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel m(c.item);
    EXPECT_NE(de_compact(de::deserialize_body(m.cont(), m.params())).find(c.head), std::string::npos);
  }
}

// Each precondition records at most one error, the sized one first, after
// every error of the front end.
TEST(DeDriver, Preconditions) {
  // The size check fires on a bare slice as the last field of a struct; behind a reference, in a
  // `Box`, as `str` or in an enum variant the type passes. A parameter called `'de` clashes with
  // the lifetime the impl would introduce. A `&'static str` field makes the impl use `'static` and
  // lifts the error, but not when that field is skipped.
  const struct {
    const char* item;
    std::vector<std::string> errors;
  } cases[] = {
      {"struct S { len: u8, data: [u8] }", {"1:1-1:10 cannot deserialize a dynamically sized struct"}},
      {"struct S<'a> { a: &'a [u8] }", {}},
      {"struct S { a: Box<[u8]> }", {}},
      {"struct S { a: str }", {}},
      {"enum E { A(u8, [u8]) }", {}},
      {"struct S<'de> { s: &'de str }", {"1:10-1:11 cannot deserialize when there is a lifetime parameter called 'de"}},
      {"struct S<'de> { s: &'de str, t: &'static str }", {}},
      {"struct S<'de> { s: &'de str, #[wexom(skip_deserializing)] t: &'static str }",
       {"1:10-1:11 cannot deserialize when there is a lifetime parameter called 'de"}},
      {"#[wexom(nope)]\nstruct S<'de> { s: &'de str, d: [u8] }",
       {"1:9-1:9 unknown wexom container attribute `nope`", "1:1-2:15 cannot deserialize a dynamically sized struct",
        "2:10-2:11 cannot deserialize when there is a lifetime parameter called 'de"}},
      {"union U { a: u8 }", {"1:1-1:9 Wexom does not support derive for unions"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(de_errors(c.item), c.errors);
  }
}

TEST(DeDriver, NoInPlaceBody) {
  // For this unit struct the result is an empty optional, so a caller has to test it before
  // reading a body.
  DeModel m("struct S;");
  EXPECT_FALSE(de::deserialize_in_place_body(m.cont(), m.params()).has_value());
}

}  // namespace
