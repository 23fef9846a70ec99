// The guard at the C interface: whatever escapes the derive core comes back
// as a status and a message, never as a C++ exception across `extern "C"`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ffi/malloc_buffer.h"
#include "syntax/function_ref.h"

namespace syntax {
struct Error;
}

namespace ffi {

// The panic message for a parse failure that no parser caught: its message
// and where it points.
std::string escaped_parse_failure_message(const syntax::Error& error);

// Runs `produce` and hands its bytes to the caller, as they are, as
// `WEXOM_OK`. A `syntax::Panic` or any other exception comes back as
// `WEXOM_PANIC` with its message; a parse failure that no parser caught,
// with its message and where it points; a failed allocation as
// `WEXOM_OUT_OF_MEMORY`. The buffer in `*out` is released with `wexom_free`.
std::uint32_t guarded(syntax::FunctionRef<MallocBuffer()> produce, std::uint8_t** out,
                      std::size_t* out_len) noexcept;

}  // namespace ffi
