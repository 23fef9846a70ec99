/*
 * Parses item sources, builds the container model from them and checks what it holds: styles,
 * names, spans, the flatten mark and recorded errors. Small printers reduce a model to one line of
 * text, so that a table row can state a whole shape. The usual path is to parse, create a context,
 * call `from_ast` and then take the errors from the context, which comes after the reading because
 * that is what records them. The parsed item stays in scope beside the model, since the model
 * refers to parts of it.
 */
#include "src/internals/ast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/internals/ctxt.h"
#include "syntax/item.h"
#include "syntax/optional.h"
#include "syntax/spanned.h"
#include "tests/src/internals/attr_reader_test_util.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals {
namespace {

using testing::At;

// The switch has no default, so a compiler can warn when a style is added without a text here. The
// return after it covers a value outside the listed styles.
std::string style_text(ast::Style style) {
  switch (style) {
    case ast::Style::Struct: return "Struct";
    case ast::Style::Tuple: return "Tuple";
    case ast::Style::Newtype: return "Newtype";
    case ast::Style::Unit: return "Unit";
  }
  return "?";
}

// `Style[member=ser|de,...]`, the names only where they differ from the
// member.
std::string fields_text(ast::Style style, const std::vector<ast::Field>& fields) {
  std::string out = style_text(style) + "[";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const ast::Field& field = fields[i];
    std::string member = testing::squashed(field.member);
    out += (i > 0 ? "," : "") + member;
    const attr::Name& name = field.attrs.name();
    // One differing name is enough to print both, so a rule for serializing alone shows as
    // `a_b=aB|a_b`. The member is printed from its tokens and keeps a raw prefix that the names
    // lack, hence `r#type=type|type`.
    if (name.serialize_name() != member || name.deserialize_name() != member) {
      out += "=" + name.serialize_name() + "|" + name.deserialize_name();
    }
  }
  return out + "]";
}

// The data of the model: a struct's style and fields, or each variant's
// name, style and fields.
std::string shape(const ast::Container& cont) {
  // A null `as_struct()` is taken to mean an enum without a further check. A union does not get
  // this far, as `from_ast` returns no container for it.
  if (const ast::Data::Struct* data = cont.data.as_struct()) return fields_text(data->style, data->fields);
  std::string out;
  for (const ast::Variant& variant : cont.data.as_enum()->variants) {
    const attr::Name& name = variant.attrs.name();
    // The separator depends on `out` being empty, so there is no leading blank, and an enum
    // without variants gives an empty string.
    out += (out.empty() ? "" : " ") + variant.ident.to_string();
    if (name.serialize_name() != variant.ident.name || name.deserialize_name() != variant.ident.name) {
      out += "=" + name.serialize_name() + "|" + name.deserialize_name();
    }
    out += ":" + fields_text(variant.style, variant.fields);
  }
  return out;
}

// `shape` is compared with the text of the printer of the same name, so a change to that format
// means changing the tables as well.
struct ModelCase {
  const char* source;
  const char* shape;
};

TEST(InputModel, Shapes) {
  // The number of unnamed fields decides the style: one gives `Newtype`, none or two give `Tuple`,
  // so `V()` is not a unit variant, and empty braces still count as `Struct`. The last row shows
  // that the two directions are settled separately: `c_d` takes `cD` from the serialize rule and
  // `x` from its own deserialize entry.
  const std::vector<ModelCase> cases = {
      {"struct S;", "Unit[]"},
      {"struct S {}", "Struct[]"},
      {"struct S();", "Tuple[]"},
      {"struct S(u8);", "Newtype[0]"},
      {"struct S(u8, u8);", "Tuple[0,1]"},
      {"struct S { a: u8, r#type: u8 }", "Struct[a,r#type=type|type]"},
      {"enum E { V(), W(T), X, Y { a: u8 }, Z(u8, u8) }",
       "V:Tuple[] W:Newtype[0] X:Unit[] Y:Struct[a] Z:Tuple[0,1]"},
      {"enum E {}", ""},
      // The container's rule renames variants only; each variant's own rule
      // renames its fields; explicit names stay.
      {"#[wexom(rename_all = \"snake_case\")] enum E { #[wexom(rename_all = \"UPPERCASE\")] "
       "FirstOne { a_b: u8, #[wexom(rename = \"k\")] c: u8 }, SecondOne { a_b: u8 }, "
       "#[wexom(rename = \"T\")] Third(u8) }",
       "FirstOne=first_one|first_one:Struct[a_b=A_B|A_B,c=k|k] SecondOne=second_one|second_one:Struct[a_b] "
       "Third=T|T:Newtype[0]"},
      {"#[wexom(rename_all(serialize = \"camelCase\"))] struct S { a_b: u8, #[wexom(rename(deserialize = \"x\"))] c_d: u8 }",
       "Struct[a_b=aB|a_b,c_d=cD|x]"},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = testing::parse_source(c.source);
    Ctxt cx;
    syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Serialize);
    testing::expect_checked(cx, {});
    // Going on would read an empty optional. The assertion leaves the whole test, so rows after a
    // failing one are not run.
    ASSERT_TRUE(cont.has_value());
    EXPECT_EQ(shape(*cont), c.shape);
  }
}

