// The quasi-quoting builder: generated code is written as the Rust it
// generates, with holes.
//
//   #name        the value bound to `name`
//   #( ... )*    the contents repeated once for each element of the lists
//                bound to the names used inside
//   #( ... ),*   the same with a separator (any one punctuation) between
//
// Everything else stands as written, `#[attr]` and `$` included. Tokens of
// the template take the call-site span, or the one span given to
// `quote_spanned`; interpolated tokens keep their own.
//
// A template is lexed and parsed once; `WEXOM_TEMPLATE("...")` keeps the
// parsed form in a function-local constant at the place it is written.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "syntax/optional.h"
#include "syntax/span.h"
#include "syntax/special_members.h"
#include "syntax/token.h"

namespace syntax {

// Appending to a stream: the one conversion every interpolated value goes
// through. Syntax nodes provide their own `to_tokens` overloads.
inline void to_tokens(const TokenStream& s, TokenStream& out) { out.extend(s); }
inline void to_tokens(const TokenTree& t, TokenStream& out) { out.push(t); }
inline void to_tokens(const Ident& i, TokenStream& out) { out.push(i); }
inline void to_tokens(const Punct& p, TokenStream& out) { out.push(p); }
inline void to_tokens(const Literal& l, TokenStream& out) { out.push(l); }
inline void to_tokens(const Group& g, TokenStream& out) { out.push(g); }
// Streams and trees handed over as rvalues are moved, not copied: nested
// templates pass large streams inward at every level.
inline void to_tokens(TokenStream&& s, TokenStream& out) { out.extend(std::move(s)); }
inline void to_tokens(TokenTree&& t, TokenStream& out) { out.push(std::move(t)); }
inline void to_tokens(Group&& g, TokenStream& out) { out.push(std::move(g)); }

// Whether `to_tokens` takes a T: what a value needs to be bound.
template <class T, class = void>
struct PrintsToTokens : std::false_type {};
template <class T>
struct PrintsToTokens<T, std::void_t<decltype(to_tokens(std::declval<const T&>(), std::declval<TokenStream&>()))>>
    : std::true_type {};
template <class T>
constexpr bool is_to_tokens = PrintsToTokens<std::remove_cv_t<std::remove_reference_t<T>>>::value;

// A value bound to a template name: tokens, or a list of values for a
// repetition.
//
// An integer has no binding of its own: it would otherwise convert to
// `bool` and print as `true`. Its author picks the printed form instead
// (`Literal::u32_suffixed`, `u64_suffixed`, `usize_suffixed`, `unsuffixed`).
class Arg {
 public:
  template <class T, std::enable_if_t<is_to_tokens<T>, int> = 0>
  Arg(const T& value) : Arg(&print_copy<T>, &value, false) {}  // NOLINT: implicit by design
  // An rvalue is handed to the overload that can take it apart; nodes
  // without one print from the const overload as above.
  template <class T, std::enable_if_t<!std::is_lvalue_reference_v<T> && is_to_tokens<T>, int> = 0>
  Arg(T&& value) : Arg(&print_moved<T>, &value, true) {}  // NOLINT: implicit by design
  Arg(std::string_view text) : tokens_(TokenStream()) {  // a string literal
    tokens_->push(Literal::string(text));
  }
  Arg(const char* text) : Arg(std::string_view(text)) {}
  Arg(const std::string& text) : Arg(std::string_view(text)) {}
  template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  Arg(B value) : tokens_(TokenStream()) {
    tokens_->push(Ident{value ? "true" : "false", Span::call_site()});
  }
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  Arg(I) = delete;
  // An absent optional prints nothing.
  template <class T>
  Arg(const Optional<T>& value) : tokens_(TokenStream()) {
    if (value) *tokens_ = Arg(*value).tokens();
  }
  template <class T>
  Arg(const std::vector<T>& values) {
    items_.reserve(values.size());
    for (const T& v : values) items_.emplace_back(v);
  }
  template <class T, std::enable_if_t<!std::is_same_v<T, bool>, int> = 0>  // no references into a vector<bool>
  Arg(std::vector<T>&& values) {     // the elements handed over one by one
    items_.reserve(values.size());
    for (T& v : values) items_.emplace_back(std::move(v));
  }

  // Out of line, compiled for speed with the expander: every template
  // call builds and destroys its bindings.
  WEXOM_SPECIAL_MEMBERS(Arg);

  bool is_list() const { return !tokens_; }
  const TokenStream& tokens() const;
  const std::vector<Arg>& items() const { return items_; }

  // A value handed over as an rvalue, printed where the template uses it
  // once, is moved into the output instead of copied; it is spent then.
  bool handed_over() const { return handed_over_; }
  TokenStream take() const;

 private:
  // A value is printed by a function of its type, called from one
  // constructor out of line: each bound type then costs a unit a call, not
  // the making of a stream.
  using Print = void (*)(const void* value, TokenStream& out);
  Arg(Print print, const void* value, bool handed_over);
  template <class T>
  static void print_copy(const void* value, TokenStream& out) {
    to_tokens(*static_cast<const T*>(value), out);
  }
  template <class T>
  static void print_moved(const void* value, TokenStream& out) {
    to_tokens(std::move(*static_cast<T*>(const_cast<void*>(value))), out);
  }

  // Mutable so that `take` can move out of a binding in a `Bindings` list,
  // whose elements are const.
  mutable Optional<TokenStream> tokens_;
  std::vector<Arg> items_;
  bool handed_over_ = false;
  mutable bool spent_ = false;
};

// A template name and the value bound to it. Not a std::pair: every
// `{"name", value}` in a template call would instantiate the pair's
// converting constructor, with its constraints, for that value's type.
struct Binding {
  std::string_view name;
  Arg value;
};
using Bindings = std::initializer_list<Binding>;

class Template {
 public:
  // Throws std::logic_error when `text` is not a well-formed template.
  explicit Template(std::string_view text);
  ~Template();
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  // Throws std::logic_error for a name without a binding or repetitions
  // over lists of different lengths.
  TokenStream expand(Bindings bindings, Span span = Span::call_site()) const;

  struct Node;

 private:
  // Owned; a pointer so that this header need not define a node.
  std::vector<Node>* nodes_ = nullptr;
  std::size_t trees_ = 0;  // at the top level, what an expansion reserves
};

inline TokenStream quote(const Template& t, Bindings bindings = {}) { return t.expand(bindings); }
inline TokenStream quote_spanned(Span span, const Template& t, Bindings bindings = {}) {
  return t.expand(bindings, span);
}

}  // namespace syntax

#define WEXOM_TEMPLATE(text)                                        \
  ([]() -> const ::syntax::Template& {                              \
    static const ::syntax::Template wexom_template_instance(text);  \
    return wexom_template_instance;                                 \
  }())
