/*
 * Calls wexom_derive through its C interface and checks the status and bytes that come back, for
 * bad input and for an empty stream.
 */
#include "ffi/ffi.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ffi/buffer.h"

namespace {

struct Call {
  std::uint32_t status;
  std::string out;
};

// Copies the result into a string before handing the buffer to wexom_free.
Call call(std::uint32_t kind, std::string_view input) {
  std::uint8_t* out = nullptr;
  std::size_t len = 0;
  std::uint32_t status =
      wexom_derive(kind, reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), &out, &len);
  Call c{status, out ? std::string(reinterpret_cast<char*>(out), len) : std::string()};
  wexom_free(out, len);
  return c;
}

TEST(Ffi, FailuresComeBackAsPanicMessages) {
  // The single byte is a tree count with no trees or end after it.
  Call bad_buffer = call(WEXOM_SERIALIZE, "\x01");
  EXPECT_EQ(bad_buffer.status, WEXOM_PANIC);
  EXPECT_EQ(bad_buffer.out, "malformed token buffer: unexpected end");

  // The buffer is well formed, so only the kind can be refused.
  Call bad_kind = call(7, ffi::encode({}).view());
  EXPECT_EQ(bad_kind.status, WEXOM_PANIC);
  EXPECT_EQ(bad_kind.out, "unknown derive kind 7");
}

TEST(Ffi, OkResultIsATokenBuffer) {
  Call c = call(WEXOM_DESERIALIZE, ffi::encode({}).view());
  EXPECT_EQ(c.status, WEXOM_OK);
  EXPECT_NO_THROW(ffi::decode(c.out));
}

}  // namespace
