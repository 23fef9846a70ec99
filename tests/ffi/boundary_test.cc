/*
 * Checks that ffi::guarded turns whatever its callable does, whether it returns or throws, into a
 * status and a buffer. A table of callables covers success, panics, escaped parse failures and
 * other thrown values, and a separate test covers running out of memory, the one outcome expected
 * to leave no buffer.
 */
#include "ffi/boundary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "ffi/ffi.h"
#include "syntax/cursor.h"
#include "syntax/panic.h"

namespace {

// An empty `out` can mean an empty buffer or none, so `null_out` keeps the two apart.
struct Outcome {
  std::uint32_t status;
  std::string out;
  bool null_out;
};

// The bytes `produce` gives, in a buffer from std::malloc as the core hands over.
Outcome run_guarded(const std::function<std::string()>& produce) {
  std::uint8_t* out = nullptr;
  std::size_t len = 0;
  std::uint32_t status = ffi::guarded(
      [&] {
        std::string bytes = produce();
        // The extra byte keeps the request above zero, for which malloc may return null; an empty
        // result would then look like a failed allocation. The length handed on leaves it out.
        auto* data = static_cast<char*>(std::malloc(bytes.size() + 1));
        if (data == nullptr) throw std::bad_alloc();
        std::memcpy(data, bytes.data(), bytes.size());
        return ffi::MallocBuffer(data, bytes.size());
      },
      &out, &len);
  // The bytes are copied and the pointer tested before the buffer is freed.
  Outcome o{status, out ? std::string(reinterpret_cast<char*>(out), len) : std::string(), out == nullptr};
  wexom_free(out, len);
  return o;
}

TEST(Boundary, EveryWayOutIsAStatusAndAMessage) {
  struct Case {
    const char* label;
    std::function<std::string()> produce;
    std::uint32_t status;
    std::string out;
  };
  const Case cases[] = {
      {"ok", [] { return std::string("bytes"); }, WEXOM_OK, "bytes"},
      {"empty ok", [] { return std::string(); }, WEXOM_OK, ""},
      {"panic", []() -> std::string { syntax::panic("Wexom does not support const generics yet"); }, WEXOM_PANIC,
       "Wexom does not support const generics yet"},
      {"unreachable", []() -> std::string { syntax::unreachable("checked in wexom_derive_internals"); },
       WEXOM_PANIC, "internal error: entered unreachable code: checked in wexom_derive_internals"},
      {"escaped parse failure from lexed text",
       []() -> std::string { syntax::fail(syntax::Span{3, 2, 7}, "expected type"); }, WEXOM_PANIC,
       "internal error: unhandled parse error: expected type (at 2:7)"},
      {"escaped parse failure from the compiler's tokens",
       []() -> std::string { throw syntax::ParseFailure{{"expected `,`", syntax::Span{4}, syntax::Span{9}}}; },
       WEXOM_PANIC, "internal error: unhandled parse error: expected `,` (at token span 4 to token span 9)"},
      {"other exception", []() -> std::string { throw std::invalid_argument("bad input"); }, WEXOM_PANIC,
       "bad input"},
      {"no exception type", []() -> std::string { throw 3; }, WEXOM_PANIC,
       "unknown C++ exception in the derive core"},
  };
  for (const Case& c : cases) {
    Outcome o = run_guarded(c.produce);
    EXPECT_EQ(o.status, c.status) << c.label;
    EXPECT_EQ(o.out, c.out) << c.label;
    // Holds for the empty success as well: zero bytes still come in a non-null buffer.
    EXPECT_FALSE(o.null_out) << c.label;
  }
}

// std::bad_alloc is a std::exception too, yet it must not come back as WEXOM_PANIC with a message,
// as std::invalid_argument does above.
TEST(Boundary, OutOfMemoryHasNoBuffer) {
  Outcome o = run_guarded([]() -> std::string { throw std::bad_alloc(); });
  EXPECT_EQ(o.status, WEXOM_OUT_OF_MEMORY);
  EXPECT_TRUE(o.null_out);
}

}  // namespace
