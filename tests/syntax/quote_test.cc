#include "syntax/quote.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace syntax {
namespace {

TokenStream idents(std::initializer_list<const char*> names, Span span = Span{}) {
  TokenStream s;
  for (const char* n : names) s.push(Ident{n, span});
  return s;
}

TEST(Quote, InterpolatesEveryKindOfValue) {
  std::optional<Ident> absent;
  std::optional<Ident> present = Ident{"Some", Span{}};
  TokenStream out = quote(WEXOM_TEMPLATE("f(#name, #text, #flag, #n, #m, #k, #absent #present)"),
                          {{"name", Ident{"x", Span{}}},
                           {"text", "a \"b\""},
                           {"flag", true},
                           {"n", Literal::u32_suffixed(0)},
                           {"m", Literal::usize_suffixed(3)},
                           {"k", Literal::unsuffixed(7)},
                           {"absent", absent},
                           {"present", present}});
  EXPECT_EQ(to_string(out), R"(f (x , "a \"b\"" , true , 0u32 , 3usize , 7 , Some))");
}

TEST(Quote, RepetitionsWithAndWithoutSeparator) {
  std::vector<Ident> names = {Ident{"a", Span{}}, Ident{"b", Span{}}, Ident{"c", Span{}}};
  std::vector<std::string> texts = {"a", "b", "c"};
  Ident ty{"T", Span{}};
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#(#names: #ty),*"), {{"names", names}, {"ty", ty}})),
            "a : T , b : T , c : T");
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#(#names => #texts;)*"), {{"names", names}, {"texts", texts}})),
            R"(a => "a" ; b => "b" ; c => "c" ;)");
  std::vector<Ident> none;
  EXPECT_TRUE(quote(WEXOM_TEMPLATE("#(#none),*"), {{"none", none}}).empty());
}

TEST(Quote, NestedRepetition) {
  std::vector<std::vector<Ident>> rows = {{Ident{"a", Span{}}, Ident{"b", Span{}}}, {Ident{"c", Span{}}}};
  std::vector<Ident> heads = {Ident{"X", Span{}}, Ident{"Y", Span{}}};
  EXPECT_EQ(to_string(quote(WEXOM_TEMPLATE("#(#heads { #(#rows)* })*"), {{"heads", heads}, {"rows", rows}})),
            "X {a b} Y {c}");
}

TEST(Quote, EverythingElseStandsAsWritten) {
  TokenStream out = quote(WEXOM_TEMPLATE(
      "#[doc(hidden)] macro_rules! try { ($__expr:expr) => { x } } 'de #(a)"));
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

TEST(Quote, InterpolationCopiesInFull) {
  TokenStream body = idents({"a", "b"});
  TokenStream out = quote(WEXOM_TEMPLATE("#body #body #body #body #body"), {{"body", body}});
  EXPECT_EQ(out.size(), 10u);
}

TEST(Quote, MisuseIsAnInternalError) {
  EXPECT_THROW(quote(WEXOM_TEMPLATE("#missing")), std::logic_error);
  EXPECT_THROW(quote(WEXOM_TEMPLATE("#(#a)*"), {{"a", Ident{"x", Span{}}}}), std::logic_error);
  std::vector<Ident> two = {Ident{"a", Span{}}, Ident{"b", Span{}}};
  std::vector<Ident> one = {Ident{"a", Span{}}};
  EXPECT_THROW(quote(WEXOM_TEMPLATE("#(#two #one)*"), {{"two", two}, {"one", one}}), std::logic_error);
  EXPECT_THROW(Template("f("), std::logic_error);
}

}  // namespace
}  // namespace syntax
