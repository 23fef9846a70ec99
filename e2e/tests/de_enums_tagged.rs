// Internally and adjacently tagged enums derive `Deserialize`: they read
// back what the derived `Serialize` writes, find their tag anywhere in a
// map (internally) or take the tag and content keys in either order
// (adjacently), and report missing, repeated and unknown keys and tags.
// The crate denies every warning, so generated code that warns fails the
// build.
#![deny(warnings)]

mod de_enums_util;

use std::collections::BTreeMap;

use de_enums_util::{map, message, round_trip, s};
use wexom::value::{from_value, to_value, Value};
use wexom_derive::{Deserialize, Serialize};

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Inner {
    a: u8,
}

// ---------------------------------------------------------------- internally

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "type")]
enum Internal {
    Unit,
    Newtype(Inner),
    Map(BTreeMap<String, u8>),
    Struct {
        a: u8,
        b: String,
    },
    #[wexom(rename = "renamed", alias = "also")]
    Renamed {
        x: u8,
    },
}

#[test]
fn internally_tagged_round_trips() {
    let mut entries = BTreeMap::new();
    entries.insert("k".to_owned(), 5);
    for value in [
        Internal::Unit,
        Internal::Newtype(Inner { a: 1 }),
        Internal::Map(entries),
        Internal::Struct {
            a: 1,
            b: "b".to_owned(),
        },
        Internal::Renamed { x: 9 },
    ] {
        round_trip(&value);
    }
}

#[test]
fn internally_tagged_finds_the_tag_anywhere() {
    let cases = [
        (
            vec![("type", s("Struct")), ("a", Value::U8(1)), ("b", s("x"))],
            "first",
        ),
        (
            vec![("a", Value::U8(1)), ("type", s("Struct")), ("b", s("x"))],
            "middle",
        ),
        (
            vec![("a", Value::U8(1)), ("b", s("x")), ("type", s("Struct"))],
            "last",
        ),
    ];
    for (entries, place) in cases {
        assert_eq!(
            from_value::<Internal>(&map(entries)),
            Ok(Internal::Struct {
                a: 1,
                b: "x".to_owned()
            }),
            "{}",
            place
        );
    }
    assert_eq!(
        from_value::<Internal>(&map(vec![("x", Value::U8(2)), ("type", s("also"))])),
        Ok(Internal::Renamed { x: 2 })
    );
    // A newtype of a map keeps every other entry.
    let mut expected = BTreeMap::new();
    expected.insert("p".to_owned(), 1);
    expected.insert("q".to_owned(), 2);
    assert_eq!(
        from_value::<Internal>(&map(vec![
            ("p", Value::U8(1)),
            ("type", s("Map")),
            ("q", Value::U8(2))
        ])),
        Ok(Internal::Map(expected))
    );
}

#[test]
fn internally_tagged_errors() {
    let cases = [
        (map(vec![("a", Value::U8(1))]), "missing field `type`"),
        (
            map(vec![("type", s("Unit")), ("type", s("Unit"))]),
            "duplicate field `type`",
        ),
        (
            map(vec![("type", s("Nope"))]),
            "unknown variant `Nope`, expected one of `Unit`, `Newtype`, `Map`, `Struct`, `renamed`",
        ),
        (
            map(vec![("type", s("Struct")), ("a", Value::U8(1))]),
            "missing field `b`",
        ),
        (map(vec![("type", s("Newtype"))]), "missing field `a`"),
    ];
    for (value, expected) in cases {
        assert_eq!(
            message(from_value::<Internal>(&value)),
            expected,
            "{:?}",
            value
        );
    }
    // A unit variant takes any extra keys along.
    assert_eq!(
        from_value::<Internal>(&map(vec![("type", s("Unit")), ("extra", Value::U8(1))])),
        Ok(Internal::Unit)
    );
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(tag = "kind", deny_unknown_fields)]
enum Strict {
    Point { x: u8 },
    Other,
}

