/*
 * Checks the tagged union OneOf over an int, a type that counts its live instances, and a vector.
 * The first test follows Counted::live through construction, copy, move and assignment, so a
 * leaked or doubly destroyed alternative shows as a wrong number. The second covers equality,
 * visiting and access by type, where asking for the wrong alternative throws Panic.
 */
#include "syntax/one_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/panic.h"
#include "tests/syntax/counted.h"

namespace syntax {
namespace {

using testing::Counted;

using Sum = OneOf<int, Counted, std::vector<int>>;

TEST(OneOf, HoldsOneAlternativeThroughCopiesMovesAndAssignments) {
  {
    Sum a = Counted{"a"};
    Sum b = a;
    EXPECT_EQ(Counted::live, 2);
    Sum c = std::move(b);
    EXPECT_EQ(c.get<Counted>().text, "a");
    b = 7;  // a moved-from alternative is replaced
    EXPECT_EQ(Counted::live, 2);
    c = b;  // another alternative over a held one
    EXPECT_EQ(Counted::live, 1);
    EXPECT_EQ(c.index(), 0u);
    Sum& same = a;
    a = same;
    a = std::vector<int>{1, 2};
    EXPECT_EQ(Counted::live, 0);
    EXPECT_EQ(get_if<std::vector<int>>(&a)->size(), 2u);
    EXPECT_EQ(get_if<Counted>(&a), nullptr);
    Sum d;  // the first alternative
    EXPECT_TRUE(holds_alternative<int>(d));
    // Leaves one Counted alive in c, so the zero expected after the block also depends on OneOf
    // destroying what it holds.
    c = Counted{"c"};
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(OneOf, ComparesVisitsAndPanicsOnTheWrongAlternative) {
  Sum a = Counted{"x"};
  EXPECT_EQ(a, Sum(Counted{"x"}));
  EXPECT_FALSE(a == Sum(Counted{"y"}));
  EXPECT_FALSE(Sum(0) == Sum(std::vector<int>{}));

  // The branch is picked at compile time because int has no size() to call.
  auto size = [](const auto& v) -> std::size_t {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) {
      return 1;
    } else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Counted>) {
      return v.text.size();
    } else {
      return v.size();
    }
  };
  EXPECT_EQ(visit(size, Sum(Counted{"abc"})), 3u);
  EXPECT_EQ(visit(size, Sum(std::vector<int>{1, 2})), 2u);
  visit([](auto& v) { v = std::decay_t<decltype(v)>{}; }, a);  // a visitor may change the alternative in place
  EXPECT_EQ(a.get<Counted>().text, "");

  EXPECT_THROW(get<int>(a), Panic);
}

}  // namespace
}  // namespace syntax
