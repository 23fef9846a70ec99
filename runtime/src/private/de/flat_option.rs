//! A flattened `Option`: `None` when its value finds none of its entries.

use std::fmt::{self, Display};
use std::marker::PhantomData;

use crate::de::{Deserialize, Error, Expected, Unexpected};

use super::flat_map::{Entry, FlatMapDeserializer};

/// Reads a flattened `Option<T>`: `None` when reading `T` took no entry and
/// failed for a missing field, which leaves the entries for later flattened
/// fields; `Some` when it succeeded. Any other failure of `T`, such as an
/// entry of the wrong type, stays an error: reading it as `None` would drop
/// data without a word.
pub(crate) fn flattened_option<'a, 'de, T, E>(
    entries: FlatMapDeserializer<'a, 'de, E>,
) -> Result<Option<T>, E>
where
    T: Deserialize<'de>,
    E: Error,
{
    let collected = entries.0;
    let before = present(collected);
    let read = T::deserialize(FlatMapDeserializer::<Tracked<E>>(
        &mut *collected,
        PhantomData,
    ));
    match read {
        Ok(value) => Ok(Some(value)),
        Err(tracked) if tracked.missing_field && present(collected) == before => Ok(None),
        Err(tracked) => Err(tracked.error),
    }
}

fn present(entries: &[Entry<'_>]) -> usize {
    entries.iter().filter(|entry| entry.is_some()).count()
}

/// The caller's error, built by its own constructors, marked when it is a
/// missing field.
#[derive(Debug)]
struct Tracked<E> {
    error: E,
    missing_field: bool,
}

impl<E> Tracked<E> {
    fn other(error: E) -> Self {
        Tracked {
            error,
            missing_field: false,
        }
    }
}

impl<E: Display> Display for Tracked<E> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        self.error.fmt(f)
    }
}

impl<E: Error> std::error::Error for Tracked<E> {}

impl<E: Error> Error for Tracked<E> {
    fn custom<T: Display>(msg: T) -> Self {
        Tracked::other(E::custom(msg))
    }

    fn invalid_type(unexp: Unexpected<'_>, exp: &dyn Expected) -> Self {
        Tracked::other(E::invalid_type(unexp, exp))
    }

    fn invalid_value(unexp: Unexpected<'_>, exp: &dyn Expected) -> Self {
        Tracked::other(E::invalid_value(unexp, exp))
    }

    fn invalid_length(len: usize, exp: &dyn Expected) -> Self {
        Tracked::other(E::invalid_length(len, exp))
    }

    fn unknown_variant(variant: &str, expected: &'static [&'static str]) -> Self {
        Tracked::other(E::unknown_variant(variant, expected))
    }

    fn unknown_field(field: &str, expected: &'static [&'static str]) -> Self {
        Tracked::other(E::unknown_field(field, expected))
    }

    fn missing_field(field: &'static str) -> Self {
        Tracked {
            error: E::missing_field(field),
            missing_field: true,
        }
    }

    fn duplicate_field(field: &'static str) -> Self {
        Tracked::other(E::duplicate_field(field))
    }
}
