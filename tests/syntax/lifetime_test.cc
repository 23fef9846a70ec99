/*
 * Checks that a lifetime is parsed, built, printed and compared by its name. Parsing goes through
 * the shared helpers, which take a callback that calls parse_lifetime on a cursor, while the other
 * tests build values with Lifetime::make.
 */
#include "syntax/lifetime.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "syntax/messages.h"
#include "tests/syntax/syntax_test_util.h"

namespace syntax {
namespace {

using testing::expect_round_trip;
using testing::parse_error;

TEST(LifetimeParse, RoundTrips) {
  for (const char* text : {"'a", "'static", "'_", "'r#a", "'de"}) {
    expect_round_trip(text, [](Cursor& c) { return parse_lifetime(c); });
  }
}

TEST(LifetimeParse, Errors) {
  // `'a'` is a character literal, so it must not be read as a lifetime with a stray quote.
  for (const char* text : {"a", "", "'a'"}) {
    SCOPED_TRACE(text);
    auto error = parse_error(text, [](Cursor& c) { return parse_lifetime(c); });
    ASSERT_TRUE(error.has_value());
  }
  auto error = parse_error("x", [](Cursor& c) { return parse_lifetime(c); });
  EXPECT_EQ(error->message, msg::expected_lifetime);
  EXPECT_EQ(error->start.column, 1u);
}

TEST(Lifetime, MakeAndText) {
  Lifetime raw = Lifetime::make("'r#a", Span{2, 3, 4});
  EXPECT_TRUE(raw.ident.raw);
  EXPECT_EQ(raw.to_string(), "'r#a");
  EXPECT_EQ(raw.span(), (Span{2, 3, 4}));
  EXPECT_EQ(raw.apostrophe.spacing, Spacing::Joint);
  // Text without the apostrophe throws a logic_error, unlike bad source, which is reported as a
  // parse error.
  EXPECT_THROW(Lifetime::make("a"), std::logic_error);
}

TEST(Lifetime, OrderedByTheNameAfterTheApostrophe) {
  std::set<Lifetime> set;
  for (const char* text : {"'de", "'b", "'a", "'x", "'static"}) set.insert(Lifetime::make(text));
  // The first one added for a name stays, span and all.
  EXPECT_FALSE(set.insert(Lifetime::make("'a", Span{9})).second);
  std::string order;
  for (const Lifetime& l : set) order += l.to_string() + " ";
  EXPECT_EQ(order, "'a 'b 'de 'static 'x ");
  // The first `'a` was made without a span and so has the call-site one; finding Span{9} here
  // would mean the duplicate had replaced it.
  EXPECT_EQ(set.begin()->span(), Span::call_site());
  EXPECT_TRUE(Lifetime::make("'a", Span{1}) == Lifetime::make("'a", Span{2}));
}

}  // namespace
}  // namespace syntax
