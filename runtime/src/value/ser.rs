//! The serializer that builds a [`Value`].

use super::{Error, Value};
use crate::capacity::cautious;
use crate::messages::{self, Compound, Noun, ELEMENT, ENTRY, FIELD};
use crate::ser::{self, Error as _, Serialize};

/// Builds the [`Value`] of whatever is serialized into it.
#[derive(Clone, Copy, Debug, Default)]
pub struct ValueSerializer;

impl ser::Serializer for ValueSerializer {
    type Ok = Value;
    type Error = Error;
    type SerializeSeq = SeqState;
    type SerializeTuple = SeqState;
    type SerializeTupleStruct = SeqState;
    type SerializeTupleVariant = SeqState;
    type SerializeMap = MapState;
    type SerializeStruct = StructState;
    type SerializeStructVariant = StructState;

    fn serialize_bool(self, v: bool) -> Result<Value, Error> {
        Ok(Value::Bool(v))
    }
    fn serialize_i8(self, v: i8) -> Result<Value, Error> {
        Ok(Value::I8(v))
    }
    fn serialize_i16(self, v: i16) -> Result<Value, Error> {
        Ok(Value::I16(v))
    }
    fn serialize_i32(self, v: i32) -> Result<Value, Error> {
        Ok(Value::I32(v))
    }
    fn serialize_i64(self, v: i64) -> Result<Value, Error> {
        Ok(Value::I64(v))
    }
    fn serialize_u8(self, v: u8) -> Result<Value, Error> {
        Ok(Value::U8(v))
    }
    fn serialize_u16(self, v: u16) -> Result<Value, Error> {
        Ok(Value::U16(v))
    }
    fn serialize_u32(self, v: u32) -> Result<Value, Error> {
        Ok(Value::U32(v))
    }
    fn serialize_u64(self, v: u64) -> Result<Value, Error> {
        Ok(Value::U64(v))
    }
    fn serialize_f32(self, v: f32) -> Result<Value, Error> {
        Ok(Value::F32(v))
    }
    fn serialize_f64(self, v: f64) -> Result<Value, Error> {
        Ok(Value::F64(v))
    }
    fn serialize_char(self, v: char) -> Result<Value, Error> {
        Ok(Value::Char(v))
    }
    fn serialize_str(self, v: &str) -> Result<Value, Error> {
        Ok(Value::Str(v.to_owned()))
    }
    fn serialize_bytes(self, v: &[u8]) -> Result<Value, Error> {
        Ok(Value::Bytes(v.to_vec()))
    }

    fn serialize_none(self) -> Result<Value, Error> {
        Ok(Value::None)
    }
    fn serialize_some<T: ?Sized + Serialize>(self, value: &T) -> Result<Value, Error> {
        Ok(Value::Some(Box::new(value.serialize(self)?)))
    }

    fn serialize_unit(self) -> Result<Value, Error> {
        Ok(Value::Unit)
    }
    fn serialize_unit_struct(self, name: &'static str) -> Result<Value, Error> {
        Ok(Value::UnitStruct(name))
    }
    fn serialize_unit_variant(
        self,
        name: &'static str,
        index: u32,
        variant: &'static str,
    ) -> Result<Value, Error> {
        Ok(Value::UnitVariant {
            name,
            index,
            variant,
        })
    }
    fn serialize_newtype_struct<T: ?Sized + Serialize>(
        self,
        name: &'static str,
        value: &T,
    ) -> Result<Value, Error> {
        Ok(Value::NewtypeStruct(name, Box::new(value.serialize(self)?)))
    }
    fn serialize_newtype_variant<T: ?Sized + Serialize>(
        self,
        name: &'static str,
        index: u32,
        variant: &'static str,
        value: &T,
    ) -> Result<Value, Error> {
        let value = Box::new(value.serialize(self)?);
        Ok(Value::NewtypeVariant {
            name,
            index,
            variant,
            value,
        })
    }

