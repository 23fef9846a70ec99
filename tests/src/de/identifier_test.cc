#include "src/de/identifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ast.h"
#include "syntax/optional.h"
#include "syntax/quote.h"
#include "tests/src/de/de_test_util.h"

namespace {

using de::IdentifierEntry;
using de_testing::de_compact;
using de_testing::de_squash;
using de_testing::DeModel;

IdentifierEntry id_entry(const char* name, const char* ident, std::vector<std::string> aliases) {
  return de::identifier_entry(name, syntax::Ident{ident, syntax::Span::call_site()}, std::move(aliases));
}

std::string id_methods(const std::vector<IdentifierEntry>& fields, bool is_variant,
                       syntax::Optional<syntax::TokenStream> fallthrough = std::nullopt, bool collect = false) {
  syntax::TokenStream this_ = syntax::quote(WEXOM_TEMPLATE("__Field"));
  return de_compact(de::deserialize_identifier(this_, fields, is_variant, std::move(fallthrough), collect));
}

// Only `rust` is squashed here, so `out` must already be compact or nothing with a space in it can
// match.
bool id_contains(const std::string& out, std::string_view rust) {
  return out.find(de_squash(rust)) != std::string::npos;
}

TEST(DeIdentifierMethods, IndexFormInFull) {
  // An index is the entry's position in this list, not the number in its identifier: `1u64`
  // selects `__field2`. The limit in the error counts entries, so it is 2 although there are three
  // aliases. Bytes that match nothing are first turned into text, because the unknown field error
  // takes a string.
  std::vector<IdentifierEntry> fields = {id_entry("a", "__field0", {"x", "a"}), id_entry("c", "__field2", {"c"})};
  // The literals below are written without spaces, "fieldidentifier" for one, since the compact
  // text loses the spaces inside string literals too.
  EXPECT_EQ(id_methods(fields, false), de_squash(R"(
    fn expecting(&self, __formatter: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
      _wexom::export::Formatter::write_str(__formatter, "fieldidentifier")
    }
    fn visit_u64<__E>(self, __value: u64) -> _wexom::export::Result<Self::Value, __E> where __E: _wexom::de::Error, {
      match __value {
        0u64 => _wexom::export::Ok(__Field::__field0),
        1u64 => _wexom::export::Ok(__Field::__field2),
        _ => _wexom::export::Err(_wexom::de::Error::invalid_value(_wexom::de::Unexpected::Unsigned(__value),
                                                                  &"fieldindex0<=i<2",))
      }
    }
    fn visit_str<__E>(self, __value: &str) -> _wexom::export::Result<Self::Value, __E> where __E: _wexom::de::Error, {
      match __value {
        "x" => _wexom::export::Ok(__Field::__field0),
        "a" => _wexom::export::Ok(__Field::__field0),
        "c" => _wexom::export::Ok(__Field::__field2),
        _ => { _wexom::export::Err(_wexom::de::Error::unknown_field(__value, FIELDS)) }
      }
    }
    fn visit_bytes<__E>(self, __value: &[u8]) -> _wexom::export::Result<Self::Value, __E> where __E: _wexom::de::Error, {
      match __value {
        b"x" => _wexom::export::Ok(__Field::__field0),
        b"a" => _wexom::export::Ok(__Field::__field0),
        b"c" => _wexom::export::Ok(__Field::__field2),
        _ => {
          let __value = &_wexom::export::from_utf8_lossy(__value);
          _wexom::export::Err(_wexom::de::Error::unknown_field(__value, FIELDS))
        }
      }
    }
  )"));
}

TEST(DeIdentifierMethods, VariantsNoEntriesAndFallthrough) {
  // With no entries the match keeps just its last arm, so any index is refused and the range reads
  // 0 <= i < 0.
  std::string none = id_methods({}, true);
  EXPECT_TRUE(id_contains(none, "\"variant identifier\""));
  EXPECT_TRUE(id_contains(none, "match __value { _ => _wexom::export::Err(_wexom::de::Error::invalid_value("
                                "_wexom::de::Unexpected::Unsigned(__value), &\"variant index 0 <= i < 0\",)) }"));
  EXPECT_TRUE(id_contains(none, "unknown_variant(__value, VARIANTS)"));

  std::string with = id_methods({id_entry("a", "__field0", {"a"})}, true,
                                syntax::quote(WEXOM_TEMPLATE("_wexom::export::Ok(__Field::__field0)")));
  // The fallthrough replaces the unknown name error, so neither the lossy text made for that error
  // nor the `VARIANTS` list is needed any more.
  EXPECT_FALSE(id_contains(with, "from_utf8_lossy"));
  EXPECT_FALSE(id_contains(with, "VARIANTS"));
  EXPECT_TRUE(id_contains(with, "_ => { _wexom::export::Ok(__Field::__field0) }"));
  EXPECT_TRUE(id_contains(with, "invalid_value"));  // an index never falls through
}

// Names are written so that the literals denote exactly their text and
// their UTF-8 bytes.
TEST(DeIdentifierMethods, NamesAreEscaped) {
  // The name is q, a quote, a backslash and é. A Rust string literal can hold é as it is, but a
  // byte string literal takes only ASCII, so its two UTF-8 bytes are written as `\xc3\xa9`.
  std::string out = id_methods({id_entry("q\"\\é", "__field0", {"q\"\\é"})}, false);
  EXPECT_NE(out.find(R"("q\"\\é"=>)"), std::string::npos) << out;
  EXPECT_NE(out.find(R"(b"q\"\\\xc3\xa9"=>)"), std::string::npos) << out;
}

TEST(DeIdentifierMethods, CollectFormCapturesEveryOtherValue) {
  std::string out = id_methods({id_entry("a", "__field0", {"a"})}, false,
                               syntax::quote(WEXOM_TEMPLATE("_wexom::export::Ok(__Field::__other(__value))")), true);
  // Listed in the order the methods are printed: each search starts at the previous hit, so a
  // method that moved ahead of its neighbour would not be found.
  const char* methods[] = {"visit_bool", "visit_i8",   "visit_i16", "visit_i32",          "visit_i64",
                           "visit_u8",   "visit_u16",  "visit_u32", "visit_u64",          "visit_f32",
                           "visit_f64",  "visit_char", "visit_unit", "visit_borrowed_str", "visit_borrowed_bytes",
                           "visit_str",  "visit_bytes"};
  std::size_t at = out.find("fnexpecting");
  for (const char* m : methods) {
    SCOPED_TRACE(m);
    std::size_t next = out.find(std::string("fn") + m + "<__E>", at);
    ASSERT_NE(next, std::string::npos);
    at = next;
  }
  // A number is wrapped in its own `Content` variant right in the call, and the unit method has no
  // `__value` to wrap.
  EXPECT_TRUE(id_contains(out, "fn visit_u64<__E>(self, __value: u64) -> _wexom::export::Result<Self::Value, __E> "
                               "where __E: _wexom::de::Error, { _wexom::export::Ok(__Field::__other("
                               "_wexom::private::de::Content::U64(__value))) }"));
  EXPECT_TRUE(id_contains(out, "_wexom::export::Ok(__Field::__other(_wexom::private::de::Content::Unit))"));
  EXPECT_TRUE(id_contains(out, "__value: &'de str"));
  // Names rebind `__value` to a `Content` before the fallthrough uses it. The borrowed methods
  // keep the reference, which lives as long as the input, while the other two copy, as their
  // argument may not outlive the call.
  for (const char* capture :
       {"let __value = _wexom::private::de::Content::Str(__value);",
        "let __value = _wexom::private::de::Content::Bytes(__value);",
        "let __value = _wexom::private::de::Content::String(_wexom::export::ToString::to_string(__value));",
        "let __value = _wexom::private::de::Content::ByteBuf(__value.to_vec());"}) {
    EXPECT_TRUE(id_contains(out, capture)) << capture;
  }
  EXPECT_FALSE(id_contains(out, "from_utf8_lossy"));
  // There are no index arms in this form: the integer key 0 is captured as content and does not
  // mean the first field.
  EXPECT_FALSE(id_contains(out, "0u64"));
}

struct DeGeneratedCase {
  const char* item;
  bool is_variant;
  syntax::Optional<std::size_t> other_idx;
  const char* field_enum;           // `enum __Field ... }` squashed
  const char* fallthrough;          // found in `visit_str`, or "" for none
};

// The members of `__Field` and what unknown names become. The entries are
// made here as the struct and enum bodies make them.
TEST(DeGeneratedIdentifier, ExtraMemberAndFallthrough) {
  // These two entries serve all rows, whatever fields the item declares, because the generator
  // reads its names from the entries and not from the item.
  std::vector<IdentifierEntry> two = {id_entry("a", "__field0", {"a"}), id_entry("b", "__field1", {"b"})};
  // For a struct, unknown names go to `__ignore` by default and are an error under
  // `deny_unknown_fields`. A flattened field changes both: unknown names are kept in `__other`,
  // even with `deny_unknown_fields`, so they are not refused at this point. The enum then needs
  // `'de`, since `__other` holds borrowed content.
  const DeGeneratedCase cases[] = {
      {"struct S { a: u8, b: u8 }", false, {}, "enum __Field { __field0, __field1, __ignore, }",
       "_wexom::export::Ok(__Field::__ignore)"},
      {"#[wexom(deny_unknown_fields)] struct S { a: u8, b: u8 }", false, {}, "enum __Field { __field0, __field1, }",
       ""},
      {"struct S { a: u8, #[wexom(flatten)] rest: M }", false, {},
       "enum __Field<'de> { __field0, __field1, __other(_wexom::private::de::Content<'de>), }",
       "_wexom::export::Ok(__Field::__other(__value))"},
      {"#[wexom(deny_unknown_fields)] struct S { a: u8, #[wexom(flatten)] rest: M }", false, {},
       "enum __Field<'de> { __field0, __field1, __other(_wexom::private::de::Content<'de>), }",
       "_wexom::export::Ok(__Field::__other(__value))"},
      // the flag is the whole enum's, but a variant identifier never gets it
      {"enum E { A { #[wexom(flatten)] m: M }, B }", true, {}, "enum __Field { __field0, __field1, }", ""},
      {"enum E { A, B }", true, 1, "enum __Field { __field0, __field1, }", "_wexom::export::Ok(__Field::__field1)"},
  };
  for (const DeGeneratedCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel m(c.item);
    std::string out = de_compact(de::deserialize_generated_identifier(two, m.cont().attrs, c.is_variant, c.other_idx));
    // `rfind` with position 0 can match only at the start, so a result of 0 means that the output
    // begins with this text.
    EXPECT_EQ(out.rfind(de_squash(std::string("#[allow(non_camel_case_types)]") + c.field_enum), 0), 0u) << out;
    std::string str_arm = de_squash("\"b\" => _wexom::export::Ok(__Field::__field1), _ => {");
    // The byte arm `b"b"=>` contains the same characters, but the methods that take strings are
    // printed before their byte versions, so the first hit is a string arm.
    std::size_t arm = out.find(str_arm);
    ASSERT_NE(arm, std::string::npos) << out;
    // The unmatched arm, up to its closing brace.
    std::string rest = out.substr(arm + str_arm.size());
    // Cutting at the first closing brace works because none of the bodies expected here contains a
    // brace of its own.
    rest = rest.substr(0, rest.find('}'));
    if (*c.fallthrough) {
      // Compared at the end only, since in the collecting form a line that rebinds `__value` comes
      // before the fallthrough.
      EXPECT_TRUE(rest.ends_with(de_squash(c.fallthrough))) << rest;
    } else {
      // The text stops before "field" or "variant", so one check serves both kinds of identifier.
      EXPECT_EQ(rest.find("_wexom::export::Err(_wexom::de::Error::unknown_"), 0u) << rest;
    }
  }
}

TEST(DeGeneratedIdentifier, ItemsAroundTheMethods) {
  DeModel m("enum E {}");
  std::string out = de_compact(de::deserialize_generated_identifier({}, m.cont().attrs, true, std::nullopt));
  // The prefix runs up to `fn expecting`, which fixes that nothing else stands between the empty
  // enum, the visitor struct and its first method.
  EXPECT_EQ(out.rfind(de_squash("#[allow(non_camel_case_types)] enum __Field {} struct __FieldVisitor; impl<'de> "
                                "_wexom::de::Visitor<'de> for __FieldVisitor { type Value = __Field; fn expecting"),
                      0),
            0u)
      << out;
  EXPECT_TRUE(id_contains(out, R"(
    impl<'de> _wexom::Deserialize<'de> for __Field {
      #[inline]
      fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
      where __D: _wexom::Deserializer<'de>,
      {
        _wexom::Deserializer::deserialize_identifier(__deserializer, __FieldVisitor)
      }
    })"));
  // Flattening gives `__Field` a lifetime even with no entries, and it then has to be written
  // wherever the type is named: in the visitor's `Value` and in the `Deserialize` impl.
  DeModel flat("struct S { #[wexom(flatten)] m: M }");
  std::string lifetimes = de_compact(de::deserialize_generated_identifier({}, flat.cont().attrs, false, std::nullopt));
  EXPECT_TRUE(id_contains(lifetimes, "type Value = __Field<'de>;"));
  EXPECT_TRUE(id_contains(lifetimes, "impl<'de> _wexom::Deserialize<'de> for __Field<'de> {"));
}

// Unlike the rows of the enum form tests, `found` has no order: each piece is looked up from the
// start of the output.
struct DeCustomCase {
  const char* item;
  std::vector<const char*> found;
  std::vector<const char*> absent;
};

TEST(DeCustomIdentifier, ConstantEntriesAndCatchAll) {
  // An `other` variant or a last newtype variant takes the unmatched names and is not an entry
  // itself: with A, B and Other the index limit is 2, and no `FIELDS` list is written. The list
  // holds main names only, so "bee" is matched but not listed. `skip_deserializing` changes
  // nothing here: B keeps its name and index 1. With `remote`, values are built as `a::G::A`, and
  // the local path `F::A` does not appear.
  const DeCustomCase cases[] = {
      {"#[wexom(field_identifier)] enum F { A, B }",
       {"const FIELDS: &'static [&'static str] = &[\"A\", \"B\"];", "\"A\" => _wexom::export::Ok(F::A),",
        "1u64 => _wexom::export::Ok(F::B),", "\"field identifier\"", "unknown_field(__value, FIELDS)"},
       {"VARIANTS"}},
      {"#[wexom(variant_identifier)] enum F { A, B }",
       {"const VARIANTS: &'static [&'static str] = &[\"A\", \"B\"];", "\"variant identifier\""},
       {"FIELDS"}},
      {"#[wexom(field_identifier, rename_all = \"lowercase\")] enum F { A, #[wexom(alias = \"bee\")] B }",
       {"&[\"a\", \"b\"];", "\"a\" => _wexom::export::Ok(F::A),", "\"bee\" => _wexom::export::Ok(F::B), \"b\" => "
                                                                    "_wexom::export::Ok(F::B),"},
       {}},
      {"#[wexom(field_identifier)] enum F { A, B, #[wexom(other)] Other }",
       {"_ => { _wexom::export::Ok(F::Other) }", "field index 0 <= i < 2"},
       {"FIELDS", "\"Other\""}},
      {"#[wexom(field_identifier)] enum F { A, B, Other(String) }",
       {"_ => { _wexom::export::Result::map(_wexom::Deserialize::deserialize("
        "_wexom::private::de::IdentifierDeserializer::from(__value)), F::Other) }"},
       {"FIELDS", "from_utf8_lossy"}},
      {"#[wexom(field_identifier)] enum F { A, #[wexom(skip_deserializing)] B }",
       {"&[\"A\", \"B\"];", "1u64 => _wexom::export::Ok(F::B),"},
       {}},
      {"#[wexom(field_identifier)] enum F {}", {"const FIELDS: &'static [&'static str] = &[];"}, {"0u64"}},
      {"#[wexom(field_identifier, remote = \"a::G\")] enum F { A }",
       {"marker: _wexom::export::PhantomData<a::G>,", "type Value = a::G;", "\"A\" => _wexom::export::Ok(a::G::A),",
        "PhantomData::<a::G>,"},
       {"F::A"}},
  };
  for (const DeCustomCase& c : cases) {
    SCOPED_TRACE(c.item);
    DeModel m(c.item);
    const auto& variants = m.cont().data.as_enum()->variants;
    std::string out = de_compact(de::deserialize_custom_identifier(m.params(), variants, m.cont().attrs));
    for (const char* f : c.found) EXPECT_TRUE(id_contains(out, f)) << f << "\n" << out;
    for (const char* a : c.absent) EXPECT_FALSE(id_contains(out, a)) << a << "\n" << out;
  }
}

TEST(DeCustomIdentifier, VisitorFrameWithGenericsAndLifetime) {
  DeModel m("#[wexom(field_identifier)] enum F { A }");
  std::string out = de_compact(
      de::deserialize_custom_identifier(m.params(), m.cont().data.as_enum()->variants, m.cont().attrs));
  // The mark has no space because it is looked up directly in the compact text.
  std::size_t frame = out.find("struct__FieldVisitor");
  ASSERT_NE(frame, std::string::npos);
  // The name list must be the only thing before the visitor, as the slice from the start to the
  // mark is compared in full.
  EXPECT_EQ(out.substr(0, frame), de_squash("const FIELDS: &'static [&'static str] = &[\"A\"];"));
  EXPECT_EQ(out.substr(frame, out.find("fnexpecting") - frame), de_squash(R"(
    struct __FieldVisitor<'de> {
      marker: _wexom::export::PhantomData<F>,
      lifetime: _wexom::export::PhantomData<&'de ()>,
    }
    impl<'de> _wexom::de::Visitor<'de> for __FieldVisitor<'de> {
      type Value = F;
    )"));
  // This visitor has members, unlike the unit struct `__FieldVisitor` that goes with `__Field`, so
  // a value has to be built before it is passed on. In an expression Rust needs the `::<F>` form
  // to name the type.
  EXPECT_TRUE(id_contains(out, R"(
    let __visitor = __FieldVisitor { marker: _wexom::export::PhantomData::<F>, lifetime: _wexom::export::PhantomData, };
    _wexom::Deserializer::deserialize_identifier(__deserializer, __visitor))"));
}

}  // namespace
