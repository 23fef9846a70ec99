#include "syntax/attr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/lexer.h"

namespace syntax {
namespace {

TokenStream lexed(const std::string& text) {
  Lexed l = lex(text, 1);
  EXPECT_TRUE(l.ok()) << text;
  return l.tokens;
}

// Every span of a stream, depth first, for comparing printed output.
void spans(const TokenStream& s, std::vector<Span>& out) {
  for (const TokenTree& t : s) {
    out.push_back(t.span());
    if (const Group* g = t.group()) spans(g->stream, out);
  }
}

// The stream may hold attributes and nothing else, since anything left behind the last one fails
// the eof check.
std::vector<Attribute> attrs_of(const TokenStream& s) {
  Cursor c(s);
  std::vector<Attribute> attrs = parse_attributes(c);
  EXPECT_TRUE(c.eof());
  return attrs;
}

Meta meta_of(const std::string& text) {
  TokenStream s = lexed(text);
  return attribute_meta(attrs_of(s).at(0));
}

// The tokens are handed back through s so that the caller can look up which of them carries the
// error's span. Accepted text is recorded as a failure and gives an empty Error.
Error meta_error(const std::string& text, TokenStream& s) {
  s = lexed(text);
  try {
    attribute_meta(attrs_of(s).at(0));
  } catch (const ParseFailure& f) {
    return f.error;
  }
  ADD_FAILURE() << "accepted " << text;
  return {};
}

TEST(Attr, ParsesAndPrintsBack) {
  TokenStream s = lexed(
      "/// Doc.\n#[derive(Clone)] #[rustfmt::skip] #[::tool::x = 1 + 2] #![inner] "
      "#[wexom(rename = \"a\", skip)]");
  std::vector<Attribute> attrs = attrs_of(s);
  // The doc comment counts as an attribute of its own, with the path `doc` and the tokens `= "
  // Doc."`, so five written `#` forms and one comment make six.
  ASSERT_EQ(attrs.size(), 6u);
  EXPECT_TRUE(attrs[0].path.is_ident("doc"));
  EXPECT_EQ(to_string(attrs[0].tokens), "= \" Doc.\"");
  EXPECT_TRUE(attrs[1].path.is_ident("derive"));
  EXPECT_EQ(attrs[2].path.segments.size(), 2u);
  EXPECT_FALSE(attrs[2].path.is_ident("rustfmt"));
  EXPECT_TRUE(attrs[3].path.leading_colon);
  EXPECT_EQ(to_string(attrs[3].tokens), "= 1 + 2");
  EXPECT_TRUE(attrs[4].bang.has_value());
  EXPECT_TRUE(attrs[5].path.is_ident("wexom"));

  TokenStream printed;
  to_tokens(attrs, printed);
  EXPECT_EQ(printed, s);
  // Spans are compared as a separate list, so a token printed with the right text but the wrong
  // position is still caught.
  std::vector<Span> a, b;
  spans(s, a);
  spans(printed, b);
  EXPECT_EQ(a, b);
}

TEST(Attr, ContentInAnInvisibleGroup) {
  // `#[$m]` with `$m:meta` matched to `wexom(rename = "x")`.
  TokenStream meta = lexed("wexom(rename = \"x\")");
  TokenStream brackets;
  brackets.push(Group{Delimiter::None, meta, Span{9}});
  TokenStream s;
  s.push(Punct{'#', Spacing::Alone, Span{8}});
  s.push(Group{Delimiter::Bracket, brackets, Span{8}});
  std::vector<Attribute> attrs = attrs_of(s);
  ASSERT_EQ(attrs.size(), 1u);
  EXPECT_TRUE(attrs[0].path.is_ident("wexom"));
  Meta m = attribute_meta(attrs[0]);
  ASSERT_EQ(m.entries.size(), 1u);
  EXPECT_EQ(m.entries[0].meta()->value->as_str()->value(), "x");
  TokenStream printed;
  to_tokens(attrs[0], printed);
  EXPECT_EQ(printed, s);
}

// `#[wexom(inner)]` where `inner` is the given entries, each wrapped as a
// `$m:meta` fragment is.
TokenStream wexom_with_fragments(const std::vector<std::string>& entries) {
  TokenStream list;
  for (const std::string& entry : entries) {
    if (!list.empty()) list.push(Punct{',', Spacing::Alone, Span{7}});
    list.push(Group{Delimiter::None, lexed(entry), Span{9}});
  }
  TokenStream content = lexed("wexom");
  content.push(Group{Delimiter::Parenthesis, list, Span{8}});
  TokenStream s;
  s.push(Punct{'#', Spacing::Alone, Span{8}});
  s.push(Group{Delimiter::Bracket, content, Span{8}});
  return s;
}

TEST(AttrMeta, EntriesInInvisibleGroups) {
  TokenStream s = wexom_with_fragments({"tag = \"kind\"", "rename(serialize = \"a\")", "skip"});
  Meta m = attribute_meta(attrs_of(s).at(0));
  ASSERT_EQ(m.entries.size(), 3u);
  EXPECT_EQ(m.entries[0].meta()->value->as_str()->value(), "kind");
  EXPECT_EQ(m.entries[1].meta()->entries[0].meta()->key.name, "serialize");
  EXPECT_EQ(m.entries[2].meta()->kind, MetaKind::Word);
  // The grouped and the plain spelling are equal as Meta values, yet printing gives back the
  // invisible groups, because to_tokens has to reproduce what was written inside the brackets.
  EXPECT_EQ(m, meta_of("#[wexom(tag = \"kind\", rename(serialize = \"a\"), skip)]"));
  TokenStream printed;
  to_tokens(m, printed);
  EXPECT_EQ(printed, s[1].group()->stream);

  // The group holds one entry, not a list of them.
  TokenStream two = wexom_with_fragments({"a, b"});
  try {
    attribute_meta(attrs_of(two).at(0));
    ADD_FAILURE() << "accepted two entries in one group";
  } catch (const ParseFailure& f) {
    EXPECT_EQ(f.error.message, "unexpected token");
  }
}

TEST(AttrMeta, ReadsTheThreeForms) {
  Meta word = meta_of("#[automatically_derived]");
  EXPECT_EQ(word.kind, MetaKind::Word);
  EXPECT_EQ(word.key.name, "automatically_derived");

  Meta nv = meta_of("#[doc = r\"text\"]");
  EXPECT_EQ(nv.kind, MetaKind::NameValue);
  EXPECT_EQ(nv.value->as_str()->value(), "text");

  Meta list = meta_of(
      "#[wexom(rename = \"a\", skip, crate = \"c\", r#type, bound(serialize = \"T: X\",), "
      "\"lit\", true, false = 1, default = -1, flag = false,)]");
  EXPECT_EQ(list.kind, MetaKind::List);
  ASSERT_EQ(list.entries.size(), 10u);
  const Meta* rename = list.entries[0].meta();
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->key.name, "rename");
  EXPECT_EQ(rename->value->as_str()->value(), "a");
  EXPECT_EQ(list.entries[1].meta()->kind, MetaKind::Word);
  EXPECT_EQ(list.entries[2].meta()->key.name, "crate");
  EXPECT_TRUE(list.entries[3].meta()->key.raw);
  const Meta* bound = list.entries[4].meta();
  ASSERT_EQ(bound->entries.size(), 1u);
  EXPECT_EQ(bound->entries[0].meta()->key.name, "serialize");
  EXPECT_EQ(list.entries[5].lit()->kind(), LitKind::Str);
  EXPECT_EQ(list.entries[6].lit()->kind(), LitKind::Bool);
  EXPECT_EQ(list.entries[7].meta()->key.name, "false");
  EXPECT_EQ(list.entries[8].meta()->value->lit()->kind(), LitKind::Int);
  EXPECT_TRUE(list.entries[8].meta()->value->lit()->minus.has_value());
  EXPECT_EQ(list.entries[9].meta()->value->lit()->kind(), LitKind::Bool);

