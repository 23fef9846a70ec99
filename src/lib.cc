#include "src/lib.h"

namespace {

void append_compile_error(const syntax::Error& error, syntax::TokenStream& out) {
  out.push(syntax::Ident{"compile_error", error.start});
  out.push(syntax::Punct{'!', syntax::Spacing::Alone, error.start});
  syntax::TokenStream message;
  message.push(syntax::Literal::string(error.message, error.end));
  out.push(syntax::Group{syntax::Delimiter::Brace, std::move(message), error.end});
}

}  // namespace

syntax::TokenStream to_compile_errors(const std::vector<syntax::Error>& errors) {
  syntax::TokenStream out;
  for (const syntax::Error& error : errors) append_compile_error(error, out);
  return out;
}

// Until the item parser and the expansions are in place a valid item yields
// no tokens.
syntax::TokenStream derive_serialize(syntax::TokenStream) { return {}; }

syntax::TokenStream derive_deserialize(syntax::TokenStream) { return {}; }
