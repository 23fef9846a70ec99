#include "ffi/buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "syntax/lexer.h"

namespace ffi {

namespace {

enum Kind : std::uint8_t {
  GroupKind = 0,
  IdentKind = 1,
  PunctKind = 2,
  LiteralKind = 3,
  LexedKind = 4,
  EndKind = 5,
  NameKind = 6,
};

// A head byte: the kind in the low three bits, what the kind needs above.
constexpr unsigned kind_bits = 3;

constexpr std::uint8_t buffer_head(Kind kind, unsigned extra) {
  return static_cast<std::uint8_t>(kind | extra << kind_bits);
}

// A count of trees as its byte says it: at most 255, a lower bound beyond.
constexpr std::uint8_t buffer_tree_count(std::size_t n) { return static_cast<std::uint8_t>(n < 255 ? n : 255); }

// Deeper than anything the compiler parses; guards the recursion only.
constexpr unsigned max_group_depth = 4096;

// For each byte, whether it may stand in a plain identifier: an ASCII
// letter, digit or underscore. A table, as every identifier written goes
// through it byte by byte.
struct BufferWordBytes {
  bool at[256];
};

constexpr BufferWordBytes buffer_word_bytes = [] {
  BufferWordBytes table{};
  for (int c = 0; c < 256; ++c) {
    table.at[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return table;
}();

bool buffer_plain_word(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!buffer_word_bytes.at[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// Loads of bytes that may not be aligned.
std::uint64_t buffer_load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

std::uint32_t buffer_load4(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// The bytes of `p[0, n)`, 0 < n < 8, in a word that holds each of them (some
// twice) and is filled up with 'a': different texts of one length give
// different words.
std::uint64_t buffer_short_word(const char* p, std::size_t n) {
  if (n >= 4) return buffer_load4(p) | std::uint64_t{buffer_load4(p + n - 4)} << 32;
  auto byte = [p](std::size_t k) { return std::uint64_t{static_cast<unsigned char>(p[k])}; };
  return byte(0) | byte(n >> 1) << 8 | byte(n - 1) << 16 | 0x6161616161000000;
}

// The names written with an identifier's text, not raw, each with its place
// among them. Open addressing in a power of two of slots, at most half full:
// a name that comes again (most of those written) is found in one or two
// probes, a short one compared as a single word.
class BufferNames {
 public:
  // The place of `name` if it was added before; otherwise it is added at the
  // next place and false is returned. The name by reference: read after the
  // table may have grown, it need not be kept across that call.
  bool find_or_add(const std::string& name, std::uint32_t& place) {
    if (count_ == limit_) grow();
    Key key = key_of(name);
    for (std::size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.data == nullptr) {
        slot = Slot{name.data(), key, count_};
        place = count_++;
        return false;
      }
      if (slot.key.word == key.word && slot.key.size == key.size && same_long(slot.data, name)) {
        place = slot.place;
        return true;
      }
    }
  }

 private:
  // A short name whole, a long one by its first and last eight bytes.
  struct Key {
    std::uint64_t word;
    std::size_t size;
  };
  struct Slot {
    const char* data = nullptr;  // null for an empty slot
    Key key{};
    std::uint32_t place = 0;
  };

  static Key key_of(std::string_view name) {
    std::size_t n = name.size();
    if (n == 0) return Key{0, 0};
    if (n < 8) return Key{buffer_short_word(name.data(), n), n};
    return Key{buffer_load8(name.data()) ^ buffer_load8(name.data() + n - 8) * 31, n};
  }
  // Whether `name` and the name at `data` of its size, their keys equal,
  // are the same: a name shorter than eight bytes is its key; a longer one
  // is compared by words of eight bytes, the last overlapping the one
  // before. Without a call to `memcmp`, the lookup keeps its values in
  // registers that a call would clobber.
  static bool same_long(const char* data, std::string_view name) {
    std::size_t n = name.size();
    if (n < 8) return true;
    for (std::size_t k = 0; k + 8 < n; k += 8) {
      if (buffer_load8(data + k) != buffer_load8(name.data() + k)) return false;
    }
    return buffer_load8(data + n - 8) == buffer_load8(name.data() + n - 8);
  }
  // The word's high half folded onto its low one first: the product's bits
  // taken depend only on the bits below them, and names such as `__field0`
  // to `__field9` differ only in their last byte, the key's highest; unfolded
  // they all took one slot and probed along a chain.
  static std::size_t hash(const Key& key) {
    std::uint64_t folded = key.word ^ key.word >> 32;
    return static_cast<std::size_t>(((folded + key.size) * 0x9e3779b97f4a7c15u) >> 32);
  }

  // Out of line, as the buffers' growth: inlined, its loop would take
  // registers from the lookup that every identifier written makes.
  // At first 128 slots: the sixty-odd names that a Deserialize derive of
  // a dozen fields writes fit without growing again.
  [[gnu::noinline]] void grow() {
    std::vector<Slot> old(slots_.size() < 128 ? 128 : 2 * slots_.size());
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    limit_ = static_cast<std::uint32_t>(slots_.size() / 2);
    for (const Slot& slot : old) {
      if (slot.data == nullptr) continue;
      std::size_t i = hash(slot.key) & mask_;
      while (slots_[i].data != nullptr) i = (i + 1) & mask_;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;      // the slots' count less one
  std::uint32_t count_ = 0;
  std::uint32_t limit_ = 0;   // the count that makes them grow: at most half full
};

// Spelled out, the id and line loaded as one word: it is asked of nearly
// every tree written.
static_assert(sizeof(syntax::Span) == 12 && offsetof(syntax::Span, line) == 4,
              "a span is three words, the id and the line first");
inline bool buffer_call_site(const syntax::Span& span) {
  std::uint64_t id_line;
  std::memcpy(&id_line, &span, 8);
  return (id_line | span.column) == 0;
}

bool buffer_ident_lexable(const syntax::Ident& id) {
  return buffer_call_site(id.span) && !id.raw && buffer_plain_word(id.name);
}

bool buffer_literal_lexable(const syntax::Literal& l) {
  return buffer_call_site(l.span) && !l.text.empty() && l.text[0] != '-';
}

bool buffer_punct_before_lexable(const syntax::Punct& p, const syntax::TokenTree* next,
                                 const syntax::TokenTree* end);

// Whether the compiler, lexing the text of the punctuation before `next`
// (`end` past its stream's last tree), gives back exactly that punctuation
// with the call-site span. Asked of every punctuation written: the common
// case in line.
inline bool buffer_punct_lexable(const syntax::Punct& p, const syntax::TokenTree* next,
                                 const syntax::TokenTree* end) {
  if (!buffer_call_site(p.span)) return false;
  if (p.spacing == syntax::Spacing::Alone && p.ch != '\'') return true;
  return buffer_punct_before_lexable(p, next, end);
}

// A call-site punctuation that is Joint, or a lifetime's quote: whether it
// lexes depends on the tree after it. A punctuation reads as Joint only when
// another one follows at once, and a lifetime's quote only before its name.
bool buffer_punct_before_lexable(const syntax::Punct& p, const syntax::TokenTree* next,
                                 const syntax::TokenTree* end) {
  if (next == end) return false;
  if (p.ch == '\'') {
    const syntax::Ident* name = next->ident();
    return p.spacing == syntax::Spacing::Joint && name != nullptr && buffer_ident_lexable(*name);
  }
  const syntax::Punct* after = next->punct();
  if (after == nullptr || after->ch == '\'') return false;
  if (p.ch == '/' && (after->ch == '/' || after->ch == '*')) return false;  // a comment
  return buffer_punct_lexable(*after, next + 1, end);
}

// A visible group's delimiters; an invisible one has none.
struct BufferDelimiters {
  char open;
  char close;
};

BufferDelimiters buffer_delimiters(syntax::Delimiter d) {
  // By the delimiter's value, a load instead of a switch: asked of every
  // group guessed to go as text.
  static_assert(static_cast<int>(syntax::Delimiter::Parenthesis) == 0 &&
                    static_cast<int>(syntax::Delimiter::Brace) == 1 &&
                    static_cast<int>(syntax::Delimiter::Bracket) == 2 &&
                    static_cast<int>(syntax::Delimiter::None) == 3,
                "the delimiters in the order of the tables");
  auto k = static_cast<std::size_t>(d);
  return {"({[\0"[k], ")}]\0"[k]};
}

// What the output buffer takes at first: room for the whole output of a
// derive of a large type, so that it is seldom copied to grow. The text of
// the runs being written needs far less.
constexpr std::size_t buffer_output_capacity = 65536;
constexpr std::size_t buffer_text_capacity = 16384;

// Writes `v` as a varint at `at`; says where it ends. The buffers write
// their bytes through local pointers like this one: a byte stored through a
// buffer's own end pointer could change that pointer, for all the compiler
// knows, so it would be loaded and stored again for every byte.
inline char* buffer_varint(char* at, std::size_t v) {
  while (v >= 0x80) {
    *at++ = static_cast<char>(v | 0x80);
    v >>= 7;
  }
  *at++ = static_cast<char>(v);
  return at;
}

// A growing byte buffer that is told the room a write needs before it is
// written, so that each byte is a plain store.
class BufferBytes {
 public:
  explicit BufferBytes(std::size_t first_capacity) : first_capacity_(first_capacity) {}
  BufferBytes(const BufferBytes&) = delete;
  BufferBytes& operator=(const BufferBytes&) = delete;
  ~BufferBytes() { std::free(data_); }

  void room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) grow(n);
  }
  void put(char c) { *at_++ = c; }
  void put(std::string_view s) {
    std::memcpy(at_, s.data(), s.size());
    at_ += s.size();
  }
  void varint(std::size_t v) { at_ = buffer_varint(at_, v); }
  // A tree's head byte and its span's id: how every tree starts.
  void head(std::uint8_t head, std::uint32_t span) {
    char* at = at_;
    *at = static_cast<char>(head);
    at_ = buffer_varint(at + 1, span);
  }
  // Four bytes, little-endian, at `place` (a size taken earlier).
  void patch(std::size_t place, std::size_t v) {
    char* at = data_ + place;
    at[0] = static_cast<char>(v);
    at[1] = static_cast<char>(v >> 8);
    at[2] = static_cast<char>(v >> 16);
    at[3] = static_cast<char>(v >> 24);
  }
  void patch_byte(std::size_t place, std::uint8_t v) { data_[place] = static_cast<char>(v); }
  void skip(std::size_t n) { at_ += n; }
  // Past the bytes written from `end()` up to `at`.
  void skip_to(char* at) { at_ = at; }
  // Where the next byte goes, for a write of no more than the room made.
  char* end() { return at_; }
  std::size_t size() const { return static_cast<std::size_t>(at_ - data_); }
  std::string_view view(std::size_t from, std::size_t to) const {
    return std::string_view(data_ + from, to - from);
  }
  void clear() { at_ = data_; }
  // The bytes written, from std::malloc, for the caller to free.
  MallocBuffer release() {
    MallocBuffer bytes(data_, size());
    data_ = at_ = end_ = nullptr;
    return bytes;
  }

 private:
  // Out of line: it runs a few times in a derive, and inlined into each
  // write it would take registers from the walk around it.
  [[gnu::noinline]] void grow(std::size_t n) {
    std::size_t used = size();
    std::size_t capacity = 2 * static_cast<std::size_t>(end_ - data_);
    if (capacity < first_capacity_) capacity = first_capacity_;
    if (capacity < used + n) capacity = used + n;
    // Left uninitialised: every byte is written first.
    auto* bigger = static_cast<char*>(std::realloc(data_, capacity));
    if (bigger == nullptr) throw std::bad_alloc();
    data_ = bigger;
    at_ = data_ + used;
    end_ = data_ + capacity;
  }

  std::size_t first_capacity_;
  char* data_ = nullptr;
  char* at_ = nullptr;
  char* end_ = nullptr;
};

// Writes a stream in one walk, deciding as it goes which trees go as text.
// A run's text is printed into a scratch buffer and copied out when the run
// ends, or dropped for trees if it is too short. A visible call-site group
// is printed into its stream's run on the guess that all its trees lex; the
// first one that does not undoes the guess for it and every group around it
// that was guessed the same way: each of their runs so far goes out, then
// the group's head, and the walk goes on from that tree with the groups as
// trees. Nothing is walked twice but the trees of runs too short for text.
// Each token is printed with the space that may follow it, unless none may
// (a Joint punctuation's, an opening delimiter's): a closing delimiter takes
// back the space before it, and a run's text drops the one at its end, as no
// token ends in a space. So no frame keeps whether the token printed last
// wants a space before the next, to be read and set for every token.
class Writer {
 public:
  void top(const syntax::TokenStream& s) {
    Frame f{s.begin(), s.end(), nullptr, false};
    out_.room(1);
    out_.skip(1);  // the count of its first trees
    walk(f);
  }
  MallocBuffer take() { return out_.release(); }

 private:
  using Tree = syntax::TokenTree;
  using Kinds = decltype(Tree::kind);

  // A stream being written, and its run: the lexable trees met since the
  // last one that is not.
  struct Frame {
    const Tree* begin;
    const Tree* end;
    Frame* parent;
    bool guessed;                     // a group's trees, so far all printed into the parent's run
    const Tree* run_begin = nullptr;  // the run's first tree, or the next run's if none
    std::size_t run_text = 0;         // where its text starts in `text_`
    std::size_t run_weight = 0;       // its tokens, a group's delimiters counted; 0 for no run
    const Tree* group = nullptr;      // while a group of the run is guessed: that group
    std::size_t group_text = 0;       // and where the run's text ends before it
    std::size_t count_at = 0;         // once it goes as trees: where the trees' count goes
    std::size_t count = 0;            // and the trees written since
  };

  // The leaf at `t` does not lex: the run before it goes out, then the leaf
  // as a tree, and the next run starts after it.
  template <class Leaf>
  void write_alone(Frame& f, const Tree* t, const Leaf& x) {
    end_run(f, t);
    leaf(x);
    ++f.count;
    f.run_begin = t + 1;
  }

  // Says whether the stream went as text into its parent's run (its frame
  // still guessed); otherwise it went as trees, its end written.
  bool walk(Frame& f) {
    const Tree* const end = f.end;
    start_run(f, f.begin);
    for (const Tree* t = f.begin; t != end; ++t) {
      // By the kind's index: asking for each kind in turn tests both the
      // index and the pointer it gives.
      switch (t->kind.index()) {
        case Kinds::index_of<syntax::Ident>: {
          const syntax::Ident& id = *t->ident();
          if (buffer_call_site(id.span) && !id.raw && print_word(f, id.name)) continue;
          write_alone(f, t, id);
          continue;
        }
        case Kinds::index_of<syntax::Punct>: {
          const syntax::Punct& p = *t->punct();
          if (buffer_punct_lexable(p, t + 1, end)) {
            print_punct(f, p);
            // A Joint one lexes only before another one that lexes: that
            // one is printed with it, not asked again. (A lifetime's quote
            // lexes before its name, which the walk meets next.) Known to
            // be a punctuation, it is taken without asking the kind again.
            const syntax::Punct* q = &p;
            while (q->spacing == syntax::Spacing::Joint && q->ch != '\'') {
              q = &(++t)->kind.unchecked<Kinds::index_of<syntax::Punct>>();
              print_punct(f, *q);
            }
            continue;
          }
          write_alone(f, t, p);
          continue;
        }
        case Kinds::index_of<syntax::Group>: {
          const syntax::Group& g = *t->group();
          if (g.delimiter != syntax::Delimiter::None && buffer_call_site(g.span)) {
            guess_group(f, t, g);
          } else {
            end_run(f, t);
            ++f.count;
            Frame inner{g.stream.begin(), g.stream.end(), &f, false};
            inner.count_at = group_head(g);
            walk(inner);
            start_run(f, t + 1);
          }
          continue;
        }
        default: {
          const syntax::Literal& l = *t->literal();
          if (!buffer_literal_lexable(l)) {
            write_alone(f, t, l);
            continue;
          }
          print_literal(f, l);
        }
      }
    }
    if (f.guessed) return true;
    end_run(f, end);
    close_trees(f);
    out_.room(1);
    out_.put(static_cast<char>(EndKind));
    return false;
  }

  // The trees of a stream up to its end or its next run are counted in the
  // byte before them, left for this when it was written.
  void close_trees(const Frame& f) { out_.patch_byte(f.count_at, buffer_tree_count(f.count)); }

  // Where the next run begins if the tree at `t` lexes, its text where the
  // text is now: set where a stream starts and where a run ends, so that a
  // tree that lexes need not ask whether it starts one. After a tree that
  // does not lex, only the tree moves on: no run has printed since.
  void start_run(Frame& f, const Tree* t) {
    f.run_begin = t;
    f.run_text = text_.size();
  }

  // Prints a call-site identifier that is not raw if lexing gives it back,
  // a plain word: it is checked as it is copied. The name by reference, not
  // a view: its size and bytes are loaded again after the room is made, not
  // kept in registers across the call that may grow the text.
  bool print_word(Frame& f, const std::string& name) {
    text_.room(name.size() + 1);
    char* to = text_.end();
    bool word = !name.empty();
    for (char c : name) {
      word &= buffer_word_bytes.at[static_cast<unsigned char>(c)];
      *to++ = c;
    }
    if (!word) return false;
    *to++ = ' ';
    text_.skip_to(to);
    f.run_weight += 1;
    return true;
  }

  // A literal that lexes.
  void print_literal(Frame& f, const syntax::Literal& l) {
    text_.room(l.text.size() + 1);
    text_.put(l.text);
    text_.put(' ');
    // The bridge lexes a literal that crosses as a tree on its own: in a
    // run it costs nothing more.
    f.run_weight += min_text_run;
  }

  // A punctuation that lexes.
  void print_punct(Frame& f, const syntax::Punct& p) {
    text_.room(2);
    char* to = text_.end();
    to[0] = p.ch;
    to[1] = ' ';  // stored either way, a store being cheaper than a branch
    text_.skip_to(to + 1 + (p.spacing == syntax::Spacing::Alone));
    f.run_weight += 1;
  }

  void guess_group(Frame& f, const Tree* t, const syntax::Group& g) {
    f.group = t;
    f.group_text = text_.size();
    BufferDelimiters d = buffer_delimiters(g.delimiter);
    text_.room(1);
    text_.put(d.open);
    Frame inner{g.stream.begin(), g.stream.end(), &f, true};
    if (!walk(inner)) {  // it went as trees
      start_run(f, t + 1);
      return;
    }
    text_.room(2);
    char* to = text_.end();
    to -= to[-1] == ' ';  // after the opening one at least
    to[0] = d.close;
    to[1] = ' ';
    text_.skip_to(to + 2);
    f.run_weight += 2 + inner.run_weight;
  }

  // The guess that `f`'s group goes as text failed: it and the guessed groups
  // around it go as trees, each of their runs so far written before them.
  void undo_guess(Frame& f) {
    Frame& parent = *f.parent;
    if (parent.guessed) undo_guess(parent);
    write_run(parent, parent.group, parent.group_text);
    f.count_at = group_head(*parent.group->group());
    ++parent.count;
    // Its trees so far stay its run, their text where it is.
    f.guessed = false;
  }

  // The run ends before `t`, which does not lex. For most such trees, one
  // after another in a stream that goes as trees, there is nothing to do.
  void end_run(Frame& f, const Tree* t) {
    if (f.guessed || f.run_weight != 0) finish_run(f, t);
  }

  void finish_run(Frame& f, const Tree* t) {
    if (f.guessed) undo_guess(f);
    write_run(f, t, text_.size());
    // No other frame holds text now: the groups around are trees.
    text_.clear();
    start_run(f, t);
  }

  void write_run(Frame& f, const Tree* end, std::size_t text_end) {
    if (f.run_weight == 0) return;
    if (f.run_weight < min_text_run) {
      plain(f.run_begin, end);
      f.count += static_cast<std::size_t>(end - f.run_begin);
    } else {
      std::string_view text = text_.view(f.run_text, text_end);
      if (text.back() == ' ') text.remove_suffix(1);  // the last token's
      close_trees(f);
      out_.room(5 + text.size() + 1);
      out_.put(static_cast<char>(LexedKind));
      std::size_t length_at = out_.size();
      out_.skip(4);
      out_.put(text);
      out_.patch(length_at, text.size());
      f.count_at = out_.size();
      f.count = 0;
      out_.skip(1);
    }
    f.run_weight = 0;
  }

  // The trees from `k` to `end` of a run too short for text: a group in one
  // holds only such trees. A range, not a tree a call: the call's saved
  // registers are paid once for the run, not again for every tree.
  void plain(const Tree* k, const Tree* end) {
    for (; k != end; ++k) {
      switch (k->kind.index()) {
        case Kinds::index_of<syntax::Ident>: leaf(*k->ident()); break;
        case Kinds::index_of<syntax::Punct>: leaf(*k->punct()); break;
        case Kinds::index_of<syntax::Group>: {
          const syntax::Group& g = *k->group();
          out_.patch_byte(group_head(g), buffer_tree_count(g.stream.size()));
          plain(g.stream.begin(), g.stream.end());
          out_.room(1);
          out_.put(static_cast<char>(EndKind));
          break;
        }
        default: leaf(*k->literal());
      }
    }
  }

  // Says where the count of the group's first trees goes, the byte after.
  std::size_t group_head(const syntax::Group& g) {
    out_.room(1 + 5 + 1);
    out_.head(buffer_head(GroupKind, static_cast<unsigned>(g.delimiter)), g.span.id);
    out_.skip(1);
    return out_.size() - 1;
  }

  void leaf(const syntax::Ident& i) {
    std::uint32_t place;
    if (!i.raw && names_.find_or_add(i.name, place)) {
      out_.room(1 + 5 + 5);
      out_.head(buffer_head(NameKind, 0), i.span.id);
      out_.varint(place);
      return;
    }
    out_.room(1 + 5 + 5 + i.name.size());
    out_.head(buffer_head(IdentKind, i.raw ? 1 : 0), i.span.id);
    out_.varint(i.name.size());
    out_.put(i.name);
  }

  void leaf(const syntax::Punct& p) {
    out_.room(1 + 1 + 5);
    out_.head(buffer_head(PunctKind, static_cast<unsigned>(p.spacing)), p.span.id);
    out_.put(p.ch);
  }

  void leaf(const syntax::Literal& l) {
    out_.room(1 + 5 + 5 + l.text.size());
    out_.head(buffer_head(LiteralKind, 0), l.span.id);
    out_.varint(l.text.size());
    out_.put(l.text);
  }

  // The text first: at the writer's own address, the walk passes it to the
  // call that grows it without keeping its address apart.
  BufferBytes text_{buffer_text_capacity};  // the text of the runs being walked
  BufferBytes out_{buffer_output_capacity};
  BufferNames names_;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  syntax::TokenStream stream(unsigned depth) {
    if (depth > max_group_depth) malformed("groups nested too deeply");
    syntax::TokenStream s;
    // The count of the trees that follow, exact below its cap of 255: room
    // for them at once instead of growing tree by tree.
    if (std::uint8_t count = u8()) s.reserve(count);
    for (;;) {
      std::uint8_t head = u8();
      if (head == EndKind) return s;
      if (head == LexedKind) {
        s.extend(lexed());
        u8();
      } else if (head == NameKind) {
        syntax::Span span = this->span();
        std::uint32_t n = varint();
        if (n >= names_.size()) malformed("unknown name");
        s.push(syntax::Ident{std::string(names_[n]), span});
      } else {
        tree(s, head, depth);
      }
    }
  }

  void finish() const {
    if (pos_ != in_.size()) malformed("trailing bytes");
  }

 private:
  [[noreturn]] static void malformed(const char* what) {
    throw std::invalid_argument(std::string("malformed token buffer: ") + what);
  }

  std::size_t remaining() const { return in_.size() - pos_; }

  std::uint8_t u8() {
    if (remaining() < 1) malformed("unexpected end");
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
    return v;
  }
  std::uint32_t varint() {
    std::uint64_t v = 0;
    for (unsigned shift = 0; shift < 35; shift += 7) {
      std::uint8_t b = u8();
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (v > UINT32_MAX) break;
      if (b < 0x80) return static_cast<std::uint32_t>(v);
    }
    malformed("integer out of range");
  }
  std::string_view view(std::uint32_t len) {
    if (len > remaining()) malformed("text exceeds the buffer");
    std::string_view s = in_.substr(pos_, len);
    pos_ += len;
    return s;
  }
  std::string text(std::uint32_t len) { return std::string(view(len)); }
  std::string text() { return text(varint()); }
  syntax::Span span() { return syntax::Span{varint()}; }

  // What the compiler makes of a lexed element: its trees, all with the
  // call-site span.
  syntax::TokenStream lexed() {
    syntax::Lexed lexed = syntax::lex(text(u32()));
    if (lexed.error) malformed("lexed text that does not lex");
    syntax::respan(lexed.tokens, syntax::Span::call_site());
    return std::move(lexed.tokens);
  }

  // Reads the tree that `head` starts into `s`, made in its place there.
  void tree(syntax::TokenStream& s, std::uint8_t head, unsigned depth) {
    unsigned extra = head >> kind_bits;
    switch (head & ((1u << kind_bits) - 1)) {
      case GroupKind: {
        if (extra > 3) malformed("bad delimiter");
        syntax::Span at = span();
        s.push(syntax::Group{static_cast<syntax::Delimiter>(extra), stream(depth + 1), at});
        return;
      }
      case IdentKind: {
        if (extra > 1) malformed("bad raw mark");
        syntax::Span at = span();
        std::string_view name = view(varint());
        if (extra == 0) names_.push_back(name);
        s.push(syntax::Ident{std::string(name), at, extra == 1});
        return;
      }
      case PunctKind: {
        if (extra > 1) malformed("bad spacing");
        syntax::Span at = span();
        s.push(syntax::Punct{static_cast<char>(u8()), static_cast<syntax::Spacing>(extra), at});
        return;
      }
      case LiteralKind: {
        if (extra != 0) malformed("bad tree kind");
        syntax::Span at = span();
        s.push(syntax::Literal{text(), at});
        return;
      }
      default:
        malformed("bad tree kind");
    }
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<std::string_view> names_;  // as the writer's, in the buffer
};

}  // namespace

MallocBuffer encode(const syntax::TokenStream& stream) {
  Writer w;
  w.top(stream);
  return w.take();
}

syntax::TokenStream decode(std::string_view buffer) {
  Reader r(buffer);
  syntax::TokenStream s = r.stream(0);
  // Without this, bytes after a complete stream would be ignored silently.
  r.finish();
  return s;
}

}  // namespace ffi
