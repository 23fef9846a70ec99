#include "syntax/token.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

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

namespace {

// An integer literal with its suffix: the text converted in one place.
Literal integer_literal(std::uint64_t value, const char* suffix, Span span) {
  Literal literal{std::to_string(value), span};
  literal.text += suffix;
  return literal;
}

}  // namespace

Literal Literal::u32_suffixed(std::uint32_t value, Span span) { return integer_literal(value, "u32", span); }
Literal Literal::u64_suffixed(std::uint64_t value, Span span) { return integer_literal(value, "u64", span); }
Literal Literal::usize_suffixed(std::uint64_t value, Span span) { return integer_literal(value, "usize", span); }
Literal Literal::unsuffixed(std::uint64_t value, Span span) { return integer_literal(value, "", span); }

TokenTree::TokenTree(const TokenTree& other) = default;
TokenTree::TokenTree(TokenTree&& other) noexcept = default;
TokenTree::~TokenTree() = default;

// A tree ended and made again in place: the variant's own assignments are
// not instantiated for trees, which are seldom assigned.
TokenTree& TokenTree::operator=(const TokenTree& other) {
  if (this != &other) *this = TokenTree(other);
  return *this;
}

TokenTree& TokenTree::operator=(TokenTree&& other) noexcept {
  if (this != &other) {
    this->~TokenTree();
    new (this) TokenTree(std::move(other));
  }
  return *this;
}

TokenStream::TokenStream(const TokenStream& other) : block_(other.block_) {
  if (block_ != nullptr && block_->uses != 0) ++block_->uses;
}

TokenStream::TokenStream(TokenStream&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }

namespace {

// The kinds of tree, by their index in `TokenTree::kind`.
using TreeKind = decltype(TokenTree::kind);
constexpr std::size_t group_tree = TreeKind::index_of<Group>;
constexpr std::size_t ident_tree = TreeKind::index_of<Ident>;
constexpr std::size_t punct_tree = TreeKind::index_of<Punct>;
constexpr std::size_t literal_tree = TreeKind::index_of<Literal>;

}  // namespace

// Trees are copied, moved and destroyed here in runs, a dispatch on the
// kind for each, rather than by the tree's own members, which are out of
// line and dispatch again for each member. A punctuation owns nothing, and
// a group owns nothing but its stream, a pointer to a counted block: the
// bytes of either are the whole tree, copied at once. Identifiers and
// literals own their text and are copied and moved by their constructors.
//
// Inline here, as `release` and `room` below: they run for nearly every
// stream and tree.
inline void TokenStream::copy_tree(TokenTree* to, const TokenTree& from) {
  std::size_t kind = from.kind.index();
  if (kind == punct_tree) {
    new (to) TokenTree(from.kind.unchecked<punct_tree>());
  } else if (kind == group_tree) {
    std::memcpy(static_cast<void*>(to), static_cast<const void*>(&from), sizeof(TokenTree));
    Block* shared = from.kind.unchecked<group_tree>().stream.block_;
    if (shared != nullptr && shared->uses != 0) ++shared->uses;
  } else if (kind == ident_tree) {
    new (to) TokenTree(from.kind.unchecked<ident_tree>());
  } else {
    new (to) TokenTree(from);
  }
}

// Moves `from` to `to`, leaving it as the tree's move constructor would.
inline void TokenStream::move_tree(TokenTree* to, TokenTree& from) {
  std::size_t kind = from.kind.index();
  if (kind == punct_tree) {
    new (to) TokenTree(from.kind.unchecked<punct_tree>());
  } else if (kind == group_tree) {
    std::memcpy(static_cast<void*>(to), static_cast<const void*>(&from), sizeof(TokenTree));
    from.kind.unchecked<group_tree>().stream.block_ = nullptr;
  } else if (kind == ident_tree) {
    new (to) TokenTree(std::move(from.kind.unchecked<ident_tree>()));
  } else {
    new (to) TokenTree(std::move(from));
  }
}

