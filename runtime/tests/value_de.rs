//! The deserializer of the value format: how each value reaches a visitor,
//! the two string modes, enums, and what a visitor leaves unread.

use std::fmt;

use wexom::de::{EnumAccess, Error as _, IgnoredAny, MapAccess, SeqAccess, VariantAccess, Visitor};
use wexom::value::{Error, Value, ValueDeserializer};
use wexom::Deserializer as _;

/// Says which visit it received, reading compound input in full.
struct Record;

impl<'de> Visitor<'de> for Record {
    type Value = String;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("anything")
    }
    fn visit_bool<E: wexom::de::Error>(self, v: bool) -> Result<String, E> {
        Ok(format!("bool {}", v))
    }
    fn visit_i8<E: wexom::de::Error>(self, v: i8) -> Result<String, E> {
        Ok(format!("i8 {}", v))
    }
    fn visit_u32<E: wexom::de::Error>(self, v: u32) -> Result<String, E> {
        Ok(format!("u32 {}", v))
    }
    fn visit_f32<E: wexom::de::Error>(self, v: f32) -> Result<String, E> {
        Ok(format!("f32 {}", v))
    }
    fn visit_char<E: wexom::de::Error>(self, v: char) -> Result<String, E> {
        Ok(format!("char {}", v))
    }
    fn visit_str<E: wexom::de::Error>(self, v: &str) -> Result<String, E> {
        Ok(format!("str {}", v))
    }
    fn visit_borrowed_str<E: wexom::de::Error>(self, v: &'de str) -> Result<String, E> {
        Ok(format!("borrowed str {}", v))
    }
    fn visit_string<E: wexom::de::Error>(self, v: String) -> Result<String, E> {
        Ok(format!("string {}", v))
    }
    fn visit_borrowed_bytes<E: wexom::de::Error>(self, v: &'de [u8]) -> Result<String, E> {
        Ok(format!("borrowed bytes {:?}", v))
    }
    fn visit_byte_buf<E: wexom::de::Error>(self, v: Vec<u8>) -> Result<String, E> {
        Ok(format!("byte buf {:?}", v))
    }
    fn visit_none<E: wexom::de::Error>(self) -> Result<String, E> {
        Ok("none".into())
    }
    fn visit_some<D: wexom::Deserializer<'de>>(self, d: D) -> Result<String, D::Error> {
        Ok(format!("some({})", d.deserialize_any(Record)?))
    }
    fn visit_unit<E: wexom::de::Error>(self) -> Result<String, E> {
        Ok("unit".into())
    }
    fn visit_newtype_struct<D: wexom::Deserializer<'de>>(self, d: D) -> Result<String, D::Error> {
        Ok(format!("newtype({})", d.deserialize_any(Record)?))
    }
    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<String, A::Error> {
        let mut items = Vec::new();
        while let Some(item) = seq.next_element_seed(RecordSeed)? {
            items.push(item);
        }
        Ok(format!("seq[{}]", items.join(", ")))
    }
    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<String, A::Error> {
        let mut entries = Vec::new();
        while let Some(key) = map.next_key_seed(RecordSeed)? {
            entries.push(format!("{} => {}", key, map.next_value_seed(RecordSeed)?));
        }
        Ok(format!("map{{{}}}", entries.join(", ")))
    }
    fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<String, A::Error> {
        let (tag, variant) = data.variant_seed(RecordSeed)?;
        let content = variant.newtype_variant_seed(RecordSeed)?;
        Ok(format!("enum {} => {}", tag, content))
    }
}

struct RecordSeed;

impl<'de> wexom::de::DeserializeSeed<'de> for RecordSeed {
    type Value = String;
    fn deserialize<D: wexom::Deserializer<'de>>(self, d: D) -> Result<String, D::Error> {
        d.deserialize_any(Record)
    }
}

fn any(value: &Value) -> String {
    ValueDeserializer::borrowed(value)
        .deserialize_any(Record)
        .unwrap()
}

fn any_owned(value: &Value) -> String {
    ValueDeserializer::owned(value)
        .deserialize_any(Record)
        .unwrap()
}