    fn serialize_seq(self, len: Option<usize>) -> Result<SeqState, Error> {
        Ok(SeqState::new(SeqKind::Seq, len))
    }
    fn serialize_tuple(self, len: usize) -> Result<SeqState, Error> {
        Ok(SeqState::new(SeqKind::Tuple, Some(len)))
    }
    fn serialize_tuple_struct(self, name: &'static str, len: usize) -> Result<SeqState, Error> {
        Ok(SeqState::new(SeqKind::TupleStruct(name), Some(len)))
    }
    fn serialize_tuple_variant(
        self,
        name: &'static str,
        index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<SeqState, Error> {
        Ok(SeqState::new(
            SeqKind::TupleVariant {
                name,
                index,
                variant,
            },
            Some(len),
        ))
    }
    fn serialize_map(self, len: Option<usize>) -> Result<MapState, Error> {
        Ok(MapState {
            declared: len,
            entries: Vec::new(),
            key: None,
        })
    }
    fn serialize_struct(self, name: &'static str, len: usize) -> Result<StructState, Error> {
        Ok(StructState::new(StructKind::Struct(name), len))
    }
    fn serialize_struct_variant(
        self,
        name: &'static str,
        index: u32,
        variant: &'static str,
        len: usize,
    ) -> Result<StructState, Error> {
        Ok(StructState::new(
            StructKind::Variant {
                name,
                index,
                variant,
            },
            len,
        ))
    }
}

fn check_length(
    what: Compound,
    unit: Noun,
    declared: Option<usize>,
    written: usize,
) -> Result<(), Error> {
    match declared {
        Some(declared) if declared != written => Err(Error::custom(messages::length_mismatch(
            &what, unit, declared, written,
        ))),
        _ => Ok(()),
    }
}

#[derive(Clone, Copy, Debug)]
enum SeqKind {
    Seq,
    Tuple,
    TupleStruct(&'static str),
    TupleVariant {
        name: &'static str,
        index: u32,
        variant: &'static str,
    },
}

impl SeqKind {
    fn compound(self) -> Compound {
        match self {
            SeqKind::Seq => Compound::Seq,
            SeqKind::Tuple => Compound::Tuple,
            SeqKind::TupleStruct(name) => Compound::TupleStruct(name),
            SeqKind::TupleVariant { name, variant, .. } => Compound::TupleVariant(name, variant),
        }
    }
}

/// An open sequence, tuple, tuple struct or tuple variant.
#[derive(Debug)]
pub struct SeqState {
    kind: SeqKind,
    declared: Option<usize>,
    items: Vec<Value>,
}

impl SeqState {
    fn new(kind: SeqKind, declared: Option<usize>) -> Self {
        let items = Vec::with_capacity(cautious(declared));
        SeqState {
            kind,
            declared,
            items,
        }
    }

    fn push<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.items.push(value.serialize(ValueSerializer)?);
        Ok(())
    }

    fn finish(self) -> Result<Value, Error> {
        let unit = match self.kind {
            SeqKind::Seq | SeqKind::Tuple => ELEMENT,
            SeqKind::TupleStruct(_) | SeqKind::TupleVariant { .. } => FIELD,
        };
        check_length(self.kind.compound(), unit, self.declared, self.items.len())?;
        Ok(match self.kind {
            SeqKind::Seq => Value::Seq(self.items),
            SeqKind::Tuple => Value::Tuple(self.items),
            SeqKind::TupleStruct(name) => Value::TupleStruct(name, self.items),
            SeqKind::TupleVariant {
                name,
                index,
                variant,
            } => Value::TupleVariant {
                name,
                index,
                variant,
                fields: self.items,
            },
        })
    }
}

impl ser::SerializeSeq for SeqState {
    type Ok = Value;
    type Error = Error;
    fn serialize_element<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.push(value)
    }
    fn end(self) -> Result<Value, Error> {
        self.finish()
    }
}

impl ser::SerializeTuple for SeqState {
    type Ok = Value;
    type Error = Error;
    fn serialize_element<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.push(value)
    }
    fn end(self) -> Result<Value, Error> {
        self.finish()
    }
}

impl ser::SerializeTupleStruct for SeqState {
    type Ok = Value;
    type Error = Error;
    fn serialize_field<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.push(value)
    }
    fn end(self) -> Result<Value, Error> {
        self.finish()
    }
}

