//! The error trait of deserializers.

use std::fmt::Display;

use super::{Expected, Unexpected};
use crate::messages;

/// The error of a deserializer. Formats implement [`Error::custom`]; the
/// other constructors build the runtime's standard messages through it, and
/// a format may override them to keep more structure.
pub trait Error: Sized + std::error::Error {
    /// An error carrying a free-form message.
    fn custom<T: Display>(msg: T) -> Self;

    /// The input holds the wrong kind of data ("invalid type: ..., expected ...").
    fn invalid_type(unexp: Unexpected<'_>, exp: &dyn Expected) -> Self {
        Self::custom(messages::invalid_type(unexp, exp))
    }

    /// The input holds the right kind of data with an unacceptable value
    /// ("invalid value: ..., expected ...").
    fn invalid_value(unexp: Unexpected<'_>, exp: &dyn Expected) -> Self {
        Self::custom(messages::invalid_value(unexp, exp))
    }

    /// A sequence or map has the wrong number of elements
    /// ("invalid length N, expected ...").
    fn invalid_length(len: usize, exp: &dyn Expected) -> Self {
        Self::custom(messages::invalid_length(len, exp))
    }

    /// An enum variant name that is not among `expected`.
    fn unknown_variant(variant: &str, expected: &'static [&'static str]) -> Self {
        Self::custom(messages::unknown_variant(variant, expected))
    }

    /// A struct field name that is not among `expected`.
    fn unknown_field(field: &str, expected: &'static [&'static str]) -> Self {
        Self::custom(messages::unknown_field(field, expected))
    }

    /// A required struct field is absent.
    fn missing_field(field: &'static str) -> Self {
        Self::custom(messages::missing_field(field))
    }

    /// A struct field appears twice.
    fn duplicate_field(field: &'static str) -> Self {
        Self::custom(messages::duplicate_field(field))
    }
}
