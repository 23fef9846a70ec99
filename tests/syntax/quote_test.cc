/*
 * Checks templates that are written as tokens with #name holes and #(...)* repetitions and
 * expanded with named bindings. Most tests expand through quote or quote_spanned and compare the
 * printed text; others look at spans, at the independence of repeated expansions, and at appending
 * to an existing stream. Tokens from the template take the expansion's span, while interpolated
 * ones keep their own. Bindings may be copied or handed over, and misuse throws std::logic_error.
 */
#include "syntax/quote.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "syntax/member.h"
#include "syntax/optional.h"

namespace syntax {
namespace {

// Builds a flat stream of identifiers that share one span, used as an interpolated value
// throughout.
TokenStream idents(std::initializer_list<const char*> names, Span span = Span{}) {
  TokenStream s;
  for (const char* n : names) s.push(Ident{n, span});
  return s;
}

TEST(Quote, InterpolatesEveryKindOfValue) {
  Optional<Ident> absent;
  Optional<Ident> present = Ident{"Some", Span{}};
  TokenStream out = quote(WEXOM_TEMPLATE("f(#name, #text, #flag, #n, #m, #k, #absent #present)"),
                          {{"name", Ident{"x", Span{}}},
                           {"text", "a \"b\""},
                           {"flag", true},
                           {"n", Literal::u32_suffixed(0)},
                           {"m", Literal::usize_suffixed(3)},
                           {"k", Literal::unsuffixed(7)},
                           {"absent", absent},
                           {"present", present}});
  // The string becomes an escaped literal, and the absent optional adds no token at all, leaving
  // Some as the last one.
  EXPECT_EQ(to_string(out), R"(f (x , "a \"b\"" , true , 0u32 , 3usize , 7 , Some))");
}

TEST(Quote, RepetitionsWithAndWithoutSeparator) {
  std::vector<Ident> names = {Ident{"a", Span{}}, Ident{"b", Span{}}, Ident{"c", Span{}}};
  std::vector<std::string> texts = {"a", "b", "c"};
  Ident ty{"T", Span{}};
  // The separator stands between rounds and not after the last. The single value ty is repeated in
  // each round, while names sets the number of rounds.
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#(#names: #ty),*"), {{"names", names}, {"ty", ty}})),
            "a : T , b : T , c : T");
  // Here the semicolon belongs to the repeated body, so it also follows the last round. Both lists
  // advance together.
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#(#names => #texts;)*"), {{"names", names}, {"texts", texts}})),
            R"(a => "a" ; b => "b" ; c => "c" ;)");
  std::vector<Ident> none;
  EXPECT_TRUE(quote(WEXOM_TEMPLATE("#(#none),*"), {{"none", none}}).empty());
}

TEST(Quote, NestedRepetition) {
  std::vector<std::vector<Ident>> rows = {{Ident{"a", Span{}}, Ident{"b", Span{}}}, {Ident{"c", Span{}}}};
  std::vector<Ident> heads = {Ident{"X", Span{}}, Ident{"Y", Span{}}};
  // The outer repetition steps through heads and rows together, and the inner one runs over the
  // current row: X gets a and b, then Y gets c.
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#(#heads { #(#rows)* })*"), {{"heads", heads}, {"rows", rows}})),
            "X {a b} Y {c}");
}

TEST(Quote, EverythingElseStandsAsWritten) {
  TokenStream out = quote(WEXOM_TEMPLATE(
      "#[doc(hidden)] macro_rules! try { ($__expr:expr) => { x } } 'de #(a)"));
  // A # opens a hole before a name, or a repetition when the group is followed by its *. Before a
  // bracket, or a group with nothing after it, it stays a plain token.
  EXPECT_EQ(to_string(out), "# [doc (hidden)] macro_rules ! try {($ __expr : expr) => {x}} 'de # (a)");
}

TEST(Quote, SpansOfTemplateAndInterpolatedTokens) {
  TokenStream value = idents({"v"}, Span{7});
  TokenStream plain = quote(WEXOM_TEMPLATE("f(#value)"), {{"value", value}});
  EXPECT_EQ(plain[0].span(), Span::call_site());
  EXPECT_EQ(plain[0].span().line, 0u);  // template positions never leak
  EXPECT_EQ(plain[1].group()->stream[0].span(), Span{7});

  TokenStream spanned = quote_spanned(Span{3}, WEXOM_TEMPLATE("f(#value)"), {{"value", value}});
  EXPECT_EQ(spanned[0].span(), Span{3});
  EXPECT_EQ(spanned[1].span(), Span{3});
  EXPECT_EQ(spanned[1].group()->stream[0].span(), Span{7});
}

