// A set of lifetimes ordered by the text after `'`, each name once: the
// first one added under a name stays, with its span. A sorted vector: the
// sets are a handful of names, and a tree set would cost every unit that
// copies a field's attributes its node code.
#pragma once

#include <cstddef>
#include <vector>

#include "syntax/lifetime.h"

namespace internals::attr {

class LifetimeSet {
 public:
  using const_iterator = std::vector<syntax::Lifetime>::const_iterator;

  // Whether `lifetime` was added: false when the set has its name already.
  bool insert(syntax::Lifetime lifetime);
  void insert(const LifetimeSet& other);
  bool contains(const syntax::Lifetime& lifetime) const;

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  // Where a lifetime of that name is or would go.
  std::size_t position(const syntax::Lifetime& lifetime) const;

  std::vector<syntax::Lifetime> items_;
};

}  // namespace internals::attr
