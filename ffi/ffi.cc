#include "ffi/ffi.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ffi/boundary.h"
#include "ffi/buffer.h"
#include "src/lib.h"

namespace {

syntax::TokenStream ffi_run_derive(std::uint32_t kind, syntax::TokenStream input) {
  switch (kind) {
    case WEXOM_SERIALIZE: return derive_serialize(std::move(input));
    case WEXOM_DESERIALIZE: return derive_deserialize(std::move(input));
  }
  // Reached for a kind other than the two above; `guarded` turns it into `WEXOM_PANIC` with this
  // text.
  throw std::invalid_argument("unknown derive kind " + std::to_string(kind));
}

ffi::MallocBuffer ffi_output(std::uint32_t kind, std::string_view input) {
  syntax::TokenStream out = ffi_run_derive(kind, ffi::decode(input));
  syntax::regroup_fragments(out);
  return ffi::encode(out);
}

}  // namespace

extern "C" std::uint32_t wexom_derive(std::uint32_t kind, const std::uint8_t* input,
                                      std::size_t input_len, std::uint8_t** out,
                                      std::size_t* out_len) {
  std::string_view bytes(reinterpret_cast<const char*>(input), input_len);
  return ffi::guarded([&] { return ffi_output(kind, bytes); }, out, out_len);
}

// Pairs with the `malloc` in ffi/boundary.cc; `free` needs no length and accepts null.
extern "C" void wexom_free(std::uint8_t* buffer, std::size_t) { std::free(buffer); }
