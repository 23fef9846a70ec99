/*
 * Throws `Panic`; unreachable() prefixes its detail and goes through panic().
 */
#include "syntax/panic.h"

namespace syntax {

void panic(std::string message) { throw Panic(std::move(message)); }

void unreachable(const std::string& detail) {
  panic("internal error: entered unreachable code: " + detail);
}

}  // namespace syntax
