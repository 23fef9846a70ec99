/*
 * Tests the replacement of `Self` in an item by the item's own type, generic arguments included.
 * Source text is parsed, rewritten by replace_receiver and turned back into tokens, which are
 * compared with the lexed expected text. Both sides pass through trees_text, so differences in
 * spacing do not count. A last test checks the positions of the inserted tokens.
 */
#include "src/internals/receiver.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "syntax/item.h"
#include "syntax/token.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals {
namespace {

using testing::lex_source;
using testing::parse_source;

// The trees one by one, whatever their spacing: `>>` and `> >` alike.
std::string trees_text(const syntax::TokenStream& tokens) {
  std::string out;
  for (const syntax::TokenTree& tree : tokens) {
    // The delimiters are found by printing a copy of the group with its content emptied and taking
    // the first and last character. The real content is rendered between them by recursion.
    if (const syntax::Group* group = tree.group()) {
      syntax::TokenStream empty;
      syntax::Group delimiters = *group;
      delimiters.stream = empty;
      syntax::TokenStream both;
      both.push(delimiters);
      std::string pair = syntax::to_string(both);
      out += pair.substr(0, 1) + " " + trees_text(group->stream) + pair.substr(pair.size() - 1) + " ";
    } else {
      syntax::TokenStream one;
      one.push(tree);
      out += syntax::to_string(one) + " ";
    }
  }
  return out;
}

std::string replaced_text(const char* source) {
  syntax::TokenStream out;
  syntax::to_tokens(replace_receiver(parse_source(source)), out);
  return trees_text(out);
}

struct ReceiverCase {
  const char* written;
  const char* replaced;
};

TEST(ReplaceReceiver, SelfBecomesTheItemsOwnType) {
  // The inserted type uses the parameters as arguments: bounds are dropped and a const parameter
  // goes in braces, so `S<'a, T: Clone, const N: usize>` is written `S<'a, T, {N}>`.
  const ReceiverCase cases[] = {
      {"struct S { a: u8 }", "struct S { a: u8 }"},
      {"struct S { kids: Vec<Self>, next: Option<Box<Self>> }",
       "struct S { kids: Vec<S>, next: Option<Box<S>> }"},
      {"struct S<'a, T: Clone, const N: usize> where Self: Sized { a: &'a [Self; N], t: T }",
       "struct S<'a, T: Clone, const N: usize> where S<'a, T, {N}>: Sized { a: &'a [S<'a, T, {N}>; N], t: T }"},
      {"enum E<T> { A(Box<Self>, T), B { f: fn(&Self) -> Self }, C }",
       "enum E<T> { A(Box<E<T>>, T), B { f: fn(&E<T>) -> E<T> }, C }"},
      // Before `::` the type needs its angle brackets; a qualified self and
      // the tokens of a macro call are replaced alike.
      {"struct S<T> { a: Self::Out, b: <Self as Tr>::Out, c: m!(Self) }",
       "struct S<T> { a: <S<T>>::Out, b: <S<T> as Tr>::Out, c: m!(S<T>) }"},
      {"struct S<T: PartialEq<Self>>(T);", "struct S<T: PartialEq<S<T>>>(T);"},
      {"struct r#type { a: Vec<Self> }", "struct r#type { a: Vec<r#type> }"},
  };
  for (const ReceiverCase& c : cases) {
    EXPECT_EQ(replaced_text(c.written), trees_text(lex_source(c.replaced))) << c.written;
  }
}

TEST(ReplaceReceiver, ReplacedTokensKeepTheSpanOfSelf) {
  syntax::Item item = replace_receiver(parse_source("struct S<T> {\n  a: Vec<Self>,\n}"));
  syntax::TokenStream ty;
  syntax::to_tokens(item.as_struct()->fields.fields.items[0].ty, ty);
  // `Vec` `<` `S` `<` `T` `>` `>`: every token from `S` on stands for `Self`.
  for (std::size_t i = 2; i < 6; ++i) {
    EXPECT_EQ(ty[i].span().line, 2u) << i;
    EXPECT_EQ(ty[i].span().column, 10u) << i;
  }
}

}  // namespace
}  // namespace internals
