// The token model: token trees and streams as the compiler hands them to a
// derive, with value semantics. A stream shares its trees with its copies
// until one of them changes (copy on write): generated code interpolates the
// same streams in many places, and a group's contents are never copied
// unless they are changed. The trees and their count are one allocation:
// a derive makes thousands of small streams.
//
// A lifetime is two trees, as the compiler gives it: `'` with Joint spacing,
// then an identifier.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/one_of.h"
#include "syntax/span.h"
#include "syntax/special_members.h"

namespace syntax {

enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : std::uint8_t { Alone, Joint };

struct Ident {
  std::string name;  // without the `r#` of a raw identifier
  Span span;
  bool raw = false;

  // The identifier as written, `r#` included.
  std::string to_string() const { return raw ? "r#" + name : name; }
  // The same identifier without `r#`.
  Ident unraw() const { return Ident{name, span, false}; }

  friend bool operator==(const Ident& a, const Ident& b) {
    return a.name == b.name && a.raw == b.raw;
  }
  friend bool operator!=(const Ident& a, const Ident& b) { return !(a == b); }
  // Compares the identifier as written: `r#type` equals "r#type", not "type".
  friend bool operator==(const Ident& a, std::string_view text) {
    return a.raw ? text.size() == a.name.size() + 2 && text.substr(0, 2) == "r#" &&
                       text.substr(2) == a.name
                 : a.name == text;
  }
  friend bool operator!=(const Ident& a, std::string_view text) { return !(a == text); }
};

struct Punct {
  char ch = 0;
  Spacing spacing = Spacing::Alone;
  Span span;

  friend bool operator==(const Punct& a, const Punct& b) {
    return a.ch == b.ch && a.spacing == b.spacing;
  }
};

// A literal is kept by its exact source text (`"a\n"`, `r#"x"#`, `1u8`,
// `'c'`, `b"xy"`); decoding is the syntax layer's business.
struct Literal {
  std::string text;
  Span span;

  static Literal string(std::string_view value, Span span = Span::call_site());
  // `b"..."` holding `bytes`, any bytes at all.
  static Literal byte_string(std::string_view bytes, Span span = Span::call_site());
  static Literal u32_suffixed(std::uint32_t value, Span span = Span::call_site());
  static Literal u64_suffixed(std::uint64_t value, Span span = Span::call_site());
  static Literal usize_suffixed(std::uint64_t value, Span span = Span::call_site());
  static Literal unsuffixed(std::uint64_t value, Span span = Span::call_site());

  friend bool operator==(const Literal& a, const Literal& b) { return a.text == b.text; }
};

struct Group;
struct TokenTree;

class TokenStream {
 public:
  using const_iterator = const TokenTree*;

  TokenStream() = default;
  // Out of line, like TokenTree's: copying and destroying trees is the hot
  // path, compiled once for speed in the token unit.
  WEXOM_SPECIAL_MEMBERS(TokenStream);

  bool empty() const;
  std::size_t size() const;
  const TokenTree& operator[](std::size_t i) const;

  const_iterator begin() const;
  const_iterator end() const;

  // Out of line too: growth is compiled once, for speed.
  void push(const TokenTree& tree);
  void push(TokenTree&& tree);
  // The tree made in place, without a tree between.
  void push(const Ident& ident);
  void push(Ident&& ident);
  void push(const Literal& literal);
  void push(Literal&& literal);
  void push(Group&& group);
  // Room for `count` trees in all, so that pushing them does not reallocate.
  void reserve(std::size_t count);
  void extend(const TokenStream& other);
  void extend(TokenStream&& other);
  // Copies of the trees from `first` up to `last`, appended.
  void append(const TokenTree* first, const TokenTree* last);

  // The tree at `i` for changing in place; this stream stops sharing its
  // trees. The reference is good only until the stream is next changed or
  // copied.
  TokenTree& tree_mut(std::size_t i);

  // Makes the trees of this stream shared without being counted, so that
  // they may be copied on any thread: for the trees a template keeps ready.
  // The groups within must hold permanent trees already, or none. Changing
  // a copy copies the trees first. They are freed only by `drop_permanent`
  // on this stream, once no copy is left; the groups' trees stay.
  void make_permanent();
  void drop_permanent();

  // Notes that no group within is marked for regrouping (see `Regroup`), so
  // that `regroup_fragments` need not walk the trees: for a derive's output
  // when the derive marked none. Any later change drops the note.
  void note_no_fragments();
  bool noted_no_fragments() const;

  // Equality of kinds, texts, delimiters and spacing; spans are ignored.
  friend bool operator==(const TokenStream& a, const TokenStream& b);

