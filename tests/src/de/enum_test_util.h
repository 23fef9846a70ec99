// The table rows of the enum form tests: generated code holds some pieces
// in order and lacks others.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/de/forms_test_util.h"

namespace de_testing {

struct EnumCase {
  const char* item;
  std::vector<const char*> parts;   // in this order
  std::vector<const char*> absent;  // nowhere
};

inline void enum_expect(const std::string& out, const EnumCase& c) {
  forms_expect_in_order(out, c.parts);
  for (const char* part : c.absent) EXPECT_FALSE(forms_contains(out, part)) << part << "\n in " << out;
}

}  // namespace de_testing
