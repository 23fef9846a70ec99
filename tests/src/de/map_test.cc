/*
 * Builds a model from a short item source, generates the body that reads its fields from a map and
 * compares the result with expected code. Two tests compare a whole body as squashed text, which
 * fixes the order of slots, key loop, missing-field checks and final value; the table test looks
 * for single pieces instead. The span test works on the tokens themselves, because spans are lost
 * once the body is text. The fields and the container's attributes are passed separately, which
 * lets one enum variant be generated on its own.
 */
#include "src/de/map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/de/identifier.h"
#include "src/de/struct_.h"
#include "src/internals/ast.h"
#include "syntax/quote.h"
#include "syntax/spanned.h"
#include "tests/src/de/forms_test_util.h"

namespace {

using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;
using de_testing::forms_contains;
using de_testing::forms_expect;
using de_testing::FormsCase;
using de_testing::forms_expect_in_order;
using de_testing::forms_find_ident;

// The map body with the identifier entries of its keyed fields.
fragment::Fragment map_of(const syntax::TokenStream& struct_path, const DeModel& model,
                          const std::vector<internals::ast::Field>& fields) {
  // The flatten mark and the treatment of unknown keys come from the container's attributes, not
  // from `fields`, so a caller may pass the fields of one variant and still get the settings of
  // its enum. The entries are built from the same `fields` that are passed beside them, so both
  // describe one list.
  return de::deserialize_map(struct_path, model.params(), fields, de::struct_field_entries(fields, true),
                             model.cont().attrs);
}

// Works for structs named `S`: the path is fixed to `S` whatever the item is called, and
// `as_struct()` is read without a null check, so an enum model has to go through `map_of` instead.
std::string map_body(const DeModel& model) {
  syntax::TokenStream struct_path = syntax::quote(WEXOM_TEMPLATE("S"));
  return de_compact(map_of(struct_path, model, model.cont().data.as_struct()->fields));
}

// Each slot starts as `None`, and a key whose slot is already `Some` returns the duplicate error
// before the second value is read. Slots still empty after the loop go to `missing_field`: for
// input with `a` alone, `__field0` unwraps and `__field1` asks for `b`. The `_` arm must still
// read the value it ignores, since a map access alternates between keys and values.
TEST(DeMapBody, PlainStructInFull) {
  DeModel model("struct S { a: u8, b: u8 }");
  EXPECT_EQ(map_body(model), de_squash(R"(
    let mut __field0: _wexom::export::Option<u8> = _wexom::export::None;
    let mut __field1: _wexom::export::Option<u8> = _wexom::export::None;
    while let _wexom::export::Some(__key) = try!(_wexom::de::MapAccess::next_key::<__Field>(&mut __map)) {
      match __key {
        __Field::__field0 => {
          if _wexom::export::Option::is_some(&__field0) {
            return _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field("a"));
          }
          __field0 = _wexom::export::Some(try!(_wexom::de::MapAccess::next_value::<u8>(&mut __map)));
        }
        __Field::__field1 => {
          if _wexom::export::Option::is_some(&__field1) {
            return _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field("b"));
          }
          __field1 = _wexom::export::Some(try!(_wexom::de::MapAccess::next_value::<u8>(&mut __map)));
        }
        _ => {
          let _ = try!(_wexom::de::MapAccess::next_value::<_wexom::de::IgnoredAny>(&mut __map));
        }
      }
    }
    let __field0 = match __field0 {
      _wexom::export::Some(__field0) => __field0,
      _wexom::export::None => try!(_wexom::private::de::missing_field("a")),
    };
    let __field1 = match __field1 {
      _wexom::export::Some(__field1) => __field1,
      _wexom::export::None => try!(_wexom::private::de::missing_field("b")),
    };
    _wexom::export::Ok(S { a: __field0, b: __field1 })
  )"));
}