 private:
  // The head of an allocation shared by copies; `capacity` trees follow it,
  // the first `size` of them made. No uses at all marks permanent trees.
  struct Block {
    std::uint32_t uses;
    // One more than the size at `note_no_fragments`: trees are only ever
    // added or changed through `tree_mut`, which drops the note.
    std::uint32_t noted;
    std::size_t size;
    std::size_t capacity;
  };

  TokenTree* trees() const { return reinterpret_cast<TokenTree*>(block_ + 1); }
  // This stream's trees unshared, with room for `extra` more; where the
  // next tree goes. `grow` is its way when the trees are shared or full.
  TokenTree* room(std::size_t extra, bool exact);
  TokenTree* grow(std::size_t extra, bool exact);
  void release();
  // A tree made in raw room from another, with one dispatch on the kind
  // (see token.cc).
  static void copy_tree(TokenTree* to, const TokenTree& from);
  static void move_tree(TokenTree* to, TokenTree& from);
  static void relocate_trees(TokenTree* to, TokenTree* from, std::size_t n);
  // The end of a block that no stream uses any more, its trees' too.
  static void free_block(Block* block);
  template <class T>
  void push_leaf(T&& leaf);

  // Null for an empty stream that was never written.
  Block* block_ = nullptr;
};

// What an invisible group becomes when it leaves for the compiler. The
// compiler does not keep the grouping of an invisible group that a proc
// macro emits, so a type or expression from a `macro_rules!` fragment that
// the printer puts back into one would change meaning (`$e * 2` with
// `$e = 1 + 2`); such groups are marked, and `regroup_fragments` gives them
// real delimiters. Inside the core, printing stays exact.
enum class Regroup : std::uint8_t { Keep, Parenthesize, Brace };

struct Group {
  Delimiter delimiter = Delimiter::Parenthesis;
  TokenStream stream;
  Span span;
  Regroup regroup = Regroup::Keep;  // for a None group only; not part of equality

  friend bool operator==(const Group& a, const Group& b) {
    return a.delimiter == b.delimiter && a.stream == b.stream;
  }
};

struct TokenTree {
  OneOf<Group, Ident, Punct, Literal> kind;

  // By reference, not by value: a tree is made from an identifier or a
  // literal with one copy or move of its text, not two.
  TokenTree(const Group& g) : kind(g) {}
  TokenTree(Group&& g) : kind(std::move(g)) {}
  TokenTree(const Ident& i) : kind(i) {}
  TokenTree(Ident&& i) : kind(std::move(i)) {}
  TokenTree(Punct p) : kind(p) {}
  TokenTree(const Literal& l) : kind(l) {}
  TokenTree(Literal&& l) : kind(std::move(l)) {}
  // Out of line: the variant's copy, move and destruction are instantiated
  // once, in the token unit, which is compiled for speed.
  WEXOM_SPECIAL_MEMBERS(TokenTree);

  const Group* group() const { return get_if<Group>(&kind); }
  const Ident* ident() const { return get_if<Ident>(&kind); }
  const Punct* punct() const { return get_if<Punct>(&kind); }
  const Literal* literal() const { return get_if<Literal>(&kind); }

  bool is_punct(char c) const {
    const Punct* p = punct();
    return p != nullptr && p->ch == c;
  }
  bool is_ident(std::string_view text) const {
    const Ident* i = ident();
    return i != nullptr && *i == text;
  }

  Span span() const;
  void set_span(Span span);

  friend bool operator==(const TokenTree& a, const TokenTree& b) { return a.kind == b.kind; }
};

inline bool TokenStream::empty() const { return block_ == nullptr || block_->size == 0; }
inline std::size_t TokenStream::size() const { return block_ != nullptr ? block_->size : 0; }
inline const TokenTree& TokenStream::operator[](std::size_t i) const { return trees()[i]; }
inline TokenStream::const_iterator TokenStream::begin() const {
  return block_ != nullptr ? trees() : nullptr;
}
inline TokenStream::const_iterator TokenStream::end() const { return begin() + size(); }

// Gives every tree of the stream, and of every group within it, `span`.
void respan(TokenStream& stream, Span span);

// Turns every marked invisible group of the stream (see `Regroup`) into a
// parenthesized or braced group. The added delimiters take the call-site
// span: with the fragment's own span the compiler would warn about
// unnecessary parentheses in the user's crate. Done once, on the output of
// a derive; nothing to do for a stream noted to have none.
void regroup_fragments(TokenStream& stream);

// Prints the stream the way the compiler displays one: trees separated by a
// space, except after a Joint punctuation. Used by tests and the expand tool.
std::string to_string(const TokenStream& stream);

}  // namespace syntax
