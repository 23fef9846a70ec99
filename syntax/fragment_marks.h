// Invisible groups marked for regrouping (see `Regroup` in syntax/token.h)
// are made here and counted, per thread, while a derive runs: a derive that
// marked none notes so on its output, which then is not walked again for
// marks.
#pragma once

#include <cstdint>

#include "syntax/span.h"
#include "syntax/token.h"

namespace syntax {

Group marked_fragment(TokenStream stream, Span span, Regroup how);

// The groups `marked_fragment` makes on this thread while it lives. The
// count goes back to what it was when it ends, by a return or a throw, so
// nothing of it outlives the derive it was made for.
class FragmentMarks {
 public:
  FragmentMarks();
  ~FragmentMarks();
  FragmentMarks(const FragmentMarks&) = delete;
  FragmentMarks& operator=(const FragmentMarks&) = delete;

  bool any() const;

 private:
  std::uint64_t outer_;
};

}  // namespace syntax