TEST(InputModel, BorrowedParts) {
  syntax::Item item = testing::parse_source("struct r#type<T> where T: X { a: T }");
  Ctxt cx;
  syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Serialize);
  testing::expect_checked(cx, {});
  EXPECT_EQ(cont->ident.to_string(), "r#type");
  EXPECT_EQ(cont->ident.span, item.ident.span);
  // Addresses are compared here, not contents: the model refers to these parts of the parsed item,
  // so the item has to outlive the container.
  EXPECT_EQ(&cont->original, &item);
  EXPECT_EQ(&cont->generics, &item.generics);
  const ast::Field& field = cont->data.as_struct()->fields[0];
  EXPECT_EQ(&field.original, &item.as_struct()->fields.fields[0]);
  EXPECT_EQ(&field.ty, &item.as_struct()->fields.fields[0].ty);
  EXPECT_EQ(field.member.ident()->span, item.as_struct()->fields.fields[0].ident->span);
  // The name used for data drops the raw prefix that `ident` keeps.
  EXPECT_EQ(cont->attrs.name().serialize_name(), "type");
}

// A tuple field has no name token in the source, so its index has no position of its own to carry.
// Its name is the index in decimal, here `0` to `2`.
TEST(InputModel, UnnamedMembersAreIndicesAtTheCallSite) {
  syntax::Item item = testing::parse_source("enum E { V(u8, u16, u32) }");
  Ctxt cx;
  syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Serialize);
  testing::expect_checked(cx, {});
  const std::vector<ast::Field>& fields = cont->data.as_enum()->variants[0].fields;
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Checked with an assertion because the next line reads through the pointer.
    ASSERT_NE(fields[i].member.index(), nullptr);
    EXPECT_EQ(fields[i].member.index()->index, i);
    EXPECT_EQ(fields[i].member.span(), syntax::Span::call_site());
    EXPECT_EQ(fields[i].attrs.name().serialize_name(), std::to_string(i));
  }
}

// The field's first span is the one its printed tokens start with, found
// without printing it.
TEST(InputModel, FieldFirstSpanIsThatOfTheFirstPrintedToken) {
  // The fields differ in the token they start with: an attribute, a visibility, a name or, for
  // tuple fields, the type itself, which may open with `&`, a parenthesis, a bracket, `<` or `::`.
  // A search for the first span that misses one of these would disagree with the printed form.
  const char* const sources[] = {
      "struct S { a: u8, #[doc = \"x\"] pub b: u8, pub(crate) c: Vec<u8>, #[wexom(skip)] d: u8 }",
      "struct S(u8, pub u16, #[doc = \"x\"] u32, &'static str, (u8, u16), [u8; 2], <T as X>::Y);",
      "enum E { V { a: u8, pub(super) b: u8 }, W(fn(u8) -> u8, dyn X, ::std::string::String) }",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    syntax::Item item = testing::parse_source(source);
    Ctxt cx;
    syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Serialize);
    testing::expect_checked(cx, {});
    for (const ast::Field& field : ast::AllFields(cont->data)) {
      // Rules out that both sides hold the call site and agree without a token having been found.
      EXPECT_NE(field.first_span(), syntax::Span::call_site());
      EXPECT_EQ(field.first_span(), syntax::first_span(field.original));
    }
  }
}

TEST(InputModel, FlattenMarksTheWholeContainer) {
  // The mark belongs to the container, so one flattened field is enough: in the third row `C`
  // alone has one, and the whole enum counts as flattened.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"struct S { a: u8 }", false},
      {"struct S { #[wexom(flatten)] a: u8 }", true},
      {"enum E { A, B { x: u8 }, C { #[wexom(flatten)] y: u8 } }", true},
      // Skipping does not keep a flattened field from marking.
      {"enum E { #[wexom(skip)] C { #[wexom(flatten, skip)] y: u8 } }", true},
  };
  for (const auto& [source, has_flatten] : cases) {
    SCOPED_TRACE(source);
    syntax::Item item = testing::parse_source(source);
    Ctxt cx;
    syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Deserialize);
    testing::expect_checked(cx, {});
    EXPECT_EQ(cont->attrs.has_flatten(), has_flatten);
  }
}

