// A value shared by its copies, for the copy-on-write parts of the tree: a
// token stream's trees, a boxed node.
//
// Like a shared pointer, the value is destroyed by a function fixed where it
// was made, so a holder may be copied and destroyed where its type is only
// declared. Unlike one, the count is a plain integer: a derive runs on one
// thread and no value leaves it, so there is nothing to synchronise, and
// this header costs a unit much less than the standard one.
#pragma once

#include <cstddef>
#include <utility>

namespace syntax {

template <class T>
class Shared {
 public:
  Shared() = default;

  template <class... Args>
  static Shared make(Args&&... args) {
    auto* cell = new Cell<T>{{1, &destroy_cell}, T(std::forward<Args>(args)...)};
    return Shared(cell, &cell->value);
  }

  Shared(const Shared& other) : count_(other.count_), value_(other.value_) {
    if (count_ != nullptr) ++count_->uses;
  }
  Shared(Shared&& other) noexcept : count_(other.count_), value_(other.value_) {
    other.count_ = nullptr;
    other.value_ = nullptr;
  }
  Shared& operator=(const Shared& other) {
    Shared(other).swap(*this);
    return *this;
  }
  Shared& operator=(Shared&& other) noexcept {
    Shared(std::move(other)).swap(*this);
    return *this;
  }
  ~Shared() { reset(); }

  explicit operator bool() const { return value_ != nullptr; }
  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }
  T* get() const { return value_; }
  // Whether no other holder shares the value.
  bool unique() const { return count_ != nullptr && count_->uses == 1; }

  void reset() {
    if (count_ != nullptr && --count_->uses == 0) count_->destroy(count_);
    count_ = nullptr;
    value_ = nullptr;
  }

  friend bool operator==(const Shared& a, const Shared& b) { return a.value_ == b.value_; }

 private:
  struct Count {
    std::size_t uses;
    void (*destroy)(Count*);
  };
  template <class U>
  struct Cell : Count {
    U value;
  };

  Shared(Cell<T>* cell, T* value) : count_(cell), value_(value) {}

  static void destroy_cell(Count* count) { delete static_cast<Cell<T>*>(count); }

  void swap(Shared& other) noexcept {
    std::swap(count_, other.count_);
    std::swap(value_, other.value_);
  }

  Count* count_ = nullptr;
  T* value_ = nullptr;
};

}  // namespace syntax
