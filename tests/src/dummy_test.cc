/*
 * Checks the constant that encloses generated code, by printing the token stream and by looking up
 * single tokens for their spans. Inside the braces come the crate alias, the replacement macro and
 * then the given code; a null crate path selects `extern crate`, a real one a `use`.
 */
#include "src/dummy.h"

#include <gtest/gtest.h>

#include "src/try_.h"
#include "syntax/parse.h"
#include "syntax/path.h"
#include "syntax/quote.h"

namespace {

using syntax::Ident;
using syntax::TokenStream;

const std::string kDummyAllow =
    "# [allow (non_upper_case_globals , unused_attributes , unused_qualifications , "
    "non_local_definitions)] const ";
const std::string kDummyExternCrate =
    "# [allow (unknown_lints)] # [allow (clippy :: useless_attribute)] "
    "# [allow (rust_2018_idioms)] extern crate wexom as _wexom ; ";

// The macro text comes from try_::replacement(), so these tests fix its place in the block and not
// its wording.
std::string dummy_expected(const std::string& name, const std::string& alias) {
  return kDummyAllow + name + " : () = {" + alias + syntax::to_string(try_::replacement()) +
         " impl X for Y {}} ;";
}

TokenStream dummy_code() { return syntax::quote(WEXOM_TEMPLATE("impl X for Y {}")); }

TEST(WrapInConst, WithoutCratePath) {
  TokenStream out = dummy::wrap_in_const(nullptr, "SERIALIZE", Ident{"Point", {}}, dummy_code());
  EXPECT_EQ(syntax::to_string(out), dummy_expected("_IMPL_SERIALIZE_FOR_Point", kDummyExternCrate));
}

TEST(WrapInConst, WithCratePathTheAliasIsAUse) {
  syntax::Span lit{3, 1, 10};
  syntax::Path path = syntax::Path::from_ident(Ident{"my_wexom", lit});
  path.push_segment(Ident{"inner", lit});
  TokenStream out = dummy::wrap_in_const(&path, "DESERIALIZE", Ident{"Point", {}}, dummy_code());
  EXPECT_EQ(syntax::to_string(out),
            dummy_expected("_IMPL_DESERIALIZE_FOR_Point", "use my_wexom :: inner as _wexom ; "));
  // The user's path keeps its spans inside the block.
  const syntax::Group* block = out[out.size() - 2].group();
  ASSERT_NE(block, nullptr);
  // The stream starts with `use`, made at the call site, so the user's first segment is token 1.
  EXPECT_EQ(block->stream[1].span(), lit);
  EXPECT_EQ(block->stream[0].span(), syntax::Span::call_site());
}

TEST(WrapInConst, NameDropsTheRawMarkerAndIsAtTheCallSite) {
  Ident raw{"type", syntax::Span{4, 1, 1}, true};
  EXPECT_EQ(dummy::unraw(raw), "type");
  TokenStream out = dummy::wrap_in_const(nullptr, "SERIALIZE", raw, TokenStream());
  // Tokens 0 to 2 are `#`, the bracketed allow list and `const`, which puts the name at index 3.
  const Ident* name = out[3].ident();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->to_string(), "_IMPL_SERIALIZE_FOR_type");
  EXPECT_EQ(name->span, syntax::Span::call_site());
}

TEST(WrapInConst, CodeKeepsItsSpans) {
  syntax::Span own{9, 4, 2};
  TokenStream code;
  code.push(Ident{"fn_body", own});
  TokenStream out = dummy::wrap_in_const(nullptr, "SERIALIZE", Ident{"A", {}}, code);
  const syntax::Group* block = out[out.size() - 2].group();
  ASSERT_NE(block, nullptr);
  // The given code goes in last, so its one token ends the block; the block itself is second from
  // the end, before `;`.
  EXPECT_EQ(block->stream[block->stream.size() - 1].span(), own);
}

}  // namespace
