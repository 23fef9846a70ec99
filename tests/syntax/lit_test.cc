#include "syntax/lit.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/optional.h"

namespace syntax {
namespace {

struct KindCase {
  const char* text;
  LitKind kind;
  const char* suffix;
};

TEST(LitKind, ReadFromTheText) {
  // A suffix starts after the digits and underscores, so `0x1F_u8` gives `u8`. A float suffix
  // makes `1f32` a Float even without a dot, while the `e` in `0x1e` is a digit and leaves it an
  // Int. Text that is no literal gives Verbatim with an empty suffix.
  const KindCase cases[] = {
      {R"("a")", LitKind::Str, ""},
      {R"(r"a")", LitKind::Str, ""},
      {R"(r##"a"#"##)", LitKind::Str, ""},
      {R"("a"xy)", LitKind::Str, "xy"},
      {R"(b"a")", LitKind::ByteStr, ""},
      {R"(br#"a"#)", LitKind::ByteStr, ""},
      {R"(c"a")", LitKind::CStr, ""},
      {R"(cr"a")", LitKind::CStr, ""},
      {R"(b'a')", LitKind::Byte, ""},
      {R"('\'')", LitKind::Char, ""},
      {R"('x'sfx)", LitKind::Char, "sfx"},
      {"1", LitKind::Int, ""},
      {"1_000u64", LitKind::Int, "u64"},
      {"0x1F_u8", LitKind::Int, "u8"},
      {"0b1010", LitKind::Int, ""},
      {"0o17i32", LitKind::Int, "i32"},
      {"-5i8", LitKind::Int, "i8"},
      {"1.5", LitKind::Float, ""},
      {"1.", LitKind::Float, ""},
      {"1e10", LitKind::Float, ""},
      {"2.5E-3f64", LitKind::Float, "f64"},
      {"1f32", LitKind::Float, "f32"},
      {"0x1e", LitKind::Int, ""},
      {"", LitKind::Verbatim, ""},
      {"abc", LitKind::Verbatim, ""},
  };
  for (const KindCase& c : cases) {
    Literal l{c.text, Span{}};
    EXPECT_EQ(literal_kind(l), c.kind) << c.text;
    EXPECT_EQ(literal_suffix(l), c.suffix) << c.text;
  }
}

struct DecodeCase {
  const char* text;
  Optional<std::string> value;
};

TEST(LitStr, DecodesEveryEscape) {
  using namespace std::string_literals;
  const DecodeCase cases[] = {
      {R"("")", ""},
      {R"("plain")", "plain"},
      {R"("\n\r\t\\\0\'\"")", "\n\r\t\\\0'\""s},
      {R"("\x41\x7F")", "A\x7F"},
      {R"("\u{48}\u{e9}\u{20AC}\u{1F600}\u{1_F6_00}")", "H\u00e9\u20ac\U0001F600\U0001F600"},
      {"\"a\\\n   \t b\"", "ab"},
      {"\"a\\\n\n  b\"", "ab"},
      {"\"line\nbreak\"", "line\nbreak"},
      {"\"crlf\r\nx\"", "crlf\nx"},
      {R"(r"\n")", "\\n"},
      {R"(r#"a "quoted" b"#)", "a \"quoted\" b"},
      {R"(r##"x"#y"##)", "x\"#y"},
      {"\"\xc3\xa9\"", "\xc3\xa9"},
      // Not (plain) string literals, or invalid ones.
      {R"("a"suffix)", std::nullopt},
      {R"(b"a")", std::nullopt},
      {R"(c"a")", std::nullopt},
      {"'a'", std::nullopt},
      {"1", std::nullopt},
      {R"("\x80")", std::nullopt},
      {R"("\u{110000}")", std::nullopt},
      {R"("\u{D800}")", std::nullopt},
      {R"("\u{1234567}")", std::nullopt},
      {R"("\u{}")", std::nullopt},
      {R"("\u{_1}")", std::nullopt},
      {R"("\u12")", std::nullopt},
      {R"("\q")", std::nullopt},
      {R"("\)", std::nullopt},
      {R"("unterminated)", std::nullopt},
      {"\"lone\rcr\"", std::nullopt},
      {R"(r#"x")", std::nullopt},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(decode_str(c.text), c.value) << c.text;
    Optional<LitStr> lit = LitStr::from_literal(Literal{c.text, Span{4}});
    EXPECT_EQ(lit.has_value(), c.value.has_value()) << c.text;
    if (lit) {
      EXPECT_EQ(lit->value(), *c.value);
      EXPECT_EQ(lit->span(), Span{4});
    }
  }
}

TEST(LitByteStr, DecodesBytes) {
  using namespace std::string_literals;
  // Byte strings take `\xff`, which a normal string refuses above `\x7F`, but they allow neither
  // Unicode escapes nor raw non-ASCII characters.
  const DecodeCase cases[] = {
      {R"(b"ab\x00\xff\n")", "ab\0\xff\n"s},
      {R"(br"\x")", "\\x"},
      {R"(br#"a"b"#)", "a\"b"},
      {R"(b"\u{41}")", std::nullopt},
      {"b\"\xc3\xa9\"", std::nullopt},
      {R"("a")", std::nullopt},
      {R"(b"a"x)", std::nullopt},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(decode_byte_str(c.text), c.value) << c.text;
    EXPECT_EQ(LitByteStr::from_literal(Literal{c.text, Span{}}).has_value(), c.value.has_value());
  }
}

TEST(LitStr, MadeFromAValueRoundTrips) {
  const char* values[] = {"", "where T: 'a", "quote \" and \\ backslash", "tab\tnl\ncr\r\x01", "\xe2\x82\xac"};
  for (const char* v : values) {
    LitStr lit = LitStr::make(v, Span{7, 2, 3});
    EXPECT_EQ(lit.value(), v);
    EXPECT_EQ(lit.span(), (Span{7, 2, 3}));
    Optional<LitStr> again = LitStr::from_literal(lit.token());
    ASSERT_TRUE(again.has_value()) << lit.token().text;
    EXPECT_EQ(again->value(), v);
  }
}

TEST(Lit, ParsesAttributeValues) {
  // The stream is built by hand so that each token has its own span number, which lets the checks
  // tell which token a result took its span from.
  TokenStream s;
  s.push(Literal{"\"x\"", Span{1}});
  s.push(Ident{"true", Span{2}});
  s.push(Punct{'-', Spacing::Alone, Span{3}});
  s.push(Literal{"5", Span{4}});
  TokenStream wrapped;
  wrapped.push(Literal{"'c'", Span{6}});
  s.push(Group{Delimiter::None, wrapped, Span{5}});
  s.push(Punct{'-', Spacing::Alone, Span{7}});
  s.push(Literal{"\"neg\"", Span{8}});
  Cursor c(s);
  Lit str = parse_lit(c);
  EXPECT_EQ(str.kind(), LitKind::Str);
  EXPECT_EQ(str.as_str()->value(), "x");
  Lit b = parse_lit(c);
  EXPECT_EQ(b.kind(), LitKind::Bool);
  EXPECT_FALSE(b.as_str().has_value());
  Lit neg = parse_lit(c);
  EXPECT_EQ(neg.kind(), LitKind::Int);
  // A negative number is read from two tokens and takes the span of the minus sign.
  EXPECT_EQ(neg.span(), Span{3});
  // parse_lit looks through the None group around `'c'`, yet the group is kept and printed again,
  // as the last check shows.
  Lit ch = parse_lit(c);
  EXPECT_EQ(ch.kind(), LitKind::Char);
  // `-` only goes with numbers.
  EXPECT_FALSE(peek_lit(c));
  try {
    parse_lit(c);
    FAIL() << "parsed `-\"neg\"`";
  } catch (const ParseFailure& f) {
    // The failure is placed at the minus, the first token of the refused pair, not at the string
    // after it.
    EXPECT_EQ(f.error.start, Span{7});
  }

  TokenStream printed;
  to_tokens(str, printed);
  to_tokens(b, printed);
  to_tokens(neg, printed);
  to_tokens(ch, printed);
  EXPECT_EQ(to_string(printed), "\"x\" true - 5 'c'");
  // The negative number goes out as two trees again, so index 2 is its minus, index 3 the `5`, and
  // index 4 the group holding `'c'`.
  EXPECT_EQ(printed[2].span(), Span{3});
  EXPECT_EQ(printed[4].group()->stream[0].span(), Span{6});
}

}  // namespace
}  // namespace syntax