// Groups without holes, and templates without any, are kept ready: each
// expansion is a stream of its own all the same, and a spanned one gives
// its span to every tree the template wrote.
TEST(Quote, GroupsWithoutHolesExpandLikeTheRest) {
  const Template& t = WEXOM_TEMPLATE("f(a, [b]) { #x }");
  TokenStream first = quote(t, {{"x", Ident{"y", Span{}}}});
  // Changes every span in the first expansion, nested groups included. If the ready-made [b] were
  // shared with the template, the second expansion would show Span{5} at b.
  respan(first, Span{5});
  first.push(Ident{"z", Span{}});
  TokenStream second = quote(t, {{"x", Ident{"y", Span{}}}});
  EXPECT_EQ(to_string(second), "f (a , [b]) {y}");
  // The path goes to the parenthesised group, then past a and the comma to [b], then to b.
  EXPECT_EQ(second[1].group()->stream[2].group()->stream[0].span(), Span::call_site());
  TokenStream spanned = quote_spanned(Span{3}, t, {{"x", Ident{"y", Span{}}}});
  EXPECT_EQ(spanned[1].group()->stream[2].group()->stream[0].span(), Span{3});
  const Template& plain = WEXOM_TEMPLATE("g(c)");
  TokenStream whole = quote(plain);
  // A template without holes could hand out its stored stream; this push must not reach the next
  // expansion.
  whole.push(Ident{"d", Span{}});
  EXPECT_EQ(to_string(quote(plain)), "g (c)");
  EXPECT_EQ(quote_spanned(Span{4}, plain)[1].group()->stream[0].span(), Span{4});
}

TEST(Quote, InterpolationCopiesInFull) {
  TokenStream body = idents({"a", "b"});
  TokenStream out = quote(WEXOM_TEMPLATE("#body #body #body #body #body"), {{"body", body}});
  // Five uses of a stream of two trees give 5 * 2 = 10, spliced flat without groups around them.
  EXPECT_EQ(out.size(), 10u);
}

// Expansions of one template, larger, smaller or leading with a stream the
// output may share, each get exactly their own trees, and changing one
// leaves the values alone.
TEST(Quote, ExpansionsOfOneTemplateDoNotDependOnEachOther) {
  const Template& t = WEXOM_TEMPLATE("#lead { #(#xs)* } #tail");
  TokenStream lead = idents({"l", "m"});
  std::vector<Ident> many(40, Ident{"x", Span{}});
  std::vector<Ident> few = {Ident{"y", Span{}}};
  // Alternating 1 and 40 elements makes each expansion follow one of a different size, so anything
  // carried over from the last one would show.
  for (const std::vector<Ident>* xs : {&few, &many, &few, &many}) {
    TokenStream out = quote(t, {{"lead", lead}, {"xs", *xs}, {"tail", idents({"t"})}});
    // Two trees from lead, the braces and one from tail make 4, which puts the group at index 2
    // whatever the length of xs.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(to_string(out[2].group()->stream), to_string(quote(WEXOM_TEMPLATE("#(#xs)*"), {{"xs", *xs}})));
    out.push(Ident{"z", Span{}});
    // Tree 0 came from lead. Changing its span must copy it first if it is shared, as the check on
    // lead after the loop confirms.
    out.tree_mut(0).set_span(Span{9});
  }
  TokenStream alone = quote(WEXOM_TEMPLATE("#lead"), {{"lead", lead}});
  alone.push(Ident{"z", Span{}});
  EXPECT_EQ(to_string(lead), "l m");
  EXPECT_EQ(lead[0].span(), Span::call_site());
}

// Appended to a stream, empty or not, or shared with a copy that must stay
// as it was, an expansion gives the trees and spans of the one returned.
TEST(Quote, ExpansionOntoAStreamAppendsTheSameTrees) {
  TokenStream field = idents({"f"});
  std::vector<Ident> xs = {Ident{"x", Span{}}, Ident{"y", Span{}}};
  // The three shapes are a template starting with its own token, one without holes, and one
  // starting with a hole. Some leave bindings unused, which is accepted.
  for (const Template* t : {&WEXOM_TEMPLATE("let #field = [#(#xs),*];"), &WEXOM_TEMPLATE("a { b }"),
                            &WEXOM_TEMPLATE("#field (#field)")}) {
    for (Span span : {Span::call_site(), Span{5}}) {
      TokenStream alone = t->expand({{"field", field}, {"xs", xs}}, span);
      for (const char* prefix : {"", "p q"}) {
        TokenStream before = prefix[0] != 0 ? idents({"p", "q"}) : TokenStream{};
        // Copied so that both streams may share storage; the last check in the loop shows that
        // appending to out left before alone.
        TokenStream out = before;
        t->expand_onto(out, {{"field", field}, {"xs", xs}}, span);
        // Must hold before the loop below, which indexes out up to this size.
        ASSERT_EQ(out.size(), before.size() + alone.size());
        EXPECT_EQ(to_string(out), to_string(before) + (before.empty() ? "" : " ") + to_string(alone));
        for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(out[before.size() + i].span(), alone[i].span());
        EXPECT_EQ(to_string(before), prefix);
      }
    }
  }
  EXPECT_EQ(to_string(field), "f");
}