// Each member is followed by a blank, the last one too, so a non-empty expected text ends in one.
std::string all_members(const ast::Data& data) {
  std::string out;
  for (const ast::Field& field : data.all_fields()) out += testing::squashed(field.member) + " ";
  return out;
}

TEST(InputModel, AllFieldsAndGetters) {
  // Fields come in declaration order across the variants, and unit variants add nothing: `B(u8)`
  // and `D { x: u8, y: u8 }` give `0 x y `. A single getter in any variant sets the flag.
  const struct {
    const char* source;
    const char* members;
    bool has_getter;
  } cases[] = {
      {"struct S;", "", false},
      {"struct S(u8, u8);", "0 1 ", false},
      {"enum E {}", "", false},
      {"enum E { A, B }", "", false},
      {"enum E { A, B(u8), C, D { x: u8, y: u8 }, E }", "0 x y ", false},
      {"#[wexom(remote = \"R\")] struct S { a: u8, #[wexom(getter = \"R::b\")] b: u8 }", "a b ", true},
      {"enum E { A, B(u8), C { #[wexom(getter = \"g\")] x: u8 } }", "0 x ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = testing::parse_source(c.source);
    Ctxt cx;
    syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Serialize);
    // The error list is dropped, so a row is judged by its members and getter flag alone, whether
    // or not its item recorded errors.
    std::move(cx).check();
    EXPECT_EQ(all_members(cont->data), c.members);
    EXPECT_EQ(cont->data.has_getter(), c.has_getter);
  }
}

struct OrderCase {
  const char* source;
  std::vector<At> errors;
};

// Messages come in the order the item is read: the container's entries,
// its decisions, each variant's entries followed by its fields', the union
// message last of all, then the checks.
TEST(InputModel, RecordingOrderAcrossAnItem) {
  // An unknown entry does not stop the reading, so `f1` and `f2` are both reported. The checks
  // wait until the whole item is read: the flatten message for `B` comes after `v3` of `C`,
  // although `B` stands earlier in the source. In the union row `bogus` gives no message, since
  // the fields of a union are not read.
  const std::vector<OrderCase> cases = {
      {"#[wexom(bogus, tag = \"t\", untagged)] #[wexom(field_identifier)] enum E {\n"
       "  #[wexom(other, v1)] A { #[wexom(f1)] x: u8, #[wexom(f2)] y: u8 },\n"
       "  #[wexom(v2)] B(#[wexom(flatten, f3)] u8),\n"
       "  #[wexom(v3)] C(u8, u8),\n"
       "}",
       {{"unknown wexom container attribute `bogus`", "bogus"},
        {"enum cannot be both untagged and internally tagged", "untagged"},
        {"enum cannot be both untagged and internally tagged", "tag"},
        {"unknown wexom variant attribute `v1`", "v1"},
        {"unknown wexom field attribute `f1`", "f1"},
        {"unknown wexom field attribute `f2`", "f2"},
        {"unknown wexom variant attribute `v2`", "v2"},
        {"unknown wexom field attribute `f3`", "f3"},
        {"unknown wexom variant attribute `v3`", "v3"},
        {"#[wexom(flatten)] cannot be used on newtype structs", "#[wexom(flatten", 1, "u8)"},
        {"#[wexom(other)] must be on a unit variant", "#[wexom(other", 1, "{ #[wexom(f1"},
        {"`B` must be the last variant", "#[wexom(v2", 1, "(#[wexom(flatten"},
        {"#[wexom(field_identifier)] may only contain unit variants", "#[wexom(v3", 1, "(u8, u8)"}}},
      {"#[wexom(rename = 1)] union U { #[wexom(bogus)] a: u8 }",
       {{"expected wexom rename attribute to be a string: `rename = \"...\"`", "1"},
        {"Wexom does not support derive for unions", "#[", 1, "{ #[wexom(bogus"}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = testing::parse_source(c.source);
    Ctxt cx;
    syntax::Optional<ast::Container> cont = ast::Container::from_ast(cx, item, Derive::Serialize);
    // Recorded errors do not withhold the container; the enum row has thirteen and still yields
    // one. A caller therefore cannot take a present container as a sign that the item was
    // accepted.
    EXPECT_EQ(cont.has_value(), item.as_union() == nullptr);
    testing::expect_checked(cx, testing::place(c.source, c.errors));
  }
}

}  // namespace
}  // namespace internals
