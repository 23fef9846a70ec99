//! The serialize-side helpers: flattening into an open map and adding the
//! tag to an internally tagged newtype variant.

mod common;

use std::collections::BTreeMap;

use common::{Declared, MapWrites};
use wexom::private::ser::{
    constrain, serialize_tagged_newtype, ContentSerializer, FlatMapSerializer,
};
use wexom::ser::{SerializeMap, SerializeStruct, SerializeStructVariant, SerializeTupleVariant};
use wexom::value::{to_value, Error, Value};
use wexom::{Serialize, Serializer};

fn s(text: &str) -> Value {
    Value::str(text)
}

struct Inner {
    x: u8,
    y: &'static str,
}

impl Serialize for Inner {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut state = serializer.serialize_struct("Inner", 2)?;
        state.serialize_field("x", &self.x)?;
        state.serialize_field("y", self.y)?;
        state.end()
    }
}

struct Wrapper(Inner);

impl Serialize for Wrapper {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_newtype_struct("Wrapper", &self.0)
    }
}

struct Marker;

impl Serialize for Marker {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_unit_struct("Marker")
    }
}

enum Choice {
    Plain,
    Boxed(u8),
    Fields { a: u8, b: u8 },
    Pair(u8, char),
}

impl Serialize for Choice {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        match self {
            Choice::Plain => serializer.serialize_unit_variant("Choice", 0, "Plain"),
            Choice::Boxed(v) => serializer.serialize_newtype_variant("Choice", 1, "Boxed", v),
            Choice::Fields { a, b } => {
                let mut state = serializer.serialize_struct_variant("Choice", 2, "Fields", 2)?;
                state.serialize_field("a", a)?;
                state.skip_field("skipped")?;
                state.serialize_field("b", b)?;
                state.end()
            }
            Choice::Pair(a, b) => {
                let mut state = serializer.serialize_tuple_variant("Choice", 3, "Pair", 2)?;
                state.serialize_field(a)?;
                state.serialize_field(b)?;
                state.end()
            }
        }
    }
}

/// A map holding the entry `first: 0` and then whatever `T` flattens into it,
/// as generated code writes a struct with a flattened field.
struct Flattening<T>(T);

impl<T: Serialize> Serialize for Flattening<T> {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut state = serializer.serialize_map(None)?;
        state.serialize_entry("first", &0u8)?;
        self.0.serialize(FlatMapSerializer(&mut state))?;
        state.end()
    }
}

fn flattened<T: Serialize>(value: T) -> Result<Vec<(Value, Value)>, Error> {
    match to_value(&Flattening(value))? {
        Value::Map(ref entries) => {
            assert_eq!(entries[0], (s("first"), Value::U8(0)));
            Ok(entries[1..].to_vec())
        }
        other => panic!("not a map: {}", other),
    }
}

fn inner() -> Inner {
    Inner { x: 1, y: "why" }
}

#[test]
fn flattening_writes_entries_into_the_enclosing_map() {
    let inner_entries = vec![(s("x"), Value::U8(1)), (s("y"), s("why"))];
    assert_eq!(flattened(inner()).unwrap(), inner_entries);
    assert_eq!(flattened(Some(inner())).unwrap(), inner_entries);
    assert_eq!(flattened(Wrapper(inner())).unwrap(), inner_entries);

    let map: BTreeMap<&str, u8> = [("m", 2), ("n", 3)].into_iter().collect();
    assert_eq!(
        flattened(map).unwrap(),
        vec![(s("m"), Value::U8(2)), (s("n"), Value::U8(3))]
    );

    assert_eq!(flattened(None::<Inner>).unwrap(), vec![]);
    assert_eq!(flattened(()).unwrap(), vec![]);
    assert_eq!(flattened(Marker).unwrap(), vec![]);

    // A variant is one entry keyed by the variant: a unit variant's value
    // is unit.
    assert_eq!(
        flattened(Choice::Plain).unwrap(),
        vec![(s("Plain"), Value::Unit)]
    );
    assert_eq!(
        flattened(Choice::Boxed(7)).unwrap(),
        vec![(s("Boxed"), Value::U8(7))]
    );
    // A struct variant becomes one entry keyed by the variant, its fields
    // (and skips) replayed in order as a struct of the variant's name.
    assert_eq!(
        flattened(Choice::Fields { a: 4, b: 5 }).unwrap(),
        vec![(
            s("Fields"),
            Value::Struct {
                name: "Fields",
                fields: vec![("a", Value::U8(4)), ("b", Value::U8(5))],
                skipped: vec!["skipped"],
            }
        )]
    );
    // A tuple variant likewise, its elements as a tuple struct of the
    // variant's name.
    assert_eq!(
        flattened(Choice::Pair(6, 'p')).unwrap(),
        vec![(
            s("Pair"),
            Value::TupleStruct("Pair", vec![Value::U8(6), Value::Char('p')])
        )]
    );
}

