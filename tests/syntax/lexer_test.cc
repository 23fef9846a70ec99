/*
 * Runs source text through lex and checks what comes back, whether token trees, spans or an error.
 * The table tests go through expect_all, which calls lexed, which in turn runs lex and folds the
 * outcome into one string: the stream as written by describe, or "error: " plus the message. A
 * wrong token, wrong spacing and an unexpected failure thus all show up as a string mismatch. The
 * round-trip, span, error and limit tests call lex directly, since that string form leaves out
 * positions. No state is shared between tests, so they can run in any order.
 */
#include "syntax/lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/unicode_xid.h"

namespace syntax {
namespace {

// Kinds, texts and spacing of a stream: `Ident(a)`, `Raw(type)`, `'J`
// (Joint) or `+` (Alone), `Lit(1u8)`, `(...)`.
std::string describe(const TokenStream& stream) {
  // Each recursive call starts with its own empty string, so the separator test below works per
  // group: the first tree gets no space before it, and `(a b)` gives `(Ident(a) Ident(b))`.
  std::string out;
  for (const TokenTree& tree : stream) {
    if (!out.empty()) out += ' ';
    if (const Group* g = tree.group()) {
      // A delimiter that is neither Parenthesis nor Bracket is drawn as braces, so a None group
      // would look the same as a Brace group here.
      const char* pair = g->delimiter == Delimiter::Parenthesis ? "()"
                         : g->delimiter == Delimiter::Bracket   ? "[]"
                                                                : "{}";
      out += pair[0] + describe(g->stream) + pair[1];
    } else if (const Ident* i = tree.ident()) {
      // The raw flag is held apart from the name, so `r#type` is written as `Raw(type)` without
      // its prefix.
      out += (i->raw ? "Raw(" : "Ident(") + i->name + ")";
    } else if (const Punct* p = tree.punct()) {
      out += p->ch;
      // The mark goes directly after the character, so `::` reads `:J :`, where the first colon is
      // Joint and the last one Alone.
      if (p->spacing == Spacing::Joint) out += 'J';
    } else if (const Literal* l = tree.literal()) {
      out += "Lit(" + l->text + ")";
    }
  }
  return out;
}

// An error becomes part of the compared text, so a source that fails to lex shows its message in
// the test output and the missing stream is never described.
std::string lexed(std::string_view source) {
  Lexed result = lex(source);
  if (!result.ok()) return "error: " + result.error->message;
  return describe(result.tokens);
}

// One row of a table: the source to lex and the string that lexed must return for it.
struct Case {
  const char* source;
  const char* expected;
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing row, and the
// source is printed because the rows have no names.
void expect_all(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(lexed(c.source), c.expected) << "source: " << c.source;
}

// The expected string is built from the source itself. A literal passes when it comes out as a
// single token with quotes, escapes, underscores and suffix untouched; if `1.0f32` were split
// after the number, two tokens would appear and the comparison would fail.
TEST(LexerLiterals, EveryKindKeepsItsExactText) {
  const char* literals[] = {
      R"("")", R"("a\"b\\")", "\"two\nlines\"", "\"go \\\n   on\"", R"("\x7f\u{1F600}\0\t")",
      R"("é")", R"("x"suffix)", R"(r"a\b")", R"(r#"say "hi""#)", R"(r##"a"#b"##)",
      R"(b"xy\xff")", R"(br"x\")", R"(br#"x"#)", R"(c"x\u{e9}\xff")", R"(cr"x")", R"(cr#"x"#)",
      "'a'", R"('\n')", R"('\'')", R"('"')", R"('\u{1F600}')", "'é'", "'1'", "' '", "'/'",
      "b'x'", R"(b'\xff')", R"(b'\'')", "'a'suffix",
      "0", "123", "0x1F", "0xffu8", "0o17", "0b1010", "1_000", "0b_1", "1u8", "7i128", "1f32",
      "1.0", "0.", "1.", "1e10", "1E+5", "1.5e-3", "2.5E10", "1.0f32", "1e10f64", "1_0.0_1",
  };
  for (const char* literal : literals) {
    EXPECT_EQ(lexed(literal), "Lit(" + std::string(literal) + ")") << "source: " << literal;
  }
}

// A dot joins a number unless another dot or the start of a name follows. `1.;` therefore keeps
// its dot, while `1..2` and `1.foo()` end the number at `1`. In `x.0.1` the dot after `x` stands
// alone and `0.1` is read as one number, because the lexer does not look at the context. A minus
// sign is a separate token, and the `e` in `0x1e5` is a hex digit, not an exponent.
TEST(LexerLiterals, NumbersStopWhereTheCompilerStops) {
  expect_all({
      {"1..2", "Lit(1) .J . Lit(2)"},
      {"1..=2", "Lit(1) .J .J = Lit(2)"},
      {"1.foo()", "Lit(1) . Ident(foo) ()"},
      {"1._x", "Lit(1) . Ident(_x)"},
      {"1.e5", "Lit(1) . Ident(e5)"},
      {"1.0.1", "Lit(1.0) . Lit(1)"},
      {"x.0.1", "Ident(x) . Lit(0.1)"},
      {"-1", "- Lit(1)"},
      {"-1.5e-3", "- Lit(1.5e-3)"},
      {"1.;", "Lit(1.) ;"},
      {"0x1e5", "Lit(0x1e5)"},
  });
}

// A quote followed by a name is a lifetime unless a closing quote comes right after one character:
// `'a` gives two tokens, a Joint quote and an identifier, but `'a'` gives one literal. The `r#` of
// a raw lifetime is taken into the identifier's raw flag, and the quote stays a token of its own.
TEST(LexerLifetimes, AreDistinguishedFromChars) {
  expect_all({
      {"'a", "'J Ident(a)"},
      {"'static", "'J Ident(static)"},
      {"'_", "'J Ident(_)"},
      {"'de,", "'J Ident(de) ,"},
      {"'r#a", "'J Raw(a)"},
      {"'r#fn", "'J Raw(fn)"},
      {"&'a T", "& 'J Ident(a) Ident(T)"},
      {"<'a:'b>", "< 'J Ident(a) : 'J Ident(b) >"},
      {"'a'", "Lit('a')"},
      {"'a''b'", "Lit('a') Lit('b')"},
      {"'ü", "'J Ident(ü)"},
      {"f('a', 'b)", "Ident(f) (Lit('a') , 'J Ident(b))"},
  });
}

// A prefix letter counts as one only when a matching literal follows. `r`, `br` and `cr` alone are
// plain names, and `c'x'` splits into a name and a character because the `c` prefix goes with
// double quotes.
TEST(LexerIdents, RawKeywordsAndUnicode) {
  expect_all({
      {"r#type r#match r#r r#a1", "Raw(type) Raw(match) Raw(r) Raw(a1)"},
      {"_ _x r b c br cr rb", "Ident(_) Ident(_x) Ident(r) Ident(b) Ident(c) Ident(br) Ident(cr) Ident(rb)"},
      {"fn self Self crate super", "Ident(fn) Ident(self) Ident(Self) Ident(crate) Ident(super)"},
      {"café 日本語 Δx ñ_1 x\u0301", "Ident(café) Ident(日本語) Ident(Δx) Ident(ñ_1) Ident(x\u0301)"},
      {"c'x'", "Ident(c) Lit('x')"},
      {"a#b", "Ident(a) # Ident(b)"},
  });
  // The underscore is not a start character in this table, yet `_x` lexes as an identifier above,
  // so the lexer has to accept a leading underscore by itself.
  EXPECT_TRUE(is_xid_start(U'é'));
  EXPECT_FALSE(is_xid_start(U'_'));
  EXPECT_TRUE(is_xid_continue(U'_'));
  EXPECT_TRUE(is_xid_continue(0x301));  // combining acute accent
  EXPECT_FALSE(is_xid_start(0x301));
  EXPECT_FALSE(is_xid_continue(0x1F980));  // crab emoji
  EXPECT_FALSE(is_xid_continue(0x10FFFF));
}

TEST(LexerPunct, MultiCharacterOperatorsAreJointChains) {
  expect_all({
      {"::", ":J :"},
      {"a::b", "Ident(a) :J : Ident(b)"},
      {"-> => ..= <<= >>= && || != ...", "-J > =J > .J .J = <J <J = >J >J = &J & |J | !J = .J .J ."},
      {"+ +", "+ +"},
      {"+/**/+", "+ +"},
      {"+//c\n+", "+ +"},
      {"+///d\n", "+ # [Ident(doc) = Lit(\"d\")]"},
      {"#[x] #![y]", "# [Ident(x)] #J ! [Ident(y)]"},
      {"$x $($y),*", "$ Ident(x) $ ($ Ident(y)) ,J *"},
      {"x? ~y @ % ^", "Ident(x) ? ~ Ident(y) @ % ^"},
      {"a+-1", "Ident(a) +J - Lit(1)"},
      {"*/", "*J /"},
      {"=\"s\"", "= Lit(\"s\")"},
  });
}

// A closing delimiter ends a chain, which is why the plus in `(+)` is Alone. Groups also come
// directly after one another without any separator between them.
TEST(LexerGroups, NestInAllThreeDelimiters) {
  expect_all({
      {"()", "()"},
      {"(a [b {c}] d)", "(Ident(a) [Ident(b) {Ident(c)}] Ident(d))"},
      {"f(x){}[]", "Ident(f) (Ident(x)) {} []"},
      {"(+)", "(+)"},
  });
}

TEST(LexerComments, AreSkippedAndDocCommentsBecomeAttributes) {
  expect_all({
      {"a // x\nb /* c /* d */ e */ f", "Ident(a) Ident(b) Ident(f)"},
      {"a /**/ b /***/ c //// d\n e", "Ident(a) Ident(b) Ident(c) Ident(e)"},
      {"/// outer", "# [Ident(doc) = Lit(\" outer\")]"},
      {"//! inner", "# ! [Ident(doc) = Lit(\" inner\")]"},
      {"/** block */", "# [Ident(doc) = Lit(\" block \")]"},
      {"/*! inner */", "# ! [Ident(doc) = Lit(\" inner \")]"},
      {"///", "# [Ident(doc) = Lit(\"\")]"},
      {"/*!*/", "# ! [Ident(doc) = Lit(\"\")]"},
      {"/** a /* b */ c */", "# [Ident(doc) = Lit(\" a /* b */ c \")]"},
      {"/// say \"hi\" \\ ok\r\n", "# [Ident(doc) = Lit(\" say \\\"hi\\\" \\\\ ok\")]"},
      {"/** one\r\n two\t*/", "# [Ident(doc) = Lit(\" one\\n two\\t\")]"},
      {"/// é", "# [Ident(doc) = Lit(\" é\")]"},
      {"///x\nstruct", "# [Ident(doc) = Lit(\"x\")] Ident(struct)"},
  });
}

// Printing a lexed item and lexing the print gives the same trees, spacing
// and delimiters included.
TEST(LexerRoundTrip, PrintedStreamLexesToTheSameTrees) {
  // The item mixes doc comments, raw names, lifetimes, operator chains, a negative float and
  // nested macro groups, so that losing spacing or a delimiter while printing would alter the
  // second stream.
  const char* item = R"(
    //! Crate docs.
    /// A pair.
    #[derive(Serialize)]
    pub struct Pair<'de, T: 'de + ?Sized, const N: usize = 3>
    where
        T: Fn(&'de str) -> Option<Vec<u8>>,
    {
        #[wexom(rename = "r#type", default = "self::zero")]
        r#type: &'de T, // the kind
        /* skipped */ count: [u8; N],
        ratio: f64 = -1.5e-3,
    }
    macro_rules! m { ($($x:tt)*) => { $($x)* }; }
  )";
  Lexed first = lex(item);
  ASSERT_TRUE(first.ok()) << first.error->message;
  // Plain comments leave no tokens behind and so are missing from this text, while doc comments
  // come back as attributes.
  const std::string printed = to_string(first.tokens);
  Lexed second = lex(printed);
  ASSERT_TRUE(second.ok()) << second.error->message;
  EXPECT_EQ(second.tokens, first.tokens);
}

TEST(LexerSpans, CarryIdLineAndColumnInCharacters) {
  Lexed result = lex("fn é(\n\t'a, r#x)\n  /// d\n", 7);
  ASSERT_TRUE(result.ok());
  const TokenStream& s = result.tokens;
  // The five trees are `fn`, `é`, the parenthesised group, and the `#` and bracket group made from
  // the doc comment.
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].span(), (Span{7, 1, 1}));
  EXPECT_EQ(s[1].span(), (Span{7, 1, 4}));
  EXPECT_EQ(s[2].span(), (Span{7, 1, 5}));  // the group is at its opening delimiter
  const TokenStream& inner = s[2].group()->stream;
  ASSERT_EQ(inner.size(), 4u);
  EXPECT_EQ(inner[0].span(), (Span{7, 2, 2}));  // `'`
  EXPECT_EQ(inner[1].span(), (Span{7, 2, 3}));  // `a`
  EXPECT_EQ(inner[3].span(), (Span{7, 2, 6}));  // `r#x`
  // Every token of a doc attribute is at the comment.
  EXPECT_EQ(s[3].span(), (Span{7, 3, 3}));
  EXPECT_EQ(s[4].span(), (Span{7, 3, 3}));
  // Index 2 is the string literal, after `doc` and `=`.
  EXPECT_EQ(s[4].group()->stream[2].span(), (Span{7, 3, 3}));
}

