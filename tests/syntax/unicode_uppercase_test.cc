/*
 * Checks is_uppercase against the Unicode Uppercase property, which is wider than the category of
 * uppercase letters: the numeral U+2160 and the circled letter U+24B6 count, while a titlecase
 * letter, zero and the last code point do not.
 */
#include "syntax/unicode_uppercase.h"

#include <gtest/gtest.h>

namespace syntax {
namespace {

TEST(UnicodeUppercase, ThePropertyNotTheCategory) {
  struct Case {
    char32_t c;
    bool upper;
  };
  const Case cases[] = {
      {U'A', true},       {U'Z', true},       {U'a', false},      {U'0', false},
      {U'_', false},      {U'@', false},      {U'[', false},      {0xC9, true},  // É
      {0xE9, false},      {0x391, true},      {0x3B1, false},     {0x1C5, false},  // titlecase ǅ
      {0x2160, true},     {0x24B6, true},     {0x1F130, true},  // Other_Uppercase
      {0x10FFFF, false},  {0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_uppercase(c.c), c.upper) << std::hex << unsigned(c.c);
}

}  // namespace
}  // namespace syntax