  EXPECT_TRUE(meta_of("#[wexom()]").entries.empty());
}

// In a list, a value that is no literal runs to the next comma at its own
// level, groups whole, and prints as written.
TEST(AttrMeta, KeepsAValueThatIsNoLiteralInAList) {
  Meta list = meta_of("#[wexom(with = a::b, bound = T: X<(u8, u8)>, rename = -\"a\", r = !x)]");
  ASSERT_EQ(list.entries.size(), 4u);
  std::vector<std::string> values;
  for (const NestedMeta& entry : list.entries.items) {
    const Meta* meta = entry.meta();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->kind, MetaKind::NameValue);
    EXPECT_EQ(meta->value->lit(), nullptr);
    EXPECT_FALSE(meta->value->as_str());
    TokenStream printed;
    to_tokens(*meta->value, printed);
    values.push_back(to_string(printed));
  }
  EXPECT_EQ(values, (std::vector<std::string>{"a :: b", "T : X < (u8 , u8) >", "- \"a\"", "! x"}));
}

TEST(AttrMeta, CopiesPrintWithTheirSpans) {
  Meta list = meta_of("#[wexom(rename(serialize = \"a\"), skip)]");
  Meta copy = *list.entries[0].meta();
  TokenStream printed;
  to_tokens(copy, printed);
  EXPECT_EQ(to_string(printed), "rename (serialize = \"a\")");
  EXPECT_EQ(printed[0].span(), copy.key.span);
  // `#[wexom(` fills columns 1 to 8, so `rename` starts at 9; `skip` below starts at 34, after the
  // nested list and its comma. The copy keeps these positions of the original.
  EXPECT_EQ(printed[0].span().column, 9u);
  TokenStream entry;
  to_tokens(list.entries[1], entry);
  EXPECT_EQ(to_string(entry), "skip");
  EXPECT_EQ(entry[0].span().column, 34u);

  // Equality looks at keys, forms, values and entries, not at spans.
  EXPECT_EQ(meta_of("#[wexom(a, b = \"x\", c(d))]"), meta_of("#[wexom( a , b = \"x\" , c( d ), )]"));
  EXPECT_FALSE(meta_of("#[wexom(a, b = \"x\")]") == meta_of("#[wexom(a, b = \"y\")]"));
  // An empty list is not the same form as a word, even though both have no entries.
  EXPECT_FALSE(meta_of("#[wexom(a)]") == meta_of("#[wexom(a())]"));
}

