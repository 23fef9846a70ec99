/*
 * Feeds one-item Rust sources to the reader of container attributes and compares what it recorded
 * with a compact settings text and a list of expected errors. A table row holds the source, the
 * errors in the order they are recorded, and the settings that survive them. An error gives its
 * message and the source text it points at, with an occurrence number when that text also appears
 * earlier and a closing text when the range ends further on. The remote test also reads one
 * container directly, because spans do not show in the settings text.
 */
#include <gtest/gtest.h>

#include "src/internals/attr.h"
#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "tests/src/internals/attr_reader_test_util.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals {
namespace {

using testing::expect_containers;

// The message names `rename` even when the repeated word is `serialize` inside a `rename(...)`
// list, so the list row in the duplicates test can share it.
const char* const dup_rename = "duplicate wexom attribute `rename`";

// Pins how keys combine into one setting. `tag = "t"` alone gives `internal(t)`, and with `content
// = "c"` beside it `adjacent(t,c)`. A plain `rename = "n"` fills both sides, `n|n`, while a list
// with one side leaves the other unset: `rename_all(deserialize = "camelCase")` gives
// `None|camelCase`.
TEST(ContainerAttrs, EveryKeyInEveryForm) {
  // The second row carries attributes that must be passed over: `a::wexom` is a longer path and
  // `other` another name, so the `rename` inside it has no effect. The settings text has its own
  // fixed order, which is why `transparent` comes before `rename_all` although the source has them
  // the other way round.
  expect_containers({
      {"struct S { a: u8 }", {}, ""},
      {"#[doc = \"x\"] #[wexom()] #[a::wexom(x)] #[other(rename = \"y\")] struct S;", {}, ""},
      {"#[wexom(rename = \"n\", rename_all = \"snake_case\", transparent, deny_unknown_fields)] "
       "#[wexom(bound = \"T: X\", tag = \"t\", content = \"c\", from = \"F\", into = \"I<u8>\")] "
       "#[wexom(remote = \"a::R\", field_identifier, crate = \"k\")] enum E {}",
       {},
       "rename=n|n transparent deny_unknown_fields rename_all=snake_case|snake_case "
       "ser_bound=[T:X] de_bound=[T:X] tag=adjacent(t,c) from=F into=I<u8> remote=a::R "
       "identifier=field crate=k"},
      {"#[wexom(rename(serialize = \"s\", deserialize = \"d\"), default = \"f::g\", tag = \"t\")] "
       "struct S { a: u8 }",
       {},
       "rename=s|d default=f::g tag=internal(t)"},
      {"#[wexom(default, rename_all(deserialize = \"camelCase\"), variant_identifier, untagged)] "
       "enum E {}",
       {{"#[wexom(default)] can only be used on structs with named fields", "enum"}},
       "rename_all=None|camelCase tag=untagged identifier=variant"},
      {"#[wexom(default, bound(serialize = \"T: A\"))] struct S { a: u8 }",
       {},
       "default ser_bound=[T:A]"},
      // The empty text is a value like any other.
      {"#[wexom(rename = \"\", tag = \"\", content = \"\", bound = \"\")] enum E {}",
       {},
       "rename=| ser_bound=[] de_bound=[] tag=adjacent(,)"},
  });
}

// A known key in a form it does not support gets the same message as an unknown key. `untagged =
// "x"` and a bare `tag` are therefore both "unknown", and so is the raw identifier
// `r#transparent`, which does not match the plain word.
TEST(ContainerAttrs, UnknownKeysLiteralsAndWrongForms) {
  // The search text has to be distinct: `tag,` is used because a plain `tag` would first be found
  // inside `untagged`. A stray literal does not end the reading, so `deny_unknown_fields` after
  // `"lit"` still takes effect.
  expect_containers({
      {"#[wexom(transparent, \"lit\", deny_unknown_fields)] struct S;",
       {{"unexpected literal in wexom container attribute", "\"lit\""}},
       "transparent deny_unknown_fields"},
      {"#[wexom(Rename = \"a\", skip, untagged = \"x\", tag, default(x), crate(y), rename)] enum E {}",
       {{"unknown wexom container attribute `Rename`", "Rename"},
        {"unknown wexom container attribute `skip`", "skip"},
        {"unknown wexom container attribute `untagged`", "untagged"},
        {"unknown wexom container attribute `tag`", "tag,"},
        {"unknown wexom container attribute `default`", "default"},
        {"unknown wexom container attribute `crate`", "crate"},
        {"unknown wexom container attribute `rename`", "rename)"}},
       ""},
      {"#[wexom(r#transparent, 5)] struct S;",
       {{"unknown wexom container attribute `r#transparent`", "r#transparent"},
        {"unexpected literal in wexom container attribute", "5"}},
       ""},
  });
}

// A value written without quotes is refused at all its tokens, as a literal
// of another kind is; the attribute's other entries are still read, and an
// unknown key's value is passed over.
TEST(ContainerAttrs, UnquotedValuesAreRefusedAndTheRestIsRead) {
  // Covers keys whose own name appears in the sample form, so `crate` gives a message ending in
  // `crate = "..."`. A side inside a list is spelled out in its row instead, since there the
  // attribute is called `rename` and the sample says `serialize`.
  auto string = [](const char* key) {
    return std::string("expected wexom ") + key + " attribute to be a string: `" + key + " = \"...\"`";
  };
  // The error range covers the whole value, so for `a::B<T>` it runs from `a` to the closing `>`.
  // A refused side does not discard its list: `serialize = camelCase` is dropped and `deserialize`
  // is kept, which leaves `None|snake_case`.
  expect_containers({
      {"#[wexom(crate = wexom, rename = \"n\", remote = a::B<T>, bogus = x::y, deny_unknown_fields)] "
       "#[wexom(rename_all(serialize = camelCase, deserialize = \"snake_case\"), tag = t)] enum E {}",
       {{string("crate"), "wexom,"},
        {string("remote"), "a::B", 1, ">"},
        {"unknown wexom container attribute `bogus`", "bogus"},
        {"expected wexom rename attribute to be a string: `serialize = \"...\"`", "camelCase"},
        {string("tag"), "t)"}},
       "rename=n|n deny_unknown_fields rename_all=None|snake_case"},
  });
}

// A `wexom` attribute that is not a list of entries is reported, and only
// that attribute is lost.
TEST(ContainerAttrs, MalformedAttributesAreReported) {
  // Three degrees of loss meet here. `#[wexom]` and `#[wexom = "x"]` have no list and are reported
  // at their path, while `rename = a` loses just that entry. A key written as a path, `a::b`,
  // breaks the list itself, so the `transparent` behind it is lost too, yet the attribute before
  // it keeps its effect.
  expect_containers({
      {"#[wexom] #[wexom = \"x\"] #[wexom(rename = a)] #[wexom(transparent)] struct S;",
       {{"expected attribute arguments in parentheses: #[wexom(...)]", "wexom", 1},
        {"expected attribute arguments in parentheses: #[wexom(...)]", "wexom", 2},
        {"expected wexom rename attribute to be a string: `rename = \"...\"`", "a)"}},
       "transparent"},
      {"#[wexom(deny_unknown_fields)] #[wexom(a::b, transparent)] struct S;",
       {{"expected `,`", "::"}},
       "deny_unknown_fields"},
  });
}

// The first value wins, and a repeat is reported by each holder it tries to fill a second time.
// `rename`, `rename_all` and `bound` fill one holder per side, so a full repeat gives two
// messages, while `crate` and `default` have one holder and give one.
TEST(ContainerAttrs, Duplicates) {
  // The `bound` row shows the sides counted apart: the list set the serialize side, so `bound =
  // "T: B"` is a repeat there but a first value for deserialize, and the result is `[T:A]` and
  // `[T:B]`. In the last row `tag` is refused for the item kind before it reaches a holder, so
  // writing it twice gives that message twice and no duplicate message.
  expect_containers({
      // Two holders behind one key: two messages at the repeated key.
      {"#[wexom(rename = \"a\")] #[wexom(rename = \"b\", crate = \"x\", crate = \"y\")] struct S;",
       {{dup_rename, "rename", 2},
        {dup_rename, "rename", 2},
        {"duplicate wexom attribute `crate`", "crate", 2}},
       "rename=a|a crate=x"},
      {"#[wexom(transparent, transparent, transparent)] struct S;",
       {{"duplicate wexom attribute `transparent`", "transparent", 2},
        {"duplicate wexom attribute `transparent`", "transparent", 3}},
       "transparent"},
      // A list repeats only the sides it gives.
      {"#[wexom(rename = \"a\", rename(deserialize = \"b\"))] struct S;",
       {{dup_rename, "rename", 2}},
       "rename=a|a"},
      {"#[wexom(rename(serialize = \"s\"), rename(deserialize = \"d\"))] struct S;", {}, "rename=s|d"},
      {"#[wexom(rename_all = \"lowercase\", rename_all = \"UPPERCASE\")] struct S;",
       {{"duplicate wexom attribute `rename_all`", "rename_all", 2},
        {"duplicate wexom attribute `rename_all`", "rename_all", 2}},
       "rename_all=lowercase|lowercase"},
      {"#[wexom(bound(serialize = \"T: A\"), bound = \"T: B\")] struct S;",
       {{"duplicate wexom attribute `bound`", "bound", 2}},
       "ser_bound=[T:A] de_bound=[T:B]"},
      {"#[wexom(default = \"f\", default)] struct S { a: u8 }",
       {{"duplicate wexom attribute `default`", "default", 2}},
       "default=f"},
      // A refused entry sets nothing, so what follows is no repetition.
      {"#[wexom(rename(serialize = \"a\", serialize = \"b\"), rename = \"c\")] struct S;",
       {{dup_rename, "serialize", 2}},
       "rename=c|c"},
      {"#[wexom(rename = 1, rename = \"c\", tag = \"t\", tag = \"u\")] struct S(u8);",
       {{"expected wexom rename attribute to be a string: `rename = \"...\"`", "1"},
        {"#[wexom(tag = \"...\")] can only be used on enums and structs with named fields", "(u8)"},
        {"#[wexom(tag = \"...\")] can only be used on enums and structs with named fields", "(u8)"}},
       "rename=c|c"},
  });
}

// Rule names must match exactly, including case and separators, so `SnakeCase` does not stand for
// `snake_case`. The message has the form `rename_all = "..."` even when the bad text was written
// for one side of a list.
TEST(ContainerAttrs, RenameRules) {
  // In the second row the literal's value is `a"b\`, and the message must show it escaped, as it
  // was written in the source.
  expect_containers({
      {"#[wexom(rename_all = \"SnakeCase\")] struct S;",
       {{"unknown rename rule for #[wexom(rename_all = \"SnakeCase\")]", "\"SnakeCase\""}},
       ""},
      {"#[wexom(rename_all = \"a\\\"b\\\\\")] struct S;",
       {{"unknown rename rule for #[wexom(rename_all = \"a\\\"b\\\\\")]", "\"a"}},
       ""},
      // The sides are converted one after the other; a bad one keeps
      // nothing from the other.
      {"#[wexom(rename_all(serialize = \"lowercase\", deserialize = \"KebabCase\"))] struct S;",
       {{"unknown rename rule for #[wexom(rename_all = \"KebabCase\")]", "\"KebabCase\""}},
       "rename_all=lowercase|None"},
      {"#[wexom(rename_all(serialize = \"Lower\", deserialize = \"kebab-case\"))] struct S;",
       {{"unknown rename rule for #[wexom(rename_all = \"Lower\")]", "\"Lower\""}},
       "rename_all=None|kebab-case"},
      // The list is read as a `rename` list and its messages say so.
      {"#[wexom(rename_all(serialise = \"lowercase\"))] struct S;",
       {{"malformed rename attribute, expected `rename(serialize = ..., deserialize = ...)`",
         "serialise", 1, "\"lowercase\""}},
       ""},
      {"#[wexom(rename_all(serialize = 1))] struct S;",
       {{"expected wexom rename attribute to be a string: `serialize = \"...\"`", "1"}},
       ""},
  });
}

// Some keys fit only certain kinds of item, and the check is made per key. A refused key leaves
// its setting unset without disturbing the others.
TEST(ContainerAttrs, RefusalsByItemKind) {
  // `default` has two messages, one for the bare word and one for the form with a value, so a row
  // can tell which entry was refused.
  const char* const default_word = "#[wexom(default)] can only be used on structs with named fields";
  const char* const default_path =
      "#[wexom(default = \"...\")] can only be used on structs with named fields";
  const char* const untagged = "#[wexom(untagged)] can only be used on enums";
  const char* const tag = "#[wexom(tag = \"...\")] can only be used on enums and structs with named fields";
  const char* const content = "#[wexom(content = \"...\")] can only be used on enums";
  // An enum, a union or a struct with named fields is reported at its keyword, a tuple struct at
  // its field list. On the named struct `untagged` and `content` are refused while `tag` is
  // accepted, so the outcome is `internal(t)`: a refused `content` must not turn it into adjacent
  // tagging.
  expect_containers({
      // A unit struct has no field list to point at.
      {"#[wexom(default)] struct S;", {{default_word, ""}}, ""},
      {"#[wexom(default, default = \"f\")] struct S(u8, u16);",
       {{default_word, "(u8"}, {default_path, "(u8"}},
       ""},
      {"#[wexom(default = \"f\")] enum E {}", {{default_path, "enum"}}, ""},
      {"#[wexom(default)] union U { a: u8 }", {{default_word, "union"}}, ""},
      {"#[wexom(untagged, content = \"c\", tag = \"t\")] struct S { a: u8 }",
       {{untagged, "struct"}, {content, "struct"}},
       "tag=internal(t)"},
      {"#[wexom(tag = \"t\")] struct S;", {{tag, ""}}, ""},
      {"#[wexom(untagged, tag = \"t\", content = \"c\")] union U { a: u8 }",
       {{untagged, "union"}, {tag, "union"}, {content, "union"}},
       ""},
      // The value is read first: a bad one is all that is reported.
      {"#[wexom(default = \"a b\", content = 1)] struct S;",
       {{"failed to parse path: \"a b\"", "\"a b\""},
        {"expected wexom content attribute to be a string: `content = \"...\"`", "1"}},
       ""},
  });
}

// Just the bare word `Self` is replaced by the item's name. A leading `::`, a further segment or
// generic arguments leave the path as written.
TEST(ContainerAttrs, RemoteSelfIsTheItemItself) {
  expect_containers({
      {"#[wexom(remote = \"Self\")] struct S;", {}, "remote=S"},
      {"#[wexom(remote = \"::Self\")] struct S;", {}, "remote=::Self"},
      {"#[wexom(remote = \"a::Self\")] struct S;", {}, "remote=a::Self"},
      {"#[wexom(remote = \"Self<u8>\")] struct S;", {}, "remote=Self<u8>"},
      {"#[wexom(remote = \"a b\")] struct S;", {{"failed to parse path: \"a b\"", "\"a b\""}}, ""},
  });

  // The rows above cannot show where the replacement came from, so this part looks at the
  // identifier itself. The raw name and the line break make a wrong span or a lost `r#` visible.
  const char* source = "#[wexom(remote = \"Self\")]\nstruct r#Local;";
  syntax::Item item = testing::parse_source(source);
  Ctxt cx;
  attr::Container container = attr::Container::from_ast(cx, item);
  // An assertion that stops the test, since the next line dereferences the pointer.
  ASSERT_NE(container.remote(), nullptr);
  const syntax::Ident& remote = container.remote()->segments[0].ident;
  EXPECT_EQ(remote.to_string(), "r#Local");
  // The replacement takes the span of the item's identifier and not that of the `"Self"` string,
  // so messages about it point at the name.
  EXPECT_EQ(remote.span, item.ident.span);
  // The name used for serializing drops the raw mark, while the remote path above keeps `r#Local`.
  EXPECT_EQ(container.name().serialize_name(), "Local");
  testing::expect_checked(cx, {});
}

// The entries in source order, then the tag decision, then the identifier
// decision, whatever the entries recorded.
TEST(ContainerAttrs, RecordingOrder) {
  // `skip` and the bad rename rule come last in the source but first in the errors, because
  // conflicts between keys are judged after all entries have been read. Each conflict is reported
  // twice, once at either key. Neither a tag nor an identifier setting survives, and the two-field
  // variant `A(u8, u8)` adds no message of its own.
  expect_containers({
      {"#[wexom(untagged, tag = \"t\", field_identifier)]\n"
       "#[wexom(variant_identifier, skip, rename_all = \"x\")] enum E { A(u8, u8) }",
       {{"unknown wexom container attribute `skip`", "skip"},
        {"unknown rename rule for #[wexom(rename_all = \"x\")]", "\"x\""},
        {"enum cannot be both untagged and internally tagged", "untagged"},
        {"enum cannot be both untagged and internally tagged", "tag ="},
        {"#[wexom(field_identifier)] and #[wexom(variant_identifier)] cannot both be set",
         "field_identifier"},
        {"#[wexom(field_identifier)] and #[wexom(variant_identifier)] cannot both be set",
         "variant_identifier"}},
       ""},
  });
}

}  // namespace
}  // namespace internals
