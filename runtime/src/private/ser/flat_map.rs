//! Writing a flattened field's entries into the map of the enclosing value.

use crate::capacity::cautious;
use crate::messages;
use crate::ser::{
    Error, Serialize, SerializeMap, SerializeStruct, SerializeStructVariant, SerializeTupleVariant,
    Serializer,
};

use super::content::{Content, ContentSerializer};
use super::impossible::Impossible;

/// A serializer that adds the entries of the value it is given to the open
/// map `0`. Maps and structs contribute their entries, options and newtype
/// structs their inner value, unit and none nothing, and every variant one
/// entry keyed by the variant name: a unit variant with a unit value, a
/// newtype variant with its value, tuple and struct variants with their
/// elements or fields. This is what the flattened reader of an enum takes
/// back. Values that have no entries to give (numbers, strings, sequences,
/// tuples) are an error.
pub struct FlatMapSerializer<'a, M: 'a>(pub &'a mut M);

fn unsupported<E: Error>() -> E {
    E::custom(messages::ONLY_STRUCTS_AND_MAPS)
}

impl<'a, M> Serializer for FlatMapSerializer<'a, M>
where
    M: SerializeMap + 'a,
{
    type Ok = ();
    type Error = M::Error;
    type SerializeSeq = Impossible<(), M::Error>;
    type SerializeTuple = Impossible<(), M::Error>;
    type SerializeTupleStruct = Impossible<(), M::Error>;
    type SerializeTupleVariant = FlatMapSerializeTupleVariant<'a, M>;
    type SerializeMap = FlatMapSerializeMap<'a, M>;
    type SerializeStruct = FlatMapSerializeStruct<'a, M>;
    type SerializeStructVariant = FlatMapSerializeStructVariant<'a, M>;

    fn serialize_bool(self, _: bool) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_i8(self, _: i8) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_i16(self, _: i16) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_i32(self, _: i32) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_i64(self, _: i64) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_u8(self, _: u8) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_u16(self, _: u16) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_u32(self, _: u32) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_u64(self, _: u64) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_f32(self, _: f32) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_f64(self, _: f64) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_char(self, _: char) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_str(self, _: &str) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_bytes(self, _: &[u8]) -> Result<(), M::Error> {
        Err(unsupported())
    }
    fn serialize_none(self) -> Result<(), M::Error> {
        Ok(())
    }
    fn serialize_some<T>(self, value: &T) -> Result<(), M::Error>
    where
        T: ?Sized + Serialize,
    {
        value.serialize(self)
    }
    fn serialize_unit(self) -> Result<(), M::Error> {
        Ok(())
    }
    fn serialize_unit_struct(self, _: &'static str) -> Result<(), M::Error> {
        Ok(())
    }
    fn serialize_unit_variant(
        self,
        _: &'static str,
        _: u32,
        variant: &'static str,
    ) -> Result<(), M::Error> {
        self.0.serialize_entry(variant, &())
    }
    fn serialize_newtype_struct<T>(self, _: &'static str, value: &T) -> Result<(), M::Error>
    where
        T: ?Sized + Serialize,
    {
        value.serialize(self)
    }
    fn serialize_newtype_variant<T>(
        self,
        _: &'static str,
        _: u32,
        variant: &'static str,
        value: &T,
    ) -> Result<(), M::Error>
    where
        T: ?Sized + Serialize,
    {
        self.0.serialize_entry(variant, value)
    }
    fn serialize_seq(self, _: Option<usize>) -> Result<Self::SerializeSeq, M::Error> {
        Err(unsupported())
    }
    fn serialize_tuple(self, _: usize) -> Result<Self::SerializeTuple, M::Error> {
        Err(unsupported())
    }
    fn serialize_tuple_struct(
        self,
        _: &'static str,
        _: usize,
    ) -> Result<Self::SerializeTupleStruct, M::Error> {
        Err(unsupported())
    }
    fn serialize_tuple_variant(
        self,
        _: &'static str,
        _: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<Self::SerializeTupleVariant, M::Error> {
        Ok(FlatMapSerializeTupleVariant {
            map: self.0,
            variant,
            elements: Vec::with_capacity(cautious(Some(len))),
        })
    }
    fn serialize_map(self, _: Option<usize>) -> Result<Self::SerializeMap, M::Error> {
        Ok(FlatMapSerializeMap(self.0))
    }
    fn serialize_struct(
        self,
        _: &'static str,
        _: usize,
    ) -> Result<Self::SerializeStruct, M::Error> {
        Ok(FlatMapSerializeStruct(self.0))
    }
    fn serialize_struct_variant(
        self,
        _: &'static str,
        _: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<Self::SerializeStructVariant, M::Error> {
        Ok(FlatMapSerializeStructVariant {
            map: self.0,
            variant,
            len,
            fields: Vec::with_capacity(cautious(Some(len))),
        })
    }
}

/// The entries of a flattened map, written straight into the outer map.
pub struct FlatMapSerializeMap<'a, M: 'a>(&'a mut M);

impl<'a, M> SerializeMap for FlatMapSerializeMap<'a, M>
where
    M: SerializeMap + 'a,
{
    type Ok = ();
    type Error = M::Error;
    fn serialize_key<T>(&mut self, key: &T) -> Result<(), M::Error>
    where
        T: ?Sized + Serialize,
    {
        self.0.serialize_key(key)
    }
    fn serialize_value<T>(&mut self, value: &T) -> Result<(), M::Error>
    where
        T: ?Sized + Serialize,
    {
        self.0.serialize_value(value)
    }
    fn serialize_entry<K, V>(&mut self, key: &K, value: &V) -> Result<(), M::Error>
    where
        K: ?Sized + Serialize,
        V: ?Sized + Serialize,
    {
        self.0.serialize_entry(key, value)
    }
    fn end(self) -> Result<(), M::Error> {
        Ok(())
    }
}

/// The fields of a flattened struct, each written as an entry of the outer map.
pub struct FlatMapSerializeStruct<'a, M: 'a>(&'a mut M);

impl<'a, M> SerializeStruct for FlatMapSerializeStruct<'a, M>
where
    M: SerializeMap + 'a,
{
    type Ok = ();
    type Error = M::Error;
    fn serialize_field<T>(&mut self, key: &'static str, value: &T) -> Result<(), M::Error>
    where
        T: ?Sized + Serialize,
    {
        self.0.serialize_entry(key, value)
    }
    fn end(self) -> Result<(), M::Error> {
        Ok(())
    }
}

/// The fields of a flattened struct variant. They become the value of one
/// entry keyed by the variant name, so they are recorded until `end` and
/// then written as a struct of that name.
pub struct FlatMapSerializeStructVariant<'a, M: 'a> {
    map: &'a mut M,
    variant: &'static str,
    len: usize,
    fields: Vec<(&'static str, Option<Content>)>,
}

impl<'a, M> SerializeStructVariant for FlatMapSerializeStructVariant<'a, M>
where
    M: SerializeMap + 'a,
{
    type Ok = ();
    type Error = M::Error;
    fn serialize_field<T>(&mut self, key: &'static str, value: &T) -> Result<(), M::Error>
    where
        T: ?Sized + Serialize,
    {
        let value = value.serialize(ContentSerializer::<M::Error>::new())?;
        self.fields.push((key, Some(value)));
        Ok(())
    }
    fn skip_field(&mut self, key: &'static str) -> Result<(), M::Error> {
        self.fields.push((key, None));
        Ok(())
    }
    fn end(self) -> Result<(), M::Error> {
        let fields = Content::Struct(self.variant, self.len, self.fields);
        self.map.serialize_entry(self.variant, &fields)
    }
}

/// The elements of a flattened tuple variant. Like the fields of a struct
/// variant, they become the value of one entry keyed by the variant name,
/// written at `end` as a tuple struct of that name.
pub struct FlatMapSerializeTupleVariant<'a, M: 'a> {
    map: &'a mut M,
    variant: &'static str,
    elements: Vec<Content>,
}

impl<'a, M> SerializeTupleVariant for FlatMapSerializeTupleVariant<'a, M>
where
    M: SerializeMap + 'a,
{
    type Ok = ();
    type Error = M::Error;
    fn serialize_field<T>(&mut self, value: &T) -> Result<(), M::Error>
    where
        T: ?Sized + Serialize,
    {
        let value = value.serialize(ContentSerializer::<M::Error>::new())?;
        self.elements.push(value);
        Ok(())
    }
    fn end(self) -> Result<(), M::Error> {
        let elements = Content::TupleStruct(self.variant, self.elements);
        self.map.serialize_entry(self.variant, &elements)
    }
}
