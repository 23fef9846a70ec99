//! A serialized value held in memory, to be written out later.
//!
//! Flattening a struct variant has to write the variant's fields as the value
//! of one map entry, but they arrive one call at a time with references that
//! do not outlive the call. They are recorded here and replayed, call for
//! call, into the real serializer.

use std::marker::PhantomData;

use crate::capacity::cautious;
use crate::messages;
use crate::ser::{
    Error, Serialize, SerializeMap, SerializeSeq, SerializeStruct, SerializeStructVariant,
    SerializeTuple, SerializeTupleStruct, SerializeTupleVariant, Serializer,
};

/// One recorded serializer call with everything passed to it.
#[derive(Clone, Debug, PartialEq)]
pub enum Content {
    Bool(bool),
    I8(i8),
    I16(i16),
    I32(i32),
    I64(i64),
    U8(u8),
    U16(u16),
    U32(u32),
    U64(u64),
    F32(f32),
    F64(f64),
    Char(char),
    String(String),
    Bytes(Vec<u8>),
    None,
    Some(Box<Content>),
    Unit,
    UnitStruct(&'static str),
    UnitVariant(&'static str, u32, &'static str),
    NewtypeStruct(&'static str, Box<Content>),
    NewtypeVariant(&'static str, u32, &'static str, Box<Content>),
    Seq(Vec<Content>),
    Tuple(Vec<Content>),
    TupleStruct(&'static str, Vec<Content>),
    TupleVariant(&'static str, u32, &'static str, Vec<Content>),
    Map(Vec<(Content, Content)>),
    /// Name, declared length, and the fields in order; `None` marks a field
    /// passed to `skip_field`.
    Struct(&'static str, usize, Vec<(&'static str, Option<Content>)>),
    StructVariant(
        &'static str,
        u32,
        &'static str,
        usize,
        Vec<(&'static str, Option<Content>)>,
    ),
}

impl Serialize for Content {
    fn serialize<S>(&self, serializer: S) -> Result<S::Ok, S::Error>
    where
        S: Serializer,
    {
        match self {
            Content::Bool(v) => serializer.serialize_bool(*v),
            Content::I8(v) => serializer.serialize_i8(*v),
            Content::I16(v) => serializer.serialize_i16(*v),
            Content::I32(v) => serializer.serialize_i32(*v),
            Content::I64(v) => serializer.serialize_i64(*v),
            Content::U8(v) => serializer.serialize_u8(*v),
            Content::U16(v) => serializer.serialize_u16(*v),
            Content::U32(v) => serializer.serialize_u32(*v),
            Content::U64(v) => serializer.serialize_u64(*v),
            Content::F32(v) => serializer.serialize_f32(*v),
            Content::F64(v) => serializer.serialize_f64(*v),
            Content::Char(v) => serializer.serialize_char(*v),
            Content::String(v) => serializer.serialize_str(v),
            Content::Bytes(v) => serializer.serialize_bytes(v),
            Content::None => serializer.serialize_none(),
            Content::Some(v) => serializer.serialize_some(&**v),
            Content::Unit => serializer.serialize_unit(),
            Content::UnitStruct(name) => serializer.serialize_unit_struct(name),
            Content::UnitVariant(name, index, variant) => {
                serializer.serialize_unit_variant(name, *index, variant)
            }
            Content::NewtypeStruct(name, v) => serializer.serialize_newtype_struct(name, &**v),
            Content::NewtypeVariant(name, index, variant, v) => {
                serializer.serialize_newtype_variant(name, *index, variant, &**v)
            }
            Content::Seq(elements) => {
                let mut state = serializer.serialize_seq(Some(elements.len()))?;
                for element in elements {
                    state.serialize_element(element)?;
                }
                state.end()
            }
            Content::Tuple(elements) => {
                let mut state = serializer.serialize_tuple(elements.len())?;
                for element in elements {
                    state.serialize_element(element)?;
                }
                state.end()
            }
            Content::TupleStruct(name, fields) => {
                let mut state = serializer.serialize_tuple_struct(name, fields.len())?;
                for field in fields {
                    state.serialize_field(field)?;
                }
                state.end()
            }
            Content::TupleVariant(name, index, variant, fields) => {
                let mut state =
                    serializer.serialize_tuple_variant(name, *index, variant, fields.len())?;
                for field in fields {
                    state.serialize_field(field)?;
                }
                state.end()
            }
            Content::Map(entries) => {
                let mut state = serializer.serialize_map(Some(entries.len()))?;
                for (key, value) in entries {
                    state.serialize_entry(key, value)?;
                }
                state.end()
            }
            Content::Struct(name, len, fields) => {
                let mut state = serializer.serialize_struct(name, *len)?;
                for (key, value) in fields {
                    match value {
                        Some(value) => state.serialize_field(key, value)?,
                        None => state.skip_field(key)?,
                    }
                }
                state.end()
            }
            Content::StructVariant(name, index, variant, len, fields) => {
                let mut state = serializer.serialize_struct_variant(name, *index, variant, *len)?;
                for (key, value) in fields {
                    match value {
                        Some(value) => state.serialize_field(key, value)?,
                        None => state.skip_field(key)?,
                    }
                }
                state.end()
            }
        }
    }
}

/// A serializer that records the value it is given as a [`Content`].
pub struct ContentSerializer<E> {
    error: PhantomData<E>,
}

impl<E> ContentSerializer<E> {
    pub fn new() -> Self {
        ContentSerializer { error: PhantomData }
    }
}

impl<E> Default for ContentSerializer<E> {
    fn default() -> Self {
        Self::new()
    }
}

fn record<T, E>(value: &T) -> Result<Content, E>
where
    T: ?Sized + Serialize,
    E: Error,
{
    value.serialize(ContentSerializer::<E>::new())
}

impl<E: Error> Serializer for ContentSerializer<E> {
    type Ok = Content;
    type Error = E;
    type SerializeSeq = SerializeElements<E>;
    type SerializeTuple = SerializeElements<E>;
    type SerializeTupleStruct = SerializeElements<E>;
    type SerializeTupleVariant = SerializeElements<E>;
    type SerializeMap = SerializeEntries<E>;
    type SerializeStruct = SerializeFields<E>;
    type SerializeStructVariant = SerializeFields<E>;

    fn serialize_bool(self, v: bool) -> Result<Content, E> {
        Ok(Content::Bool(v))
    }
    fn serialize_i8(self, v: i8) -> Result<Content, E> {
        Ok(Content::I8(v))
    }
    fn serialize_i16(self, v: i16) -> Result<Content, E> {
        Ok(Content::I16(v))
    }
    fn serialize_i32(self, v: i32) -> Result<Content, E> {
        Ok(Content::I32(v))
    }
    fn serialize_i64(self, v: i64) -> Result<Content, E> {
        Ok(Content::I64(v))
    }
    fn serialize_u8(self, v: u8) -> Result<Content, E> {
        Ok(Content::U8(v))
    }
    fn serialize_u16(self, v: u16) -> Result<Content, E> {
        Ok(Content::U16(v))
    }
    fn serialize_u32(self, v: u32) -> Result<Content, E> {
        Ok(Content::U32(v))
    }
    fn serialize_u64(self, v: u64) -> Result<Content, E> {
        Ok(Content::U64(v))
    }
    fn serialize_f32(self, v: f32) -> Result<Content, E> {
        Ok(Content::F32(v))
    }
    fn serialize_f64(self, v: f64) -> Result<Content, E> {
        Ok(Content::F64(v))
    }
    fn serialize_char(self, v: char) -> Result<Content, E> {
        Ok(Content::Char(v))
    }
    fn serialize_str(self, v: &str) -> Result<Content, E> {
        Ok(Content::String(v.to_owned()))
    }
    fn serialize_bytes(self, v: &[u8]) -> Result<Content, E> {
        Ok(Content::Bytes(v.to_vec()))
    }
    fn serialize_none(self) -> Result<Content, E> {
        Ok(Content::None)
    }
    fn serialize_some<T>(self, value: &T) -> Result<Content, E>
    where
        T: ?Sized + Serialize,
    {
        Ok(Content::Some(Box::new(record(value)?)))
    }
    fn serialize_unit(self) -> Result<Content, E> {
        Ok(Content::Unit)
    }
    fn serialize_unit_struct(self, name: &'static str) -> Result<Content, E> {
        Ok(Content::UnitStruct(name))
    }
    fn serialize_unit_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
    ) -> Result<Content, E> {
        Ok(Content::UnitVariant(name, variant_index, variant))
    }
    fn serialize_newtype_struct<T>(self, name: &'static str, value: &T) -> Result<Content, E>
    where
        T: ?Sized + Serialize,
    {
        Ok(Content::NewtypeStruct(name, Box::new(record(value)?)))
    }
    fn serialize_newtype_variant<T>(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        value: &T,
    ) -> Result<Content, E>
    where
        T: ?Sized + Serialize,
    {
        let value = Box::new(record(value)?);
        Ok(Content::NewtypeVariant(name, variant_index, variant, value))
    }
    fn serialize_seq(self, len: Option<usize>) -> Result<SerializeElements<E>, E> {
        Ok(SerializeElements::new(ElementsKind::Seq, len.unwrap_or(0)))
    }
    fn serialize_tuple(self, len: usize) -> Result<SerializeElements<E>, E> {
        Ok(SerializeElements::new(ElementsKind::Tuple, len))
    }
    fn serialize_tuple_struct(
        self,
        name: &'static str,
        len: usize,
    ) -> Result<SerializeElements<E>, E> {
        Ok(SerializeElements::new(ElementsKind::TupleStruct(name), len))
    }
    fn serialize_tuple_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<SerializeElements<E>, E> {
        let kind = ElementsKind::TupleVariant(name, variant_index, variant);
        Ok(SerializeElements::new(kind, len))
    }
    fn serialize_map(self, len: Option<usize>) -> Result<SerializeEntries<E>, E> {
        Ok(SerializeEntries {
            entries: Vec::with_capacity(cautious(len)),
            key: None,
            error: PhantomData,
        })
    }
    fn serialize_struct(self, name: &'static str, len: usize) -> Result<SerializeFields<E>, E> {
        Ok(SerializeFields::new(FieldsKind::Struct(name), len))
    }
    fn serialize_struct_variant(
        self,
        name: &'static str,
        variant_index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<SerializeFields<E>, E> {
        let kind = FieldsKind::StructVariant(name, variant_index, variant);
        Ok(SerializeFields::new(kind, len))
    }
}

enum ElementsKind {
    Seq,
    Tuple,
    TupleStruct(&'static str),
    TupleVariant(&'static str, u32, &'static str),
}

/// Records the elements of a sequence, tuple, tuple struct or tuple variant.
pub struct SerializeElements<E> {
    kind: ElementsKind,
    elements: Vec<Content>,
    error: PhantomData<E>,
}

impl<E: Error> SerializeElements<E> {
    fn new(kind: ElementsKind, len: usize) -> Self {
        SerializeElements {
            kind,
            elements: Vec::with_capacity(cautious(Some(len))),
            error: PhantomData,
        }
    }

    fn push<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), E> {
        self.elements.push(record(value)?);
        Ok(())
    }

    fn finish(self) -> Result<Content, E> {
        let elements = self.elements;
        Ok(match self.kind {
            ElementsKind::Seq => Content::Seq(elements),
            ElementsKind::Tuple => Content::Tuple(elements),
            ElementsKind::TupleStruct(name) => Content::TupleStruct(name, elements),
            ElementsKind::TupleVariant(name, index, variant) => {
                Content::TupleVariant(name, index, variant, elements)
            }
        })
    }
}

macro_rules! record_elements {
    ($trait:ident, $method:ident) => {
        impl<E: Error> $trait for SerializeElements<E> {
            type Ok = Content;
            type Error = E;
            fn $method<T>(&mut self, value: &T) -> Result<(), E>
            where
                T: ?Sized + Serialize,
            {
                self.push(value)
            }
            fn end(self) -> Result<Content, E> {
                self.finish()
            }
        }
    };
}

record_elements!(SerializeSeq, serialize_element);
record_elements!(SerializeTuple, serialize_element);
record_elements!(SerializeTupleStruct, serialize_field);
record_elements!(SerializeTupleVariant, serialize_field);

/// Records the entries of a map, keeping their order and any repeats.
pub struct SerializeEntries<E> {
    entries: Vec<(Content, Content)>,
    key: Option<Content>,
    error: PhantomData<E>,
}

impl<E: Error> SerializeMap for SerializeEntries<E> {
    type Ok = Content;
    type Error = E;
    fn serialize_key<T>(&mut self, key: &T) -> Result<(), E>
    where
        T: ?Sized + Serialize,
    {
        if self.key.is_some() {
            return Err(E::custom(messages::MAP_KEY_WITHOUT_VALUE));
        }
        self.key = Some(record(key)?);
        Ok(())
    }
    fn serialize_value<T>(&mut self, value: &T) -> Result<(), E>
    where
        T: ?Sized + Serialize,
    {
        let key = match self.key.take() {
            Some(key) => key,
            None => return Err(E::custom(messages::MAP_VALUE_BEFORE_KEY)),
        };
        self.entries.push((key, record(value)?));
        Ok(())
    }
    fn end(self) -> Result<Content, E> {
        if self.key.is_some() {
            return Err(E::custom(messages::MAP_KEY_WITHOUT_VALUE));
        }
        Ok(Content::Map(self.entries))
    }
}

enum FieldsKind {
    Struct(&'static str),
    StructVariant(&'static str, u32, &'static str),
}

/// Records the fields of a struct or struct variant, skipped ones included.
pub struct SerializeFields<E> {
    kind: FieldsKind,
    len: usize,
    fields: Vec<(&'static str, Option<Content>)>,
    error: PhantomData<E>,
}

impl<E: Error> SerializeFields<E> {
    fn new(kind: FieldsKind, len: usize) -> Self {
        SerializeFields {
            kind,
            len,
            fields: Vec::with_capacity(cautious(Some(len))),
            error: PhantomData,
        }
    }

    fn push<T: ?Sized + Serialize>(&mut self, key: &'static str, value: &T) -> Result<(), E> {
        self.fields.push((key, Some(record(value)?)));
        Ok(())
    }

    fn finish(self) -> Result<Content, E> {
        Ok(match self.kind {
            FieldsKind::Struct(name) => Content::Struct(name, self.len, self.fields),
            FieldsKind::StructVariant(name, index, variant) => {
                Content::StructVariant(name, index, variant, self.len, self.fields)
            }
        })
    }
}

macro_rules! record_fields {
    ($trait:ident) => {
        impl<E: Error> $trait for SerializeFields<E> {
            type Ok = Content;
            type Error = E;
            fn serialize_field<T>(&mut self, key: &'static str, value: &T) -> Result<(), E>
            where
                T: ?Sized + Serialize,
            {
                self.push(key, value)
            }
            fn skip_field(&mut self, key: &'static str) -> Result<(), E> {
                self.fields.push((key, None));
                Ok(())
            }
            fn end(self) -> Result<Content, E> {
                self.finish()
            }
        }
    };
}

record_fields!(SerializeStruct);
record_fields!(SerializeStructVariant);
