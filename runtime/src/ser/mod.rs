//! The serializing half of the data model.
//!
//! A [`Serialize`] type describes itself to a [`Serializer`] by calling
//! exactly one of its `serialize_*` methods. Compound values (sequences,
//! tuples, maps, structs and their variant forms) open a state object, feed
//! it one element or field at a time and close it with `end`.

mod impls;

use std::fmt::Display;

/// The error of a serializer: anything it reports, plus messages raised by
/// the values being serialized.
pub trait Error: Sized + std::error::Error {
    /// An error carrying a free-form message.
    fn custom<T: Display>(msg: T) -> Self;
}

/// A value that can describe itself to any [`Serializer`].
pub trait Serialize {
    /// Drives `serializer` through this value.
    fn serialize<S>(&self, serializer: S) -> Result<S::Ok, S::Error>
    where
        S: Serializer;
}

/// A data format that values describe themselves to.
///
/// Every method takes the serializer by value: one serializer serializes one
/// value. Names are `&'static str` because they come from type definitions;
/// variant indices are the variant's position in its enum.
pub trait Serializer: Sized {
    /// What a successful serialization produces.
    type Ok;
    /// What a failed serialization reports.
    type Error: Error;

    /// State of an open sequence.
    type SerializeSeq: SerializeSeq<Ok = Self::Ok, Error = Self::Error>;
    /// State of an open tuple.
    type SerializeTuple: SerializeTuple<Ok = Self::Ok, Error = Self::Error>;
    /// State of an open tuple struct.
    type SerializeTupleStruct: SerializeTupleStruct<Ok = Self::Ok, Error = Self::Error>;
    /// State of an open tuple variant.
    type SerializeTupleVariant: SerializeTupleVariant<Ok = Self::Ok, Error = Self::Error>;
    /// State of an open map.
    type SerializeMap: SerializeMap<Ok = Self::Ok, Error = Self::Error>;
    /// State of an open struct.
    type SerializeStruct: SerializeStruct<Ok = Self::Ok, Error = Self::Error>;
    /// State of an open struct variant.
    type SerializeStructVariant: SerializeStructVariant<Ok = Self::Ok, Error = Self::Error>;

    /// A `bool`.
    fn serialize_bool(self, v: bool) -> Result<Self::Ok, Self::Error>;
    /// A `i8`.
    fn serialize_i8(self, v: i8) -> Result<Self::Ok, Self::Error>;
    /// A `i16`.
    fn serialize_i16(self, v: i16) -> Result<Self::Ok, Self::Error>;
    /// A `i32`.
    fn serialize_i32(self, v: i32) -> Result<Self::Ok, Self::Error>;
    /// A `i64`.
    fn serialize_i64(self, v: i64) -> Result<Self::Ok, Self::Error>;
    /// A `u8`.
    fn serialize_u8(self, v: u8) -> Result<Self::Ok, Self::Error>;
    /// A `u16`.
    fn serialize_u16(self, v: u16) -> Result<Self::Ok, Self::Error>;
    /// A `u32`.
    fn serialize_u32(self, v: u32) -> Result<Self::Ok, Self::Error>;
    /// A `u64`.
    fn serialize_u64(self, v: u64) -> Result<Self::Ok, Self::Error>;
    /// A `f32`.
    fn serialize_f32(self, v: f32) -> Result<Self::Ok, Self::Error>;
    /// A `f64`.
    fn serialize_f64(self, v: f64) -> Result<Self::Ok, Self::Error>;
    /// A `char`.
    fn serialize_char(self, v: char) -> Result<Self::Ok, Self::Error>;
    /// A string.
    fn serialize_str(self, v: &str) -> Result<Self::Ok, Self::Error>;
    /// A byte array, as distinct from a sequence of `u8`.
    fn serialize_bytes(self, v: &[u8]) -> Result<Self::Ok, Self::Error>;

    /// An absent optional value.
    fn serialize_none(self) -> Result<Self::Ok, Self::Error>;
    /// A present optional value.
    fn serialize_some<T>(self, value: &T) -> Result<Self::Ok, Self::Error>
    where
        T: ?Sized + Serialize;

    /// The unit value `()`.
    fn serialize_unit(self) -> Result<Self::Ok, Self::Error>;
    /// A unit struct such as `struct Marker;`.
    fn serialize_unit_struct(self, name: &'static str) -> Result<Self::Ok, Self::Error>;
    /// A unit variant such as `E::A`.
    fn serialize_unit_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
    ) -> Result<Self::Ok, Self::Error>;
    /// A newtype struct such as `struct Meters(f64);`.
    fn serialize_newtype_struct<T>(
        self,
        name: &'static str,
        value: &T,
    ) -> Result<Self::Ok, Self::Error>
    where
        T: ?Sized + Serialize;
    /// A newtype variant such as `E::N(u8)`.
    fn serialize_newtype_variant<T>(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        value: &T,
    ) -> Result<Self::Ok, Self::Error>
    where
        T: ?Sized + Serialize;

