// Formatting generated code with rustfmt, when it is installed.
#pragma once

#include <optional>
#include <string>

// `code` as `rustfmt --edition 2015` formats it, or nothing when rustfmt is
// not on the PATH, fails or cannot be run. The code goes through rustfmt's
// standard input; no shell is involved.
std::optional<std::string> rustfmt(const std::string& code);
