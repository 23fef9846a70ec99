/*
 * Insertion and lookup both go through one binary search, which relies on the vector staying
 * sorted and free of duplicates.
 */
#include "src/internals/lifetime_set.h"

#include <utility>

namespace internals::attr {

// Finds the first item not less than `lifetime`. Among 'a, 'c, 'e, searching 'd gives 2. The
// result can equal size(), so callers test it before indexing.
std::size_t LifetimeSet::position(const syntax::Lifetime& lifetime) const {
  std::size_t low = 0;
  std::size_t high = items_.size();
  while (low < high) {
    std::size_t middle = low + (high - low) / 2;
    if (items_[middle] < lifetime) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

bool LifetimeSet::insert(syntax::Lifetime lifetime) {
  std::size_t at = position(lifetime);
  if (at < items_.size() && items_[at] == lifetime) return false;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(lifetime));
  return true;
}

void LifetimeSet::insert(const LifetimeSet& other) {
  for (const syntax::Lifetime& lifetime : other) insert(lifetime);
}

bool LifetimeSet::contains(const syntax::Lifetime& lifetime) const {
  std::size_t at = position(lifetime);
  return at < items_.size() && items_[at] == lifetime;
}

}  // namespace internals::attr
