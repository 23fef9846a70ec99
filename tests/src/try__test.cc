/*
 * Checks the token stream of the `try!` macro that try_::replacement() returns, first as printed
 * text and then for the spacing and span of its `$` tokens.
 */
#include "src/try_.h"

#include <gtest/gtest.h>

namespace {

using syntax::TokenStream;

TEST(TryReplacement, PrintsTheMacro) {
  EXPECT_EQ(syntax::to_string(try_::replacement()),
            "# [allow (unused_macros)] macro_rules ! try {($ __expr : expr) => {match $ __expr "
            "{_wexom :: export :: Ok (__val) => __val , _wexom :: export :: Err (__err) => "
            "{return _wexom :: export :: Err (__err) ;}}}}");
}

// Finds the two `$` tokens: each stands alone, at the call site, right
// before `__expr`.
void try_collect_dollars(const TokenStream& s, std::vector<const syntax::Punct*>& out,
                         std::vector<const syntax::TokenTree*>& next) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (const syntax::Group* g = s[i].group()) try_collect_dollars(g->stream, out, next);
    if (!s[i].is_punct('$')) continue;
    out.push_back(s[i].punct());
    // A `$` at the end of its group gets nullptr, because the token after it must be a sibling in
    // the same stream. The collected pointers lead into that stream, so it has to outlive their
    // use.
    next.push_back(i + 1 < s.size() ? &s[i + 1] : nullptr);
  }
}

TEST(TryReplacement, DollarsAreAloneBeforeTheMetavariable) {
  TokenStream macro = try_::replacement();
  std::vector<const syntax::Punct*> dollars;
  std::vector<const syntax::TokenTree*> next;
  try_collect_dollars(macro, dollars, next);
  ASSERT_EQ(dollars.size(), 2u);
  for (std::size_t i = 0; i < dollars.size(); ++i) {
    EXPECT_EQ(dollars[i]->spacing, syntax::Spacing::Alone);
    EXPECT_EQ(dollars[i]->span, syntax::Span::call_site());
    ASSERT_NE(next[i], nullptr);
    EXPECT_TRUE(next[i]->is_ident("__expr"));
  }
}

}  // namespace