// One row of the error table: the source, the full message, and the line and column where the
// error must start.
struct ErrorCase {
  const char* source;
  const char* message;
  std::uint32_t line;
  std::uint32_t column;
};

// An error inside a literal is placed at the start of that literal, so `"\q"` reports column 1 and
// not the escape. An unclosed delimiter points at the innermost opener still open: in `{\n  (x
// [y]` that is the parenthesis at 2:3, since the bracket was closed. A mismatched closer points at
// the closer itself. Invalid UTF-8 points at the offending sequence, so `ab\xff` reports column 3.
TEST(LexerErrors, ComeBackWithTheirMessageWhereTheyLand) {
  const ErrorCase cases[] = {
      {"a (b", "unclosed delimiter", 1, 3},
      {"{\n  (x [y]", "unclosed delimiter", 2, 3},
      {"a )", "unexpected closing delimiter: `)`", 1, 3},
      {"(\n ]", "mismatched closing delimiter: `]`", 2, 2},
      {"x \"abc", "unterminated double quote string", 1, 3},
      {"\"\\\"", "unterminated double quote string", 1, 1},
      {"  b\"x", "unterminated double quote byte string", 1, 3},
      {"c\"x", "unterminated C string", 1, 1},
      {"r#\"x\"", "unterminated raw string", 1, 1},
      {"r##\"x\"#", "unterminated raw string", 1, 1},
      {"r#1", "found invalid character; only `#` is allowed in raw string delimitation: 1", 1, 1},
      {"' ", "unterminated character literal", 1, 1},
      {"'\\", "unterminated character literal", 1, 1},
      {"b'x", "unterminated byte constant", 1, 1},
      {"a /* x /* y */", "unterminated block comment", 1, 3},
      {"/** x", "unterminated block doc-comment", 1, 1},
      {"a \\", "unknown start of token: \\", 1, 3},
      {"`", "unknown start of token: `", 1, 1},
      {"é €", "unknown start of token: \\u{20ac}", 1, 3},
      {"\x01", "unknown start of token: \\u{1}", 1, 1},
      {"r#_", "`_` cannot be a raw identifier", 1, 1},
      {"x r#crate", "`crate` cannot be a raw identifier", 1, 3},
      {"r#self", "`self` cannot be a raw identifier", 1, 1},
      {"r#super", "`super` cannot be a raw identifier", 1, 1},
      {"r#Self", "`Self` cannot be a raw identifier", 1, 1},
      {"'r#_", "`'_` cannot be a raw lifetime", 1, 1},
      {"'1a", "lifetimes cannot start with a number", 1, 1},
      {"'''", "character constant must be escaped: `'`", 1, 1},
      {"''", "empty character literal", 1, 1},
      {"'ab'", "character literal may only contain one codepoint", 1, 1},
      {"'\t'", "character constant must be escaped: `\\t`", 1, 1},
      {"b'é'", "non-ASCII character in byte literal", 1, 1},
      {"b\"é\"", "non-ASCII character in byte string literal", 1, 1},
      {"br\"é\"", "non-ASCII character in raw byte string literal", 1, 1},
      {"\"\\q\"", "unknown character escape: `q`", 1, 1},
      {"\"\\x8\"", "numeric character escape is too short", 1, 1},
      {"'\\xg1'", "invalid character in numeric character escape: `g`", 1, 1},
      {"\"\\x80\"", "out of range hex escape", 1, 1},
      {"\"\\u41\"", "incorrect unicode escape sequence", 1, 1},
      {"\"\\u{}\"", "empty unicode escape", 1, 1},
      {"\"\\u{1234567}\"", "overlong unicode escape", 1, 1},
      {"\"\\u{110000}\"", "invalid unicode character escape", 1, 1},
      {"\"\\u{D800}\"", "invalid unicode character escape", 1, 1},
      {"\"\\u{4g}\"", "invalid character in unicode escape: `g`", 1, 1},
      {"b\"\\u{41}\"", "unicode escape in byte string", 1, 1},
      {"c\"\\0\"", "null characters in C string literals are not supported", 1, 1},
      {"c\"\\u{0}\"", "null characters in C string literals are not supported", 1, 1},
      {"\"a\rb\"", "bare CR not allowed in string, use `\\r` instead", 1, 1},
      {"/// a\rb", "bare CR not allowed in doc-comment", 1, 1},
      {"0x", "no valid digits found for number", 1, 1},
      {"0b_", "no valid digits found for number", 1, 1},
      {"1e", "expected at least one digit in exponent", 1, 1},
      {"1.0e+", "expected at least one digit in exponent", 1, 1},
      {"0b102", "invalid digit for a base 2 literal", 1, 1},
      {"0o8", "invalid digit for a base 8 literal", 1, 1},
      {"0x1.5", "hexadecimal float literal is not supported", 1, 1},
      {"0b1e5", "binary float literal is not supported", 1, 1},
      {"ab\xff", "source is not valid UTF-8", 1, 3},
      {"\n\xc3", "source is not valid UTF-8", 2, 1},
      {"\xed\xa0\x80", "source is not valid UTF-8", 1, 1},  // a surrogate
      {"\xc0\xaf", "source is not valid UTF-8", 1, 1},      // overlong
  };
  for (const ErrorCase& c : cases) {
    Lexed result = lex(c.source, 3);
    // This has to be an ASSERT, because the lines below dereference the error. A source that lexes
    // without error ends the whole loop.
    ASSERT_FALSE(result.ok()) << "source: " << c.source;
    EXPECT_EQ(result.error->message, c.message) << "source: " << c.source;
    EXPECT_EQ(result.error->start, (Span{3, c.line, c.column})) << "source: " << c.source;
    // A failed lex hands back no partial stream, even when valid tokens came before the error, as
    // in `a )`.
    EXPECT_TRUE(result.tokens.empty());
  }
}

