// Lookup in a table of code point ranges, sorted and disjoint, by binary
// search. Here rather than <algorithm>, which would cost every unit that
// compiles one of the tables its parse.
#pragma once

#include <cstddef>

namespace syntax {

// Whether `c` lies in one of `table`'s ranges (each has `first` and `last`,
// both inside).
template <class Range, std::size_t N, class C>
bool in_ranges(const Range (&table)[N], C c) {
  std::size_t low = 0;
  std::size_t high = N;
  while (low < high) {  // the first range starting after `c`
    std::size_t middle = low + (high - low) / 2;
    if (c < table[middle].first) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low > 0 && c <= table[low - 1].last;
}

}  // namespace syntax
