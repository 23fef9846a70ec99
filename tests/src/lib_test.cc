#include "src/lib.h"

#include <gtest/gtest.h>

namespace {

using namespace syntax;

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
