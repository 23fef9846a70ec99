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
// repetition. A binding refers to its value and prints it where the
// template uses it, so the values must outlive the expansion: a binding
// list is written in the call that expands it (its temporaries live until
// the call returns), or names values that outlive the call. A binding is
// then a few words, neither built nor destroyed at each template call.
//
// An integer has no binding of its own: it would otherwise convert to
// `bool` and print as `true`. Its author picks the printed form instead
// (`Literal::u32_suffixed`, `u64_suffixed`, `usize_suffixed`, `unsuffixed`).
class Arg {
 public:
  template <class T, std::enable_if_t<is_to_tokens<T>, int> = 0>
  Arg(const T& value) : ops_(&value_ops<T>), value_(&value) {}  // NOLINT: implicit by design
  // An rvalue is handed to the overload that can take it apart; nodes
  // without one print from the const overload as above.
  template <class T, std::enable_if_t<!std::is_lvalue_reference_v<T> && is_to_tokens<T>, int> = 0>
  Arg(T&& value) : ops_(&handed_over_ops<T>), value_(&value) {}  // NOLINT: implicit by design
  Arg(std::string_view text) : ops_(&string_ops), value_(text.data()), length_(text.size()) {}  // a string literal
  Arg(const char* text) : Arg(std::string_view(text)) {}
  Arg(const std::string& text) : Arg(std::string_view(text)) {}
  template <class B, std::enable_if_t<std::is_same_v<B, bool>, int> = 0>
  Arg(B value) : ops_(&bool_ops), length_(value ? 1 : 0) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  Arg(I) = delete;
  // An absent optional prints nothing.
  template <class T>
  Arg(const Optional<T>& value) : ops_(&optional_ops<T>), value_(&value) {}
  template <class T>
  Arg(const std::vector<T>& values) : ops_(&list_ops<T>), value_(&values) {}
  template <class T, std::enable_if_t<!std::is_same_v<T, bool>, int> = 0>  // no references into a vector<bool>
  Arg(std::vector<T>&& values) : ops_(&handed_over_list_ops<T>), value_(&values) {}  // elements handed over

  bool is_list() const { return ops_->item != nullptr; }
  // A list's length and elements.
  std::size_t size() const { return ops_->size(*this); }
  Arg item(std::size_t i) const { return ops_->item(*this, i); }

  // Appends the value's tokens; a list has none.
  void print(TokenStream& out) const;
  // A value handed over as an rvalue, printed where the template uses it
  // once, is moved into the output instead of copied; it is spent then.
  bool handed_over() const { return ops_->move != nullptr; }
  void move_into(TokenStream& out) const;

 private:
  // What a bound type needs, one constant per type: a unit compiles a few
  // small functions for each type it binds, and a binding holds a pointer.
  struct Ops {
    void (*print)(const Arg& arg, TokenStream& out);
    void (*move)(const Arg& arg, TokenStream& out);  // for values handed over
    std::size_t (*size)(const Arg& list);            // for lists
    Arg (*item)(const Arg& list, std::size_t i);
  };

  template <class T>
  const T& value() const {
    return *static_cast<const T*>(value_);
  }
  template <class T>
  T& mutable_value() const {
    return *static_cast<T*>(const_cast<void*>(value_));
  }

  template <class T>
  static void print_copy(const Arg& arg, TokenStream& out) {
    to_tokens(arg.value<T>(), out);
  }
  template <class T>
  static void print_moved(const Arg& arg, TokenStream& out) {
    to_tokens(std::move(arg.mutable_value<T>()), out);
  }
  template <class T>
  static void print_optional(const Arg& arg, TokenStream& out) {
    if (const Optional<T>& value = arg.value<Optional<T>>()) Arg(*value).print(out);
  }
  static void print_string(const Arg& arg, TokenStream& out);
  static void print_bool(const Arg& arg, TokenStream& out);
  static void print_list(const Arg& list, TokenStream& out);
  template <class T>
  static std::size_t list_size(const Arg& list) {
    return list.value<std::vector<T>>().size();
  }
  template <class T>
  static Arg list_item(const Arg& list, std::size_t i) {
    return Arg(list.value<std::vector<T>>()[i]);
  }
  template <class T>
  static Arg handed_over_item(const Arg& list, std::size_t i) {
    return Arg(std::move(list.mutable_value<std::vector<T>>()[i]));
  }

  template <class T>
  static constexpr Ops value_ops = {&print_copy<T>, nullptr, nullptr, nullptr};
  template <class T>
  static constexpr Ops handed_over_ops = {&print_copy<T>, &print_moved<T>, nullptr, nullptr};
  template <class T>
  static constexpr Ops optional_ops = {&print_optional<T>, nullptr, nullptr, nullptr};
  template <class T>
  static constexpr Ops list_ops = {&print_list, nullptr, &list_size<T>, &list_item<T>};
  template <class T>
  static constexpr Ops handed_over_list_ops = {&print_list, nullptr, &list_size<T>, &handed_over_item<T>};
  static const Ops string_ops;
  static const Ops bool_ops;

  const Ops* ops_;
  const void* value_ = nullptr;
  std::size_t length_ = 0;  // a string's length, a boolean's value
  // Mutable: a binding in a `Bindings` list, whose elements are const, is
  // spent by `move_into`.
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
  // The same expansion appended to `out`: a stream of statements or arms
  // built a piece at a time takes each piece without a stream between.
  void expand_onto(TokenStream& out, Bindings bindings, Span span = Span::call_site()) const;

  struct Node;

 private:
  // Owned; a pointer so that this header need not define a node.
  std::vector<Node>* nodes_ = nullptr;
  std::size_t trees_ = 0;  // at the top level, the least an expansion reserves
  // The whole template's trees when it has no hole: see `TemplateGroup`.
  TokenStream* fixed_ = nullptr;
};

inline TokenStream quote(const Template& t, Bindings bindings = {}) { return t.expand(bindings); }
inline TokenStream quote_spanned(Span span, const Template& t, Bindings bindings = {}) {
  return t.expand(bindings, span);
}
inline void quote_onto(TokenStream& out, const Template& t, Bindings bindings = {}) { t.expand_onto(out, bindings); }

}  // namespace syntax

#define WEXOM_TEMPLATE(text)                                        \
  ([]() -> const ::syntax::Template& {                              \
    static const ::syntax::Template wexom_template_instance(text);  \
    return wexom_template_instance;                                 \
  }())
