//! Helpers that only generated code names; not a public interface.
//!
//! Messages these helpers write themselves (other errors come from the
//! standard constructors of `de::Error`):
//!
//! - "can only flatten structs and maps": a flattened field whose value has
//!   no entries to give (serializing) or asks for something other than a
//!   map, struct, option, unit, newtype or enum (deserializing);
//! - "no variant of enum E found in flattened data": no entry names a variant
//!   of a flattened enum;
//! - "cannot serialize tagged newtype variant E::V containing ..." (an
//!   integer, a string, a sequence, none, ...): an internally tagged newtype
//!   variant whose value cannot carry the tag entry;
//! - "invalid length N, expected K elements in sequence" (or "in map", and
//!   "1 element"): a buffered sequence or map that a visitor left unfinished;
//! - "invalid value: map, expected map with a single key" and
//!   "invalid type: ..., expected string or map": a buffered enum that is
//!   neither a variant name nor a one-entry map;
//! - "unknown field `x`, expected one of `tag`, `content`": a key of an
//!   adjacently tagged enum that refuses unknown fields.

pub mod de;
pub mod ser;
