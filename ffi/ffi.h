// The C interface through which the Rust bridge calls the derive core.
//
// No C++ exception crosses it: a broken internal invariant comes back as
// status `WEXOM_PANIC` with the message in the output buffer, and the bridge
// panics with exactly that message.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

enum : std::uint32_t {
  WEXOM_SERIALIZE = 0,
  WEXOM_DESERIALIZE = 1,
};

enum : std::uint32_t {
  WEXOM_OK = 0,           // *out holds the output token stream (see ffi/buffer.h)
  WEXOM_PANIC = 1,        // *out holds the panic message, UTF-8
  WEXOM_OUT_OF_MEMORY = 2 // *out is null
};

// Runs one derive on the token stream in `input`. The output buffer is owned
// by the caller afterwards and released with `wexom_free`.
std::uint32_t wexom_derive(std::uint32_t kind, const std::uint8_t* input, std::size_t input_len,
                           std::uint8_t** out, std::size_t* out_len);

void wexom_free(std::uint8_t* buffer, std::size_t len);
}
