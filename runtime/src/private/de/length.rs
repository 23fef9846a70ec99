//! The "invalid length" check for buffered sequences and maps that a
//! visitor did not read to the end.
//!
//! Leftovers must be an error: an untagged enum tries its variants in order,
//! and a two-element tuple variant would otherwise accept the first two
//! elements of a three-element sequence meant for a later variant.

use std::fmt;

use crate::de::{Error, Expected};

struct ElementsRead {
    count: usize,
    container: &'static str,
}

impl Expected for ElementsRead {
    fn fmt(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result {
        if self.count == 1 {
            write!(formatter, "1 element in {}", self.container)
        } else {
            write!(formatter, "{} elements in {}", self.count, self.container)
        }
    }
}

/// Fails when `remaining` elements of a sequence were left after the visitor
/// read `read` of them.
pub(crate) fn end_of_seq<E: Error>(read: usize, remaining: usize) -> Result<(), E> {
    end(read, remaining, "sequence")
}

/// Fails when `remaining` entries of a map were left after the visitor read
/// `read` of them.
pub(crate) fn end_of_map<E: Error>(read: usize, remaining: usize) -> Result<(), E> {
    end(read, remaining, "map")
}

fn end<E: Error>(read: usize, remaining: usize, container: &'static str) -> Result<(), E> {
    if remaining == 0 {
        return Ok(());
    }
    let expected = ElementsRead {
        count: read,
        container,
    };
    Err(E::invalid_length(read + remaining, &expected))
}
