#include "src/lib.h"

#include "syntax/parse.h"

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

namespace {

// Until the expansions are in place a valid item yields no tokens; input the
// item parser refuses is one compile error at the parser's span.
syntax::TokenStream derive(const syntax::TokenStream& input) {
  syntax::Parsed<syntax::Item> item = syntax::parse_item(input);
  if (!item) return to_compile_errors({item.error()});
  return {};
}

}  // namespace

syntax::TokenStream derive_serialize(syntax::TokenStream input) { return derive(input); }

syntax::TokenStream derive_deserialize(syntax::TokenStream input) { return derive(input); }