// The flattened field keeps index 1 but has no slot and no arm: pairs with a key other than `a`
// are pushed to `__collect` as `Some`, and `rest` is read from there after the loop. The
// unknown-field check has to follow that read, because it reports the first entry that is still
// `Some`; placed earlier, it would reject keys that belong to `rest`.
TEST(DeMapBody, FlattenedFieldInFull) {
  DeModel model("#[wexom(deny_unknown_fields)] struct S { a: u8, #[wexom(flatten)] rest: Rest }");
  EXPECT_EQ(map_body(model), de_squash(R"(
    let mut __field0: _wexom::export::Option<u8> = _wexom::export::None;
    let mut __collect = _wexom::export::Vec::<_wexom::export::Option<(_wexom::private::de::Content,
                                                                      _wexom::private::de::Content)>>::new();
    while let _wexom::export::Some(__key) = try!(_wexom::de::MapAccess::next_key::<__Field>(&mut __map)) {
      match __key {
        __Field::__field0 => {
          if _wexom::export::Option::is_some(&__field0) {
            return _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field("a"));
          }
          __field0 = _wexom::export::Some(try!(_wexom::de::MapAccess::next_value::<u8>(&mut __map)));
        }
        __Field::__other(__name) => {
          __collect.push(_wexom::export::Some((__name, try!(_wexom::de::MapAccess::next_value(&mut __map)))));
        }
      }
    }
    let __field0 = match __field0 {
      _wexom::export::Some(__field0) => __field0,
      _wexom::export::None => try!(_wexom::private::de::missing_field("a")),
    };
    let __field1: Rest = try!(_wexom::de::Deserialize::deserialize(
      _wexom::private::de::FlatMapDeserializer(&mut __collect, _wexom::export::PhantomData)));
    if let _wexom::export::Some(_wexom::export::Some((__key, _))) =
      __collect.into_iter().filter(_wexom::export::Option::is_some).next() {
      if let _wexom::export::Some(__key) = __key.as_str() {
        return _wexom::export::Err(_wexom::de::Error::custom(format_args!("unknown field `{}`", &__key)));
      } else {
        return _wexom::export::Err(_wexom::de::Error::custom(format_args!("unexpected map key")));
      }
    }
    _wexom::export::Ok(S { a: __field0, rest: __field1 })
  )"));
}

TEST(DeMapBody, KeyLoopFormsAndSegments) {
  // In each row the first list holds forms the body must contain and the second forms it must
  // lack. Field numbers follow the position in the struct, skipped fields included: with `b`
  // skipped, `a` and `c` get 0 and 2, and `__field1` does not appear. When no field is left to
  // read, `deny_unknown_fields` replaces the loop with a single `next_key`, while without it the
  // loop stays and discards the values.
  const FormsCase cases[] = {
      {"#[wexom(deny_unknown_fields)] struct S { a: u8 }", {"__Field::__field0 => {"}, {"_ =>", "__other"}},
      {"struct S { a: u8, #[wexom(skip_deserializing)] b: u8, c: u8 }",
       {"let mut __field0:", "let mut __field2:", "__Field::__field2 =>",
        "_wexom::export::Ok(S { a: __field0, b: _wexom::export::Default::default(), c: __field2 })"},
       {"__field1"}},
      {"#[wexom(deny_unknown_fields)] struct S { #[wexom(skip_deserializing)] a: u8 }",
       {"_wexom::export::Option::map(try!(_wexom::de::MapAccess::next_key::<__Field>(&mut __map)), "
        "|__impossible| match __impossible {});",
        "_wexom::export::Ok(S { a: _wexom::export::Default::default() })"},
       {"while"}},
      {"#[wexom(deny_unknown_fields)] struct S {}",
       {"match __impossible {}); _wexom::export::Ok(S {})"}, {"while"}},
      {"struct S { #[wexom(skip_deserializing)] a: u8 }",
       {"match __key { _ => { let _ = try!(_wexom::de::MapAccess::next_value::<_wexom::de::IgnoredAny>(&mut "
        "__map)); } }"},
       {"__Field::"}},
      {R"(struct S { #[wexom(rename = "x")] a: u8 })", {"duplicate_field(\"x\")", "missing_field(\"x\")"}, {}},
      {"#[wexom(default)] struct S { a: u8 }",
       {"while", "let __default: Self::Value = _wexom::export::Default::default();",
        "_wexom::export::None => __default.a,"},
       {}},
      {R"(#[wexom(default = "make")] struct S { a: u8 })", {"let __default: Self::Value = make();"}, {}},
      {R"(struct S { #[wexom(deserialize_with = "f")] a: u8 })",
       {"__field0 = _wexom::export::Some({ struct __DeserializeWith<'de>",
        "match _wexom::de::MapAccess::next_value::<__DeserializeWith<'de>>(&mut __map) {"
        " _wexom::export::Ok(__wrapper) => __wrapper.value,"
        " _wexom::export::Err(__err) => { return _wexom::export::Err(__err); } } });",
        "_wexom::export::None => return _wexom::export::Err(<__A::Error as "
        "_wexom::de::Error>::missing_field(\"a\")),"},
       {}},
      {R"(struct S { a: u8, #[wexom(flatten, deserialize_with = "f")] rest: Rest })",
       {"let __field1: Rest = try!(f(_wexom::private::de::FlatMapDeserializer(&mut __collect, "
        "_wexom::export::PhantomData)));"},
       {"unknown field"}},
      {R"(#[wexom(remote = "other::S")] struct S { #[wexom(getter = "other::S::a")] a: u8 })",
       {"_wexom::export::Ok(_wexom::export::Into::<other::S>::into(S { a: __field0 }))"}, {}},
  };
  for (const FormsCase& c : cases) {
    // The checks run inside a helper, so without the trace a failure would not tell which row it
    // came from.
    SCOPED_TRACE(c.item);
    DeModel model(c.item);
    forms_expect(map_body(model), c);
  }
}