TEST(LexerErrors, NulByteIsAStrayCharacter) {
  // The explicit length keeps the NUL in the input; built from the pointer alone, the view would
  // end after `a`.
  Lexed result = lex(std::string_view("a\0", 2));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error->message, "unknown start of token: \\u{0}");
  EXPECT_EQ(result.error->start, (Span{0, 1, 2}));
}

// Nesting is allowed up to 256 levels and refused at 257, with the error at the opener that goes
// one too far, here column 257. The limit is repeated in this test, so changing the lexer's own
// limit means changing it here as well.
TEST(LexerLimits, DeepNestingIsRefusedNotRecursed) {
  const std::size_t limit = 256;
  EXPECT_TRUE(lex(std::string(limit, '(') + std::string(limit, ')')).ok());
  Lexed deep = lex(std::string(limit + 1, '[') + std::string(limit + 1, ']'));
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error->message, "nesting is too deep");
  EXPECT_EQ(deep.error->start.column, limit + 1);
  // A million openers would exhaust the stack if each one cost a level of recursion, so coming
  // back with an error shows that the limit is applied on the way down.
  EXPECT_FALSE(lex(std::string(1000000, '{')).ok());
}

TEST(LexerLimits, NoInputCrashesOrHangs) {
  // Every string of up to three characters over the characters that steer
  // the lexer; the sanitizer build catches any bad read.
  const std::string alphabet[] = {"'", "\"", "\\", "/", "*", "r", "b", "c", "#", "0", "1", "x", "e",
                                  ".", "_", "u", "{", "}", "(", "]", "\n", "\r", " ", "!", "-",
                                  "é", "\xff", "\xc3", std::string(1, '\0')};
  // With 29 entries the loops make 24,389 inputs. Most of the point is that each call returns; the
  // sum merely shows that some inputs are still accepted.
  std::size_t ok = 0;
  for (const std::string& a : alphabet) {
    for (const std::string& b : alphabet) {
      for (const std::string& c : alphabet) ok += lex(a + b + c).ok();
    }
  }
  EXPECT_GT(ok, 0u);
  // Long runs that a backtracking lexer would take quadratic time on.
  EXPECT_FALSE(lex(std::string(200000, '\'')).ok());
  // The hashes never meet an opening quote here. In the next input each quote could end the raw
  // string, but none is followed by the `#` it needs.
  EXPECT_FALSE(lex("r" + std::string(200000, '#')).ok());
  EXPECT_FALSE(lex("r#\"" + std::string(200000, '"')).ok());
  EXPECT_TRUE(lex(std::string(200000, '+')).ok());
}

}  // namespace
}  // namespace syntax
