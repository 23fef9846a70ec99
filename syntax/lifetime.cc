#include "syntax/lifetime.h"

#include <stdexcept>

#include "syntax/messages.h"

namespace syntax {

Lifetime Lifetime::make(std::string_view text, Span span) {
  if (text.size() < 2 || text[0] != '\'') throw std::logic_error("Lifetime::make: no lifetime");
  std::string_view name = text.substr(1);
  bool raw = name.size() > 2 && name.substr(0, 2) == "r#";
  if (raw) name = name.substr(2);
  return Lifetime{Punct{'\'', Spacing::Joint, span}, Ident{std::string(name), span, raw}};
}

bool peek_lifetime(const Cursor& input, std::size_t n) {
  const TokenTree* apostrophe = input.peek(n);
  const TokenTree* name = input.peek(n + 1);
  return apostrophe != nullptr && apostrophe->is_punct('\'') &&
         apostrophe->punct()->spacing == Spacing::Joint && name != nullptr &&
         name->ident() != nullptr;
}

Lifetime parse_lifetime(Cursor& input) {
  if (!peek_lifetime(input)) fail(input.span(), msg::expected_lifetime);
  Punct apostrophe = *input.next().punct();
  Ident ident = *input.next().ident();
  return Lifetime{apostrophe, std::move(ident)};
}

void to_tokens(const Lifetime& lifetime, TokenStream& out) {
  out.push(lifetime.apostrophe);
  out.push(lifetime.ident);
}

}  // namespace syntax
