/*
 * Tests the two derive entry points from tokens to tokens, along with the step that turns recorded
 * errors into compile_error calls. A derive that finds problems returns nothing but those calls,
 * so the tests read messages and positions back out of its output. The helper compile_errors does
 * this reading for the tests of the entry points.
 */
#include "src/lib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/internals/front_end_test_util.h"

namespace {

using namespace syntax;

// Each error becomes three trees: the name, the `!` and a brace group that holds the message as an
// escaped string literal. The first two carry the start span, the group and its literal the end
// span. Error::at gives one span for both ends.
TEST(CompileErrors, ShapeAndSpans) {
  std::vector<Error> errors = {Error{"bad \"x\" \\", Span{1}, Span{2}}, Error::at(Span{3}, "two")};
  TokenStream out = to_compile_errors(errors);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(to_string(out), R"(compile_error ! {"bad \"x\" \\"} compile_error ! {"two"})");
  EXPECT_EQ(out[0].span(), Span{1});
  EXPECT_EQ(out[1].punct()->spacing, Spacing::Alone);
  EXPECT_EQ(out[1].span(), Span{1});
  const Group* braces = out[2].group();
  ASSERT_NE(braces, nullptr);
  EXPECT_EQ(braces->delimiter, Delimiter::Brace);
  EXPECT_EQ(braces->span, Span{2});
  ASSERT_EQ(braces->stream.size(), 1u);
  EXPECT_EQ(braces->stream[0].span(), Span{2});
  EXPECT_EQ(out[3].span(), Span{3});
  EXPECT_EQ(out[5].span(), Span{3});
}

TEST(CompileErrors, NoErrorsNoTokens) { EXPECT_TRUE(to_compile_errors({}).empty()); }

}  // namespace

namespace {

using internals::testing::lex_source;

// The messages of the compile errors in a derive's output, each with the
// line and column of its start and end span; empty when there are none.
std::vector<std::string> compile_errors(const TokenStream& out) {
  std::vector<std::string> messages;
  // Steps over one error at a time, three trees each.
  for (std::size_t i = 0; i < out.size(); i += 3) {
    EXPECT_TRUE(out[i].is_ident("compile_error"));
    // The size is tested first so that a short output is not read past its end. The loop stops
    // there, since later steps would no longer line up with an error.
    if (i + 2 >= out.size() || out[i + 2].group() == nullptr) {
      ADD_FAILURE() << "not a compile error: " << to_string(out);
      break;
    }
    const Group& braces = *out[i + 2].group();
    std::string where = std::to_string(out[i].span().line) + ":" + std::to_string(out[i].span().column) + "-" +
                        std::to_string(braces.span.line) + ":" + std::to_string(braces.span.column);
    messages.push_back(where + " " + to_string(braces.stream));
  }
  return messages;
}

TEST(DeriveEntries, ParseFailureIsOneError) {
  for (auto derive : {derive_serialize, derive_deserialize}) {
    EXPECT_EQ(compile_errors(derive(lex_source("fn f() {}"))),
              std::vector<std::string>{"1:1-1:1 \"expected one of `struct`, `enum`, `union`\""});
  }
}

// Wrong container and field attributes are gathered in one run instead of stopping at the first.
// The full list is compared, so generated code next to the errors would fail the test.
TEST(DeriveEntries, EveryRecordedProblemInOrderAndNothingElse) {
  TokenStream input = lex_source("#[wexom(a, b)]\nstruct S {\n  #[wexom(c)] x: u8,\n}");
  for (auto derive : {derive_serialize, derive_deserialize}) {
    EXPECT_EQ(compile_errors(derive(input)),
              (std::vector<std::string>{"1:9-1:9 \"unknown wexom container attribute `a`\"",
                                        "1:12-1:12 \"unknown wexom container attribute `b`\"",
                                        "3:11-3:11 \"unknown wexom field attribute `c`\""}));
  }
}

// The end position 1:13 is the opening brace, because a group is placed at its opening delimiter.
TEST(DeriveEntries, UnionSpansTheWholeItem) {
  EXPECT_EQ(compile_errors(derive_serialize(lex_source("pub union U { a: u8 }"))),
            std::vector<std::string>{"1:1-1:13 \"Wexom does not support derive for unions\""});
}

// A refusal at a field list without tokens lands at the call site.
TEST(DeriveEntries, NoTokensMeansTheCallSite) {
  EXPECT_EQ(compile_errors(derive_deserialize(lex_source("#[wexom(default)] struct S;"))),
            std::vector<std::string>{"0:0-0:0 \"#[wexom(default)] can only be used on structs with named fields\""});
}

// Each derive runs its own checks: here only the Deserialize side refuses.
TEST(DeriveEntries, EachDeriveChecksForItself) {
  // Field `a` has a default, which rules it out as the transparent field only when deserializing.
  // Serialize therefore generates code, while Deserialize has no field left.
  TokenStream input = lex_source("#[wexom(transparent)] struct S { #[wexom(default)] a: u8 }");
  TokenStream serialized = derive_serialize(input);
  // Must hold before the first token is read below.
  ASSERT_FALSE(serialized.empty());
  EXPECT_FALSE(serialized[0].is_ident("compile_error")) << to_string(serialized);
  EXPECT_EQ(compile_errors(derive_deserialize(input)),
            std::vector<std::string>{"1:1-1:32 \"#[wexom(transparent)] requires at least one field that is "
                                     "neither skipped nor has a default\""});
}

}  // namespace
