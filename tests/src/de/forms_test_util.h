// Checks of generated struct and variant bodies that are too long to hold
// in full: the pieces that matter, in the order they must come.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/de/de_test_util.h"

namespace de_testing {

// Each part (Rust written with spaces) appears in `out` after the one
// before it.
inline void forms_expect_in_order(const std::string& out, const std::vector<const char*>& parts) {
  std::size_t at = 0;
  for (const char* part : parts) {
    std::size_t found = out.find(de_squash(part), at);
    ASSERT_NE(found, std::string::npos) << part << "\n in " << out;
    at = found;
  }
}

inline bool forms_contains(const std::string& out, const char* part) {
  return out.find(de_squash(part)) != std::string::npos;
}

}  // namespace de_testing
