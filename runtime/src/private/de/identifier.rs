//! Deserializing an unmatched identifier into the catch-all variant of a
//! field identifier enum.

use std::marker::PhantomData;

use crate::de::{Deserializer, Error, Visitor};

/// Turns the string or bytes of an identifier into a deserializer of it, so
/// that a catch-all newtype variant can hold the identifier as its field.
pub trait IdentifierDeserializer<'de, E: Error> {
    type Deserializer: Deserializer<'de, Error = E>;

    fn from(self) -> Self::Deserializer;
}

/// A deserializer of one transient string.
pub struct StrDeserializer<'a, E> {
    value: &'a str,
    error: PhantomData<E>,
}

impl<'a, 'de, E: Error> IdentifierDeserializer<'de, E> for &'a str {
    type Deserializer = StrDeserializer<'a, E>;

    fn from(self) -> Self::Deserializer {
        StrDeserializer {
            value: self,
            error: PhantomData,
        }
    }
}

impl<'a, 'de, E: Error> Deserializer<'de> for StrDeserializer<'a, E> {
    type Error = E;

    fn deserialize_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_str(self.value)
    }
}

/// A deserializer of one transient byte string.
pub struct BytesDeserializer<'a, E> {
    value: &'a [u8],
    error: PhantomData<E>,
}

impl<'a, 'de, E: Error> IdentifierDeserializer<'de, E> for &'a [u8] {
    type Deserializer = BytesDeserializer<'a, E>;

    fn from(self) -> Self::Deserializer {
        BytesDeserializer {
            value: self,
            error: PhantomData,
        }
    }
}

impl<'a, 'de, E: Error> Deserializer<'de> for BytesDeserializer<'a, E> {
    type Error = E;

    fn deserialize_any<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_bytes(self.value)
    }
}