// Moves the `n` trees at `from` to `to` and ends them: a moved group leaves
// no stream behind to release. An identifier or a literal is copied byte
// for byte but for its text, which is moved into place, leaving none to
// free. Out of line: one loop serves growth and appending alike.
void TokenStream::relocate_trees(TokenTree* to, TokenTree* from, std::size_t n) {
  for (TokenTree* end = from + n; from != end; ++from, ++to) {
    std::size_t kind = from->kind.index();
    std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), sizeof(TokenTree));
    if (kind == punct_tree || kind == group_tree) continue;
    std::string* moved = kind == ident_tree ? &to->kind.unchecked<ident_tree>().name
                                            : &to->kind.unchecked<literal_tree>().text;
    std::string& text = kind == ident_tree ? from->kind.unchecked<ident_tree>().name
                                           : from->kind.unchecked<literal_tree>().text;
    new (moved) std::string(std::move(text));
    text.~basic_string();
  }
}

// Out of line: one copy serves every place that releases a stream.
void TokenStream::free_block(Block* block) {
  TokenTree* trees = reinterpret_cast<TokenTree*>(block + 1);
  for (std::size_t i = 0; i < block->size; ++i) {
    TokenTree& tree = trees[i];
    std::size_t kind = tree.kind.index();
    if (kind == group_tree) {
      Block* inner = tree.kind.unchecked<group_tree>().stream.block_;
      if (inner != nullptr && inner->uses != 0 && --inner->uses == 0) free_block(inner);
    } else if (kind != punct_tree) {
      std::string& text = kind == ident_tree ? tree.kind.unchecked<ident_tree>().name
                                             : tree.kind.unchecked<literal_tree>().text;
      text.~basic_string();
    }
  }
  std::free(block);
}

inline void TokenStream::release() {
  if (block_ != nullptr && block_->uses != 0 && --block_->uses == 0) free_block(block_);
  block_ = nullptr;
}

TokenStream& TokenStream::operator=(const TokenStream& other) {
  if (other.block_ != nullptr && other.block_->uses != 0) ++other.block_->uses;
  release();
  block_ = other.block_;
  return *this;
}

