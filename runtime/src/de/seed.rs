//! The seed that carries no state: a plain `Deserialize`.

use std::marker::PhantomData;

use super::{Deserialize, DeserializeSeed, Deserializer};

impl<'de, T> DeserializeSeed<'de> for PhantomData<T>
where
    T: Deserialize<'de>,
{
    type Value = T;

    #[inline]
    fn deserialize<D>(self, deserializer: D) -> Result<T, D::Error>
    where
        D: Deserializer<'de>,
    {
        T::deserialize(deserializer)
    }
}
