//! The compound state of a serializer method that always fails.

use std::marker::PhantomData;

use crate::ser::{
    Error, Serialize, SerializeMap, SerializeSeq, SerializeStruct, SerializeStructVariant,
    SerializeTuple, SerializeTupleStruct, SerializeTupleVariant,
};

enum Void {}

/// A compound state that can never exist: serializers whose method for some
/// compound kind always returns an error name it as that kind's state type.
pub struct Impossible<Ok, E> {
    void: Void,
    marker: PhantomData<(Ok, E)>,
}

macro_rules! impossible_elements {
    ($trait:ident, $method:ident) => {
        impl<Ok, E: Error> $trait for Impossible<Ok, E> {
            type Ok = Ok;
            type Error = E;
            fn $method<T>(&mut self, _value: &T) -> Result<(), E>
            where
                T: ?Sized + Serialize,
            {
                let _ = &self.marker;
                match self.void {}
            }
            fn end(self) -> Result<Ok, E> {
                match self.void {}
            }
        }
    };
}

impossible_elements!(SerializeSeq, serialize_element);
impossible_elements!(SerializeTuple, serialize_element);
impossible_elements!(SerializeTupleStruct, serialize_field);
impossible_elements!(SerializeTupleVariant, serialize_field);

macro_rules! impossible_fields {
    ($trait:ident) => {
        impl<Ok, E: Error> $trait for Impossible<Ok, E> {
            type Ok = Ok;
            type Error = E;
            fn serialize_field<T>(&mut self, _key: &'static str, _value: &T) -> Result<(), E>
            where
                T: ?Sized + Serialize,
            {
                match self.void {}
            }
            fn end(self) -> Result<Ok, E> {
                match self.void {}
            }
        }
    };
}

impossible_fields!(SerializeStruct);
impossible_fields!(SerializeStructVariant);

impl<Ok, E: Error> SerializeMap for Impossible<Ok, E> {
    type Ok = Ok;
    type Error = E;
    fn serialize_key<T>(&mut self, _key: &T) -> Result<(), E>
    where
        T: ?Sized + Serialize,
    {
        match self.void {}
    }
    fn serialize_value<T>(&mut self, _value: &T) -> Result<(), E>
    where
        T: ?Sized + Serialize,
    {
        match self.void {}
    }
    fn end(self) -> Result<Ok, E> {
        match self.void {}
    }
}
