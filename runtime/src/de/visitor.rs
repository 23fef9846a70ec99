//! The callbacks through which a deserializer hands over what it found.

use std::fmt;

use super::{Deserializer, EnumAccess, Error, MapAccess, SeqAccess, Unexpected};
use crate::private::de::FlatMapDeserializer;

/// Receives one value from a deserializer.
///
/// Only `expecting` is required. The narrow visits forward to the wide ones
/// (`visit_u8` to `visit_u64`, `visit_char` to `visit_str`, the borrowed and
/// owned string and byte visits to `visit_str` and `visit_bytes`), so a
/// visitor that accepts any unsigned integer implements `visit_u64` alone.
/// A visit that is not implemented fails with an invalid-type error naming
/// what the input held and what the visitor expected.
pub trait Visitor<'de>: Sized {
    /// What the visitor produces.
    type Value;

    /// Writes what this visitor expects, completing "expected ...".
    fn expecting(&self, formatter: &mut fmt::Formatter<'_>) -> fmt::Result;

    /// A `bool`; by default refused.
    fn visit_bool<E>(self, v: bool) -> Result<Self::Value, E>
    where
        E: Error,
    {
        Err(E::invalid_type(Unexpected::Bool(v), &self))
    }

    /// A `i8`; by default passed on to `visit_i64`.
    fn visit_i8<E>(self, v: i8) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_i64(i64::from(v))
    }

    /// A `i16`; by default passed on to `visit_i64`.
    fn visit_i16<E>(self, v: i16) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_i64(i64::from(v))
    }

    /// A `i32`; by default passed on to `visit_i64`.
    fn visit_i32<E>(self, v: i32) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_i64(i64::from(v))
    }

    /// A `i64`; by default refused.
    fn visit_i64<E>(self, v: i64) -> Result<Self::Value, E>
    where
        E: Error,
    {
        Err(E::invalid_type(Unexpected::Signed(v), &self))
    }

    /// A `u8`; by default passed on to `visit_u64`.
    fn visit_u8<E>(self, v: u8) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_u64(u64::from(v))
    }

    /// A `u16`; by default passed on to `visit_u64`.
    fn visit_u16<E>(self, v: u16) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_u64(u64::from(v))
    }

    /// A `u32`; by default passed on to `visit_u64`.
    fn visit_u32<E>(self, v: u32) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_u64(u64::from(v))
    }

    /// A `u64`; by default refused.
    fn visit_u64<E>(self, v: u64) -> Result<Self::Value, E>
    where
        E: Error,
    {
        Err(E::invalid_type(Unexpected::Unsigned(v), &self))
    }

    /// A `f32`; by default passed on to `visit_f64`.
    fn visit_f32<E>(self, v: f32) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_f64(f64::from(v))
    }

    /// A `f64`; by default refused.
    fn visit_f64<E>(self, v: f64) -> Result<Self::Value, E>
    where
        E: Error,
    {
        Err(E::invalid_type(Unexpected::Float(v), &self))
    }

    /// A `char`; by default passed on to `visit_str`.
    fn visit_char<E>(self, v: char) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_str(v.encode_utf8(&mut [0u8; 4]))
    }

    /// A string that lives only for this call.
    fn visit_str<E>(self, v: &str) -> Result<Self::Value, E>
    where
        E: Error,
    {
        Err(E::invalid_type(Unexpected::Str(v), &self))
    }

    /// A string borrowed from the input, which the value may keep.
    fn visit_borrowed_str<E>(self, v: &'de str) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_str(v)
    }

    /// A string handed over to the visitor.
    fn visit_string<E>(self, v: String) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_str(&v)
    }

    /// Bytes that live only for this call.
    fn visit_bytes<E>(self, v: &[u8]) -> Result<Self::Value, E>
    where
        E: Error,
    {
        Err(E::invalid_type(Unexpected::Bytes(v), &self))
    }

    /// Bytes borrowed from the input, which the value may keep.
    fn visit_borrowed_bytes<E>(self, v: &'de [u8]) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_bytes(v)
    }

    /// Bytes handed over to the visitor.
    fn visit_byte_buf<E>(self, v: Vec<u8>) -> Result<Self::Value, E>
    where
        E: Error,
    {
        self.visit_bytes(&v)
    }

    /// An absent optional value; refused by default.
    fn visit_none<E>(self) -> Result<Self::Value, E>
    where
        E: Error,
    {
        Err(E::invalid_type(Unexpected::Option, &self))
    }

    /// A present optional value, read from `deserializer`; refused by
    /// default.
    fn visit_some<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        let _ = deserializer;
        Err(D::Error::invalid_type(Unexpected::Option, &self))
    }

    /// The unit value; refused by default.
    fn visit_unit<E>(self) -> Result<Self::Value, E>
    where
        E: Error,
    {
        Err(E::invalid_type(Unexpected::Unit, &self))
    }

    /// A newtype struct, whose value is read from `deserializer`; refused by
    /// default.
    fn visit_newtype_struct<D>(self, deserializer: D) -> Result<Self::Value, D::Error>
    where
        D: Deserializer<'de>,
    {
        let _ = deserializer;
        Err(D::Error::invalid_type(Unexpected::NewtypeStruct, &self))
    }

    /// A sequence, read element by element through `seq`; refused by default.
    fn visit_seq<A>(self, seq: A) -> Result<Self::Value, A::Error>
    where
        A: SeqAccess<'de>,
    {
        let _ = seq;
        Err(A::Error::invalid_type(Unexpected::Seq, &self))
    }

    /// A map, read entry by entry through `map`; refused by default.
    fn visit_map<A>(self, map: A) -> Result<Self::Value, A::Error>
    where
        A: MapAccess<'de>,
    {
        let _ = map;
        Err(A::Error::invalid_type(Unexpected::Map, &self))
    }

    /// An enum value, read through `data`; refused by default.
    fn visit_enum<A>(self, data: A) -> Result<Self::Value, A::Error>
    where
        A: EnumAccess<'de>,
    {
        let _ = data;
        Err(A::Error::invalid_type(Unexpected::Enum, &self))
    }

    /// How an optional value is read from the entries collected for a
    /// flattened field. Only the visitor of `Option` overrides it, to be
    /// `None` when its value finds none of its entries; any other visitor
    /// asking for an option is given `Some` of the entries.
    #[doc(hidden)]
    fn __private_visit_flattened_option<'a, E>(
        self,
        entries: FlatMapDeserializer<'a, 'de, E>,
    ) -> Result<Self::Value, E>
    where
        'de: 'a,
        E: Error,
    {
        self.visit_some(entries)
    }
}
