// Externally tagged and untagged enums derive `Deserialize`: every variant
// shape reads back what the derived `Serialize` writes, names go through
// renames and aliases, unknown names are refused or sent to `other`, and
// untagged enums try their variants in order on one buffered input. The
// crate denies every warning, so generated code that warns fails the build.
#![deny(warnings)]

mod de_enums_util;

use de_enums_util::{map, message, round_trip, s};
use wexom::value::{from_value, from_value_owned, to_value, Value};
use wexom::{Deserialize, Deserializer};
use wexom_derive::{Deserialize, Serialize};

fn halved<'de, D: Deserializer<'de>>(deserializer: D) -> Result<u8, D::Error> {
    let n: u16 = Deserialize::deserialize(deserializer)?;
    Ok((n / 2) as u8)
}

fn summed<'de, D: Deserializer<'de>>(deserializer: D) -> Result<(u8, u8), D::Error> {
    let n: u8 = Deserialize::deserialize(deserializer)?;
    Ok((n, n))
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Point {
    x: i32,
    y: i32,
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Shape {
    Empty,
    Circle(f64),
    Line(Point, Point),
    Rect { w: u32, h: u32 },
    Nothing(),
    Blank {},
}

#[test]
fn every_variant_style_round_trips() {
    let cases = [
        (Shape::Empty, "Empty"),
        (Shape::Circle(1.5), "Circle"),
        (
            Shape::Line(Point { x: 1, y: 2 }, Point { x: -3, y: 4 }),
            "Line",
        ),
        (Shape::Rect { w: 3, h: 4 }, "Rect"),
        (Shape::Nothing(), "Nothing"),
        (Shape::Blank {}, "Blank"),
    ];
    for (shape, name) in cases {
        let written = round_trip(&shape);
        assert!(format!("{:?}", written).contains(name), "{:?}", written);
    }
}

#[test]
fn variant_content_is_checked_against_its_style() {
    let tuple_short = Value::TupleVariant {
        name: "Shape",
        index: 2,
        variant: "Line",
        fields: vec![to_value(&Point { x: 1, y: 2 }).unwrap()],
    };
    assert_eq!(
        message(from_value::<Shape>(&tuple_short)),
        "invalid length 1, expected tuple variant Shape::Line with 2 elements"
    );
    let missing = Value::StructVariant {
        name: "Shape",
        index: 3,
        variant: "Rect",
        fields: vec![("w", Value::U32(3))],
        skipped: vec![],
    };
    assert_eq!(message(from_value::<Shape>(&missing)), "missing field `h`");
    // A single-key map names the variant as well.
    let keyed = map(vec![("Circle", Value::F64(2.0))]);
    assert_eq!(from_value::<Shape>(&keyed), Ok(Shape::Circle(2.0)));
    assert_eq!(from_value::<Shape>(&s("Empty")), Ok(Shape::Empty));
    assert_eq!(
        message(from_value::<Shape>(&Value::U8(1))),
        "invalid type: integer `1`, expected enum Shape"
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(rename = "Renamed", rename_all = "snake_case")]
enum Names {
    FirstOne,
    #[wexom(rename = "second", alias = "zweite", alias = "deuxième")]
    SecondOne(u8),
}

#[test]
fn names_follow_renames_and_aliases() {
    let written = round_trip(&Names::FirstOne);
    assert_eq!(
        written,
        Value::UnitVariant {
            name: "Renamed",
            index: 0,
            variant: "first_one"
        }
    );
    round_trip(&Names::SecondOne(2));
    for name in ["second", "zweite", "deuxième"] {
        let value = Value::NewtypeVariant {
            name: "Renamed",
            index: 1,
            variant: Box::leak(name.to_owned().into_boxed_str()),
            value: Box::new(Value::U8(2)),
        };
        assert_eq!(
            from_value::<Names>(&value),
            Ok(Names::SecondOne(2)),
            "{}",
            name
        );
    }
    // The Rust name is no longer accepted, and the message lists only the
    // primary names; the expecting text keeps the Rust name.
    assert_eq!(
        message(from_value::<Names>(&s("FirstOne"))),
        "unknown variant `FirstOne`, expected one of `first_one`, `second`"
    );
    assert_eq!(
        message(from_value::<Names>(&Value::Bool(true))),
        "invalid type: boolean `true`, expected enum Names"
    );
}

// Raw identifiers: the names on the wire drop the `r#`, the texts that
// name the Rust type keep it.
#[allow(non_camel_case_types)]
mod raw {
    use wexom_derive::{Deserialize, Serialize};

    #[derive(Serialize, Deserialize, Debug, PartialEq)]
    pub enum r#match {
        r#type,
        r#fn(u8),
        r#in { r#ref: u8 },
    }

    #[derive(Serialize, Deserialize, Debug, PartialEq)]
    #[wexom(untagged)]
    pub enum r#loop {
        r#type,
        r#fn(u8),
        r#in { r#ref: u8 },
    }

    #[derive(Serialize, Deserialize, Debug, PartialEq)]
    #[wexom(tag = "t")]
    pub enum r#mod {
        r#type,
        r#in { r#ref: u8 },
    }

    #[derive(Serialize, Deserialize, Debug, PartialEq)]
    #[wexom(tag = "t", content = "c")]
    pub enum r#use {
        r#type,
        r#fn(u8),
        r#in { r#ref: u8 },
    }
}

