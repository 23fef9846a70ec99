/*
 * Tests the path from a `#[wexom(...)]` attribute to typed settings in stages: splitting the
 * attribute into entries, reading serialize/deserialize lists, parsing one string value into
 * syntax, and giving the parsed tokens the literal's span. The tables pair source text with a
 * result written out as a string and the messages expected in a Ctxt. Small adapters give readers
 * with different return types one signature, so that a single loop can drive them. The entries are
 * extracted under a Ctxt of their own, which keeps those messages apart from the ones under test.
 */
#include "src/internals/attr_parse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/internals/ctxt.h"
#include "syntax/optional.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals::attr {
namespace {

using testing::Expected;
using testing::expect_checked;
using testing::parse_source;

using Entries = std::vector<syntax::NestedMeta>;

// The entries of the item's first `wexom(...)` list.
Entries wexom_entries(const syntax::Item& item) {
  // This context is separate from the caller's and must end up without messages, so a case whose
  // attribute is itself malformed fails here, before the reader under test runs.
  Ctxt cx;
  syntax::Optional<Entries> entries = get_wexom_meta_items(cx, item.attrs.at(0));
  EXPECT_TRUE(std::move(cx).check().empty());
  return entries.value_or(Entries());
}

// Returns a reference into a static that the next call overwrites. Use the result before calling
// again, and never hold two at once; a test that needs two entries takes them from wexom_entries
// instead.
const syntax::Meta& first_meta(const syntax::Item& item) {
  static Entries kept;
  kept = wexom_entries(item);
  // An entry may also be a bare literal, for which `meta()` is null.
  if (kept.empty() || kept[0].meta() == nullptr) {
    ADD_FAILURE() << "no meta item";
    // Lets the function return a valid reference after the failure is recorded. It has no value,
    // so callers that read `value` need to check it first.
    static const syntax::Meta none;
    return none;
  }
  return *kept[0].meta();
}

// A non-template overload wins over the template below for a TokenStream, so a stream is printed
// directly and other nodes go through `to_tokens` first.
std::string print(const syntax::TokenStream& tokens) { return syntax::to_string(tokens); }

template <class Node>
std::string print(const Node& node) {
  syntax::TokenStream out;
  to_tokens(node, out);
  return syntax::to_string(out);
}

TEST(GetWexomMetaItems, ListsOtherAttributesAndMalformedOnes) {
  struct Case {
    const char* source;
    // Nothing here means the reader returned nothing, which is not the same as 0: `#[wexom()]` is
    // a valid list without entries. With no errors beside it, the attribute was passed over as
    // someone else's; with errors, it was malformed.
    syntax::Optional<std::size_t> entries;
    std::vector<Expected> errors;
  };
  const char* const parens = "expected attribute arguments in parentheses: #[wexom(...)]";
  const std::vector<Case> cases = {
      {"#[wexom(a, b = \"c\", d(e))] struct S;", 3, {}},
      {"#[wexom()] struct S;", 0, {}},
      {"#[doc = \"x\"] struct S;", std::nullopt, {}},
      {"#[other(a)] struct S;", std::nullopt, {}},
      {"#[wexom::x(a)] struct S;", std::nullopt, {}},
      {"#[::wexom(a)] struct S;", std::nullopt, {}},
      {"#[wexom] struct S;", std::nullopt, {{parens, 1, 3, 1, 3}}},
      {"#[wexom = \"x\"] struct S;", std::nullopt, {{parens, 1, 3, 1, 3}}},
      // A value that is no literal is kept for the reader to refuse.
      {"#[wexom(skip_serializing_if = Option::is_none, rename = \"a\")] struct S;", 2, {}},
      {"#[wexom(rename = , skip)] struct S;", std::nullopt, {{"expected literal", 1, 18, 1, 18}}},
      {"#[wexom(a::b)] struct S;", std::nullopt, {{"expected `,`", 1, 10, 1, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = parse_source(c.source);
    Ctxt cx;
    syntax::Optional<Entries> entries = get_wexom_meta_items(cx, item.attrs.at(0));
    EXPECT_EQ(entries.has_value(), c.entries.has_value());
    // The presence check above does not stop the test, so both sides are checked again before they
    // are dereferenced.
    if (entries && c.entries) {
      EXPECT_EQ(entries->size(), *c.entries);
    }
    expect_checked(cx, c.errors);
  }
}

TEST(GetWexomMetaItems, MalformedAttributeDoesNotStopTheNextOne) {
  syntax::Item item = parse_source("#[wexom]\n#[wexom(rename = 1)]\n#[wexom(a)]\nstruct S;");
  // One context serves all three attributes: the message from the bare `#[wexom]` must still be
  // there after the later ones have been read. `rename = 1` comes through unchanged because value
  // types are not judged at this stage.
  Ctxt cx;
  std::vector<std::string> read;
  for (const syntax::Attribute& attr : item.attrs) {
    for (const syntax::NestedMeta& entry : get_wexom_meta_items(cx, attr).value_or(Entries())) {
      read.push_back(print(entry));
    }
  }
  EXPECT_EQ(read, (std::vector<std::string>{"rename = 1", "a"}));
  expect_checked(cx, {{"expected attribute arguments in parentheses: #[wexom(...)]", 1, 3, 1, 3}});
}

// `-` stands for an absent value. The overload below prints a present but empty predicate list as
// `[]`, which keeps `bound(serialize = "")` apart from no bound at all.
std::string show(const syntax::Optional<syntax::LitStr>& s) { return s ? s->value() : "-"; }

std::string show(const syntax::Optional<WherePredicates>& predicates) {
  if (!predicates) return "-";
  std::string out = "[";
  // `out` already holds the opening bracket, so a size above 1 means that an earlier predicate was
  // written and a separator is due, as in `[T : A; U : B]`.
  for (const syntax::WherePredicate& p : *predicates) out += (out.size() > 1 ? "; " : "") + print(p);
  return out + "]";
}

// Each list reader's result written out: "fail", or "ser=... de=...".
using ListReader = std::function<std::string(const Ctxt&, const Entries&)>;

// `fail` means that the whole list was refused. A single refused value still leaves a result, in
// which its side shows as `-`.
std::string read_renames(const Ctxt& cx, const Entries& entries) {
  auto got = get_renames(cx, entries);
  return got ? "ser=" + show(got->ser) + " de=" + show(got->de) : "fail";
}

// Serialize stays a single value here, while deserialize may repeat. The comma after each name
// shows order and repeats as they were kept: `b`, `a`, `b` gives `b,a,b,`.
std::string read_multiple_renames(const Ctxt& cx, const Entries& entries) {
  auto got = get_multiple_renames(cx, entries);
  if (!got) return "fail";
  std::string out = "ser=" + show(got->first) + " de=";
  for (const syntax::LitStr& s : got->second) out += s.value() + ",";
  return out;
}

std::string read_where_predicates(const Ctxt& cx, const Entries& entries) {
  auto got = get_where_predicates(cx, entries);
  return got ? "ser=" + show(got->ser) + " de=" + show(got->de) : "fail";
}

// Three outcomes are kept apart. A value of the wrong kind records a message and the list reads
// on; an entry of the wrong form or with an unknown key stops the list; a repeated key lets
// reading finish but makes the result `fail`.
TEST(SerAndDeLists, ValuesDuplicatesAndMalformedEntries) {
  struct Case {
    const char* source;  // one `#[wexom(key(...))]` attribute
    ListReader reader;
    const char* result;
    std::vector<Expected> errors;
  };
  const char* const dup_rename = "duplicate wexom attribute `rename`";
  const char* const bad_rename =
      "malformed rename attribute, expected `rename(serialize = ..., deserialize = ...)`";
  // The numbers after a message are start line, start column, end line and end column, where the
  // end is the column at which the last token begins. In `rename(serialize("a"))` the key stands
  // at 16 and the group opens at 25, hence 16 to 25. For `rename(other = foo)` the end is 24, the
  // first letter of `foo`.
  const std::vector<Case> cases = {
      {R"(#[wexom(rename(serialize = "a", deserialize = "b"))] struct S;)", read_renames,
       "ser=a de=b", {}},
      {R"(#[wexom(rename(deserialize = "b"))] struct S;)", read_renames, "ser=- de=b", {}},
      {R"(#[wexom(rename())] struct S;)", read_renames, "ser=- de=-", {}},
      //        col 16 ^            col 33 ^
      {R"(#[wexom(rename(serialize = "a", serialize = "b"))] struct S;)", read_renames, "fail",
       {{dup_rename, 1, 33, 1, 33}}},
      // Only the serialize side's repeat is reported.
      {R"(#[wexom(rename(serialize = "a", serialize = "b", deserialize = "c", deserialize = "d"))] struct S;)",
       read_renames, "fail", {{dup_rename, 1, 33, 1, 33}}},
      {R"(#[wexom(rename(deserialize = "c", deserialize = "d"))] struct S;)", read_renames, "fail",
       {{dup_rename, 1, 35, 1, 35}}},
      // A value that is no string is reported as it is read; the repeat
      // counts the values accepted, so it is reported at the third key.
      {R"(#[wexom(rename(serialize = 1, serialize = "a", serialize = "b"))] struct S;)",
       read_renames, "fail",
       {{"expected wexom rename attribute to be a string: `serialize = \"...\"`", 1, 28, 1, 28},
        {dup_rename, 1, 48, 1, 48}}},
      // `rename_all(...)` is read as `rename`, and its messages say so.
      {R"(#[wexom(rename_all(serailize = "a"))] struct S;)", read_renames, "fail",
       {{bad_rename, 1, 20, 1, 32}}},
      // A value refused by its reader is passed over; the list still reads.
      {R"(#[wexom(rename_all(serialize = true))] struct S;)", read_renames, "ser=- de=-",
       {{"expected wexom rename attribute to be a string: `serialize = \"...\"`", 1, 32, 1, 32}}},
      // The first malformed entry stops the list: `2` is never looked at.
      {R"(#[wexom(rename(serialize = 1, bogus, serialize = 2))] struct S;)", read_renames, "fail",
       {{"expected wexom rename attribute to be a string: `serialize = \"...\"`", 1, 28, 1, 28},
        {bad_rename, 1, 31, 1, 31}}},
      // A value that is no literal is refused over all its tokens, and the
      // list reads on; under another key it is malformed as before.
      {R"(#[wexom(rename(serialize = foo, deserialize = "d"))] struct S;)", read_renames,
       "ser=- de=d",
       {{"expected wexom rename attribute to be a string: `serialize = \"...\"`", 1, 28, 1, 28}}},
      {R"(#[wexom(rename(serialize = a::b, deserialize = "d"))] struct S;)", read_multiple_renames,
       "ser=- de=d,",
       {{"expected wexom rename attribute to be a string: `serialize = \"...\"`", 1, 28, 1, 31}}},
      {R"(#[wexom(bound(serialize = T: Clone, deserialize = "U: X"))] struct S;)",
       read_where_predicates, "ser=- de=[U : X]",
       {{"expected wexom bound attribute to be a string: `serialize = \"...\"`", 1, 27, 1, 30}}},
      {R"(#[wexom(rename(other = foo))] struct S;)", read_renames, "fail", {{bad_rename, 1, 16, 1, 24}}},
      {R"(#[wexom(rename(serialize))] struct S;)", read_renames, "fail", {{bad_rename, 1, 16, 1, 16}}},
      {R"(#[wexom(rename(serialize("a")))] struct S;)", read_renames, "fail",
       {{bad_rename, 1, 16, 1, 25}}},
      {R"(#[wexom(rename(deserialize = "b", deserialize = "a", deserialize = "b"))] struct S;)",
       read_multiple_renames, "ser=- de=b,a,b,", {}},
      {R"(#[wexom(rename(serialize = "s", serialize = "t", deserialize = "a"))] struct S;)",
       read_multiple_renames, "fail", {{dup_rename, 1, 33, 1, 33}}},
      {R"(#[wexom(bound(serialize = "T: A", "x"))] struct S;)", read_where_predicates, "fail",
       {{"malformed bound attribute, expected `bound(serialize = ..., deserialize = ...)`", 1, 35,
         1, 35}}},
      {R"(#[wexom(bound(serialize = ""))] struct S;)", read_where_predicates, "ser=[] de=-", {}},
      {R"(#[wexom(bound(deserialize = "T: A, U: B"))] struct S;)", read_where_predicates,
       "ser=- de=[T : A; U : B]", {}},
      {R"(#[wexom(bound(serialize = "", serialize = "T: A"))] struct S;)", read_where_predicates,
       "fail", {{"duplicate wexom attribute `bound`", 1, 31, 1, 31}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = parse_source(c.source);
    // Refers to first_meta's static storage, so it is good until the next round of the loop calls
    // first_meta again.
    const syntax::Meta& list = first_meta(item);
    Ctxt cx;
    EXPECT_EQ(c.reader(cx, list.entries.items), c.result);
    expect_checked(cx, c.errors);
  }
}

// Each value parser's result written out, or "fail".
using ValueParser = std::function<std::string(const Ctxt&, const syntax::Ident&, const syntax::MetaValue&)>;

// The key is passed twice because the message names both an attribute and a key. They are the same
// for a plain `tag = ...`, but differ inside a list, as in "wexom rename attribute" with
// `serialize = "..."`.
std::string read_lit_str(const Ctxt& cx, const syntax::Ident& key, const syntax::MetaValue& value) {
  auto got = get_lit_str(cx, key, key, value);
  return got ? got->value() : "fail";
}
std::string read_path(const Ctxt& cx, const syntax::Ident& key, const syntax::MetaValue& value) {
  auto got = parse_lit_into_path(cx, key, value);
  return got ? print(*got) : "fail";
}
std::string read_expr_path(const Ctxt& cx, const syntax::Ident& key, const syntax::MetaValue& value) {
  auto got = parse_lit_into_expr_path(cx, key, value);
  return got ? print(*got) : "fail";
}
std::string read_ty(const Ctxt& cx, const syntax::Ident& key, const syntax::MetaValue& value) {
  auto got = parse_lit_into_ty(cx, key, value);
  return got ? print(*got) : "fail";
}
// Passes the optional itself to `show` to get the bracketed form, so an empty bound gives `[]` and
// not `fail`.
std::string read_where(const Ctxt& cx, const syntax::Ident& key, const syntax::MetaValue& value) {
  auto got = parse_lit_into_where(cx, key, key, value);
  return got ? show(got) : "fail";
}
// Writes the lifetimes in the set's order with a space after each, which is why the expected
// results end in a space. `'b + 'a + 'b` gives `'a 'b `: the repeat is reported, yet the set is
// still returned.
std::string read_lifetimes(const Ctxt& cx, const syntax::Ident& key, const syntax::MetaValue& value) {
  auto got = parse_lit_into_lifetimes(cx, key, value);
  if (!got) return "fail";
  std::string out;
  for (const syntax::Lifetime& l : *got) out += l.to_string() + " ";
  return out;
}

// Covers values of the wrong kind, strings whose text does not parse, and strings that do. The
// messages differ by parser: a type error repeats the key (`into = "Vec<"`), a path error quotes
// the literal alone, and a bad predicate passes on the syntax parser's own message.
TEST(ValueParsers, ResultsAndMessages) {
  struct Case {
    const char* key;
    const char* value;  // as written after `key = `
    ValueParser parser;
    const char* result;
    std::vector<const char*> messages;  // all at the literal
  };
  // The value column is Rust source placed inside a C++ literal, so the quotes of a Rust string
  // belong to the value. In `R"("a\tb")"` the backslash reaches the Rust lexer as an escape, and
  // the message shows it as `\t` again.
  const std::vector<Case> cases = {
      {"tag", R"("t")", read_lit_str, "t", {}},
      {"tag", R"(r#"a"b"#)", read_lit_str, "a\"b", {}},
      {"tag", "1", read_lit_str, "fail", {"expected wexom tag attribute to be a string: `tag = \"...\"`"}},
      {"tag", "true", read_lit_str, "fail", {"expected wexom tag attribute to be a string: `tag = \"...\"`"}},
      {"tag", "b\"x\"", read_lit_str, "fail", {"expected wexom tag attribute to be a string: `tag = \"...\"`"}},
      {"tag", "'c'", read_lit_str, "fail", {"expected wexom tag attribute to be a string: `tag = \"...\"`"}},
      {"remote", R"("a::B<T>")", read_path, "a :: B < T >", {}},
      {"remote", R"("a b")", read_path, "fail", {R"(failed to parse path: "a b")"}},
      {"remote", R"("a\tb")", read_path, "fail", {R"(failed to parse path: "a\tb")"}},
      {"crate", R"("((")", read_path, "fail", {R"(failed to parse path: "((")"}},
      {"crate", "7", read_path, "fail", {"expected wexom crate attribute to be a string: `crate = \"...\"`"}},
      {"getter", R"("T::f::<U>")", read_expr_path, "T :: f ::< U >", {}},
      {"getter", R"~("f(x)")~", read_expr_path, "fail", {R"~(failed to parse path: "f(x)")~"}},
      {"from", R"("Vec<u8>")", read_ty, "Vec < u8 >", {}},
      {"into", R"("Vec<")", read_ty, "fail", {R"(failed to parse type: into = "Vec<")"}},
      {"bound", R"("")", read_where, "[]", {}},
      {"bound", R"("T: Clone, 'a: 'b")", read_where, "[T : Clone; 'a : 'b]", {}},
      {"bound", R"("T Clone")", read_where, "fail", {"expected `:`"}},
      {"bound", "1", read_where, "fail", {"expected wexom bound attribute to be a string: `bound = \"...\"`"}},
      // A value that is no literal gets the message of one of another kind.
      {"tag", "t", read_lit_str, "fail", {"expected wexom tag attribute to be a string: `tag = \"...\"`"}},
      {"remote", "Self", read_path, "fail",
       {"expected wexom remote attribute to be a string: `remote = \"...\"`"}},
      {"getter", "f", read_expr_path, "fail",
       {"expected wexom getter attribute to be a string: `getter = \"...\"`"}},
      {"into", "u8", read_ty, "fail", {"expected wexom into attribute to be a string: `into = \"...\"`"}},
      {"bound", "T", read_where, "fail", {"expected wexom bound attribute to be a string: `bound = \"...\"`"}},
      {"borrow", "a", read_lifetimes, "fail",
       {"expected wexom borrow attribute to be a string: `borrow = \"...\"`"}},
      {"borrow", R"("'a")", read_lifetimes, "'a ", {}},
      {"borrow", R"("'b + 'a + 'b")", read_lifetimes, "'a 'b ", {"duplicate borrowed lifetime `'b`"}},
      {"borrow", R"("")", read_lifetimes, "fail", {"at least one lifetime must be borrowed"}},
      {"borrow", R"("a")", read_lifetimes, "fail", {R"(failed to parse borrowed lifetimes: "a")"}},
      {"borrow", R"("'a +")", read_lifetimes, "fail", {R"(failed to parse borrowed lifetimes: "'a +")"}},
      {"borrow", R"("+ 'a")", read_lifetimes, "fail", {R"(failed to parse borrowed lifetimes: "+ 'a")"}},
  };
  for (const Case& c : cases) {
    std::string source = "#[wexom(" + std::string(c.key) + " = " + c.value + ")] struct S;";
    SCOPED_TRACE(source);
    syntax::Item item = parse_source(source);
    const syntax::Meta& meta = first_meta(item);
    // Guards the dereference below, also when first_meta fell back to its empty item. A failure
    // here ends the whole test, not just this case.
    ASSERT_TRUE(meta.value);
    Ctxt cx;
    EXPECT_EQ(c.parser(cx, meta.key, *meta.value), c.result);
    // `#[wexom(` takes 8 columns, so the key starts at 9; its length and the 3 characters of ` = `
    // lead to the value. For `tag` that is 9 + 3 + 3 = 15. Start and end are equal because each
    // value with a message is a single token.
    auto column = static_cast<std::uint32_t>(9 + std::string(c.key).size() + 3);
    std::vector<Expected> expected;
    for (const char* m : c.messages) expected.push_back({m, 1, column, 1, column});
    expect_checked(cx, expected);
  }
}

// The minus sign is a token of its own, so `-1` is not a lone literal: the range runs from the
// sign at column 15 to the digit at 16.
TEST(ValueParsers, NegativeNumberIsReportedOverBothTokens) {
  syntax::Item item = parse_source("#[wexom(tag = -1)] struct S;");
  const syntax::Meta& meta = first_meta(item);
  Ctxt cx;
  EXPECT_FALSE(get_lit_str(cx, meta.key, meta.key, *meta.value));
  expect_checked(cx, {{"expected wexom tag attribute to be a string: `tag = \"...\"`", 1, 15, 1, 16}});
}

// From the value's first token to its last, up to the comma of the list.
TEST(ValueParsers, ValueThatIsNoLiteralIsReportedOverAllItsTokens) {
  const char* const message =
      "expected wexom skip_serializing_if attribute to be a string: `skip_serializing_if = \"...\"`";
  struct Case {
    const char* source;
    std::uint32_t start, end;
  };
  // The comma inside `(u8, u8)` belongs to a nested group and does not end the value; the one
  // before `skip` does. The second range therefore ends at 48, where `is_empty` begins.
  const Case cases[] = {
      //                            col 31 ^
      {"#[wexom(skip_serializing_if = Option::is_none)] struct S;", 31, 39},
      {"#[wexom(skip_serializing_if = Vec::<(u8, u8)>::is_empty, skip)] struct S;", 31, 48},
      {"#[wexom(skip_serializing_if = -\"a\")] struct S;", 31, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::Item item = parse_source(c.source);
    const syntax::Meta& meta = first_meta(item);
    Ctxt cx;
    EXPECT_FALSE(parse_lit_into_expr_path(cx, meta.key, *meta.value));
    expect_checked(cx, {{message, 1, c.start, 1, c.end}});
  }
}

// Every tree, groups and their contents included, has `span`.
void expect_all_at(const syntax::TokenStream& tokens, syntax::Span span) {
  // An empty stream passes without checking anything, so callers that parse text also check the
  // token count or the printed form.
  for (const syntax::TokenTree& t : tokens) {
    EXPECT_EQ(t.span(), span) << print(tokens);
    if (const syntax::Group* g = t.group()) expect_all_at(g->stream, span);
  }
}

// Tokens parsed out of a string would otherwise carry positions within that string. With the
// literal's span on all of them, a later error about the path or the bound points at the attribute
// the user wrote.
TEST(ValueParsers, ParsedTokensCarryTheLiteralSpan) {
  syntax::Item item = parse_source(
      "#[wexom(serialize_with = \"a::b\", bound = \"T: Into<(u8, [u16; 2])>\")]\nstruct S;");
  Entries entries = wexom_entries(item);
  // Both references point into `entries`, which has to stay alive and unchanged for the rest of
  // the test.
  const syntax::MetaValue& with = *entries.at(0).meta()->value;
  const syntax::MetaValue& bound = *entries.at(1).meta()->value;
  Ctxt cx;
  syntax::Optional<syntax::ExprPath> path = parse_lit_into_expr_path(cx, entries[0].meta()->key, with);
  ASSERT_TRUE(path);
  syntax::TokenStream path_tokens;
  to_tokens(*path, path_tokens);
  // `a::b` is four trees, since each colon is a punctuation token of its own.
  EXPECT_EQ(path_tokens.size(), 4u);
  expect_all_at(path_tokens, with.lit()->span());
  EXPECT_EQ(with.lit()->span().column, 26u);

  syntax::Optional<WherePredicates> predicates =
      parse_lit_into_where(cx, entries[1].meta()->key, entries[1].meta()->key, bound);
  ASSERT_TRUE(predicates);
  ASSERT_EQ(predicates->size(), 1u);
  syntax::TokenStream predicate_tokens;
  to_tokens((*predicates)[0], predicate_tokens);
  // The array inside the tuple puts one group within another, so the span check below has to go
  // down two levels.
  EXPECT_EQ(print(predicate_tokens), "T : Into < (u8 , [u16 ; 2]) >");
  expect_all_at(predicate_tokens, bound.lit()->span());
  expect_checked(cx, {});
}

TEST(SpannedTokens, RespansEveryTreeAndRefusesWhatCannotBeLexed) {
  syntax::Span at{1, 3, 4};
  syntax::Parsed<syntax::TokenStream> tokens =
      spanned_tokens(syntax::LitStr::make("f(a, {b}) + 'x", at));
  ASSERT_TRUE(tokens);
  expect_all_at(tokens.value(), at);
  EXPECT_EQ(print(tokens.value()), "f (a , {b}) + 'x");

  // Text that cannot be lexed gives an error placed at the literal's own span, not at a position
  // inside the string.
  syntax::Parsed<syntax::TokenStream> unclosed = spanned_tokens(syntax::LitStr::make("a(", at));
  ASSERT_FALSE(unclosed);
  EXPECT_EQ(unclosed.error().start, at);

  syntax::Span other{1, 9, 9};
  // The tokens already carry `at`, so this shows that respanning replaces an earlier span, inside
  // groups too.
  expect_all_at(respan_token_stream(tokens.value(), other), other);
  // Index 1 is the parenthesised group after `f`, which itself holds the `{b}` group. It is put
  // into a stream of its own because expect_all_at takes a stream.
  syntax::TokenTree group = respan_token_tree(tokens.value()[1], other);
  syntax::TokenStream one;
  one.push(group);
  expect_all_at(one, other);
}

// A parse that stops early must count as a failure: `a` alone is a valid path, expression path and
// type, but `b` is left over, and `'a 'b` lacks the `+` between its lifetimes.
TEST(ParseLitStr, LeftoverTokensFail) {
  syntax::LitStr s = syntax::LitStr::make("a b", syntax::Span{1, 1, 1});
  EXPECT_FALSE(parse_lit_str<syntax::Path>(s));
  EXPECT_FALSE(parse_lit_str<syntax::ExprPath>(s));
  EXPECT_FALSE(parse_lit_str<syntax::Type>(s));
  EXPECT_FALSE(parse_lit_str<std::vector<syntax::Lifetime>>(syntax::LitStr::make("'a 'b", {})));
  // The where clause is consumed to its end and so succeeds. Its text includes the `where`
  // keyword, unlike the strings given to `bound` above. The default span will do, since no
  // position is checked.
  EXPECT_TRUE(parse_lit_str<syntax::WhereClause>(syntax::LitStr::make("where T: A", {})));
}

}  // namespace
}  // namespace internals::attr
