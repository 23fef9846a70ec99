/*
 * Compares debug_string with the way Rust prints a string for debugging: quotes, backslashes,
 * control characters and invisible or combining characters are escaped, while a letter such as é
 * stays.
 */
#include "syntax/escape.h"

#include <gtest/gtest.h>

namespace syntax {
namespace {

TEST(Escape, DebugStringLikeRust) {
  struct Case {
    const char* value;
    const char* debug;
  };
  // Bytes that are not UTF-8 become U+FFFD; the three bytes of the surrogate give three of them.
  const Case cases[] = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"q\"b\\", R"("q\"b\\")"},
      {"\t\r\n", R"("\t\r\n")"},
      {"it's", R"("it's")"},
      {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
      {"\xc2\x85", R"("\u{85}")"},                       // C1 control
      {"\xc2\xa0|\xe2\x80\x8b|\xef\xbb\xbf", R"("\u{a0}|\u{200b}|\u{feff}")"},
      {"e\xcc\x81", R"("e\u{301}")"},                     // combining acute
      {"\xe2\x80\xa8", R"("\u{2028}")"},
      {"\xee\x80\x80", R"("\u{e000}")"},                  // private use
      {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
      {"\xff", "\"\xef\xbf\xbd\""},                       // not UTF-8
      {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(debug_string(c.value), c.debug) << c.value;
  // The length is given because a C string would end at the zero byte; the view holds `a`, zero
  // and `b`.
  EXPECT_EQ(debug_string(std::string_view("a\0b", 3)), R"("a\0b")");
}

}  // namespace
}  // namespace syntax