#[test]
fn raw_identifiers_in_every_representation() {
    use raw::*;
    for value in [
        r#match::r#type,
        r#match::r#fn(1),
        r#match::r#in { r#ref: 2 },
    ] {
        round_trip(&value);
    }
    for value in [r#loop::r#type, r#loop::r#fn(1), r#loop::r#in { r#ref: 2 }] {
        round_trip(&value);
    }
    for value in [r#mod::r#type, r#mod::r#in { r#ref: 2 }] {
        round_trip(&value);
    }
    for value in [r#use::r#type, r#use::r#fn(1), r#use::r#in { r#ref: 2 }] {
        round_trip(&value);
    }
    assert_eq!(
        from_value::<r#mod>(&map(vec![("t", s("in")), ("ref", Value::U8(3))])),
        Ok(r#mod::r#in { r#ref: 3 })
    );
    assert_eq!(
        message(from_value::<r#match>(&Value::Bool(true))),
        "invalid type: boolean `true`, expected enum r#match"
    );
    assert_eq!(
        message(from_value::<r#loop>(&Value::Bool(true))),
        "data did not match any variant of untagged enum r#loop"
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[allow(dead_code)] // skipped variants are never built
enum Skipping {
    #[wexom(skip_deserializing)]
    Hidden,
    Shown(u8),
    #[wexom(skip)]
    Gone(String),
    #[wexom(other)]
    Unknown,
}

#[test]
fn skipped_variants_are_never_produced_and_other_takes_unknown_names() {
    assert_eq!(
        round_trip(&Skipping::Shown(4)),
        Value::NewtypeVariant {
            name: "Skipping",
            index: 1,
            variant: "Shown",
            value: Box::new(Value::U8(4)),
        }
    );
    round_trip(&Skipping::Unknown);
    // A skipped variant's own name is unknown, so it lands on `other`.
    assert_eq!(from_value::<Skipping>(&s("Hidden")), Ok(Skipping::Unknown));
    assert_eq!(
        from_value::<Skipping>(&s("whatever")),
        Ok(Skipping::Unknown)
    );
    // A unit variant refuses content, also when reached through `other`.
    assert!(from_value::<Skipping>(&map(vec![("Gone", s("x"))])).is_err());
}

#[derive(Deserialize, Debug, PartialEq)]
#[allow(dead_code)] // skipped variants are never built
enum Closed {
    A,
    #[wexom(skip_deserializing)]
    B,
    C(u8),
}

#[test]
fn unknown_variants_are_refused() {
    assert_eq!(from_value::<Closed>(&s("A")), Ok(Closed::A));
    assert_eq!(
        message(from_value::<Closed>(&s("B"))),
        "unknown variant `B`, expected one of `A`, `C`"
    );
    assert_eq!(
        message(from_value::<Closed>(&s("Z"))),
        "unknown variant `Z`, expected one of `A`, `C`"
    );
}

#[derive(Deserialize, Debug)]
enum Never {}

#[derive(Deserialize, Debug)]
enum AllSkipped {
    #[wexom(skip_deserializing)]
    #[allow(dead_code)]
    A,
}

#[test]
fn enums_without_deserialized_variants_refuse_every_name() {
    assert_eq!(
        message(from_value::<Never>(&s("A"))),
        "unknown variant `A`, there are no variants"
    );
    assert_eq!(
        message(from_value::<AllSkipped>(&s("A"))),
        "unknown variant `A`, there are no variants"
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum With {
    Halved(#[wexom(deserialize_with = "halved", serialize_with = "wexom_doubled")] u8),
    #[wexom(deserialize_with = "summed", serialize_with = "wexom_first")]
    Pair(u8, u8),
}

fn wexom_doubled<S: wexom::Serializer>(n: &u8, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_u16(u16::from(*n) * 2)
}

fn wexom_first<S: wexom::Serializer>(a: &u8, _b: &u8, serializer: S) -> Result<S::Ok, S::Error> {
    serializer.serialize_u8(*a)
}

#[test]
fn deserialize_with_on_fields_and_variants() {
    round_trip(&With::Halved(21));
    round_trip(&With::Pair(5, 5));
    let pair = Value::NewtypeVariant {
        name: "With",
        index: 1,
        variant: "Pair",
        value: Box::new(Value::U8(9)),
    };
    assert_eq!(from_value::<With>(&pair), Ok(With::Pair(9, 9)));
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Generic<'a, T> {
    Borrowed(&'a str),
    Owned(T),
    Both { name: &'a str, value: Option<T> },
}

#[test]
fn generic_and_borrowing_enums() {
    let written = to_value(&Generic::Both::<u8> {
        name: "n",
        value: Some(3),
    })
    .unwrap();
    assert_eq!(
        from_value::<Generic<u8>>(&written),
        Ok(Generic::Both {
            name: "n",
            value: Some(3)
        })
    );
    let borrowed = to_value(&Generic::Borrowed::<u8>("text")).unwrap();
    assert_eq!(
        from_value::<Generic<u8>>(&borrowed),
        Ok(Generic::Borrowed("text"))
    );
    let owned = to_value(&Generic::<String>::Owned("x".to_owned())).unwrap();
    assert_eq!(
        from_value_owned::<Generic<String>>(&owned),
        Ok(Generic::Owned("x".to_owned()))
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Flattened {
    Plain(u8),
    Open {
        id: u8,
        #[wexom(flatten)]
        rest: std::collections::BTreeMap<String, u8>,
    },
}

#[test]
fn flattened_struct_variants_read_their_content_as_a_map() {
    let mut rest = std::collections::BTreeMap::new();
    rest.insert("extra".to_owned(), 7);
    round_trip(&Flattened::Open { id: 1, rest });
    round_trip(&Flattened::Plain(2));
}

// ---------------------------------------------------------------- untagged

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(untagged, rename = "Ignored")]
enum Loose {
    Nothing,
    Number(u64),
    Pair(u8, u8),
    Triple(u8, u8, u8),
    Named { name: String },
    Text(String),
}

#[test]
fn untagged_variants_round_trip() {
    for value in [
        Loose::Nothing,
        Loose::Number(7),
        Loose::Pair(1, 2),
        Loose::Triple(1, 2, 3),
        Loose::Named {
            name: "n".to_owned(),
        },
        Loose::Text("t".to_owned()),
    ] {
        round_trip(&value);
    }
}

#[test]
fn untagged_tries_in_order_and_takes_the_first_match() {
    assert_eq!(from_value::<Loose>(&Value::Unit), Ok(Loose::Nothing));
    assert_eq!(from_value::<Loose>(&Value::U8(3)), Ok(Loose::Number(3)));
    // A longer sequence is not absorbed by the shorter tuple before it.
    let three = Value::Seq(vec![Value::U8(1), Value::U8(2), Value::U8(3)]);
    assert_eq!(from_value::<Loose>(&three), Ok(Loose::Triple(1, 2, 3)));
    let two = Value::Tuple(vec![Value::U8(1), Value::U8(2)]);
    assert_eq!(from_value::<Loose>(&two), Ok(Loose::Pair(1, 2)));
    assert_eq!(
        from_value::<Loose>(&map(vec![("name", s("x"))])),
        Ok(Loose::Named {
            name: "x".to_owned()
        })
    );
    // The message names the Rust type, not its serialized name.
    for value in [
        Value::Bool(true),
        Value::Seq(vec![Value::U8(1)]),
        map(vec![("other", s("x"))]),
    ] {
        assert_eq!(
            message(from_value::<Loose>(&value)),
            "data did not match any variant of untagged enum Loose",
            "{:?}",
            value
        );
    }
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(untagged)]
#[allow(dead_code)] // skipped variants are never built
enum Order {
    Wide(u64),
    #[wexom(skip_deserializing)]
    Never(u8),
    Narrow(u8),
}

#[test]
fn untagged_skipped_variants_are_never_tried() {
    assert_eq!(from_value::<Order>(&Value::U8(1)), Ok(Order::Wide(1)));
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(untagged)]
enum Borrowing<'a> {
    Named { name: &'a str, id: u8 },
    Bare(&'a str),
}

#[test]
fn untagged_struct_variants_borrow_strings() {
    let value = map(vec![("name", s("borrowed")), ("id", Value::U8(1))]);
    match from_value::<Borrowing>(&value) {
        Ok(Borrowing::Named { name, id }) => {
            assert_eq!((name, id), ("borrowed", 1));
            // The string points into the value, not into a copy.
            if let Value::Map(entries) = &value {
                if let Value::Str(text) = &entries[0].1 {
                    assert_eq!(name.as_ptr(), text.as_ptr());
                }
            }
        }
        other => panic!("{:?}", other),
    }
    assert_eq!(
        from_value::<Borrowing>(&s("bare")),
        Ok(Borrowing::Bare("bare"))
    );
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(untagged)]
enum UntaggedWith {
    #[wexom(deserialize_with = "summed")]
    Pair(u8, u8),
    Halved(#[wexom(deserialize_with = "halved")] u8),
}

#[test]
fn untagged_deserialize_with() {
    assert_eq!(
        from_value::<UntaggedWith>(&Value::U16(20)),
        Ok(UntaggedWith::Pair(20, 20))
    );
    // 300 is no u8 for the variant's function, so the field's gets it.
    assert_eq!(
        from_value::<UntaggedWith>(&Value::U16(300)),
        Ok(UntaggedWith::Halved(150))
    );
    assert!(from_value::<UntaggedWith>(&Value::Bool(true)).is_err());
}

#[derive(Deserialize, Debug)]
#[wexom(untagged)]
enum NoVariants {}

#[test]
fn untagged_without_variants_always_fails() {
    assert_eq!(
        message(from_value::<NoVariants>(&Value::Unit)),
        "data did not match any variant of untagged enum NoVariants"
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(untagged)]
enum UntaggedFlat {
    Open {
        id: u8,
        #[wexom(flatten)]
        rest: std::collections::BTreeMap<String, u8>,
    },
    Plain(String),
}

#[test]
fn untagged_flattened_struct_variant_round_trips() {
    let mut rest = std::collections::BTreeMap::new();
    rest.insert("extra".to_owned(), 7);
    round_trip(&UntaggedFlat::Open { id: 1, rest });
    round_trip(&UntaggedFlat::Plain("p".to_owned()));
}