#[test]
fn internally_tagged_struct_variants_deny_unknown_fields() {
    assert_eq!(
        from_value::<Strict>(&map(vec![("kind", s("Point")), ("x", Value::U8(1))])),
        Ok(Strict::Point { x: 1 })
    );
    assert_eq!(
        message(from_value::<Strict>(&map(vec![
            ("kind", s("Point")),
            ("x", Value::U8(1)),
            ("y", Value::U8(2))
        ]))),
        "unknown field `y`, expected `x`"
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t")]
enum InternalOther {
    Known {
        v: u8,
    },
    #[wexom(other)]
    Fallback,
}

#[test]
fn internally_tagged_other_takes_unknown_tags() {
    round_trip(&InternalOther::Known { v: 1 });
    assert_eq!(
        from_value::<InternalOther>(&map(vec![("t", s("future")), ("v", Value::U8(1))])),
        Ok(InternalOther::Fallback)
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "type")]
enum InternalFlat {
    Flat {
        id: u8,
        #[wexom(flatten)]
        rest: BTreeMap<String, u8>,
    },
}

#[test]
fn internally_tagged_flattened_struct_variant_round_trips() {
    let mut rest = BTreeMap::new();
    rest.insert("extra".to_owned(), 3);
    round_trip(&InternalFlat::Flat { id: 1, rest });
}

// ---------------------------------------------------------------- adjacently

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c")]
enum Adjacent {
    Unit,
    Newtype(u8),
    Tuple(u8, u8),
    Struct { x: u8 },
    Inner(Inner),
}

#[test]
fn adjacently_tagged_round_trips() {
    for value in [
        Adjacent::Unit,
        Adjacent::Newtype(1),
        Adjacent::Tuple(1, 2),
        Adjacent::Struct { x: 3 },
        Adjacent::Inner(Inner { a: 4 }),
    ] {
        round_trip(&value);
    }
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c", deny_unknown_fields)]
enum AdjacentStrict {
    Unit,
    Newtype(u8),
}

#[derive(Deserialize, Debug, PartialEq, Clone)]
#[wexom(tag = "t", content = "c")]
enum AdjacentLoose {
    Unit,
    Newtype(u8),
}

// Both enums read the same maps; they differ only on keys that are
// neither the tag nor the content.
#[test]
fn adjacently_tagged_key_orders() {
    let tag = |v: &str| ("t", s(v));
    let content = || ("c", Value::U8(7));
    let unknown = || ("z", Value::U8(0));
    let newtype = Ok(AdjacentLoose::Newtype(7));
    let unit = Ok(AdjacentLoose::Unit);
    let err = |m: &str| Err(m.to_owned());
    let unknown_denied = "unknown field `z`, expected one of `t`, `c`";
    #[allow(clippy::type_complexity)]
    let cases: Vec<(
        Vec<(&str, Value)>,
        Result<AdjacentLoose, String>,
        Option<&str>,
    )> = vec![
        (vec![tag("Newtype"), content()], newtype.clone(), None),
        (vec![content(), tag("Newtype")], newtype.clone(), None),
        (vec![tag("Unit")], unit.clone(), None),
        (vec![tag("Newtype")], err("missing field `c`"), None),
        (vec![content()], err("missing field `t`"), None),
        (vec![], err("missing field `t`"), None),
        (
            vec![tag("Unit"), tag("Unit")],
            err("duplicate field `t`"),
            None,
        ),
        (vec![content(), content()], err("duplicate field `c`"), None),
        (
            vec![tag("Newtype"), content(), tag("Newtype")],
            err("duplicate field `t`"),
            None,
        ),
        (
            vec![tag("Newtype"), content(), content()],
            err("duplicate field `c`"),
            None,
        ),
        (
            vec![content(), tag("Newtype"), tag("Newtype")],
            err("duplicate field `t`"),
            None,
        ),
        (
            vec![content(), tag("Newtype"), content()],
            err("duplicate field `c`"),
            None,
        ),
        (
            vec![unknown(), tag("Newtype"), content()],
            newtype.clone(),
            Some(unknown_denied),
        ),
        (
            vec![tag("Newtype"), unknown(), content()],
            newtype.clone(),
            Some(unknown_denied),
        ),
        (
            vec![content(), unknown(), tag("Newtype")],
            newtype.clone(),
            Some(unknown_denied),
        ),
        (
            vec![tag("Newtype"), content(), unknown()],
            newtype.clone(),
            Some(unknown_denied),
        ),
        (
            vec![tag("Unit"), unknown()],
            unit.clone(),
            Some(unknown_denied),
        ),
        (
            vec![tag("Nope"), content()],
            err("unknown variant `Nope`, expected one of `Unit`, `Newtype`"),
            None,
        ),
    ];
    for (entries, loose, strict) in cases {
        let value = map(entries);
        let read = from_value::<AdjacentLoose>(&value).map_err(|e| e.message().to_string());
        assert_eq!(read, loose, "{:?}", value);
        let read_strict = from_value::<AdjacentStrict>(&value).map_err(|e| e.message().to_string());
        let expected_strict = match strict {
            Some(m) => Err(m.to_owned()),
            None => loose.map(|v| match v {
                AdjacentLoose::Unit => AdjacentStrict::Unit,
                AdjacentLoose::Newtype(n) => AdjacentStrict::Newtype(n),
            }),
        };
        assert_eq!(read_strict, expected_strict, "strict {:?}", value);
    }
}

#[test]
fn adjacently_tagged_from_a_sequence() {
    let cases = [
        (
            vec![],
            Err("invalid length 0, expected adjacently tagged enum AdjacentLoose".to_owned()),
        ),
        (
            vec![s("Newtype")],
            Err("invalid length 1, expected adjacently tagged enum AdjacentLoose".to_owned()),
        ),
        (
            vec![s("Newtype"), Value::U8(3)],
            Ok(AdjacentLoose::Newtype(3)),
        ),
    ];
    for (elements, expected) in cases {
        let value = Value::Seq(elements);
        assert_eq!(
            from_value::<AdjacentLoose>(&value).map_err(|e| e.message().to_string()),
            expected,
            "{:?}",
            value
        );
    }
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c", rename = "Wire")]
#[allow(dead_code)] // skipped variants are never built
enum AdjacentMixed<'a> {
    #[wexom(skip_deserializing)]
    Hidden,
    Borrowed(&'a str),
    Pair(u8, u8),
    Fields {
        name: &'a str,
    },
    Done,
}

#[test]
fn adjacently_tagged_with_borrowed_content() {
    for value in [
        AdjacentMixed::Borrowed("b"),
        AdjacentMixed::Pair(1, 2),
        AdjacentMixed::Fields { name: "n" },
        AdjacentMixed::Done,
    ] {
        let written = to_value(&value).unwrap();
        assert_eq!(from_value::<AdjacentMixed>(&written), Ok(value));
    }
    // Content first is buffered, and read back from the buffer.
    let value = map(vec![
        ("c", map(vec![("name", s("late"))])),
        ("t", s("Fields")),
    ]);
    assert_eq!(
        from_value::<AdjacentMixed>(&value),
        Ok(AdjacentMixed::Fields { name: "late" })
    );
    assert_eq!(
        message(from_value::<AdjacentMixed>(&map(vec![("t", s("Hidden"))]))),
        "unknown variant `Hidden`, expected one of `Borrowed`, `Pair`, `Fields`, `Done`"
    );
    assert_eq!(
        message(from_value::<AdjacentMixed>(&Value::U8(1))),
        "invalid type: integer `1`, expected adjacently tagged enum AdjacentMixed"
    );
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c")]
enum AdjacentFlat {
    Flat {
        id: u8,
        #[wexom(flatten)]
        rest: BTreeMap<String, u8>,
    },
}

#[test]
fn adjacently_tagged_flattened_struct_variant_round_trips() {
    let mut rest = BTreeMap::new();
    rest.insert("extra".to_owned(), 3);
    round_trip(&AdjacentFlat::Flat { id: 1, rest });
}

// ---------------------------------------------------------------- no variants

#[derive(Deserialize, Debug)]
#[wexom(tag = "t")]
enum InternalNone {}

#[derive(Deserialize, Debug)]
#[wexom(tag = "t", content = "c")]
enum AdjacentNone {}

#[derive(Deserialize, Debug)]
#[wexom(tag = "t")]
#[allow(dead_code)] // skipped variants are never built
enum InternalSkipped {
    #[wexom(skip_deserializing)]
    A,
}

#[derive(Deserialize, Debug)]
#[wexom(tag = "t", content = "c")]
#[allow(dead_code)] // skipped variants are never built
enum AdjacentSkipped {
    #[wexom(skip_deserializing)]
    A,
    #[wexom(skip_deserializing)]
    B(u8),
}

#[test]
fn enums_without_deserialized_variants_refuse_every_tag() {
    let none = "unknown variant `A`, there are no variants";
    assert_eq!(
        message(from_value::<InternalNone>(&map(vec![("t", s("A"))]))),
        none
    );
    assert_eq!(
        message(from_value::<InternalSkipped>(&map(vec![("t", s("A"))]))),
        none
    );
    assert_eq!(
        message(from_value::<AdjacentNone>(&map(vec![("t", s("A"))]))),
        none
    );
    assert_eq!(
        message(from_value::<AdjacentSkipped>(&map(vec![
            ("c", Value::U8(1)),
            ("t", s("B"))
        ]))),
        "unknown variant `B`, there are no variants"
    );
    assert_eq!(
        message(from_value::<AdjacentNone>(&map(vec![]))),
        "missing field `t`"
    );
}

// ---------------------------------------------------------------- generic and remote

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c")]
enum AdjacentGeneric<T, U> {
    One(T),
    Two { t: T, u: U },
    None,
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t")]
enum InternalGeneric<T> {
    Wrapped { value: T },
    None,
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(untagged)]
enum UntaggedGeneric<T> {
    Value(T),
    List(Vec<T>),
}

#[test]
fn generic_tagged_enums_round_trip() {
    round_trip(&AdjacentGeneric::<u8, String>::One(1));
    round_trip(&AdjacentGeneric::<u8, String>::Two {
        t: 2,
        u: "u".to_owned(),
    });
    round_trip(&AdjacentGeneric::<u8, String>::None);
    round_trip(&InternalGeneric::Wrapped { value: 3u16 });
    round_trip(&InternalGeneric::<u16>::None);
    round_trip(&UntaggedGeneric::Value(4u32));
    round_trip(&UntaggedGeneric::List(vec![5u32, 6]));
}

mod other {
    #[derive(Debug, PartialEq)]
    pub enum Status {
        Idle,
        Busy { job: u8 },
    }
}

#[derive(Deserialize)]
#[wexom(remote = "other::Status", tag = "t", content = "c")]
enum StatusAdjacent {
    Idle,
    Busy { job: u8 },
}

#[derive(Deserialize)]
#[wexom(remote = "other::Status", tag = "t")]
enum StatusInternal {
    Idle,
    Busy { job: u8 },
}

#[test]
fn remote_tagged_enums_build_the_remote_type() {
    let de = |value: &Value| {
        StatusAdjacent::deserialize(wexom::value::ValueDeserializer::borrowed(value))
    };
    assert_eq!(
        de(&map(vec![("t", s("Idle"))])).unwrap(),
        other::Status::Idle
    );
    assert_eq!(
        de(&map(vec![
            ("c", map(vec![("job", Value::U8(2))])),
            ("t", s("Busy"))
        ]))
        .unwrap(),
        other::Status::Busy { job: 2 }
    );
    assert_eq!(
        message(de(&Value::U8(0))),
        "invalid type: integer `0`, expected adjacently tagged enum Status"
    );
    let de = |value: &Value| {
        StatusInternal::deserialize(wexom::value::ValueDeserializer::borrowed(value))
    };
    assert_eq!(
        de(&map(vec![("job", Value::U8(3)), ("t", s("Busy"))])).unwrap(),
        other::Status::Busy { job: 3 }
    );
    assert_eq!(
        de(&map(vec![("t", s("Idle"))])).unwrap(),
        other::Status::Idle
    );
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c")]
enum AdjacentOther {
    Known(u8),
    #[wexom(other)]
    Unknown,
}

#[test]
fn adjacently_tagged_other_takes_unknown_tags() {
    assert_eq!(
        from_value::<AdjacentOther>(&map(vec![("t", s("Known")), ("c", Value::U8(1))])),
        Ok(AdjacentOther::Known(1))
    );
    assert_eq!(
        from_value::<AdjacentOther>(&map(vec![("t", s("future"))])),
        Ok(AdjacentOther::Unknown)
    );
    assert_eq!(
        from_value::<AdjacentOther>(&map(vec![("c", Value::Unit), ("t", s("future"))])),
        Ok(AdjacentOther::Unknown)
    );
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(tag = "t")]
enum InternalBorrowed<'a> {
    Named { name: &'a str },
    Wrapped(Wrapped<'a>),
}

#[derive(Deserialize, Debug, PartialEq)]
struct Wrapped<'a> {
    text: &'a str,
}

#[test]
fn internally_tagged_variants_borrow_from_the_input() {
    let value = map(vec![("name", s("kept")), ("t", s("Named"))]);
    assert_eq!(
        from_value::<InternalBorrowed>(&value),
        Ok(InternalBorrowed::Named { name: "kept" })
    );
    let value = map(vec![("t", s("Wrapped")), ("text", s("inner"))]);
    assert_eq!(
        from_value::<InternalBorrowed>(&value),
        Ok(InternalBorrowed::Wrapped(Wrapped { text: "inner" }))
    );
}
