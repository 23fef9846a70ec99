#include "syntax/cursor.h"

#include <gtest/gtest.h>

namespace syntax {
namespace {

bool keyword(const char* name, bool raw = false) { return is_keyword(Ident{name, Span::call_site(), raw}); }

TEST(Cursor, KnowsEveryKeywordOfEveryLength) {
  const char* keywords[] = {
      "Self",   "abstract", "as",      "become",   "box",   "break", "const", "continue",
      "crate",  "do",       "else",    "enum",     "extern", "false", "final", "fn",
      "for",    "if",       "impl",    "in",       "let",   "loop",  "macro", "match",
      "mod",    "move",     "mut",     "override", "priv",  "pub",   "ref",   "return",
      "self",   "static",   "struct",  "super",    "trait", "true",  "type",  "typeof",
      "unsafe", "unsized",  "use",     "virtual",  "where", "while", "yield"};
  for (const char* k : keywords) {
    EXPECT_TRUE(keyword(k)) << k;
    EXPECT_FALSE(keyword(k, true)) << "r#" << k;
  }
}

TEST(Cursor, TakesOtherNamesForIdentifiers) {
  // Names beside a keyword in length or letters, the contextual keywords,
  // and lengths no keyword has.
  const char* names[] = {"",          "a",         "_",         "a_",       "sa",    "Fn",
                         "f0",        "bx",        "mu",        "self_",    "Type",  "types",
                         "Super",     "yields",    "async",     "await",    "dyn",   "try",
                         "gen",       "union",     "auto",      "structs",  "abstracts",
                         "continued", "overrides", "unsafely"};
  for (const char* n : names) EXPECT_FALSE(keyword(n)) << n;
}

}  // namespace
}  // namespace syntax
