//! Values shared by the serializer tests.

use wexom::ser::{
    SerializeMap, SerializeSeq, SerializeStruct, SerializeStructVariant, SerializeTuple,
    SerializeTupleStruct, SerializeTupleVariant,
};
use wexom::{Serialize, Serializer};

/// Opens one compound shape declaring `declared` items and writes `written`.
pub struct Declared {
    pub shape: &'static str,
    pub declared: usize,
    pub written: usize,
}

impl Serialize for Declared {
    fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
        let n = self.written;
        match self.shape {
            "seq" => {
                let mut st = s.serialize_seq(Some(self.declared))?;
                (0..n).try_for_each(|_| st.serialize_element(&0u8))?;
                st.end()
            }
            "tuple" => {
                let mut st = s.serialize_tuple(self.declared)?;
                (0..n).try_for_each(|_| st.serialize_element(&0u8))?;
                st.end()
            }
            "tuple struct" => {
                let mut st = s.serialize_tuple_struct("T", self.declared)?;
                (0..n).try_for_each(|_| st.serialize_field(&0u8))?;
                st.end()
            }
            "tuple variant" => {
                let mut st = s.serialize_tuple_variant("E", 1, "V", self.declared)?;
                (0..n).try_for_each(|_| st.serialize_field(&0u8))?;
                st.end()
            }
            "map" => {
                let mut st = s.serialize_map(Some(self.declared))?;
                (0..n).try_for_each(|i| st.serialize_entry(&i, &0u8))?;
                st.end()
            }
            "struct" => {
                let mut st = s.serialize_struct("S", self.declared)?;
                (0..n).try_for_each(|_| st.serialize_field("f", &0u8))?;
                st.end()
            }
            "struct variant" => {
                let mut st = s.serialize_struct_variant("E", 2, "W", self.declared)?;
                (0..n).try_for_each(|_| st.serialize_field("f", &0u8))?;
                st.end()
            }
            other => unreachable!("{}", other),
        }
    }
}

/// Writes map keys and values in the order given ("key", "value").
pub struct MapWrites(pub &'static [&'static str]);

impl Serialize for MapWrites {
    fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
        let mut map = s.serialize_map(None)?;
        for step in self.0 {
            match *step {
                "key" => map.serialize_key(&0u8)?,
                "value" => map.serialize_value(&1u8)?,
                _ => unreachable!(),
            }
        }
        map.end()
    }
}
