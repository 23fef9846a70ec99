// Arbitrary token sequences through the parsers of types, paths, generics
// and expressions: nothing crashes or hangs, and whatever parses in full
// prints back to the same tokens with the same spans.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/lexer.h"
#include "syntax/path.h"
#include "syntax/type.h"
#include "tests/syntax/syntax_test_util.h"

namespace syntax {
namespace {

// A linear congruential generator that is fully determined by its seed, so a failing input comes
// up again on the next run.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t below(std::uint32_t n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The unsigned multiplication above wraps modulo 2^64 by design. The upper 31 bits are used
    // because the low bits of such a generator repeat in short cycles. `n` must not be zero.
    return static_cast<std::uint32_t>(state_ >> 33) % n;
  }

 private:
  std::uint64_t state_;
};

const char* const token_texts[] = {
    "<",   ">",     "::",  ":",     ",",     "+",    "=",     "&",     "'a",   "'static", "T",
    "dyn", "impl",  "fn",  "for",   "where", "as",   "1",     "-",     "!",    "?",       "_",
    "*",   "const", "mut", "Self",  ".",     "..",   "->",    "#",     "extern", "\"C\"", "use",
    "...", ";",     "x",   "unsafe", "~",    "async", "|",    "if",    "let",  "m",       "0.1",
};

// Appends 0 to 5 elements. A pick of 0 to 5 out of 50 opens a group, with `pick % 3` choosing the
// delimiter, as long as `depth` is below 4; that bound keeps the recursion finite.
void append_random(Random& rnd, std::string& out, int depth) {
  int count = static_cast<int>(rnd.below(6));
  for (int i = 0; i < count; ++i) {
    std::uint32_t pick = rnd.below(50);
    if (pick < 6 && depth < 4) {
      static const char* const open = "([{";
      static const char* const close = ")]}";
      int d = static_cast<int>(pick % 3);
      out += open[d];
      append_random(rnd, out, depth + 1);
      out += close[d];
    } else {
      out += token_texts[rnd.below(sizeof(token_texts) / sizeof(token_texts[0]))];
    }
    // The space keeps neighbours apart, so a `-` followed by a `>` stays two tokens and does not
    // merge into `->`.
    out += ' ';
  }
}

template <class Parse>
void check(const TokenStream& tokens, Parse parse, const std::string& text) {
  try {
    auto node = testing::parse_all(tokens, parse);
    TokenStream printed;
    to_tokens(node, printed);
    EXPECT_TRUE(printed == tokens) << text;
    // Stream equality ignores spans, so they are compared separately.
    EXPECT_TRUE(testing::same_spans(printed, tokens)) << text;
  } catch (const ParseFailure&) {
  }
}

struct WithWhere {
  Generics generics;
};
// Printing generics leaves out the where clause, so it is added here to get back the full token
// sequence.
void to_tokens(const WithWhere& g, TokenStream& out) {
  syntax::to_tokens(g.generics, out);
  if (g.generics.where_clause) syntax::to_tokens(*g.generics.where_clause, out);
}

TEST(SyntaxFuzz, ArbitraryTokensNeverCrashAndRoundTrip) {
  Random rnd(12345);
  for (int i = 0; i < 10000; ++i) {
    std::string text;
    append_random(rnd, text, 0);
    append_random(rnd, text, 0);
    Lexed lexed = lex(text, 1);
    // Some random texts do not lex; they are skipped because the parsers need a token stream.
    if (!lexed.ok()) continue;
    const TokenStream& t = lexed.tokens;
    check(t, [](Cursor& c) { return parse_type(c); }, text);
    check(t, [](Cursor& c) { return parse_path(c, PathStyle::Type); }, text);
    check(t, [](Cursor& c) { return parse_expr_path(c); }, text);
    check(t, [](Cursor& c) { return parse_expr(c); }, text);
    check(t, [](Cursor& c) {
      // The where clause is read straight after the parameters, the same order in which
      // `WithWhere` prints them.
      Generics g = parse_generics(c);
      g.where_clause = parse_where_clause(c);
      return WithWhere{std::move(g)};
    }, text);
  }
}

}  // namespace
}  // namespace syntax
