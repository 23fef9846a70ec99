#include "syntax/token.h"

#include <cstddef>

#include "syntax/escape.h"
#include "syntax/optional.h"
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

std::vector<TokenTree>& TokenStream::trees_mut() {
  if (!trees_) {
    trees_ = Shared<std::vector<TokenTree>>::make();
  } else if (!trees_.unique()) {
    trees_ = Shared<std::vector<TokenTree>>::make(*trees_);
  }
  return *trees_;
}

void TokenStream::push(const TokenTree& tree) { trees_mut().push_back(tree); }

void TokenStream::push(TokenTree&& tree) { trees_mut().push_back(std::move(tree)); }

void TokenStream::reserve(std::size_t count) { trees_mut().reserve(count); }

void TokenStream::extend(const TokenStream& other) {
  if (other.empty()) return;
  if (empty()) {
    trees_ = other.trees_;
    return;
  }
  std::vector<TokenTree>& trees = trees_mut();
  trees.insert(trees.end(), other.begin(), other.end());
}

void TokenStream::extend(TokenStream&& other) {
  if (other.empty()) return;
  if (empty() || !other.trees_.unique()) {
    extend(static_cast<const TokenStream&>(other));
    other.trees_.reset();
    return;
  }
  std::vector<TokenTree>& trees = trees_mut();
  std::size_t needed = trees.size() + other.trees_->size();
  if (trees.capacity() < needed) trees.reserve(needed < 2 * trees.capacity() ? 2 * trees.capacity() : needed);
  for (TokenTree& tree : *other.trees_) trees.push_back(std::move(tree));
  other.trees_.reset();
}

bool operator==(const TokenStream& a, const TokenStream& b) {
  if (a.trees_ == b.trees_) return true;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

Span TokenTree::span() const {
  return visit([](const auto& tree) { return tree.span; }, kind);
}

void TokenTree::set_span(Span span) {
  visit([span](auto& tree) { tree.span = span; }, kind);
}

void respan(TokenStream& stream, Span span) {
  if (stream.empty()) return;
  for (TokenTree& tree : stream.trees_mut()) {
    tree.set_span(span);
    if (auto* group = get_if<Group>(&tree.kind)) respan(group->stream, span);
  }
}

namespace {

// The stream with its marked groups regrouped, or nothing when it has none:
// streams without one stay shared.
Optional<TokenStream> regrouped(const TokenStream& stream) {
  Optional<TokenStream> out;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const Group* group = stream[i].group();
    if (group == nullptr) continue;
    Optional<TokenStream> inner = regrouped(group->stream);
    bool marked = group->delimiter == Delimiter::None && group->regroup != Regroup::Keep;
    if (!inner && !marked) continue;
    if (!out) out = stream;
    Group& changed = get<Group>(out->trees_mut()[i].kind);
    if (inner) changed.stream = std::move(*inner);
    if (!marked) continue;
    changed.delimiter = changed.regroup == Regroup::Brace ? Delimiter::Brace : Delimiter::Parenthesis;
    changed.span = Span::call_site();
    changed.regroup = Regroup::Keep;
  }
  return out;
}

}  // namespace

void regroup_fragments(TokenStream& stream) {
  if (Optional<TokenStream> out = regrouped(stream)) stream = std::move(*out);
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