#[test]
fn each_value_reaches_its_own_visit() {
    let cases = [
        (Value::Bool(true), "bool true"),
        (Value::I8(-1), "i8 -1"),
        (Value::U32(4), "u32 4"),
        (Value::F32(0.5), "f32 0.5"),
        (Value::Char('c'), "char c"),
        (Value::None, "none"),
        (Value::Some(Box::new(Value::Unit)), "some(unit)"),
        (Value::UnitStruct("U"), "unit"),
        (
            Value::NewtypeStruct("N", Box::new(Value::I8(2))),
            "newtype(i8 2)",
        ),
        (
            Value::Seq(vec![Value::Unit, Value::None]),
            "seq[unit, none]",
        ),
        (Value::Tuple(vec![Value::Bool(false)]), "seq[bool false]"),
        (Value::TupleStruct("T", vec![]), "seq[]"),
        (
            Value::Map(vec![(Value::U32(1), Value::Unit)]),
            "map{u32 1 => unit}",
        ),
    ];
    for (value, expected) in cases {
        assert_eq!(any(&value), expected, "{}", value);
    }
}

#[test]
fn strings_bytes_and_names_are_borrowed_or_owned_by_mode() {
    let cases = [
        (Value::str("s"), "borrowed str s", "string s"),
        (Value::Bytes(vec![7]), "borrowed bytes [7]", "byte buf [7]"),
        (
            Value::Struct {
                name: "S",
                fields: vec![("f", Value::str("v"))],
                skipped: vec![],
            },
            "map{borrowed str f => borrowed str v}",
            "map{string f => string v}",
        ),
        (
            Value::UnitVariant {
                name: "E",
                index: 0,
                variant: "A",
            },
            "borrowed str A",
            "string A",
        ),
    ];
    for (value, borrowed, owned) in cases {
        assert_eq!(any(&value), borrowed, "{}", value);
        assert_eq!(any_owned(&value), owned, "{}", value);
    }
}

#[test]
fn variants_without_a_hint_read_as_a_name_or_a_one_entry_map() {
    let newtype = Value::NewtypeVariant {
        name: "E",
        index: 1,
        variant: "B",
        value: Box::new(Value::U32(3)),
    };
    assert_eq!(any(&newtype), "map{borrowed str B => u32 3}");
    let tuple = Value::TupleVariant {
        name: "E",
        index: 2,
        variant: "C",
        fields: vec![Value::Unit],
    };
    assert_eq!(any(&tuple), "map{borrowed str C => seq[unit]}");
    let strukt = Value::StructVariant {
        name: "E",
        index: 3,
        variant: "D",
        fields: vec![("x", Value::I8(1))],
        skipped: vec![],
    };
    assert_eq!(
        any(&strukt),
        "map{borrowed str D => map{borrowed str x => i8 1}}"
    );
}

fn enumerate(value: &Value) -> Result<String, Error> {
    ValueDeserializer::borrowed(value).deserialize_enum("E", &[], Record)
}

#[test]
fn enums_come_as_variants_names_or_one_entry_maps() {
    let newtype = Value::NewtypeVariant {
        name: "E",
        index: 1,
        variant: "B",
        value: Box::new(Value::U32(3)),
    };
    assert_eq!(enumerate(&newtype).unwrap(), "enum borrowed str B => u32 3");
    let keyed = Value::Map(vec![(Value::str("B"), Value::U32(3))]);
    assert_eq!(enumerate(&keyed).unwrap(), "enum borrowed str B => u32 3");
    // Any key is handed to the identifier, an index as well as a name.
    let indexed = Value::Map(vec![(Value::U32(1), Value::Bool(true))]);
    assert_eq!(enumerate(&indexed).unwrap(), "enum u32 1 => bool true");

    for entries in [
        vec![],
        vec![
            (Value::str("A"), Value::Unit),
            (Value::str("B"), Value::Unit),
        ],
    ] {
        let err = enumerate(&Value::Map(entries)).unwrap_err();
        assert_eq!(
            err.message(),
            "invalid value: map, expected map with a single key"
        );
    }
    // Not an enum at all: the visitor decides.
    assert_eq!(enumerate(&Value::U32(1)).unwrap(), "u32 1");
}

/// Reads the variant with the access method named `kind`.
struct Expect(&'static str);

impl<'de> Visitor<'de> for Expect {
    type Value = String;

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "a {} variant", self.0)
    }

    fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<String, A::Error> {
        let (tag, variant): (String, _) = data.variant()?;
        let content = match self.0 {
            "unit" => variant.unit_variant().map(|()| "()".to_string())?,
            "newtype" => variant.newtype_variant_seed(RecordSeed)?,
            "tuple" => variant.tuple_variant(1, Record)?,
            "struct" => variant.struct_variant(&["x"], Record)?,
            other => unreachable!("{}", other),
        };
        Ok(format!("{} {}", tag, content))
    }
}