#[test]
fn flattening_refuses_values_without_entries() {
    let errors = vec![
        flattened(1u8),
        flattened(-1i64),
        flattened(1.5f64),
        flattened(true),
        flattened('c'),
        flattened("text"),
        flattened(vec![1u8]),
        flattened((1u8, 2u8)),
        flattened(Some(3u8)),
    ];
    for error in errors {
        assert_eq!(
            error.unwrap_err().message(),
            "can only flatten structs and maps"
        );
    }
}

fn tagged<T: ?Sized + Serialize>(value: &T) -> Result<Value, Error> {
    struct Tagged<'a, T: ?Sized>(&'a T);
    impl<T: ?Sized + Serialize> Serialize for Tagged<'_, T> {
        fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
            serialize_tagged_newtype(serializer, "Outer", "Variant", "kind", "variant", self.0)
        }
    }
    to_value(&Tagged(value))
}

#[test]
fn a_declared_length_reserves_no_more_than_is_written() {
    let shapes = [
        "seq",
        "tuple",
        "tuple struct",
        "tuple variant",
        "map",
        "struct",
        "struct variant",
    ];
    for shape in shapes {
        let lying = Declared {
            shape,
            declared: usize::MAX,
            written: 1,
        };
        let recorded = lying.serialize(ContentSerializer::<Error>::new());
        assert!(recorded.is_ok(), "{}: {:?}", shape, recorded);
    }
    // A flattened struct variant records its fields before writing them as
    // one entry; the format then judges the declared length.
    let lying = Declared {
        shape: "struct variant",
        declared: usize::MAX,
        written: 1,
    };
    assert_eq!(
        flattened(lying).unwrap_err().message(),
        format!(
            "struct `W` declared {} fields, but 1 was written",
            usize::MAX
        )
    );
}

#[test]
fn a_recorded_map_written_out_of_order_fails_as_in_the_value_format() {
    let cases: [&'static [&'static str]; 4] = [
        &["key", "value"],
        &["value"],
        &["key", "key", "value"],
        &["key"],
    ];
    for steps in cases {
        let recorded = MapWrites(steps).serialize(ContentSerializer::<Error>::new());
        let written = to_value(&MapWrites(steps));
        assert_eq!(
            recorded.err().map(|e| e.message().to_owned()),
            written.err().map(|e| e.message().to_owned()),
            "{:?}",
            steps
        );
    }
}

#[test]
fn tagged_newtype_puts_the_tag_entry_first() {
    let tag = || ("kind", s("variant"));
    // The value format checks the declared length, so one more field is
    // announced for the tag.
    assert_eq!(
        tagged(&inner()).unwrap(),
        Value::Struct {
            name: "Inner",
            fields: vec![tag(), ("x", Value::U8(1)), ("y", s("why"))],
            skipped: vec![],
        }
    );
    assert_eq!(
        tagged(&Wrapper(inner())).unwrap(),
        tagged(&inner()).unwrap()
    );
    assert_eq!(tagged(&Some(inner())).unwrap(), tagged(&inner()).unwrap());

    let map: BTreeMap<&str, u8> = [("m", 2)].into_iter().collect();
    assert_eq!(
        tagged(&map).unwrap(),
        Value::Map(vec![(s("kind"), s("variant")), (s("m"), Value::U8(2))])
    );
    assert_eq!(
        tagged(&()).unwrap(),
        Value::Map(vec![(s("kind"), s("variant"))])
    );
    assert_eq!(
        tagged(&Marker).unwrap(),
        Value::Struct {
            name: "Marker",
            fields: vec![tag()],
            skipped: vec![],
        }
    );
}

#[test]
fn tagged_newtype_refuses_values_that_cannot_carry_the_tag() {
    let cases = vec![
        (tagged(&1u8), "an integer"),
        (tagged(&2.0f32), "a float"),
        (tagged("text"), "a string"),
        (tagged(&vec![1u8]), "a sequence"),
        (tagged(&(1u8, 2u8)), "a tuple"),
        (tagged(&None::<Inner>), "none"),
        (tagged(&Choice::Plain), "the unit variant Plain"),
    ];
    for (result, what) in cases {
        assert_eq!(
            result.unwrap_err().message(),
            format!(
                "cannot serialize tagged newtype variant Outer::Variant containing {}",
                what
            )
        );
    }
}

#[test]
fn constrain_hands_back_the_same_reference() {
    let text = String::from("same");
    let through: &str = constrain::<str>(&text);
    assert!(std::ptr::eq(through, text.as_str()));
}
