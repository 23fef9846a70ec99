//! The "invalid length" check for buffered sequences and maps that a
//! visitor did not read to the end.
//!
//! Leftovers must be an error: an untagged enum tries its variants in order,
//! and a two-element tuple variant would otherwise accept the first two
//! elements of a three-element sequence meant for a later variant.

use crate::de::Error;
use crate::messages::{self, Consumed, Noun, ELEMENT, ENTRY};

/// Fails when `remaining` elements of a sequence were left after the visitor
/// read `read` of them.
pub(crate) fn end_of_seq<E: Error>(read: usize, remaining: usize) -> Result<(), E> {
    end(read, remaining, ELEMENT, messages::IN_SEQUENCE)
}

/// Fails when `remaining` entries of a map were left after the visitor read
/// `read` of them; an entry whose key was read but not its value is left.
pub(crate) fn end_of_map<E: Error>(read: usize, remaining: usize) -> Result<(), E> {
    end(read, remaining, ENTRY, messages::IN_MAP)
}

fn end<E: Error>(read: usize, remaining: usize, unit: Noun, within: &'static str) -> Result<(), E> {
    if remaining == 0 {
        return Ok(());
    }
    let expected = Consumed {
        count: read,
        unit,
        within,
    };
    Err(E::invalid_length(read + remaining, &expected))
}