fn read_variant(kind: &'static str, value: &Value) -> Result<String, String> {
    ValueDeserializer::borrowed(value)
        .deserialize_enum("E", &[], Expect(kind))
        .map_err(|e| e.to_string())
}

#[test]
fn a_variant_is_read_in_its_own_shape_or_a_struct_as_a_map() {
    let unit = Value::UnitVariant {
        name: "E",
        index: 0,
        variant: "A",
    };
    let newtype = Value::NewtypeVariant {
        name: "E",
        index: 1,
        variant: "B",
        value: Box::new(Value::Unit),
    };
    let tuple = Value::TupleVariant {
        name: "E",
        index: 2,
        variant: "C",
        fields: vec![Value::I8(5)],
    };
    let strukt = Value::StructVariant {
        name: "E",
        index: 3,
        variant: "D",
        fields: vec![("x", Value::I8(6))],
        skipped: vec![],
    };
    assert_eq!(read_variant("unit", &unit), Ok("A ()".into()));
    assert_eq!(read_variant("newtype", &newtype), Ok("B unit".into()));
    assert_eq!(read_variant("tuple", &tuple), Ok("C seq[i8 5]".into()));
    assert_eq!(
        read_variant("struct", &strukt),
        Ok("D map{borrowed str x => i8 6}".into())
    );

    // Read as a newtype, a struct variant gives its fields as a map, as a
    // self-describing format written by hand would.
    assert_eq!(
        read_variant("newtype", &strukt),
        Ok("D map{borrowed str x => i8 6}".into())
    );

    let mismatches = [
        ("newtype", &unit, "unit variant"),
        ("unit", &tuple, "tuple variant"),
        ("tuple", &strukt, "struct variant"),
        ("struct", &newtype, "newtype variant"),
    ];
    for (kind, value, found) in mismatches {
        let expected = format!("invalid type: {}, expected {} variant", found, kind);
        assert_eq!(read_variant(kind, value), Err(expected));
    }
}

#[test]
fn variants_given_as_names_or_maps_are_read_as_asked() {
    assert_eq!(read_variant("unit", &Value::str("A")), Ok("A ()".into()));
    let unit_in_map = Value::Map(vec![(Value::str("A"), Value::Unit)]);
    assert_eq!(read_variant("unit", &unit_in_map), Ok("A ()".into()));
    let tuple_in_map = Value::Map(vec![(Value::str("C"), Value::Seq(vec![Value::I8(1)]))]);
    assert_eq!(
        read_variant("tuple", &tuple_in_map),
        Ok("C seq[i8 1]".into())
    );

    assert_eq!(
        read_variant("newtype", &Value::str("A")),
        Err("invalid type: unit variant, expected newtype variant".into())
    );
    let number_in_map = Value::Map(vec![(Value::str("A"), Value::I8(1))]);
    assert_eq!(
        read_variant("unit", &number_in_map),
        Err("invalid type: integer `1`, expected unit variant".into())
    );
}

/// Reads `n` elements or entries, then stops.
struct Partial(usize);

impl<'de> Visitor<'de> for Partial {
    type Value = ();

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("a partial read")
    }
    fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<(), A::Error> {
        for _ in 0..self.0 {
            seq.next_element::<IgnoredAny>()?;
        }
        Ok(())
    }
    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<(), A::Error> {
        for _ in 0..self.0 {
            map.next_entry::<IgnoredAny, IgnoredAny>()?;
        }
        Ok(())
    }
}

#[test]
fn what_a_visitor_leaves_unread_is_an_error() {
    let seq = Value::Seq(vec![Value::Unit, Value::Unit, Value::Unit]);
    let map = Value::Map(vec![(Value::Unit, Value::Unit), (Value::Unit, Value::Unit)]);
    let strukt = Value::Struct {
        name: "S",
        fields: vec![("a", Value::Unit)],
        skipped: vec![],
    };
    let cases = [
        (&seq, 3, None),
        (
            &seq,
            1,
            Some("invalid length 3, expected 1 element in sequence"),
        ),
        (
            &seq,
            0,
            Some("invalid length 3, expected 0 elements in sequence"),
        ),
        (&map, 2, None),
        (&map, 1, Some("invalid length 2, expected 1 entry in map")),
        (
            &strukt,
            0,
            Some("invalid length 1, expected 0 entries in map"),
        ),
    ];
    for (value, reads, message) in cases {
        let result = ValueDeserializer::borrowed(value).deserialize_any(Partial(reads));
        assert_eq!(
            result.err().map(|e| e.to_string()).as_deref(),
            message,
            "{} reading {}",
            value,
            reads
        );
    }
}

