// Helpers for the front end tests: items parsed from source text, so every
// recorded error can be checked against the line and column it points at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/internals/ctxt.h"
#include "syntax/error.h"
#include "syntax/item.h"
#include "syntax/lexer.h"
#include "syntax/parse.h"

namespace internals::testing {

inline syntax::TokenStream lex_source(std::string_view source) {
  syntax::Lexed lexed = syntax::lex(source, 1);
  if (!lexed.ok()) ADD_FAILURE() << "lex error in: " << source << ": " << lexed.error->message;
  return lexed.tokens;
}

inline syntax::Item parse_source(std::string_view source) {
  syntax::Parsed<syntax::Item> item = syntax::parse_item(lex_source(source));
  if (!item) {
    ADD_FAILURE() << "parse error in: " << source << ": " << item.error().message;
    return syntax::parse_item(lex_source("struct ParseFailed;")).value();
  }
  return std::move(item).value();
}

// An error as the tests expect it: message, then line and column of the
// start span and of the end span (0, 0 for the call site).
struct Expected {
  std::string message;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t end_line = 0;
  std::uint32_t end_column = 0;
};

inline std::string describe(const syntax::Error& e) {
  return "\"" + e.message + "\" at " + std::to_string(e.start.line) + ":" +
         std::to_string(e.start.column) + "-" + std::to_string(e.end.line) + ":" +
         std::to_string(e.end.column);
}

inline std::string describe(const Expected& e) {
  return "\"" + e.message + "\" at " + std::to_string(e.line) + ":" + std::to_string(e.column) +
         "-" + std::to_string(e.end_line) + ":" + std::to_string(e.end_column);
}

inline void expect_errors(const std::vector<syntax::Error>& got, const std::vector<Expected>& want) {
  std::string got_text, want_text;
  for (const syntax::Error& e : got) got_text += describe(e) + "\n";
  for (const Expected& e : want) want_text += describe(e) + "\n";
  EXPECT_EQ(got_text, want_text);
}

// Checks the context and compares what it held.
inline void expect_checked(Ctxt& cx, const std::vector<Expected>& want) {
  expect_errors(std::move(cx).check(), want);
}

}  // namespace internals::testing
