// The table rows of the enum form tests: generated code holds some pieces
// in order and lacks others.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/de/forms_test_util.h"

namespace de_testing {

using EnumCase = FormsCase;

inline void enum_expect(const std::string& out, const EnumCase& c) { forms_expect(out, c); }

}  // namespace de_testing