impl ser::SerializeTupleVariant for SeqState {
    type Ok = Value;
    type Error = Error;
    fn serialize_field<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        self.push(value)
    }
    fn end(self) -> Result<Value, Error> {
        self.finish()
    }
}

/// An open map.
#[derive(Debug)]
pub struct MapState {
    declared: Option<usize>,
    entries: Vec<(Value, Value)>,
    key: Option<Value>,
}

impl ser::SerializeMap for MapState {
    type Ok = Value;
    type Error = Error;

    fn serialize_key<T: ?Sized + Serialize>(&mut self, key: &T) -> Result<(), Error> {
        if self.key.is_some() {
            return Err(Error::custom(messages::MAP_KEY_WITHOUT_VALUE));
        }
        self.key = Some(key.serialize(ValueSerializer)?);
        Ok(())
    }

    fn serialize_value<T: ?Sized + Serialize>(&mut self, value: &T) -> Result<(), Error> {
        let Some(key) = self.key.take() else {
            return Err(Error::custom(messages::MAP_VALUE_BEFORE_KEY));
        };
        self.entries.push((key, value.serialize(ValueSerializer)?));
        Ok(())
    }

    fn end(self) -> Result<Value, Error> {
        if self.key.is_some() {
            return Err(Error::custom(messages::MAP_KEY_WITHOUT_VALUE));
        }
        check_length(Compound::Map, ENTRY, self.declared, self.entries.len())?;
        Ok(Value::Map(self.entries))
    }
}

#[derive(Clone, Copy, Debug)]
enum StructKind {
    Struct(&'static str),
    Variant {
        name: &'static str,
        index: u32,
        variant: &'static str,
    },
}

impl StructKind {
    fn compound(self) -> Compound {
        match self {
            StructKind::Struct(name) => Compound::Struct(name),
            StructKind::Variant { name, variant, .. } => Compound::StructVariant(name, variant),
        }
    }
}

/// An open struct or struct variant.
#[derive(Debug)]
pub struct StructState {
    kind: StructKind,
    declared: usize,
    fields: Vec<(&'static str, Value)>,
    skipped: Vec<&'static str>,
}

impl StructState {
    fn new(kind: StructKind, declared: usize) -> Self {
        let fields = Vec::with_capacity(cautious(Some(declared)));
        StructState {
            kind,
            declared,
            fields,
            skipped: Vec::new(),
        }
    }

    fn push<T: ?Sized + Serialize>(&mut self, key: &'static str, value: &T) -> Result<(), Error> {
        self.fields.push((key, value.serialize(ValueSerializer)?));
        Ok(())
    }

    fn skip(&mut self, key: &'static str) -> Result<(), Error> {
        self.skipped.push(key);
        Ok(())
    }

    fn finish(self) -> Result<Value, Error> {
        check_length(
            self.kind.compound(),
            FIELD,
            Some(self.declared),
            self.fields.len(),
        )?;
        let (fields, skipped) = (self.fields, self.skipped);
        Ok(match self.kind {
            StructKind::Struct(name) => Value::Struct {
                name,
                fields,
                skipped,
            },
            StructKind::Variant {
                name,
                index,
                variant,
            } => Value::StructVariant {
                name,
                index,
                variant,
                fields,
                skipped,
            },
        })
    }
}

impl ser::SerializeStruct for StructState {
    type Ok = Value;
    type Error = Error;
    fn serialize_field<T: ?Sized + Serialize>(
        &mut self,
        key: &'static str,
        value: &T,
    ) -> Result<(), Error> {
        self.push(key, value)
    }
    fn skip_field(&mut self, key: &'static str) -> Result<(), Error> {
        self.skip(key)
    }
    fn end(self) -> Result<Value, Error> {
        self.finish()
    }
}

impl ser::SerializeStructVariant for StructState {
    type Ok = Value;
    type Error = Error;
    fn serialize_field<T: ?Sized + Serialize>(
        &mut self,
        key: &'static str,
        value: &T,
    ) -> Result<(), Error> {
        self.push(key, value)
    }
    fn skip_field(&mut self, key: &'static str) -> Result<(), Error> {
        self.skip(key)
    }
    fn end(self) -> Result<Value, Error> {
        self.finish()
    }
}
