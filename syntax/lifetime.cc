/*
 * Recognizes, reads, builds and prints lifetimes, either as two bare trees or as the same two
 * inside one invisible group. parse_lifetime takes both forms and keeps the group's span, from
 * which to_tokens rebuilds the group.
 */
#include "syntax/lifetime.h"

#include <stdexcept>

#include "syntax/messages.h"

namespace syntax {

WEXOM_DEFAULT_SPECIAL_MEMBERS(Lifetime);

Lifetime Lifetime::make(std::string_view text, Span span) {
  if (text.size() < 2 || text[0] != '\'') throw std::logic_error("Lifetime::make: no lifetime");
  std::string_view name = text.substr(1);
  // More than two characters are required so that a name remains after `r#`: `'r#a` gives the raw
  // identifier `a`.
  bool raw = name.size() > 2 && name.substr(0, 2) == "r#";
  if (raw) name = name.substr(2);
  return Lifetime{Punct{'\'', Spacing::Joint, span}, Ident{std::string(name), span, raw}, std::nullopt};
}

namespace {

bool is_bare_lifetime(const TokenTree* apostrophe, const TokenTree* name) {
  return apostrophe != nullptr && apostrophe->is_punct('\'') &&
         apostrophe->punct()->spacing == Spacing::Joint && name != nullptr &&
         name->ident() != nullptr;
}

// The invisible group of a `$lt:lifetime` fragment: exactly one lifetime.
const Group* lifetime_group(const TokenTree* tree) {
  const Group* group = tree != nullptr ? tree->group() : nullptr;
  // The exact size makes both index accesses below valid and refuses a group with anything besides
  // the lifetime.
  if (group == nullptr || group->delimiter != Delimiter::None || group->stream.size() != 2) return nullptr;
  return is_bare_lifetime(&group->stream[0], &group->stream[1]) ? group : nullptr;
}

}  // namespace

bool peek_lifetime(const Cursor& input, std::size_t n) {
  return is_bare_lifetime(input.peek(n), input.peek(n + 1)) || lifetime_group(input.peek(n)) != nullptr;
}

Lifetime parse_lifetime(Cursor& input) {
  if (const Group* group = lifetime_group(input.peek())) {
    input.advance();
    return Lifetime{*group->stream[0].punct(), *group->stream[1].ident(), group->span};
  }
  // The grouped form has returned already, so passing this check means two bare trees, and both
  // dereferences below hold.
  if (!peek_lifetime(input)) fail(input.span(), msg::expected_lifetime);
  Punct apostrophe = *input.next().punct();
  Ident ident = *input.next().ident();
  return Lifetime{apostrophe, std::move(ident), std::nullopt};
}

void to_tokens(const Lifetime& lifetime, TokenStream& out) {
  TokenStream tokens;
  tokens.push(lifetime.apostrophe);
  tokens.push(lifetime.ident);
  if (lifetime.invisible_group) {
    out.push(Group{Delimiter::None, std::move(tokens), *lifetime.invisible_group});
  } else {
    out.extend(std::move(tokens));
  }
}

}  // namespace syntax