    /// Opens a sequence; `len` is the element count when known up front.
    fn serialize_seq(self, len: Option<usize>) -> Result<Self::SerializeSeq, Self::Error>;
    /// Opens a tuple of exactly `len` elements.
    fn serialize_tuple(self, len: usize) -> Result<Self::SerializeTuple, Self::Error>;
    /// Opens a tuple struct of exactly `len` fields.
    fn serialize_tuple_struct(
        self,
        name: &'static str,
        len: usize,
    ) -> Result<Self::SerializeTupleStruct, Self::Error>;
    /// Opens a tuple variant of exactly `len` fields.
    fn serialize_tuple_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<Self::SerializeTupleVariant, Self::Error>;
    /// Opens a map; `len` is the entry count when known up front.
    fn serialize_map(self, len: Option<usize>) -> Result<Self::SerializeMap, Self::Error>;
    /// Opens a struct of exactly `len` written fields (skipped ones not counted).
    fn serialize_struct(
        self,
        name: &'static str,
        len: usize,
    ) -> Result<Self::SerializeStruct, Self::Error>;
    /// Opens a struct variant of exactly `len` written fields.
    fn serialize_struct_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<Self::SerializeStructVariant, Self::Error>;
}

/// An open sequence.
pub trait SerializeSeq {
    /// As [`Serializer::Ok`]: what closing it produces.
    type Ok;
    /// As [`Serializer::Error`].
    type Error: Error;
    /// Writes the next element.
    fn serialize_element<T>(&mut self, value: &T) -> Result<(), Self::Error>
    where
        T: ?Sized + Serialize;
    /// Closes the value and gives the serializer's result.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// An open tuple.
pub trait SerializeTuple {
    /// As [`Serializer::Ok`]: what closing it produces.
    type Ok;
    /// As [`Serializer::Error`].
    type Error: Error;
    /// Writes the next element.
    fn serialize_element<T>(&mut self, value: &T) -> Result<(), Self::Error>
    where
        T: ?Sized + Serialize;
    /// Closes the value and gives the serializer's result.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// An open tuple struct.
pub trait SerializeTupleStruct {
    /// As [`Serializer::Ok`]: what closing it produces.
    type Ok;
    /// As [`Serializer::Error`].
    type Error: Error;
    /// Writes the next positional field.
    fn serialize_field<T>(&mut self, value: &T) -> Result<(), Self::Error>
    where
        T: ?Sized + Serialize;
    /// Closes the value and gives the serializer's result.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// An open tuple variant.
pub trait SerializeTupleVariant {
    /// As [`Serializer::Ok`]: what closing it produces.
    type Ok;
    /// As [`Serializer::Error`].
    type Error: Error;
    /// Writes the next positional field.
    fn serialize_field<T>(&mut self, value: &T) -> Result<(), Self::Error>
    where
        T: ?Sized + Serialize;
    /// Closes the value and gives the serializer's result.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// An open map. Entries are written either whole (`serialize_entry`) or as a
/// key followed by its value.
pub trait SerializeMap {
    /// As [`Serializer::Ok`]: what closing it produces.
    type Ok;
    /// As [`Serializer::Error`].
    type Error: Error;
    /// Writes the key of the next entry; its value must follow.
    fn serialize_key<T>(&mut self, key: &T) -> Result<(), Self::Error>
    where
        T: ?Sized + Serialize;
    /// Writes the value of the key written last.
    fn serialize_value<T>(&mut self, value: &T) -> Result<(), Self::Error>
    where
        T: ?Sized + Serialize;
    /// Writes a whole entry: by default its key, then its value.
    fn serialize_entry<K, V>(&mut self, key: &K, value: &V) -> Result<(), Self::Error>
    where
        K: ?Sized + Serialize,
        V: ?Sized + Serialize,
    {
        self.serialize_key(key)?;
        self.serialize_value(value)
    }
    /// Closes the value and gives the serializer's result.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// An open struct.
pub trait SerializeStruct {
    /// As [`Serializer::Ok`]: what closing it produces.
    type Ok;
    /// As [`Serializer::Error`].
    type Error: Error;
    /// Writes the field named `key`.
    fn serialize_field<T>(&mut self, key: &'static str, value: &T) -> Result<(), Self::Error>
    where
        T: ?Sized + Serialize;
    /// Tells the format that a field was left out on purpose; most formats
    /// have nothing to record.
    fn skip_field(&mut self, key: &'static str) -> Result<(), Self::Error> {
        let _ = key;
        Ok(())
    }
    /// Closes the value and gives the serializer's result.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}

/// An open struct variant.
pub trait SerializeStructVariant {
    /// As [`Serializer::Ok`]: what closing it produces.
    type Ok;
    /// As [`Serializer::Error`].
    type Error: Error;
    /// Writes the field named `key`.
    fn serialize_field<T>(&mut self, key: &'static str, value: &T) -> Result<(), Self::Error>
    where
        T: ?Sized + Serialize;
    /// As [`SerializeStruct::skip_field`].
    fn skip_field(&mut self, key: &'static str) -> Result<(), Self::Error> {
        let _ = key;
        Ok(())
    }
    /// Closes the value and gives the serializer's result.
    fn end(self) -> Result<Self::Ok, Self::Error>;
}
