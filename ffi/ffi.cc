#include "ffi/ffi.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ffi/buffer.h"
#include "src/lib.h"

namespace {

syntax::TokenStream run(std::uint32_t kind, syntax::TokenStream input) {
  switch (kind) {
    case WEXOM_SERIALIZE: return derive_serialize(std::move(input));
    case WEXOM_DESERIALIZE: return derive_deserialize(std::move(input));
  }
  throw std::invalid_argument("unknown derive kind " + std::to_string(kind));
}

// Copies `bytes` into a buffer the caller frees; allocates nothing else, so
// it cannot throw even while an exception is being handled.
std::uint32_t hand_over(std::uint32_t status, std::string_view bytes, std::uint8_t** out,
                        std::size_t* out_len) noexcept {
  // One byte more than needed so an empty result is not a null pointer.
  auto* buffer = static_cast<std::uint8_t*>(std::malloc(bytes.size() + 1));
  if (buffer == nullptr) {
    *out = nullptr;
    *out_len = 0;
    return WEXOM_OUT_OF_MEMORY;
  }
  std::memcpy(buffer, bytes.data(), bytes.size());
  *out = buffer;
  *out_len = bytes.size();
  return status;
}

}  // namespace

extern "C" std::uint32_t wexom_derive(std::uint32_t kind, const std::uint8_t* input,
                                      std::size_t input_len, std::uint8_t** out,
                                      std::size_t* out_len) {
  try {
    std::string_view bytes(reinterpret_cast<const char*>(input), input_len);
    std::string encoded = ffi::encode(run(kind, ffi::decode(bytes)));
    return hand_over(WEXOM_OK, encoded, out, out_len);
  } catch (const std::bad_alloc&) {
    *out = nullptr;
    *out_len = 0;
    return WEXOM_OUT_OF_MEMORY;
  } catch (const std::exception& e) {
    return hand_over(WEXOM_PANIC, e.what(), out, out_len);
  } catch (...) {
    return hand_over(WEXOM_PANIC, "unknown C++ exception in the derive core", out, out_len);
  }
}

extern "C" void wexom_free(std::uint8_t* buffer, std::size_t) { std::free(buffer); }
