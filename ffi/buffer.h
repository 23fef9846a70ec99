// The buffer format in which token streams cross between the Rust bridge and
// the C++ core, both ways. All integers are little-endian.
//
//   stream  := u32 count, tree * count
//   tree    := u8 kind, then by kind
//     0 group   := u8 delimiter (0 paren, 1 brace, 2 bracket, 3 none), u32 span, stream
//     1 ident   := u8 raw (0 or 1), u32 span, text
//     2 punct   := u8 char, u8 spacing (0 alone, 1 joint), u32 span
//     3 literal := u32 span, text
//     4 lexed   := text
//   text    := u32 length, UTF-8 bytes
//
// A span is an id into the bridge's table of the input's spans; 0 is the
// call site of the derive.
//
// A lexed element is a run of trees written as source text, every one of
// them with the call-site span: the compiler lexes a run in one call, and
// gives its tokens exactly the call-site span, where it would otherwise
// take one call for each tree. Only trees that lexing gives back exactly are
// written so: not a punctuation whose Joint spacing the text cannot show
// (before anything but another punctuation), nor an invisible group, which
// has no text; a raw or non-ASCII identifier and a literal with a sign keep
// their own form too. Each lexed element counts as one in its stream's count.
// A run shorter than `min_text_run` tokens (a group's delimiters count) stays
// trees: the compiler makes a source file for each lexing call, which costs
// more than the few trees it would save. A run with a literal goes as text
// all the same: a literal tree is lexed on its own by the bridge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/token.h"

namespace ffi {

inline constexpr std::size_t min_text_run = 6;

std::string encode(const syntax::TokenStream& stream);

// Throws std::invalid_argument on a buffer that does not hold exactly one
// well-formed stream.
syntax::TokenStream decode(std::string_view buffer);

}  // namespace ffi