// An integer would convert to `bool` and print as `true`; it must not bind
// at all, so each call site picks its literal form.
template <class T>
constexpr bool binds = requires(T value) { Binding{"n", value}; };
static_assert(!binds<int> && !binds<unsigned> && !binds<std::size_t> && !binds<std::uint32_t> &&
              !binds<std::uint64_t> && !binds<std::int64_t> && !binds<char> && !binds<std::uint8_t>);
static_assert(binds<bool> && binds<Literal> && binds<Member> && binds<std::string>);
// std::vector<bool> hands out proxies instead of references to bool, so it is checked beside an
// ordinary vector.
static_assert(std::constructible_from<Arg, std::vector<bool>&&> && std::constructible_from<Arg, std::vector<Ident>&&>);

TEST(Quote, BooleansAndMembers) {
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#t #f"), {{"t", true}, {"f", false}})), "true false");
  // An unnamed member prints as a bare index, without the suffix that usize_suffixed would give.
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("self.#a + self.#b"),
                            {{"a", Member::named(Ident{"x", Span{}})}, {"b", Member::unnamed(2)}})),
            "self .x + self .2");
}

TEST(Quote, MovedBindingsPrintLikeCopies) {
  // Takes its argument by value and moves it into the binding, so a caller passing a named stream
  // gives up a copy.
  auto nest = [](TokenStream inner) {
    return quote(WEXOM_TEMPLATE("{ #inner } #tail"), {{"inner", std::move(inner)}, {"tail", idents({"t"})}});
  };
  TokenStream base = idents({"a", "b", "c"});
  TokenStream copied = quote(WEXOM_TEMPLATE("{ #inner } #tail"), {{"inner", base}, {"tail", idents({"t"})}});
  EXPECT_EQ(nest(base), copied);
  EXPECT_EQ(to_string(nest(nest(base))), "{{a b c} t} t");
  EXPECT_EQ(base.size(), 3u);  // a copy was moved, not the caller's stream

  // A name used twice, or inside a repetition, still copies its value.
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#x #x"), {{"x", idents({"a"})}})), "a a");
  std::vector<Ident> names = {Ident{"p", Span{}}, Ident{"q", Span{}}};
  // Moving x out in the first round would leave nothing for the second, giving p a q instead.
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#(#names #x)*"), {{"names", names}, {"x", idents({"a"})}})),
            "p a q a");
  std::vector<TokenStream> rows = {idents({"r"}), idents({"s"})};
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#(#rows;)*"), {{"rows", std::move(rows)}})), "r ; s ;");
  // A group handed over keeps its delimiter and contents.
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("f #g"), {{"g", Group{Delimiter::Bracket, idents({"z"}), Span{}}}})),
            "f [z]");
}

TEST(Quote, HandedOverBindingExpandsOnce) {
  const Template& t = WEXOM_TEMPLATE("#x");
  TokenStream x = idents({"a"});
  Bindings bindings = {{"x", std::move(x)}};
  // The binding was built from a moved stream, and its single use in the template hands the value
  // over to the output.
  EXPECT_EQ(to_string(t.expand(bindings)), "a");
  // The same bindings now hold a spent value. Using it again throws rather than silently expanding
  // to nothing.
  EXPECT_THROW(t.expand(bindings), std::logic_error);
}

TEST(Quote, MisuseIsAnInternalError) {
  // The cases are a hole with no binding, a repetition over a value that is not a list, lists of
  // lengths 2 and 1 in one repetition, and a text that does not lex.
  EXPECT_THROW(quote(WEXOM_TEMPLATE("#missing")), std::logic_error);
  EXPECT_THROW(quote(WEXOM_TEMPLATE("#(#a)*"), {{"a", Ident{"x", Span{}}}}), std::logic_error);
  std::vector<Ident> two = {Ident{"a", Span{}}, Ident{"b", Span{}}};
  std::vector<Ident> one = {Ident{"a", Span{}}};
  EXPECT_THROW(quote(WEXOM_TEMPLATE("#(#two #one)*"), {{"two", two}, {"one", one}}), std::logic_error);
  // Thrown by the constructor, so a malformed template fails before any expansion.
  EXPECT_THROW(Template("f("), std::logic_error);
}

}  // namespace
}  // namespace syntax