/// Calls the map access in the order given.
struct Steps(&'static [&'static str]);

impl<'de> Visitor<'de> for Steps {
    type Value = ();

    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("a map")
    }
    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<(), A::Error> {
        for step in self.0 {
            match *step {
                "key" => drop(map.next_key::<IgnoredAny>()?),
                _ => drop(map.next_value::<IgnoredAny>()?),
            }
        }
        Ok(())
    }
}

#[test]
fn map_reads_must_alternate_key_and_value() {
    let map = Value::Map(vec![(Value::Unit, Value::Unit), (Value::Unit, Value::Unit)]);
    let cases: [(&'static [&'static str], Option<&str>); 4] = [
        (&["key", "value", "key", "value"], None),
        (&["value"], Some("map value read before its key")),
        (
            &["key", "key"],
            Some("map key read before the value of the previous key"),
        ),
        (
            &["key", "value", "key"],
            Some("invalid length 2, expected 1 entry in map"),
        ),
    ];
    for (steps, message) in cases {
        let result = ValueDeserializer::borrowed(&map).deserialize_map(Steps(steps));
        assert_eq!(
            result.err().map(|e| e.to_string()).as_deref(),
            message,
            "{:?}",
            steps
        );
    }
}

#[test]
fn accesses_tell_how_much_is_left() {
    struct Hints;
    impl<'de> Visitor<'de> for Hints {
        type Value = Vec<Option<usize>>;
        fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
            f.write_str("a sequence")
        }
        fn visit_seq<A: SeqAccess<'de>>(self, mut seq: A) -> Result<Self::Value, A::Error> {
            let mut hints = vec![seq.size_hint()];
            while seq.next_element::<IgnoredAny>()?.is_some() {
                hints.push(seq.size_hint());
            }
            Ok(hints)
        }
    }
    let seq = Value::Seq(vec![Value::Unit, Value::Unit]);
    let hints = ValueDeserializer::borrowed(&seq)
        .deserialize_seq(Hints)
        .unwrap();
    assert_eq!(hints, vec![Some(2), Some(1), Some(0)]);
}

#[test]
fn errors_of_the_format_are_plain_messages() {
    let err = Error::custom(format_args!("bad {}", 1));
    assert_eq!(err.to_string(), "bad 1");
    assert_eq!(err.message(), "bad 1");
    let boxed: Box<dyn std::error::Error> = Box::new(err);
    assert_eq!(boxed.to_string(), "bad 1");
}

/// `depth` levels of `wrap` around unit, built without recursion.
fn nested(depth: usize, wrap: fn(Value) -> Value) -> Value {
    let mut value = Value::Unit;
    for _ in 0..depth {
        value = wrap(value);
    }
    value
}

#[test]
fn deep_nesting_is_an_error_and_prints_and_drops_without_recursion() {
    type Wrap = fn(Value) -> Value;
    let wraps: [(Wrap, &str); 5] = [
        (|v| Value::Seq(vec![v]), "["),
        (|v| Value::Some(Box::new(v)), "Some("),
        (|v| Value::Map(vec![(Value::U8(0), v)]), "{0u8: "),
        (
            |v| Value::NewtypeVariant {
                name: "E",
                index: 0,
                variant: "V",
                value: Box::new(v),
            },
            "E::V(",
        ),
        (
            |v| Value::Struct {
                name: "S",
                fields: vec![("f", v)],
                skipped: vec![],
            },
            "S { f: ",
        ),
    ];
    for (wrap, head) in wraps {
        let shallow = nested(200, wrap);
        assert!(wexom::value::from_value::<IgnoredAny>(&shallow).is_ok());

        let deep = nested(100_000, wrap);
        let err = wexom::value::from_value::<IgnoredAny>(&deep).unwrap_err();
        assert_eq!(err.message(), "recursion limit exceeded", "{}", head);
        let text = deep.to_string();
        assert!(text.starts_with(&head.repeat(3)), "{}", head);
        assert!(text.contains("()"), "{}", head);
        drop(deep);
    }
}
