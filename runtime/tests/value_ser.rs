//! The serializer of the value format: what it records, and the writes it
//! refuses.

mod common;

use common::{Declared, MapWrites};
use wexom::ser::{SerializeMap, SerializeStruct, SerializeStructVariant, SerializeTuple};
use wexom::value::{to_value, Value};
use wexom::{Serialize, Serializer};

#[test]
fn a_declared_length_must_match_what_was_written() {
    let cases = [
        (
            "seq",
            2,
            1,
            "sequence declared 2 elements, but 1 was written",
        ),
        (
            "tuple",
            1,
            2,
            "tuple declared 1 element, but 2 were written",
        ),
        (
            "tuple struct",
            0,
            1,
            "tuple struct `T` declared 0 fields, but 1 was written",
        ),
        (
            "tuple variant",
            3,
            0,
            "tuple variant `E::V` declared 3 fields, but 0 were written",
        ),
        ("map", 1, 0, "map declared 1 entry, but 0 were written"),
        (
            "struct",
            1,
            2,
            "struct `S` declared 1 field, but 2 were written",
        ),
        (
            "struct variant",
            2,
            1,
            "struct variant `E::W` declared 2 fields, but 1 was written",
        ),
    ];
    for (shape, declared, written, message) in cases {
        let err = to_value(&Declared {
            shape,
            declared,
            written,
        })
        .unwrap_err();
        assert_eq!(err.message(), message, "{}", shape);
        let ok = to_value(&Declared {
            shape,
            declared: written,
            written,
        });
        assert!(ok.is_ok(), "{} with a matching length: {:?}", shape, ok);
    }
}

#[test]
fn open_lengths_are_not_checked() {
    struct Open;
    impl Serialize for Open {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            let mut map = s.serialize_map(None)?;
            map.serialize_entry("a", &1u8)?;
            map.serialize_entry("a", &2u8)?;
            map.end()
        }
    }
    // Entries stay in order and a repeated key is kept.
    assert_eq!(
        to_value(&Open).unwrap(),
        Value::Map(vec![
            (Value::str("a"), Value::U8(1)),
            (Value::str("a"), Value::U8(2))
        ])
    );
}

#[test]
fn compound_values_record_names_indices_and_skipped_keys() {
    struct All;
    impl Serialize for All {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            let mut outer = s.serialize_tuple(3)?;
            outer.serialize_element(&Variant)?;
            outer.serialize_element(&Fields)?;
            outer.serialize_element(&Named)?;
            outer.end()
        }
    }
    struct Variant;
    impl Serialize for Variant {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            let mut st = s.serialize_struct_variant("E", 4, "V", 1)?;
            st.skip_field("gone")?;
            st.serialize_field("kept", &'k')?;
            st.end()
        }
    }
    struct Fields;
    impl Serialize for Fields {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            let mut st = s.serialize_struct("S", 2)?;
            st.serialize_field("b", &1u8)?;
            st.skip_field("c")?;
            st.serialize_field("a", &2u8)?;
            st.skip_field("d")?;
            st.end()
        }
    }
    struct Named;
    impl Serialize for Named {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            let mut t = s.serialize_tuple(4)?;
            t.serialize_element(&Unit)?;
            t.serialize_element(&Newtype)?;
            t.serialize_element(&UnitVariant)?;
            t.serialize_element(&NewtypeVariant)?;
            t.end()
        }
    }
    struct Unit;
    impl Serialize for Unit {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            s.serialize_unit_struct("U")
        }
    }
    struct Newtype;
    impl Serialize for Newtype {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            s.serialize_newtype_struct("N", "in")
        }
    }
    struct UnitVariant;
    impl Serialize for UnitVariant {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            s.serialize_unit_variant("E", 0, "A")
        }
    }
    struct NewtypeVariant;
    impl Serialize for NewtypeVariant {
        fn serialize<S: Serializer>(&self, s: S) -> Result<S::Ok, S::Error> {
            s.serialize_newtype_variant("E", 1, "B", &[1u8][..])
        }
    }

    let expected = Value::Tuple(vec![
        Value::StructVariant {
            name: "E",
            index: 4,
            variant: "V",
            fields: vec![("kept", Value::Char('k'))],
            skipped: vec!["gone"],
        },
        Value::Struct {
            name: "S",
            fields: vec![("b", Value::U8(1)), ("a", Value::U8(2))],
            skipped: vec!["c", "d"],
        },
        Value::Tuple(vec![
            Value::UnitStruct("U"),
            Value::NewtypeStruct("N", Box::new(Value::str("in"))),
            Value::UnitVariant {
                name: "E",
                index: 0,
                variant: "A",
            },
            Value::NewtypeVariant {
                name: "E",
                index: 1,
                variant: "B",
                value: Box::new(Value::Seq(vec![Value::U8(1)])),
            },
        ]),
    ]);
    assert_eq!(to_value(&All).unwrap(), expected);
}

#[test]
fn map_keys_and_values_must_alternate() {
    let cases: [(&'static [&'static str], Option<&str>); 4] = [
        (&["key", "value"], None),
        (&["value"], Some("map value written before its key")),
        (
            &["key", "key", "value"],
            Some("map key written without a value"),
        ),
        (&["key"], Some("map key written without a value")),
    ];
    for (steps, message) in cases {
        let result = to_value(&MapWrites(steps));
        assert_eq!(
            result.as_ref().err().map(|e| e.message()),
            message,
            "{:?}",
            steps
        );
    }
}

#[test]
fn errors_of_nested_values_come_back_unchanged() {
    let err = to_value(&vec![Declared {
        shape: "seq",
        declared: 1,
        written: 0,
    }])
    .unwrap_err();
    assert_eq!(
        err.message(),
        "sequence declared 1 element, but 0 were written"
    );
    let err = to_value(&Some(Declared {
        shape: "struct",
        declared: 0,
        written: 1,
    }))
    .unwrap_err();
    assert_eq!(
        err.message(),
        "struct `S` declared 0 fields, but 1 was written"
    );
}
