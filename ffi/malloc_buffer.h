// Bytes from std::malloc that their holder frees: what a derive's output
// crosses to the bridge in, handed over as it was written (the bridge frees
// it with `wexom_free`), where a copy would cost a pass over every byte.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace ffi {

class MallocBuffer {
 public:
  // Takes `data` (from std::malloc or std::realloc), `size` bytes of it used.
  MallocBuffer(char* data, std::size_t size) : data_(data), size_(size) {}
  MallocBuffer(MallocBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  MallocBuffer& operator=(MallocBuffer&&) = delete;
  ~MallocBuffer() { std::free(data_); }

  std::string_view view() const { return std::string_view(data_, size_); }
  // The bytes, for the caller to free; null if there were none.
  char* release() {
    char* data = data_;
    data_ = nullptr;
    size_ = 0;
    return data;
  }

 private:
  char* data_;
  std::size_t size_;
};

}  // namespace ffi
