// The buffer format in which token streams cross between the Rust bridge and
// the C++ core, both ways. It is read by the bridge built without
// optimisation, where every byte read is a few instructions more: a tree is a
// head byte and short integers.
//
//   stream  := trees, (lexed, trees) *, u8 end (5)
//   trees   := u8 count, tree *: the count says how many trees come before
//              the next lexed element or the end, at most 255 (a lower
//              bound beyond), so that the bridge makes room for them at once
//   tree    := u8 head: its low three bits the kind, the rest by kind
//     (a lexed element and the end are head bytes too)
//     0 group   : delimiter (0 paren, 1 brace, 2 bracket, 3 none); varint span, stream
//     1 ident   : raw (0 or 1); varint span, text
//     2 punct   : spacing (0 alone, 1 joint); varint span, u8 char
//     3 literal : 0; varint span, text
//     4 lexed   : 0; u32 length (little-endian), UTF-8 bytes
//     6 name    : 0; varint span, varint n: an identifier with the name of
//                 the n-th (from 0) one before it in the buffer that is not
//                 raw and went with its text
//   text    := varint length, UTF-8 bytes
//   varint  := an unsigned integer in groups of seven bits, lowest first, in
//              bytes whose high bit says that another follows
//
// A span is an id into the bridge's table of the input's spans; 0 is the
// call site of the derive.
//
// The same few names come back in many identifiers that cross as trees
// (`__Field`, `mut`, a path's segments with a field's span): the bridge
// keeps each identifier it made from a text and copies it for a name that
// comes again, where it would otherwise check and intern the text anew.
//
// A lexed element is a run of trees written as source text, every one of
// them with the call-site span: the compiler lexes a run in one call, and
// gives its tokens exactly the call-site span, where it would otherwise
// take one call for each tree. Only trees that lexing gives back exactly are
// written so: not a punctuation whose Joint spacing the text cannot show
// (before anything but another punctuation), nor an invisible group, which
// has no text; a raw or non-ASCII identifier and a literal with a sign keep
// their own form too. A lexed element's length has a fixed width, so that
// the writer can fill it in once the run is written.
// A run shorter than `min_text_run` tokens (a group's delimiters count) stays
// trees: the compiler makes a source file for each lexing call, which costs
// more than the few trees it would save. A run with a literal goes as text
// all the same: a literal tree is lexed on its own by the bridge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ffi/malloc_buffer.h"
#include "syntax/token.h"

namespace ffi {

inline constexpr std::size_t min_text_run = 8;

MallocBuffer encode(const syntax::TokenStream& stream);

// Throws std::invalid_argument on a buffer that does not hold exactly one
// well-formed stream.
syntax::TokenStream decode(std::string_view buffer);

}  // namespace ffi
