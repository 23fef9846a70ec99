// Setting holders: while a reader walks the helper attributes of one
// container, variant or field, each setting is collected here. The first
// value given wins; each repetition is reported as "duplicate wexom
// attribute `{}`" under the holder's name, at the repeated place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "src/internals/ctxt.h"
#include "syntax/optional.h"
#include "syntax/token.h"

namespace internals::attr {

// Records the duplicate message for the holder `name` at `tokens`.
void report_duplicate(const Ctxt& cx, const char* name, syntax::TokenStream tokens);

// A setting that takes one value.
template <class T>
class Attr {
 public:
  // `name` is the key the duplicate message names; a fixed text.
  static Attr none(const Ctxt& cx, const char* name) { return Attr(cx, name); }

  // Keeps `value` with the tokens of `place` (the readers pass the key), or
  // reports a repetition there and drops it.
  template <class Place>
  void set(const Place& place, T value) {
    syntax::TokenStream tokens;
    to_tokens(place, tokens);
    set_at(std::move(tokens), std::move(value));
  }
  template <class Place>
  void set_opt(const Place& place, syntax::Optional<T> value) {
    if (value) set(place, std::move(*value));
  }
  // Fills an empty holder without tokens; never reports.
  void set_if_none(T value) {
    if (!value_) value_ = std::move(value);
  }

  syntax::Optional<T> get() && { return std::move(value_); }
  // The tokens where the value was set, with the value.
  syntax::Optional<std::pair<syntax::TokenStream, T>> get_with_tokens() && {
    if (!value_) return std::nullopt;
    return std::pair<syntax::TokenStream, T>(std::move(tokens_), std::move(*value_));
  }

  // Whether a value is held; the flag holder reads its own through this.
  bool is_set() const { return value_.has_value(); }

 private:
  Attr(const Ctxt& cx, const char* name) : cx_(&cx), name_(name) {}

  void set_at(syntax::TokenStream tokens, T value) {
    if (value_) {
      report_duplicate(*cx_, name_, std::move(tokens));
      return;
    }
    tokens_ = std::move(tokens);
    value_ = std::move(value);
  }

  const Ctxt* cx_;
  const char* name_;
  syntax::TokenStream tokens_;
  syntax::Optional<T> value_;
};

// The value of a flag: nothing but its presence.
struct Unit {};

class BoolAttr {
 public:
  static BoolAttr none(const Ctxt& cx, const char* name) { return BoolAttr(cx, name); }

  template <class Place>
  void set_true(const Place& place) {
    attr_.set(place, Unit{});
  }
  bool get() const { return attr_.is_set(); }
  // That of the holder inside: the decisions place messages at the flag.
  syntax::Optional<std::pair<syntax::TokenStream, Unit>> get_with_tokens() && {
    return std::move(attr_).get_with_tokens();
  }

 private:
  BoolAttr(const Ctxt& cx, const char* name) : attr_(Attr<Unit>::none(cx, name)) {}

  Attr<Unit> attr_;
};

// A setting whose values are collected; the place of the second value is
// kept for a later "at most one" check.
template <class T>
class VecAttr {
 public:
  static VecAttr none(const Ctxt& cx, const char* name) { return VecAttr(cx, name); }

  template <class Place>
  void insert(const Place& place, T value) {
    if (values_.size() == 1) to_tokens(place, first_dup_tokens_);
    values_.push_back(std::move(value));
  }

  // Failure (outer nothing, after the duplicate message at the second
  // value's place) when more than one value was given; otherwise the one
  // value, or nothing.
  syntax::Optional<syntax::Optional<T>> at_most_one() && {
    if (values_.size() > 1) {
      report_duplicate(*cx_, name_, std::move(first_dup_tokens_));
      return std::nullopt;
    }
    if (values_.empty()) return syntax::Optional<T>();
    return syntax::Optional<T>(std::move(values_[0]));
  }

  std::vector<T> get() && { return std::move(values_); }

 private:
  VecAttr(const Ctxt& cx, const char* name) : cx_(&cx), name_(name) {}

  const Ctxt* cx_;
  const char* name_;
  syntax::TokenStream first_dup_tokens_;
  std::vector<T> values_;
};

// The source name of an identifier: its text without a leading `r#`.
std::string unraw(const syntax::Ident& ident);

}  // namespace internals::attr
