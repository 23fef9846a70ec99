/*
 * Checks that Optional behaves as the standard one does through copies, moves, assignments and
 * resets, and that value() on an absent one throws Panic. Lifetimes are followed through
 * Counted::live, which must be back at zero once the owners leave scope. The other tests cover
 * comparisons with mixed operand types, fallbacks and optionals held in optionals.
 */
#include "syntax/optional.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "syntax/panic.h"
#include "tests/syntax/counted.h"

namespace syntax {
namespace {

using testing::Counted;

TEST(Optional, HoldsAValueThroughCopiesMovesAssignmentsAndResets) {
  {
    Optional<Counted> a = Counted{"a"};
    Optional<Counted> b = a;
    EXPECT_EQ(Counted::live, 2);
    Optional<Counted> c = std::move(b);
    EXPECT_TRUE(b.has_value());  // moved from, but still holding, as the standard one does
    EXPECT_EQ(c->text, "a");
    EXPECT_EQ(Counted::live, 3);
    b = std::nullopt;
    // The moved-from value in b counted until now; dropping it takes the total from 3 to 2, one
    // each in a and c.
    EXPECT_EQ(Counted::live, 2);
    c = b;  // absent over present
    EXPECT_FALSE(c);
    b = a;  // present over absent
    a = Counted{"x"};  // present over present
    EXPECT_EQ(b->text, "a");
    EXPECT_EQ(a->text, "x");
    Optional<Counted>& same = a;
    a = same;
    EXPECT_EQ((*a).text, "x");
    EXPECT_EQ(Counted::live, 2);
    a.emplace("y");
    c.emplace("z");
    EXPECT_EQ(a->text + c->text, "yz");
    EXPECT_EQ(Counted::live, 3);
    a.reset();
    // The second reset finds nothing to destroy. Another decrement would leave 1 instead of the 2
    // held by b and c.
    a.reset();
    EXPECT_EQ(Counted::live, 2);
    Optional<Counted> d;
    EXPECT_FALSE(d.has_value());
    // Moving into an absent target constructs a value there, so b, c and d each hold one at the
    // closing brace.
    d = std::move(c);
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(Optional, ComparesWithOptionalsNulloptAndValues) {
  Optional<std::string> x = std::string("x");
  Optional<std::string> none;
  EXPECT_TRUE(x == Optional<std::string>(std::string("x")));
  EXPECT_TRUE(x != Optional<std::string>(std::string("y")));
  EXPECT_TRUE(x != none);
  EXPECT_TRUE(none == Optional<std::string>());
  EXPECT_TRUE(none == std::nullopt);
  EXPECT_TRUE(x != std::nullopt);
  EXPECT_TRUE(x == std::string("x"));
  EXPECT_TRUE(x == "x");  // a value of another type compares with the one held
  EXPECT_TRUE(x != std::string_view("y"));
  EXPECT_TRUE(none != std::string(""));
  EXPECT_FALSE(none == "");
}

TEST(Optional, GivesTheValueOrAFallbackAndPanicsWhenAbsent) {
  Optional<std::string> x = std::string("x");
  const Optional<std::string> none = std::nullopt;
  EXPECT_EQ(x.value_or("fallback"), "x");
  EXPECT_EQ(none.value_or("fallback"), "fallback");
  EXPECT_EQ(Optional<std::string>().value_or("moved"), "moved");
  std::string taken = std::move(x).value_or("");
  EXPECT_EQ(taken, "x");
  EXPECT_EQ(Optional<std::string>(std::string("v")).value(), "v");
  EXPECT_THROW(none.value(), Panic);
  EXPECT_THROW(Optional<int>().value(), Panic);
}

// An optional optional: `std::nullopt` is the absent outer one, an absent
// inner one is a present value.
TEST(Optional, NestsWithNulloptMeaningTheOuterOne) {
  Optional<Optional<int>> absent = std::nullopt;
  Optional<Optional<int>> present = Optional<int>();
  EXPECT_FALSE(absent.has_value());
  ASSERT_TRUE(present.has_value());
  EXPECT_FALSE(present->has_value());
  EXPECT_TRUE(absent != present);
  EXPECT_TRUE(absent == std::nullopt);
  EXPECT_TRUE(present != std::nullopt);
  // An absent Optional<int> equals the inner one held here, although the outer one differs from
  // std::nullopt.
  EXPECT_TRUE(present == Optional<int>());
}

}  // namespace
}  // namespace syntax
