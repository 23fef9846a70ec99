/*
 * Each scope zeroes the thread's counter and restores the saved one, so groups made in a nested
 * scope do not count towards the enclosing any().
 */
#include "syntax/fragment_marks.h"

#include <utility>

namespace syntax {

namespace {

thread_local std::uint64_t marks_made = 0;

}  // namespace

Group marked_fragment(TokenStream stream, Span span, Regroup how) {
  ++marks_made;
  return Group{Delimiter::None, std::move(stream), span, how};
}

FragmentMarks::FragmentMarks() : outer_(marks_made) { marks_made = 0; }

FragmentMarks::~FragmentMarks() { marks_made = outer_; }

bool FragmentMarks::any() const { return marks_made != 0; }

}  // namespace syntax
