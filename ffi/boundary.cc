#include "ffi/boundary.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "ffi/ffi.h"
#include "syntax/cursor.h"

namespace ffi {

namespace {

// Copies `bytes` into a buffer the caller frees; allocates nothing else, so
// it cannot throw even while an exception is being handled.
std::uint32_t boundary_hand_over(std::uint32_t status, std::string_view bytes, std::uint8_t** out,
                                 std::size_t* out_len) noexcept {
  // One byte more than needed so an empty result is not a null pointer.
  auto* buffer = static_cast<std::uint8_t*>(std::malloc(bytes.size() + 1));
  if (buffer == nullptr) {
    *out = nullptr;
    *out_len = 0;
    return WEXOM_OUT_OF_MEMORY;
  }
  // An empty view may have no data at all, which memcpy must not be given.
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  *out = buffer;
  *out_len = bytes.size();
  return status;
}

std::string boundary_position(syntax::Span span) {
  if (span.line == 0) return "token span " + std::to_string(span.id);
  return std::to_string(span.line) + ":" + std::to_string(span.column);
}

}  // namespace

// A parse failure is a value inside the syntax layer; one that reaches this
// far is a parser called outside an entry point, a broken invariant.
std::string escaped_parse_failure_message(const syntax::Error& error) {
  std::string text = "internal error: unhandled parse error: " + error.message + " (at " +
                     boundary_position(error.start);
  if (!(error.end == error.start)) text += " to " + boundary_position(error.end);
  return text + ")";
}

std::uint32_t guarded(syntax::FunctionRef<MallocBuffer()> produce, std::uint8_t** out,
                      std::size_t* out_len) noexcept {
  try {
    MallocBuffer bytes = produce();
    std::size_t size = bytes.view().size();
    if (size == 0) return boundary_hand_over(WEXOM_OK, {}, out, out_len);  // not a null pointer
    *out = reinterpret_cast<std::uint8_t*>(bytes.release());
    *out_len = size;
    return WEXOM_OK;
  } catch (const std::bad_alloc&) {
    *out = nullptr;
    *out_len = 0;
    return WEXOM_OUT_OF_MEMORY;
  } catch (const std::exception& e) {
    return boundary_hand_over(WEXOM_PANIC, e.what(), out, out_len);
  } catch (const syntax::ParseFailure& failure) {
    try {
      return boundary_hand_over(WEXOM_PANIC, escaped_parse_failure_message(failure.error), out, out_len);
    } catch (...) {
      // Building the text failed for want of memory; the bare message needs none.
      return boundary_hand_over(WEXOM_PANIC, failure.error.message, out, out_len);
    }
  } catch (...) {
    return boundary_hand_over(WEXOM_PANIC, "unknown C++ exception in the derive core", out, out_len);
  }
}

}  // namespace ffi
