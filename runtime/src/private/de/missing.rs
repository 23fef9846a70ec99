//! The value of a field that the input left out.

use std::marker::PhantomData;

use crate::de::{Deserialize, Deserializer, Error, Visitor};

/// What a field of type `V` is when the input has no entry for it: an
/// optional field is `None`, anything else the missing-field error.
pub fn missing_field<'de, V, E>(field: &'static str) -> Result<V, E>
where
    V: Deserialize<'de>,
    E: Error,
{
    V::deserialize(MissingFieldDeserializer::<E> {
        field,
        error: PhantomData,
    })
}

struct MissingFieldDeserializer<E> {
    field: &'static str,
    error: PhantomData<E>,
}

impl<'de, E: Error> Deserializer<'de> for MissingFieldDeserializer<E> {
    type Error = E;

    fn deserialize_any<V>(self, _visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        Err(E::missing_field(self.field))
    }

    fn deserialize_option<V>(self, visitor: V) -> Result<V::Value, E>
    where
        V: Visitor<'de>,
    {
        visitor.visit_none()
    }
}
