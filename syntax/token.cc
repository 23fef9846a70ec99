#include "syntax/token.h"

#include "syntax/escape.h"
#include "syntax/special_members.h"

namespace syntax {

Literal Literal::string(std::string_view value, Span span) {
  return Literal{"\"" + escape_string_contents(value) + "\"", span};
}

Literal Literal::byte_string(std::string_view bytes, Span span) {
  return Literal{"b\"" + escape_byte_string_contents(bytes) + "\"", span};
}

Literal Literal::u32_suffixed(std::uint32_t value, Span span) {
  return Literal{std::to_string(value) + "u32", span};
}

Literal Literal::u64_suffixed(std::uint64_t value, Span span) {
  return Literal{std::to_string(value) + "u64", span};
}

Literal Literal::usize_suffixed(std::uint64_t value, Span span) {
  return Literal{std::to_string(value) + "usize", span};
}

Literal Literal::unsuffixed(std::uint64_t value, Span span) {
  return Literal{std::to_string(value), span};
}

WEXOM_DEFAULT_SPECIAL_MEMBERS(TokenTree);

WEXOM_DEFAULT_SPECIAL_MEMBERS(TokenStream);

void TokenStream::push(TokenTree tree) { trees_.push_back(std::move(tree)); }

void TokenStream::extend(const TokenStream& other) {
  trees_.insert(trees_.end(), other.trees_.begin(), other.trees_.end());
}

void TokenStream::extend(TokenStream&& other) {
  if (trees_.empty()) {
    trees_ = std::move(other.trees_);
    return;
  }
  trees_.insert(trees_.end(), std::make_move_iterator(other.trees_.begin()),
                std::make_move_iterator(other.trees_.end()));
}

bool operator==(const TokenStream& a, const TokenStream& b) { return a.trees_ == b.trees_; }

Span TokenTree::span() const {
  return std::visit([](const auto& tree) { return tree.span; }, kind);
}

void TokenTree::set_span(Span span) {
  std::visit([span](auto& tree) { tree.span = span; }, kind);
}

void respan(TokenStream& stream, Span span) {
  for (TokenTree& tree : stream) {
    tree.set_span(span);
    if (auto* group = std::get_if<Group>(&tree.kind)) respan(group->stream, span);
  }
}

void regroup_fragments(TokenStream& stream) {
  for (TokenTree& tree : stream) {
    auto* group = std::get_if<Group>(&tree.kind);
    if (group == nullptr) continue;
    regroup_fragments(group->stream);
    if (group->delimiter != Delimiter::None || group->regroup == Regroup::Keep) continue;
    group->delimiter = group->regroup == Regroup::Brace ? Delimiter::Brace : Delimiter::Parenthesis;
    group->span = Span::call_site();
    group->regroup = Regroup::Keep;
  }
}

namespace {

const char* open_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis: return "(";
    case Delimiter::Brace: return "{";
    case Delimiter::Bracket: return "[";
    case Delimiter::None: return "";
  }
  return "";
}

const char* close_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis: return ")";
    case Delimiter::Brace: return "}";
    case Delimiter::Bracket: return "]";
    case Delimiter::None: return "";
  }
  return "";
}

void print(const TokenStream& stream, std::string& out) {
  bool joint = false;
  for (const TokenTree& tree : stream) {
    if (!out.empty() && !joint) out += ' ';
    joint = false;
    if (const Group* g = tree.group()) {
      out += open_text(g->delimiter);
      std::string inner;
      print(g->stream, inner);
      out += inner;
      out += close_text(g->delimiter);
    } else if (const Ident* i = tree.ident()) {
      out += i->to_string();
    } else if (const Punct* p = tree.punct()) {
      out += p->ch;
      joint = p->spacing == Spacing::Joint;
    } else if (const Literal* l = tree.literal()) {
      out += l->text;
    }
  }
}

}  // namespace

std::string to_string(const TokenStream& stream) {
  std::string out;
  print(stream, out);
  return out;
}

}  // namespace syntax
