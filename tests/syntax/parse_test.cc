/*
 * Runs the parser's entry points on the text of string literals and on lexed items, and checks
 * results, messages and spans. A table drives the string entry points: each row picks a parser by
 * its kind, wraps the text in a literal at kLit, and compares the printed tokens or the error.
 * Whatever comes out must carry the literal's span, since the text inside has no source position
 * of its own. The later tests cover exact messages, escapes, repeated lifetimes, and parsing an
 * item before its attributes.
 */
#include "syntax/parse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/optional.h"

namespace syntax {
namespace {

// A span unlike the default one, so a token that kept its position from lexing the text does not
// pass for one placed at the literal.
const Span kLit{7, 3, 20};

// Checks the trees of the stream and, by recursion, those inside groups. An empty stream passes
// without any check, so callers compare the contents separately where that matters.
void expect_all_at(const TokenStream& s, Span span, const std::string& label) {
  for (const TokenTree& t : s) {
    EXPECT_EQ(t.span(), span) << label;
    if (const Group* g = t.group()) expect_all_at(g->stream, span, label);
  }
}

// Parses `text` as the value of a string literal with one of the entry points
// and prints the result, or returns the error.
using Entry = std::function<std::variant<TokenStream, Error>(const LitStr&)>;

// Erases the node type: parsers returning different Parsed<T> all become an Entry that gives
// printed tokens or the error, which lets one loop run the whole table.
template <class T>
Entry entry(Parsed<T> (*parse)(const LitStr&)) {
  return [parse](const LitStr& lit) -> std::variant<TokenStream, Error> {
    Parsed<T> parsed = parse(lit);
    if (!parsed) return parsed.error();
    TokenStream out;
    to_tokens(parsed.value(), out);
    return out;
  };
}

// The lifetimes as a printable node for the table above.
struct Lifetimes {
  std::vector<Lifetime> items;
};
void to_tokens(const Lifetimes& l, TokenStream& out) {
  for (std::size_t i = 0; i < l.items.size(); ++i) {
    // The parsed vector holds no separators, so they are made here, between items and not after
    // the last. They take kLit because expect_all_at later walks them too.
    if (i > 0) out.push(Punct{'+', Spacing::Alone, kLit});
    to_tokens(l.items[i], out);
  }
}

// Wraps the vector in Lifetimes, whose to_tokens the entry template can call, and passes an error
// on unchanged.
Parsed<Lifetimes> parse_lifetimes_printable(const LitStr& lit) {
  Parsed<std::vector<Lifetime>> parsed = parse_lit_lifetimes(lit);
  if (!parsed) return parsed.error();
  return Lifetimes{std::move(parsed).value()};
}

struct Case {
  const char* kind;
  const char* text;
  bool ok;
};

// Any kind not named here falls through to the lifetimes parser, so a misspelt kind in the table
// would be tested against the wrong grammar. A new kind needs a line of its own.
Entry entry_for(const std::string& kind) {
  if (kind == "path") return entry(parse_lit_path);
  if (kind == "expr_path") return entry(parse_lit_expr_path);
  if (kind == "type") return entry(parse_lit_type);
  if (kind == "where") return entry(parse_lit_where_clause);
  return entry(parse_lifetimes_printable);
}

TEST(Parse, StringEntryPointsAcceptAndRefuse) {
  const Case cases[] = {
      {"path", "a", true},
      {"path", "a::b::C<T>", true},
      {"path", "::std::option::Option<u8>", true},
      {"path", "Self", true},
      {"path", "crate::x", true},
      {"path", "a b", false},
      {"path", "a::", false},
      {"path", "a<", false},
      {"path", "", false},
      {"path", "1", false},
      {"path", "((", false},
      {"path", "\"unterminated", false},
      {"path", "a, b", false},
      {"expr_path", "f", true},
      {"expr_path", "a::f", true},
      {"expr_path", "T::f::<U, V>", true},
      {"expr_path", "<T as Tr>::f", true},
      {"expr_path", "Option::is_none", true},
      {"expr_path", "a<T>::f", false},
      {"expr_path", "a::f()", false},
      {"expr_path", "a b", false},
      {"expr_path", "", false},
      {"type", "Vec<&'a str>", true},
      {"type", "fn(u8) -> u8", true},
      {"type", "(A, B)", true},
      {"type", "[u8; 4]", true},
      {"type", "<T as Tr>::X", true},
      {"type", "u8 u8", false},
      {"type", "", false},
      {"type", "struct", false},
      {"type", "Vec<u8", false},
      {"where", "where T: Clone, U: 'a", true},
      {"where", "where", true},
      {"where", "where T: Fn(u8) -> (u8),", true},
      {"where", "where for<'a> &'a T: Tr<'a>, 'a: 'b + 'c", true},
      {"where", "where T", false},
      {"where", "T: Clone", false},
      {"where", "where T: Clone;", false},
      {"where", "where T: Clone {}", false},
      {"lifetimes", "'a", true},
      {"lifetimes", "'a + 'b", true},
      {"lifetimes", "'a+'b+'static", true},
      {"lifetimes", "'r#a + '_", true},
      {"lifetimes", "", false},
      {"lifetimes", "'a +", false},
      {"lifetimes", "+ 'a", false},
      {"lifetimes", "'a 'b", false},
      {"lifetimes", "'a + + 'b", false},
      {"lifetimes", "'a, 'b", false},
      {"lifetimes", "a", false},
      {"lifetimes", "'a + b", false},
  };
  for (const Case& c : cases) {
    std::string label = std::string(c.kind) + ": \"" + c.text + "\"";
    LitStr lit = LitStr::make(c.text, kLit);
    std::variant<TokenStream, Error> result = entry_for(c.kind)(lit);
    if (!c.ok) {
      // An ASSERT ends the whole test, not just this row, because std::get below would throw on
      // the other alternative.
      ASSERT_TRUE(std::holds_alternative<Error>(result)) << label;
      const Error& e = std::get<Error>(result);
      EXPECT_FALSE(e.message.empty()) << label;
      // The error starts and ends at the literal as a whole, whichever token inside it was
      // refused.
      EXPECT_EQ(e.start, kLit) << label;
      EXPECT_EQ(e.end, kLit) << label;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<TokenStream>(result))
        << label << ": " << std::get<Error>(result).message;
    const TokenStream& printed = std::get<TokenStream>(result);
    if (std::string(c.kind) == "lifetimes") {
      // The `+` is printed anew; compare the text.
      auto squeeze = [](std::string t) {
        std::erase(t, ' ');
        return t;
      };
      EXPECT_EQ(squeeze(to_string(printed)), squeeze(c.text)) << label;
    } else {
      // Token equality ignores spans, so lexing the text afresh gives a fair expectation; the
      // spans are checked on their own below.
      EXPECT_EQ(printed, lex(c.text).tokens) << label;
    }
    expect_all_at(printed, kLit, label);
  }
}

TEST(Parse, ErrorsCarryTheParsersMessage) {
  LitStr where = LitStr::make("where T", kLit);
  EXPECT_EQ(parse_lit_where_clause(where).error().message, "expected `:`");
  EXPECT_EQ(parse_lit_where_clause(LitStr::make("T: X", kLit)).error().message,
            "expected `where`");
  EXPECT_EQ(parse_lit_lifetimes(LitStr::make("", kLit)).error().message, "expected lifetime");
  EXPECT_EQ(parse_lit_lifetimes(LitStr::make("'a 'b", kLit)).error().message, "unexpected token");
  // A text the lexer cannot split reports the lexer's message at the literal.
  Parsed<Path> unclosed = parse_lit_path(LitStr::make("((", kLit));
  // The expected message is taken from the lexer itself, so rewording it there does not break this
  // test.
  Lexed lexed = lex("((");
  ASSERT_TRUE(lexed.error.has_value());
  EXPECT_EQ(unclosed.error().message, lexed.error->message);
  EXPECT_EQ(unclosed.error().start, kLit);
}

TEST(Parse, ReadsTheDecodedValue) {
  // `"a\u{3a}:b::<\x54>"` holds `a::b::<T>`.
  Optional<LitStr> lit =
      LitStr::from_literal(Literal{R"("a\u{3a}:b::<\x54>")", kLit});
  ASSERT_TRUE(lit.has_value());
  Parsed<ExprPath> path = parse_lit_expr_path(*lit);
  ASSERT_TRUE(path.ok()) << path.error().message;
  // The segments are a and b; T is an argument of b and not a third segment, so the escapes were
  // decoded before the text was split.
  EXPECT_EQ(path.value().path.segments.size(), 2u);

  // The parentheses and the brackets nest one group in another, which makes expect_all_at check
  // two levels below the top.
  Parsed<TokenStream> tokens = lit_tokens(LitStr::make("T: X<(u8, [u8])>", kLit));
  ASSERT_TRUE(tokens.ok());
  expect_all_at(tokens.value(), kLit, "lit_tokens");

  Parsed<std::vector<Lifetime>> lifetimes = parse_lit_lifetimes(LitStr::make("'b + 'a + 'b", kLit));
  ASSERT_TRUE(lifetimes.ok());
  // Order and duplicates are kept: three lifetimes are written and three come back, with 'b first.
  ASSERT_EQ(lifetimes.value().size(), 3u);
  EXPECT_EQ(lifetimes.value()[0].to_string(), "'b");
  EXPECT_EQ(lifetimes.value()[1].to_string(), "'a");
}

TEST(Parse, ItemAndMetaEntryPoints) {
  Lexed ok = lex("#[wexom(rename = \"x\")] struct S;");
  // Attributes stay unparsed on the item; reading one as a Meta is a second step that can fail
  // separately.
  Parsed<Item> item = parse_item(ok.tokens);
  ASSERT_TRUE(item.ok());
  Parsed<Meta> meta = parse_attribute_meta(item.value().attrs[0]);
  ASSERT_TRUE(meta.ok());
  EXPECT_EQ(meta.value().entries.size(), 1u);

  Parsed<Item> bad = parse_item(lex("fn f() {}").tokens);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message, "expected one of `struct`, `enum`, `union`");
  // Reading the value of a failed parse throws, so callers have to test ok() first.
  EXPECT_THROW(bad.value(), std::logic_error);

  Parsed<Item> with_meta_fail = parse_item(lex("#[a::b] struct S;").tokens);
  // The item parses although its attribute is no valid meta; the failure appears when that
  // attribute is read.
  ASSERT_TRUE(with_meta_fail.ok());
  EXPECT_FALSE(parse_attribute_meta(with_meta_fail.value().attrs[0]).ok());
}

}  // namespace
}  // namespace syntax
