/*
 * Parses one-item sources, builds the whole container for deserializing, and turns the attributes
 * of each field into a text that a table row can state. The errors left in the context are then
 * compared with the positions the row names by source text. Going through the container matters,
 * because a field's settings also depend on its surroundings: a default on the container, or a
 * `borrow` written on a newtype variant. The last test bypasses the tables to check token spans,
 * which the settings text cannot show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ast.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "tests/src/internals/attr_reader_test_util.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals {
namespace {

using testing::At;
using testing::setting;
using testing::squashed;

// Writes just what is set, in a fixed order that the expected texts must follow. A field with
// nothing set gives an empty text, which the caller replaces by `-`. `squashed` removes the spaces
// between tokens, so `<T as D>::d` is expected as `<TasD>::d`.
std::string field_settings(const attr::Field& f) {
  std::string out;
  testing::names_settings(out, f.name());
  if (f.skip_serializing()) setting(out, "skip_serializing");
  if (f.skip_deserializing()) setting(out, "skip_deserializing");
  if (f.skip_serializing_if() != nullptr) setting(out, "skip_serializing_if", squashed(*f.skip_serializing_if()));
  if (f.default_().kind() == attr::Default::Kind::Default) setting(out, "default");
  // The two forms of a default exclude each other: the bare word prints `default`, a path prints
  // `default=m::d`, and a field without a default prints neither.
  if (const syntax::ExprPath* path = f.default_().as_path()) setting(out, "default", squashed(*path));
  if (f.serialize_with() != nullptr) setting(out, "serialize_with", squashed(*f.serialize_with()));
  if (f.deserialize_with() != nullptr) setting(out, "deserialize_with", squashed(*f.deserialize_with()));
  testing::bounds_settings(out, f.ser_bound(), f.de_bound());
  // Lifetimes are joined with `+` in the order the field holds them, which is sorted and not as
  // written: `'b + 'a` is expected as `'a+'b`.
  if (!f.borrowed_lifetimes().empty()) {
    std::string lifetimes;
    for (const syntax::Lifetime& l : f.borrowed_lifetimes()) lifetimes += (lifetimes.empty() ? "" : "+") + l.to_string();
    setting(out, "borrow", lifetimes);
  }
  if (f.getter() != nullptr) setting(out, "getter", squashed(*f.getter()));
  if (f.flatten()) setting(out, "flatten");
  if (f.transparent()) setting(out, "transparent");
  return out;
}

// One row of a table: the item, its expected errors in order, and the text built from its fields.
struct FieldCase {
  const char* source;
  std::vector<At> errors;
  // The settings of every field of the item in order, `|`-separated.
  const char* settings;
};

// Runs the rows one after the other, with a fresh context for each so that errors cannot leak from
// one row into the next. The trace adds the source to a failure message, since the failing line is
// the same for all rows.
void expect_fields(const std::vector<FieldCase>& cases) {
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = testing::parse_source(c.source);
    Ctxt cx;
    syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Deserialize);
    // Guards the access to `cont` below. A failure here returns from this function, so the rows
    // that follow are not run.
    ASSERT_TRUE(cont.has_value());
    std::string settings;
    // For an enum this walks through the fields of all variants, so a row's settings list them
    // across variants without a mark between them.
    for (const ast::Field& field : cont->data.all_fields()) {
      std::string one = field_settings(field.attrs);
      // The `-` does more than mark a plain field: it keeps `settings` from staying empty, so the
      // next field gets its bar. Two plain fields come out as `-|-`.
      settings += (settings.empty() ? "" : "|") + (one.empty() ? "-" : one);
    }
    EXPECT_EQ(settings, c.settings);
    // The row's texts are turned into positions in its source first. This check runs even when the
    // settings differ, because the comparison above does not stop the function.
    testing::expect_checked(cx, testing::place(c.source, c.errors));
  }
}

// A prefix without its closing backtick. Rows add the key and the backtick as a `std::string`,
// since two C strings cannot be joined with `+`.
const char* const unknown_field = "unknown wexom field attribute `";

// Shows how one key spreads over several settings. `skip` sets both skip flags, and `with =
// "::a::b::<T>"` yields two paths by appending `::serialize` and `::deserialize`.
// `skip_deserializing` also brings in a default, but an explicit `default = "m::d"` takes its
// place.
TEST(FieldAttrs, EveryKeyInEveryForm) {
  // `accept` is printed when more names than the primary one are accepted. With `rename = "x"` and
  // the aliases `z` and `b` it is `[b,x,z]`, sorted and with the new name among them. A rename for
  // one side leaves the other at the field's own name, as in `rename=a|d`.
  expect_fields({
      {"struct S { a: u8, r#type: u8 }", {}, "-|-"},
      {"struct S { #[doc = \"x\"] #[other(skip)] #[wexom()] a: u8 }", {}, "-"},
      {"struct S { #[wexom(rename = \"x\", alias = \"z\", alias = \"b\")] a: u8 }", {}, "rename=x|x accept=[b,x,z]"},
      // The first deserialize name is the primary one; every one is accepted.
      {"struct S { #[wexom(rename(serialize = \"s\", deserialize = \"d\", deserialize = \"c\"))] a: u8 }",
       {},
       "rename=s|d accept=[c,d]"},
      {"struct S { #[wexom(rename(deserialize = \"d\"))] a: u8 }", {}, "rename=a|d"},
      {"struct S { #[wexom(skip_serializing, skip_deserializing, flatten)] a: u8 }",
       {},
       "skip_serializing skip_deserializing default flatten"},
      {"struct S { #[wexom(skip, default = \"m::d\")] a: u8 }", {}, "skip_serializing skip_deserializing default=m::d"},
      {"#[wexom(remote = \"R\")] struct S { #[wexom(default, skip_serializing_if = \"Option::is_none\", getter = \"R::a\")] a: u8 }",
       {},
       "skip_serializing_if=Option::is_none default getter=R::a"},
      {"struct S { #[wexom(serialize_with = \"s\", deserialize_with = \"<T as D>::d\")] a: u8 }",
       {},
       "serialize_with=s deserialize_with=<TasD>::d"},
      {"struct S { #[wexom(with = \"::a::b::<T>\")] a: u8 }",
       {},
       "serialize_with=::a::b::<T>::serialize deserialize_with=::a::b::<T>::deserialize"},
      {"struct S { #[wexom(bound = \"T: A\")] a: u8, #[wexom(bound(deserialize = \"\"))] b: u8 }",
       {},
       "ser_bound=[T:A] de_bound=[T:A]|de_bound=[]"},
  });
}

// As with containers, a known key in a wrong form is reported as unknown: `flatten` takes no
// value, `getter` needs one, and `skip` takes no list.
TEST(FieldAttrs, UnknownKeysLiteralsAndWrongForms) {
  // In the row of unquoted values `flatten = yes` is reported at the key alone, because the key is
  // already wrong in that form. For `bound(serialize = T: A)` the message names the attribute
  // `bound` but shows `serialize` as the form to write. The closing `skip` proves that reading got
  // to the end of the list.
  expect_fields({
      {"struct S { #[wexom(flatten = \"x\", skip(a), default(b), getter, r#default, Skip)] a: u8 }",
       {{unknown_field + std::string("flatten`"), "flatten"},
        {unknown_field + std::string("skip`"), "skip"},
        {unknown_field + std::string("default`"), "default("},
        {unknown_field + std::string("getter`"), "getter"},
        {unknown_field + std::string("r#default`"), "r#default"},
        {unknown_field + std::string("Skip`"), "Skip"}},
       "-"},
      {"struct S(#[wexom(\"lit\", skip_serializing)] u8);",
       {{"unexpected literal in wexom field attribute", "\"lit\""}},
       "skip_serializing"},
      // A failed value sets nothing, and reading goes on.
      {"struct S { #[wexom(rename = 1, serialize_with = \"a b\", flatten)] a: u8 }",
       {{"expected wexom rename attribute to be a string: `rename = \"...\"`", "1"},
        {"failed to parse path: \"a b\"", "\"a b\""}},
       "flatten"},
      // Unquoted values: refused at their tokens as a literal of another
      // kind is; an unknown key's value is passed over; the rest is read.
      {"struct S { #[wexom(skip_serializing_if = Option::is_none, rename = \"r\", default = my::default, "
       "flatten = yes, bound(serialize = T: A), borrow = 'a, skip)] a: u8 }",
       {{"expected wexom skip_serializing_if attribute to be a string: `skip_serializing_if = \"...\"`",
         "Option", 1, "is_none"},
        {"expected wexom default attribute to be a string: `default = \"...\"`", "my::", 1, "default,"},
        {unknown_field + std::string("flatten`"), "flatten"},
        {"expected wexom bound attribute to be a string: `serialize = \"...\"`", "T: A", 1, "A)"},
        {"expected wexom borrow attribute to be a string: `borrow = \"...\"`", "'a", 1, "a,"}},
       "rename=r|r skip_serializing skip_deserializing default"},
  });
}

// Messages name the setting that was repeated, not always the word in the source. A second `skip`
// is reported as `skip_serializing` and `skip_deserializing`, and a second `with` as
// `serialize_with` and `deserialize_with`, in both cases at the repeated word.
TEST(FieldAttrs, Duplicates) {
  // In the last row `with = "m"` has already filled the serialize path, so `serialize_with = "f"`
  // is a repeat although that word occurs once. The path from `with` stays.
  expect_fields({
      {"struct S { #[wexom(skip)] #[wexom(skip)] a: u8 }",
       {{"duplicate wexom attribute `skip_serializing`", "skip", 2},
        {"duplicate wexom attribute `skip_deserializing`", "skip", 2}},
       "skip_serializing skip_deserializing default"},
      {"struct S { #[wexom(with = \"a\", with = \"b\")] a: u8 }",
       {{"duplicate wexom attribute `serialize_with`", "with", 2},
        {"duplicate wexom attribute `deserialize_with`", "with", 2}},
       "serialize_with=a::serialize deserialize_with=a::deserialize"},
      {"struct S { #[wexom(bound = \"A: X\", bound = \"B: X\")] a: u8 }",
       {{"duplicate wexom attribute `bound`", "bound", 2}, {"duplicate wexom attribute `bound`", "bound", 2}},
       "ser_bound=[A:X] de_bound=[A:X]"},
      {"struct S { #[wexom(default, default = \"f\")] a: u8 }",
       {{"duplicate wexom attribute `default`", "default", 2}},
       "default"},
      // A second `rename` repeats the serialize name only; both texts are
      // accepted when deserializing.
      {"struct S { #[wexom(rename = \"x\", rename = \"y\")] a: u8 }",
       {{"duplicate wexom attribute `rename`", "rename", 2}},
       "rename=x|x accept=[x,y]"},
      {"#[wexom(remote = \"R\")] struct S { #[wexom(with = \"m\", serialize_with = \"f\", getter = \"g\", getter = \"h\")] a: u8 }",
       {{"duplicate wexom attribute `serialize_with`", "serialize_with"},
        {"duplicate wexom attribute `getter`", "getter", 2}},
       "serialize_with=m::serialize deserialize_with=m::deserialize getter=g"},
  });
}

// A field skipped when deserializing gets the type's default, unless it has
// its own or the container supplies one.
TEST(FieldAttrs, DefaultOfSkippedFields) {
  // The first row contrasts the two flags: `skip_serializing` alone brings no default, because the
  // field is still read. In the third row the container's own `default` supplies the value, so the
  // field's default stays unset.
  expect_fields({
      {"struct S { #[wexom(skip_deserializing)] a: u8, #[wexom(skip_serializing)] b: u8 }",
       {},
       "skip_deserializing default|skip_serializing"},
      {"struct S { #[wexom(skip_deserializing, default = \"f\")] a: u8 }", {}, "skip_deserializing default=f"},
      {"#[wexom(default)] struct S { #[wexom(skip_deserializing)] a: u8 }", {}, "skip_deserializing"},
      {"enum E { V(#[wexom(skip)] u8) }", {}, "skip_serializing skip_deserializing default"},
  });
}

// Borrowing records the lifetimes found in the field's type. For a `Cow` of `str` or of `[u8]` it
// also picks a matching deserialize function, unless the field names its own.
TEST(FieldAttrs, Borrow) {
  // The `Cow` must be the field's type itself: `Option<Cow<'a, str>>` records the lifetime but
  // gets no function. A lifetime the type does not have is reported and still recorded, so `borrow
  // = "'b"` on `&'a str` gives `borrow='b`. A type in which no lifetime is found records nothing,
  // and the `'a` inside `dyn Fn(&'a str)` does not count.
  expect_fields({
      {"struct S<'a, 'b> { #[wexom(borrow)] a: Cow<'a, str>, #[wexom(borrow)] b: &'b Vec<&'a u8> }",
       {},
       "deserialize_with=_wexom::private::de::borrow_cow_str borrow='a|borrow='a+'b"},
      {"struct S<'a> { #[wexom(borrow, deserialize_with = \"f\")] a: Cow<'a, str>, "
       "#[wexom(borrow)] b: std::borrow::Cow<'a, [u8]>, #[wexom(borrow)] c: Option<Cow<'a, str>> }",
       {},
       "deserialize_with=f borrow='a|deserialize_with=_wexom::private::de::borrow_cow_bytes borrow='a|borrow='a"},
      // Without `borrow` a Cow borrows nothing.
      {"struct S<'a> { a: Cow<'a, str> }", {}, "-"},
      {"struct S<'a, 'b> { #[wexom(borrow = \"'b + 'a\")] a: Cow<'a, str> }",
       {{"field `a` does not have lifetime 'b", "#[", 1, "> }"}},
       "deserialize_with=_wexom::private::de::borrow_cow_str borrow='a+'b"},
      {"struct S<'a> { #[wexom(borrow = \"'b\")] x: &'a str }",
       {{"field `x` does not have lifetime 'b", "#[", 1, "str }"}},
       "borrow='b"},
      // The name text of an unnamed field is its position.
      {"struct S(u8, u8, #[wexom(borrow)] u32);",
       {{"field `2` has no lifetimes to borrow", "#[", 1, "u32"}},
       "-|-|-"},
      {"struct S { #[wexom(borrow = \"'a\")] r#x: Box<dyn Fn(&'a str)> }",
       {{"field `x` has no lifetimes to borrow", "#[", 1, "> }"}},
       "-"},
      // A text that does not parse leaves the implicit rule to apply.
      {"struct S<'a> { #[wexom(borrow = \"a\")] x: &'a str, #[wexom(borrow = \"\")] y: &str }",
       {{"failed to parse borrowed lifetimes: \"a\"", "\"a\""},
        {"at least one lifetime must be borrowed", "\"\""}},
       "borrow='a|-"},
      {"struct S<'a> { #[wexom(borrow = \"'a + 'a\")] x: &'a str }",
       {{"duplicate borrowed lifetime `'a`", "\"'a"}},
       "borrow='a"},
      {"struct S<'a> { #[wexom(borrow, borrow)] x: &'a str }",
       {{"duplicate wexom attribute `borrow`", "borrow", 2}},
       "borrow='a"},
  });
}

// A few types borrow without being asked: `&'a str`, `&'a [u8]`, and an `Option` directly around
// either. A reference without a named lifetime has nothing to record, while `'static` is recorded
// like any other.
TEST(FieldAttrs, ImplicitBorrows) {
  // The second row lists near misses that must stay plain, among them a mutable reference, an
  // array in place of a slice, a path ending in `str`, another wrapper and a doubled `Option`. The
  // match goes by the written form of the type, so loosening it would change one of these nine
  // dashes.
  expect_fields({
      {"struct S<'a> { a: &'a str, b: &'a [u8], c: Option<&'a str>, d: std::option::Option<&'a [u8]>, "
       "e: &'static str, f: &str }",
       {},
       "borrow='a|borrow='a|borrow='a|borrow='a|borrow='static|-"},
      {"struct S<'a, E> { a: &'a mut str, b: &'a [u8; 4], c: &'a String, d: &'a std::primitive::str, "
       "e: Box<&'a str>, f: Option<Option<&'a str>>, g: &'a ::str, h: Result<&'a str, E>, i: &'a [i8] }",
       {},
       "-|-|-|-|-|-|-|-|-"},
  });
}

// A newtype variant's `borrow` reads as if written last on its field.
TEST(FieldAttrs, BorrowOfTheVariant) {
  // In the second row the field's own `borrow` is read first. Its `'b` is reported as missing from
  // the type but kept, so the variant's `borrow` becomes the repeat. The last row shows that a
  // wrong form on the variant is reported as a field attribute and leaves the implicit borrow of
  // `&'a str` in force.
  expect_fields({
      {"enum E<'a> { #[wexom(borrow)] V(Cow<'a, str>), W(&'a str) }",
       {},
       "deserialize_with=_wexom::private::de::borrow_cow_str borrow='a|borrow='a"},
      {"enum E<'a> { #[wexom(borrow = \"'a\")] V(#[wexom(borrow = \"'b\")] &'a str) }",
       {{"field `0` does not have lifetime 'b", "#[wexom(borrow = \"'b", 1, "str"},
        {"duplicate wexom attribute `borrow`", "borrow"}},
       "borrow='b"},
      {"enum E { #[wexom(borrow)] V(u8) }", {{"field `0` has no lifetimes to borrow", "u8"}}, "-"},
      {"enum E<'a> { #[wexom(borrow(x))] V(&'a str) }", {{unknown_field + std::string("borrow`"), "borrow"}}, "borrow='a"},
  });
}

}  // namespace
}  // namespace internals

namespace internals {
namespace {

// The appended `serialize`/`deserialize` and the borrowing paths are made
// here, at the call site; the user's path keeps the string's span.
TEST(FieldAttrs, SpansOfMadePaths) {
  // The two fields cover both origins: the path of `a` begins with the user's text `m`, and that
  // of `b` is made entirely by the reader.
  const char* source = "struct S<'a> { #[wexom(with = \"m\")] a: u8, #[wexom(borrow)] b: Cow<'a, str> }";
  syntax::Item item = testing::parse_source(source);
  Ctxt cx;
  syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Deserialize);
  testing::expect_checked(cx, {});
  const std::vector<ast::Field>& fields = cont->data.as_struct()->fields;

  syntax::TokenStream with;
  to_tokens(*fields[0].attrs.deserialize_with(), with);
  // Stops the test if the path has another shape, since the checks below rely on the first token
  // being the user's `m`.
  ASSERT_EQ(syntax::to_string(with), "m :: deserialize");
  // The token `m` was parsed out of a string, so it carries the column of the literal, opening
  // quote included.
  EXPECT_EQ(with[0].span().column, testing::locate(source, "\"m\"", 1).column);
  // Starts at 1 to leave out the user's token; the separator and the appended name have to be at
  // the call site.
  for (std::size_t i = 1; i < with.size(); ++i) EXPECT_EQ(with[i].span(), syntax::Span::call_site()) << i;

  syntax::TokenStream cow;
  to_tokens(*fields[1].attrs.deserialize_with(), cow);
  // No token is left out here, because the user wrote no part of this path.
  for (const syntax::TokenTree& tree : cow) EXPECT_EQ(tree.span(), syntax::Span::call_site());
}

}  // namespace
}  // namespace internals
