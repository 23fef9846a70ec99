#include "src/lib.h"

#include "src/de.h"
#include "src/expansion.h"
#include "src/ser.h"
#include "syntax/fragment_marks.h"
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

using Expand = Expansion (*)(const syntax::Item&);

// Input the item parser refuses is one compile error at the parser's span;
// otherwise the expansion's tokens, or one compile error per recorded
// problem and nothing else.
syntax::TokenStream expand_item(const syntax::TokenStream& input, Expand expand) {
  syntax::Parsed<syntax::Item> item = syntax::parse_item(input);
  if (!item) return to_compile_errors({item.error()});
  Expansion expansion = expand(item.value());
  if (!expansion.ok()) return to_compile_errors(expansion.errors());
  return expansion.tokens();
}

// Output made without marking a group for regrouping is noted as such: most
// derives mark none, and the output is not walked again for them.
syntax::TokenStream derive(const syntax::TokenStream& input, Expand expand) {
  syntax::FragmentMarks marks;
  syntax::TokenStream out = expand_item(input, expand);
  if (!marks.any()) out.note_no_fragments();
  return out;
}

}  // namespace

syntax::TokenStream derive_serialize(syntax::TokenStream input) {
  return derive(input, ser::expand_derive_serialize);
}

syntax::TokenStream derive_deserialize(syntax::TokenStream input) {
  return derive(input, de::expand_derive_deserialize);
}
