/*
 * Tests the collector of errors that the front end passes around. Problems are recorded one by
 * one, then check() is called on the moved context and hands them back in order. A context must be
 * checked before it goes out of scope, or its destructor panics, except while another failure is
 * already unwinding.
 */
#include "src/internals/ctxt.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "syntax/panic.h"
#include "tests/src/internals/front_end_test_util.h"

namespace internals {
namespace {

using testing::Expected;
using testing::expect_checked;
using testing::parse_source;

TEST(Ctxt, NothingRecordedChecksClean) {
  Ctxt cx;
  EXPECT_TRUE(std::move(cx).check().empty());
}

TEST(Ctxt, RecordsInOrderAtFirstAndLastToken) {
  syntax::Item item = parse_source(
      "enum E {\n"
      "    #[doc = \"x\"] A { a: u8 },\n"
      "    B(u8),\n"
      "}\n");
  const syntax::Variant& a = item.as_enum()->variants[0];
  const syntax::Field& field = a.fields.fields[0];
  Ctxt cx = Ctxt::new_();
  cx.error_spanned_by(a, "variant");
  cx.error_spanned_by(field, std::string("same"));
  // Only the message of a given Error is used here; the position comes from the field's tokens.
  // Equal messages are both kept.
  cx.error_spanned_by(field, syntax::Error::at(syntax::Span{}, "same"));
  cx.error_spanned_by(item.keyword, "keyword");
  expect_checked(cx, {
                         {"variant", 2, 5, 2, 20},  // the brace group is the last token,
                         {"same", 2, 22, 2, 25},
                         {"same", 2, 22, 2, 25},
                         {"keyword", 1, 1, 1, 1},
                     });
}

TEST(Ctxt, ThingPrintingNothingIsAtCallSite) {
  syntax::Item item = parse_source("struct S;");
  Ctxt cx;
  cx.error_spanned_by(item.as_struct()->fields, "unit");
  cx.error_spanned_by(syntax::TokenStream(), "empty");
  expect_checked(cx, {{"unit"}, {"empty"}});
}

TEST(Ctxt, ErrorAtKeepsItsSpans) {
  Ctxt cx;
  cx.error_at(syntax::Error{"parse", syntax::Span{1, 2, 3}, syntax::Span{1, 4, 5}});
  expect_checked(cx, {{"parse", 2, 3, 4, 5}});
}

TEST(Ctxt, UncheckedContextPanics) {
  try {
    { Ctxt cx; }
    FAIL() << "no panic";
  } catch (const syntax::Panic& panic) {
    EXPECT_STREQ(panic.what(), "forgot to check for errors");
  }
}

TEST(Ctxt, UncheckedContextDuringAnotherFailureStaysQuiet) {
  try {
    Ctxt cx;
    // A second exception during unwinding would end the program, so the recorded error is lost
    // instead.
    cx.error_spanned_by(syntax::TokenStream(), "lost");
    syntax::panic("first");
  } catch (const syntax::Panic& panic) {
    EXPECT_STREQ(panic.what(), "first");
  }
}

}  // namespace
}  // namespace internals
