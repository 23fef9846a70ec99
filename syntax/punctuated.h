// A list of syntax nodes with the separators written between them (`,` in
// argument lists, `+` in bounds, `::` in paths), so that printing gives back
// exactly what was read, a trailing separator included.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "syntax/cursor.h"
#include "syntax/quote.h"  // to_tokens of the token trees themselves
#include "syntax/token.h"

namespace syntax {

template <class T>
struct Punctuated {
  std::vector<T> items;
  // seps[i] follows items[i]; there are items.size() - 1 of them, or
  // items.size() with a trailing separator.
  std::vector<Op> seps;

  bool empty() const { return items.empty(); }
  std::size_t size() const { return items.size(); }
  bool trailing() const { return !items.empty() && seps.size() == items.size(); }

  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  const T& operator[](std::size_t i) const { return items[i]; }
  T& operator[](std::size_t i) { return items[i]; }
  const T& back() const { return items.back(); }
  T& back() { return items.back(); }

  // Appends `value`, first writing `sep` (call site) after the last item when
  // it has no separator yet.
  void push(T value, std::string_view sep = ",") {
    if (!items.empty() && seps.size() < items.size()) seps.push_back(Op::make(sep));
    items.push_back(std::move(value));
  }
  // Inserts `value` in front, followed by `sep` (call site) when other items
  // follow it.
  void push_front(T value, std::string_view sep = ",") {
    if (!items.empty()) seps.insert(seps.begin(), Op::make(sep));
    items.insert(items.begin(), std::move(value));
  }
};

// Prints the items with their separators; a separator missing between two
// items (a list built by hand) is printed as `fallback` at the call site.
template <class T>
void print_punctuated(const Punctuated<T>& list, TokenStream& out, std::string_view fallback = ",") {
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    to_tokens(list.items[i], out);
    if (i < list.seps.size()) {
      to_tokens(list.seps[i], out);
    } else if (i + 1 < list.items.size()) {
      to_tokens(Op::make(fallback), out);
    }
  }
}

// A list interpolated as it stands: items with their own separators.
template <class T>
void to_tokens(const Punctuated<T>& list, TokenStream& out) {
  print_punctuated(list, out);
}

}  // namespace syntax
