// Helpers for the syntax tree tests: lex a text, parse all of it with one
// parser, print it back and compare tokens and spans.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "syntax/cursor.h"
#include "syntax/lexer.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace syntax::testing {

inline TokenStream lex_ok(std::string_view text) {
  Lexed lexed = lex(text, 1);
  if (!lexed.ok()) ADD_FAILURE() << "lex error in: " << text << ": " << lexed.error->message;
  return lexed.tokens;
}

// `tokens` with each placeholder `__fragmentN` replaced by an invisible
// group around `parts[N]`, groups included.
inline TokenStream fill_fragment_groups(const TokenStream& tokens, const std::vector<TokenStream>& parts) {
  TokenStream out;
  for (const TokenTree& tree : tokens) {
    const Ident* ident = tree.ident();
    const std::string prefix = "__fragment";
    if (ident != nullptr && ident->name.starts_with(prefix)) {
      out.push(Group{Delimiter::None, parts[std::stoul(ident->name.substr(prefix.size()))], Span{1, 1, 1}});
    } else if (const Group* group = tree.group()) {
      Group copy = *group;
      copy.stream = fill_fragment_groups(group->stream, parts);
      out.push(std::move(copy));
    } else {
      out.push(tree);
    }
  }
  return out;
}

// Lexes `text`, putting what stands between two backquotes into an
// invisible group, as a `macro_rules!` fragment arrives: "Vec<`u8`>", also
// inside delimiters: "&'a [`u8`]".
inline TokenStream lex_with_groups(std::string_view text) {
  std::string outer;
  std::vector<TokenStream> parts;
  bool inside = false;
  while (true) {
    std::size_t mark = text.find('`');
    std::string_view piece = text.substr(0, mark);
    if (inside) {
      outer += " __fragment" + std::to_string(parts.size()) + " ";
      parts.push_back(lex_ok(piece));
    } else {
      outer += piece;
    }
    if (mark == std::string_view::npos) break;
    text = text.substr(mark + 1);
    inside = !inside;
  }
  return fill_fragment_groups(lex_ok(outer), parts);
}

// Whether the two streams have the same spans, tree by tree, groups inside.
inline bool same_spans(const TokenStream& a, const TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i].span() == b[i].span())) return false;
    const Group* ga = a[i].group();
    const Group* gb = b[i].group();
    if ((ga == nullptr) != (gb == nullptr)) return false;
    if (ga != nullptr && !same_spans(ga->stream, gb->stream)) return false;
  }
  return true;
}

// Parses the whole text with `parse`; a leftover tree fails as "unexpected
// token", like the entry points do.
template <class Parse>
auto parse_all(const TokenStream& tokens, Parse parse) {
  Cursor input(tokens);
  auto node = parse(input);
  if (!input.eof()) fail(input.span(), "unexpected token");
  return node;
}

// Parse then print gives back the same trees with the same spans.
template <class Parse>
void expect_round_trip(std::string_view text, Parse parse) {
  SCOPED_TRACE(std::string(text));
  TokenStream tokens = lex_ok(text);
  try {
    auto node = parse_all(tokens, parse);
    TokenStream printed;
    to_tokens(node, printed);
    EXPECT_EQ(to_string(printed), to_string(tokens));
    EXPECT_TRUE(printed == tokens);
    EXPECT_TRUE(same_spans(printed, tokens));
  } catch (const ParseFailure& failure) {
    ADD_FAILURE() << "parse error: " << failure.error.message << " at column "
                  << failure.error.start.column;
  }
}

// The error of parsing the whole text, or nothing when it parses.
template <class Parse>
Optional<Error> parse_error(std::string_view text, Parse parse) {
  TokenStream tokens = lex_ok(text);
  try {
    parse_all(tokens, parse);
  } catch (const ParseFailure& failure) {
    return failure.error;
  }
  return std::nullopt;
}

// Prints any node to the compiler's display form.
template <class Node>
std::string print(const Node& node) {
  TokenStream out;
  to_tokens(node, out);
  return to_string(out);
}

// The printed node and `expected` without their spaces, so that an
// expectation can be written as source text (`<'a, T>`).
inline std::string squash(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\n') out += c;
  }
  return out;
}

template <class Node>
std::string compact(const Node& node) {
  return squash(print(node));
}

}  // namespace syntax::testing
