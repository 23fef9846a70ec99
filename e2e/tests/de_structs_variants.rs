// Tuple and struct variants read their fields like tuple and braced
// structs, in every enum representation; a flattened field in any struct
// variant makes every struct variant of the enum a map.
#![deny(warnings)]

use std::collections::BTreeMap;

use wexom::value::{from_value, to_value, Value};
use wexom_derive::{Deserialize, Serialize};

fn message<T: std::fmt::Debug>(result: Result<T, wexom::value::Error>) -> String {
    result.unwrap_err().message().to_string()
}

fn u(n: u8) -> Value {
    Value::U8(n)
}

fn map(entries: Vec<(&str, Value)>) -> Value {
    Value::Map(
        entries
            .into_iter()
            .map(|(k, v)| (Value::str(k), v))
            .collect(),
    )
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Shape {
    Pair(u8, u8),
    Circle {
        r: u8,
    },
    Rect {
        w: u8,
        #[wexom(default)]
        h: u8,
    },
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(untagged)]
enum Loose {
    Pair(u8, String),
    Named { a: u8, b: u8 },
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c")]
enum Adjacent {
    Pair(u8, u8),
    Named { a: u8 },
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t")]
enum Internal {
    Named { a: u8, b: u8 },
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Flat {
    Plain {
        a: u8,
    },
    Spread {
        id: u8,
        #[wexom(flatten)]
        rest: BTreeMap<String, u8>,
    },
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(deny_unknown_fields)]
enum StrictFlat {
    Plain {
        a: u8,
    },
    Spread {
        id: u8,
        #[wexom(flatten)]
        rest: Inner,
    },
}

fn halved<'de, D: wexom::Deserializer<'de>>(deserializer: D) -> Result<u8, D::Error> {
    let n: u16 = wexom::Deserialize::deserialize(deserializer)?;
    Ok((n / 2) as u8)
}

fn counted<'de, D: wexom::Deserializer<'de>>(deserializer: D) -> Result<(u8, u8), D::Error> {
    let n: u8 = wexom::Deserialize::deserialize(deserializer)?;
    Ok((n, n + 1))
}

fn nothing<'de, D: wexom::Deserializer<'de>>(deserializer: D) -> Result<(), D::Error> {
    let _: u8 = wexom::Deserialize::deserialize(deserializer)?;
    Ok(())
}

// A whole variant read through a function: the function gives the field's
// value, the tuple of the fields' values, or nothing at all.
#[derive(Deserialize, Debug, PartialEq)]
enum Whole {
    #[wexom(deserialize_with = "halved")]
    One { a: u8 },
    #[wexom(deserialize_with = "counted")]
    Two { a: u8, b: u8 },
    #[wexom(deserialize_with = "nothing")]
    Unit,
    #[wexom(deserialize_with = "nothing")]
    Braced {},
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Inner {
    x: u8,
}

#[test]
fn externally_tagged_variants_round_trip() {
    for shape in [
        Shape::Pair(1, 2),
        Shape::Circle { r: 3 },
        Shape::Rect { w: 4, h: 5 },
    ] {
        let value = to_value(&shape).unwrap();
        assert_eq!(from_value::<Shape>(&value), Ok(shape));
    }
    let short = Value::TupleVariant {
        name: "Shape",
        index: 0,
        variant: "Pair",
        fields: vec![u(1)],
    };
    assert_eq!(
        message(from_value::<Shape>(&short)),
        "invalid length 1, expected tuple variant Shape::Pair with 2 elements"
    );
    let rect = Value::StructVariant {
        name: "Shape",
        index: 2,
        variant: "Rect",
        fields: vec![("w", u(4))],
        skipped: vec![],
    };
    assert_eq!(from_value::<Shape>(&rect), Ok(Shape::Rect { w: 4, h: 0 }));
    let circle = Value::StructVariant {
        name: "Shape",
        index: 1,
        variant: "Circle",
        fields: vec![],
        skipped: vec![],
    };
    assert_eq!(message(from_value::<Shape>(&circle)), "missing field `r`");
}

#[test]
fn variant_bodies_from_a_deserializer() {
    for loose in [Loose::Pair(1, "x".to_owned()), Loose::Named { a: 1, b: 2 }] {
        let value = to_value(&loose).unwrap();
        assert_eq!(from_value::<Loose>(&value), Ok(loose));
    }
    for adjacent in [Adjacent::Pair(1, 2), Adjacent::Named { a: 3 }] {
        let value = to_value(&adjacent).unwrap();
        assert_eq!(from_value::<Adjacent>(&value), Ok(adjacent));
    }
    let internal = Internal::Named { a: 1, b: 2 };
    assert_eq!(
        from_value::<Internal>(&to_value(&internal).unwrap()),
        Ok(internal)
    );
    let tagged = map(vec![("t", Value::str("Named")), ("b", u(2)), ("a", u(1))]);
    assert_eq!(
        from_value::<Internal>(&tagged),
        Ok(Internal::Named { a: 1, b: 2 })
    );
}

#[test]
fn a_flattened_field_in_a_struct_variant() {
    let spread = Flat::Spread {
        id: 1,
        rest: BTreeMap::from([("k".to_owned(), 2)]),
    };
    let value = to_value(&spread).unwrap();
    assert_eq!(from_value::<Flat>(&value), Ok(spread));
    // the derived Serialize writes a struct variant without a flattened
    // field as a struct variant; it reads back as the map it holds
    let plain = Flat::Plain { a: 7 };
    let value = to_value(&plain).unwrap();
    assert!(matches!(value, Value::StructVariant { .. }), "{:?}", value);
    assert_eq!(from_value::<Flat>(&value), Ok(plain));
    let strict = StrictFlat::Plain { a: 3 };
    assert_eq!(
        from_value::<StrictFlat>(&to_value(&strict).unwrap()),
        Ok(strict)
    );
    // every struct variant of such an enum reads its content as a map,
    // as a text format gives it, also the one without a flattened field
    let plain = Value::Map(vec![(Value::str("Plain"), map(vec![("a", u(7))]))]);
    assert_eq!(from_value::<Flat>(&plain), Ok(Flat::Plain { a: 7 }));
    // the variant without a flattened field of its own keeps unknown keys,
    // and rejects them under deny_unknown_fields
    let plain = Value::NewtypeVariant {
        name: "StrictFlat",
        index: 0,
        variant: "Plain",
        value: Box::new(map(vec![("a", u(1)), ("z", u(2))])),
    };
    assert_eq!(
        message(from_value::<StrictFlat>(&plain)),
        "unknown field `z`"
    );
    let spread = StrictFlat::Spread {
        id: 1,
        rest: Inner { x: 2 },
    };
    assert_eq!(
        from_value::<StrictFlat>(&to_value(&spread).unwrap()),
        Ok(spread)
    );
}

#[test]
fn whole_variants_through_a_function() {
    let cases = [
        ("One", 0, Value::U16(8), Whole::One { a: 4 }),
        ("Two", 1, u(8), Whole::Two { a: 8, b: 9 }),
        ("Unit", 2, u(8), Whole::Unit),
        ("Braced", 3, u(8), Whole::Braced {}),
    ];
    for (variant, index, content, expected) in cases {
        let value = Value::NewtypeVariant {
            name: "Whole",
            index,
            variant,
            value: Box::new(content),
        };
        assert_eq!(from_value::<Whole>(&value), Ok(expected));
    }
}