struct BadMeta {
  const char* text;
  const char* message;
  const char* at;  // text of the token the error points at; "" for a group's end
};

TEST(AttrMeta, RefusesWhatIsNoMetaItem) {
  const BadMeta cases[] = {
      {"#[a::b]", "unexpected token", ":"},
      {"#[::a]", "expected identifier", ":"},
      {"#[doc = include_str!(\"x\")]", "expected literal", "include_str"},
      {"#[doc = \"a\" \"b\"]", "unexpected token", "\"b\""},
      {"#[wexom(a b)]", "expected `,`", "b"},
      {"#[wexom(a::b)]", "expected `,`", ":"},
      {"#[wexom(rename = )]", "expected literal", ""},
      {"#[wexom(rename = \"a\" = \"b\")]", "expected `,`", "="},
      {"#[wexom(= 1)]", "expected identifier", "="},
      {"#[wexom(x, , y)]", "expected identifier", ","},
      {"#[wexom = a]", "expected literal", "a"},
      {"#[wexom[x]]", "unexpected token", ""},
  };
  for (const BadMeta& c : cases) {
    TokenStream s;
    Error e = meta_error(c.text, s);
    EXPECT_EQ(e.message, c.message) << c.text;
    EXPECT_EQ(e.start, e.end) << c.text;
    // Find the token the error should point at.
    std::vector<const TokenTree*> trees;
    auto walk = [&trees](const TokenStream& st, auto& self) -> void {
      for (const TokenTree& t : st) {
        trees.push_back(&t);
        if (const Group* g = t.group()) self(g->stream, self);
      }
    };
    walk(s, walk);
    bool found = false;
    for (const TokenTree* t : trees) {
      TokenStream one;
      one.push(*t);
      std::string text = t->group() ? "" : to_string(one);
      if (text == c.at && t->span() == e.start) found = true;
    }
    EXPECT_TRUE(found) << c.text << " -> " << e.start.column;
  }
}

}  // namespace
}  // namespace syntax
