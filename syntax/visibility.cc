#include "syntax/visibility.h"

#include "syntax/messages.h"
#include "syntax/path.h"

namespace syntax {

namespace {

// The restriction in the parentheses after `pub`, or Public when the group
// is no restriction (and so belongs to what follows).
VisKind restriction(const Cursor& input, const Group& parens) {
  Cursor content = input.enter(parens);
  const TokenTree* first = content.peek();
  if (first == nullptr) return VisKind::Public;
  if (content.peek(1) == nullptr) {
    if (first->is_ident("crate")) return VisKind::Crate;
    if (first->is_ident("self")) return VisKind::Self;
    if (first->is_ident("super")) return VisKind::Super;
    return VisKind::Public;
  }
  if (!first->is_ident("in")) return VisKind::Public;
  content.advance();
  parse_mod_style_path(content);
  if (!content.eof()) fail(content.span(), msg::unexpected_token);
  return VisKind::In;
}

Visibility parse_pub(Cursor& input) {
  Visibility vis;
  vis.kind = VisKind::Public;
  vis.tokens.push(input.next());
  if (peek_group(input, Delimiter::Parenthesis)) {
    const Group& parens = *input.peek()->group();
    VisKind kind = restriction(input, parens);
    if (kind != VisKind::Public) {
      vis.kind = kind;
      vis.tokens.push(input.next());
    }
  }
  return vis;
}

// A `$vis:vis` fragment: an invisible group holding a whole visibility,
// possibly none. Anything else in an invisible group (a type) is left alone.
bool parse_invisible(Cursor& input, Visibility& vis) {
  const Group& group = *input.peek()->group();
  Cursor content = input.enter(group);
  if (!content.eof()) {
    if (!content.peek_ident("pub")) return false;
    try {
      vis = parse_pub(content);
    } catch (const ParseFailure&) {
      return false;
    }
    if (!content.eof()) return false;
  }
  vis.tokens = TokenStream();
  vis.tokens.push(input.next());
  return true;
}

}  // namespace

Visibility parse_visibility(Cursor& input) {
  if (input.peek_ident("pub")) return parse_pub(input);
  Visibility vis;
  if (peek_group(input, Delimiter::None) && parse_invisible(input, vis)) return vis;
  return Visibility{};
}

void to_tokens(const Visibility& vis, TokenStream& out) { out.extend(vis.tokens); }

}  // namespace syntax