// `has_flatten` belongs to the whole enum: a struct variant without
// flattened fields of its own still keeps unknown keys, and rejects them
// under `deny_unknown_fields`.
TEST(DeMapBody, FlattenOfAnotherVariantCounts) {
  // `A` has no fields and the flattened one is in `B`, so a generator that looked at the passed
  // fields alone would find nothing flattened.
  DeModel model("#[wexom(deny_unknown_fields)] enum E { A {}, B { #[wexom(flatten)] rest: Rest } }");
  const internals::ast::Variant& variant = model.cont().data.as_enum()->variants[0];
  syntax::TokenStream struct_path = syntax::quote(WEXOM_TEMPLATE("E::A"));
  std::string out =
      de_compact(map_of(struct_path, model, variant.fields));
  // `__other` stands right after the opening brace of the match, so no numbered arm precedes it.
  // The unknown key is reported after the loop and before the value is built.
  forms_expect_in_order(out, {"let mut __collect", "match __key { __Field::__other(__name) => {",
                              "\"unknown field `{}`\"", "_wexom::export::Ok(E::A {})"});
  // An empty field list under `deny_unknown_fields` gives the `__impossible` form for a plain
  // struct, so its absence shows that the flatten mark takes precedence.
  EXPECT_FALSE(forms_contains(out, "__impossible"));
}

// A keyed field's `next_value` and a flattened field's `deserialize` carry
// the field's span; the wrapper of a `deserialize_with` field is read at
// the call site.
TEST(DeMapBody, RuntimePathsAtTheField) {
  DeModel model(R"(struct S {
    a: u8,
    #[wexom(flatten)] rest: R })");
  const std::vector<internals::ast::Field>& fields = model.cont().data.as_struct()->fields;
  syntax::TokenStream struct_path = syntax::quote(WEXOM_TEMPLATE("S"));
  fragment::Fragment body = map_of(struct_path, model, fields);
  // The call of interest is the one in the arm of `a`; the `__other` arm calls `next_value` too,
  // but later in the body. The result is dereferenced unchecked, so the identifier has to be
  // present.
  EXPECT_EQ(forms_find_ident(body.tokens(), "next_value")->span, syntax::first_span(fields[0].original));
  EXPECT_EQ(forms_find_ident(body.tokens(), "Deserialize")->span, syntax::first_span(fields[1].original));
  // If the fields themselves had the call-site span, the two comparisons above could hold without
  // showing that a source position was carried over.
  EXPECT_NE(syntax::first_span(fields[0].original), syntax::Span::call_site());

  DeModel with(R"(struct S {
    #[wexom(deserialize_with = "f")] c: u8 })");
  fragment::Fragment wrapped = map_of(struct_path, with, with.cont().data.as_struct()->fields);
  EXPECT_EQ(forms_find_ident(wrapped.tokens(), "next_value")->span, syntax::Span::call_site());
}

}  // namespace