TokenStream& TokenStream::operator=(TokenStream&& other) noexcept {
  if (this != &other) {
    release();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

TokenStream::~TokenStream() { release(); }

namespace {

// Most streams are built a tree at a time from nothing: growing from room
// for a few trees, not one, saves the first reallocations.
constexpr std::size_t first_room = 8;

// Whether `tree` is one of the trees of `s`, or in one, which a growth of
// `s` moves.
inline bool stream_holds_tree(const TokenStream& s, const void* tree) {
  auto at = reinterpret_cast<std::uintptr_t>(tree);
  return !s.empty() && at >= reinterpret_cast<std::uintptr_t>(s.begin()) &&
         at < reinterpret_cast<std::uintptr_t>(s.end());
}

}  // namespace

inline TokenTree* TokenStream::room(std::size_t extra, bool exact) {
  if (block_ != nullptr && block_->uses == 1 && block_->capacity - block_->size >= extra) {
    return trees() + block_->size;
  }
  return grow(extra, exact);
}

TokenTree* TokenStream::grow(std::size_t extra, bool exact) {
  std::size_t size = this->size();
  bool unique = block_ != nullptr && block_->uses == 1;
  std::size_t capacity = size + extra;
  // A stream that outgrows its room is most often a list built piece by
  // piece, or one reserved exactly that takes a few trees more: three times
  // its trees moves each tree fewer times than twice would, and the blocks
  // live only as long as the derive.
  if (!exact && extra > 0) {
    if (capacity < 3 * size) capacity = 3 * size;
    if (capacity < first_room) capacity = first_room;
  }
  // malloc itself: operator new is a call more for every block.
  void* memory = std::malloc(sizeof(Block) + capacity * sizeof(TokenTree));
  if (memory == nullptr) throw std::bad_alloc();
  Block* block = new (memory) Block{1, 0, 0, capacity};
  TokenTree* to = reinterpret_cast<TokenTree*>(block + 1);
  if (unique) {
    TokenTree* from = trees();
    relocate_trees(to, from, size);
    block->size = size;
    std::free(block_);
    block_ = block;
  } else {
    const TokenTree* from = begin();
    for (; block->size < size; ++block->size) new (to + block->size) TokenTree(from[block->size]);
    release();
    block_ = block;
  }
  return to + size;
}

void TokenStream::push(const TokenTree& tree) {
  if (stream_holds_tree(*this, &tree)) {
    push(TokenTree(tree));
    return;
  }
  new (room(1, false)) TokenTree(tree);
  ++block_->size;
}

void TokenStream::push(TokenTree&& tree) {
  if (stream_holds_tree(*this, &tree)) {
    push(TokenTree(std::move(tree)));
    return;
  }
  move_tree(room(1, false), tree);
  ++block_->size;
}

// An identifier or a literal made a tree in place: copied first when it is
// in one of this stream's trees, which growing would move.
template <class T>
inline void TokenStream::push_leaf(T&& leaf) {
  if (stream_holds_tree(*this, &leaf)) {
    push(TokenTree(std::forward<T>(leaf)));
    return;
  }
  new (room(1, false)) TokenTree(std::forward<T>(leaf));
  ++block_->size;
}

void TokenStream::push(const Ident& ident) { push_leaf(ident); }
void TokenStream::push(Ident&& ident) { push_leaf(std::move(ident)); }
void TokenStream::push(const Literal& literal) { push_leaf(literal); }
void TokenStream::push(Literal&& literal) { push_leaf(std::move(literal)); }
void TokenStream::push(Group&& group) { push_leaf(std::move(group)); }

void TokenStream::reserve(std::size_t count) {
  if (count > size()) room(count - size(), true);
}

void TokenStream::append(const TokenTree* first, const TokenTree* last) {
  std::size_t n = static_cast<std::size_t>(last - first);
  if (n == 0) return;
  if (stream_holds_tree(*this, first)) {  // which growing would move
    TokenStream copies;
    copies.append(first, last);
    extend(std::move(copies));
    return;
  }
  TokenTree* to = room(n, false);
  for (std::size_t i = 0; i < n; ++i, ++block_->size) copy_tree(to + i, first[i]);
}

// An empty stream takes another's trees over instead of copying them,
// unless room was reserved in it for more, as for a template's expansion:
// what it shares it would copy again at the next tree written.
void TokenStream::extend(const TokenStream& other) {
  if (other.empty()) return;
  if (empty() && (block_ == nullptr || block_->capacity <= other.size())) {
    *this = other;
    return;
  }
  append(other.begin(), other.end());
}

void TokenStream::extend(TokenStream&& other) {
  if (other.empty()) return;
  if (&other == this) {
    extend(static_cast<const TokenStream&>(other));
    return;
  }
  if (other.block_->uses != 1) {
    extend(static_cast<const TokenStream&>(other));
    other.release();
    return;
  }
  if (empty() && (block_ == nullptr || block_->capacity <= other.block_->capacity)) {
    *this = std::move(other);
    return;
  }
  std::size_t n = other.size();
  TokenTree* to = room(n, false);
  TokenTree* from = other.trees();
  relocate_trees(to, from, n);
  block_->size += n;
  other.block_->size = 0;  // its trees are ended
  other.release();
}

TokenTree& TokenStream::tree_mut(std::size_t i) {
  room(0, true);
  block_->noted = 0;
  return trees()[i];
}

void TokenStream::make_permanent() {
  if (block_ == nullptr || block_->uses == 0) return;
  room(0, true);
  block_->uses = 0;
}

void TokenStream::drop_permanent() {
  if (block_ == nullptr || block_->uses != 0) return;
  block_->uses = 1;
  release();
}

void TokenStream::note_no_fragments() {
  if (block_ != nullptr) block_->noted = static_cast<std::uint32_t>(block_->size + 1);
}

bool TokenStream::noted_no_fragments() const { return block_ != nullptr && block_->noted == block_->size + 1; }

bool operator==(const TokenStream& a, const TokenStream& b) {
  if (a.block_ == b.block_) return true;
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
  for (std::size_t i = 0; i < stream.size(); ++i) {
    TokenTree& tree = stream.tree_mut(i);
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
    Group& changed = get<Group>(out->tree_mut(i).kind);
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
  if (stream.noted_no_fragments()) return;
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

// A space goes before each tree unless it is the first or follows a Joint punctuation: `a::b`
// prints as `a :: b`, because the first `:` is Joint and the second Alone.
void print(const TokenStream& stream, std::string& out) {
  bool joint = false;
  for (const TokenTree& tree : stream) {
    if (!out.empty() && !joint) out += ' ';
    joint = false;
    if (const Group* g = tree.group()) {
      out += open_text(g->delimiter);
      // Printed into a fresh string so that the first inner tree sees an empty `out` and gets no
      // space: `(a)`, not `( a)`.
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
