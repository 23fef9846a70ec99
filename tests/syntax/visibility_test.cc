/*
 * Checks how parse_visibility splits a visibility from what follows it. Each test builds a token
 * stream, runs a cursor over it and looks at both the result and the tokens left in the cursor.
 * Printing the result shows that no token was lost.
 */
#include "syntax/visibility.h"

#include <gtest/gtest.h>

#include <string>

#include "syntax/lexer.h"

namespace syntax {
namespace {

struct Case {
  const char* text;
  VisKind kind;
  const char* rest;  // what follows the visibility
};

TEST(Visibility, ReadsEachForm) {
  const Case cases[] = {
      {"u8", VisKind::Inherited, "u8"},
      {"", VisKind::Inherited, ""},
      {"pub x", VisKind::Public, "x"},
      {"pub(crate) x", VisKind::Crate, "x"},
      {"pub(self) x", VisKind::Self, "x"},
      {"pub(super) x", VisKind::Super, "x"},
      {"pub(in crate::a) x", VisKind::In, "x"},
      {"pub(in super::super) x", VisKind::In, "x"},
      {"pub(in ::a) x", VisKind::In, "x"},
      // In a tuple field the parentheses are a type.
      {"pub (A, B)", VisKind::Public, "(A, B)"},
      {"pub (crate::A, crate::B)", VisKind::Public, "(crate::A, crate::B)"},
      {"pub (crate::A)", VisKind::Public, "(crate::A)"},
      {"pub ()", VisKind::Public, "()"},
      {"pub (u8)", VisKind::Public, "(u8)"},
      {"pub(crate)", VisKind::Crate, ""},
  };
  for (const Case& c : cases) {
    TokenStream s = lex(c.text).tokens;
    Cursor input(s);
    Visibility vis = parse_visibility(input);
    EXPECT_EQ(vis.kind, c.kind) << c.text;
    TokenStream rest;
    while (!input.eof()) rest.push(input.next());
    // The expected tokens are lexed afresh and so have other columns; the comparison holds because
    // stream equality ignores spans.
    EXPECT_EQ(rest, lex(c.rest).tokens) << c.text;
    TokenStream printed;
    to_tokens(vis, printed);
    // Visibility and rest together must give back the whole input, so a token that was dropped or
    // read twice shows up here.
    printed.extend(rest);
    EXPECT_EQ(printed, s) << c.text;
  }
}

TEST(Visibility, BadRestrictionPath) {
  TokenStream s = lex("pub(in a b) x").tokens;
  Cursor input(s);
  try {
    parse_visibility(input);
    FAIL() << "accepted pub(in a b)";
  } catch (const ParseFailure& f) {
    EXPECT_EQ(f.error.message, "unexpected token");
    // The path ends after `a`, so the error falls on `b`, the tenth character.
    EXPECT_EQ(f.error.start.column, 10u);
  }
}

TEST(Visibility, FromAFragmentInAnInvisibleGroup) {
  struct Group_ {
    const char* inside;
    VisKind kind;
    bool consumed;
  };
  const Group_ cases[] = {
      {"", VisKind::Inherited, true},
      {"pub", VisKind::Public, true},
      {"pub(crate)", VisKind::Crate, true},
      {"Vec<u8>", VisKind::Inherited, false},  // a type, left to the type parser
      {"pub u8", VisKind::Inherited, false},
  };
  for (const Group_& c : cases) {
    TokenStream s;
    s.push(Group{Delimiter::None, lex(c.inside).tokens, Span{5}});
    Cursor input(s);
    Visibility vis = parse_visibility(input);
    EXPECT_EQ(vis.kind, c.kind) << c.inside;
    // The group is taken whole or not at all: "pub u8" begins with `pub`, yet it stays in the
    // cursor because more follows inside.
    EXPECT_EQ(input.eof(), c.consumed) << c.inside;
    TokenStream printed;
    to_tokens(vis, printed);
    // A consumed group prints as one token, the group itself. That holds for the empty one too, so
    // an inherited visibility can still print something.
    EXPECT_EQ(printed.size(), c.consumed ? 1u : 0u) << c.inside;
  }
}

}  // namespace
}  // namespace syntax
