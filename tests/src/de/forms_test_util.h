// Checks of generated struct and variant bodies that are too long to hold
// in full: the pieces that matter, in the order they must come.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/token.h"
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

// A table row: the generated code of `item` holds some pieces in order and
// lacks others.
struct FormsCase {
  const char* item;
  std::vector<const char*> parts;   // in this order
  std::vector<const char*> absent;  // nowhere
};

inline void forms_expect(const std::string& out, const FormsCase& c) {
  forms_expect_in_order(out, c.parts);
  for (const char* part : c.absent) EXPECT_FALSE(forms_contains(out, part)) << part << "\n in " << out;
}

// The first identifier `name` in `stream`, groups searched depth first.
inline const syntax::Ident* forms_find_ident(const syntax::TokenStream& stream, std::string_view name) {
  for (const syntax::TokenTree& tree : stream) {
    if (tree.is_ident(name)) return tree.ident();
    if (const syntax::Group* group = tree.group()) {
      if (const syntax::Ident* found = forms_find_ident(group->stream, name)) return found;
    }
  }
  return nullptr;
}

}  // namespace de_testing
