/*
 * Turns a broken invariant into a thrown `Panic`: both accessor failures go through `unreachable`,
 * which puts its prefix before the detail and calls `panic`.
 */
#include "syntax/panic.h"
#include "syntax/one_of.h"
#include "syntax/optional.h"

namespace syntax {

void panic(std::string message) { throw Panic(std::move(message)); }

void unreachable(const std::string& detail) {
  panic("internal error: entered unreachable code: " + detail);
}

void one_of_panic() { unreachable("a variant asked for an alternative it does not hold"); }

void optional_panic() { unreachable("an optional asked for a value it does not hold"); }

}  // namespace syntax
