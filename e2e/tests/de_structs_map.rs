// Braced structs derive `Deserialize` and read their fields from a map (or
// a struct value) by name, or from a sequence in order: renames and
// aliases, defaults, skips, unknown, duplicate and missing keys, borrowed
// fields, and flattened fields that take the entries nobody else took.
#![deny(warnings)]

use std::borrow::Cow;
use std::collections::BTreeMap;

use wexom::value::{from_value, from_value_owned, to_value, Value, ValueDeserializer};
use wexom::Deserializer;
use wexom_derive::{Deserialize, Serialize};

fn message<T: std::fmt::Debug>(result: Result<T, wexom::value::Error>) -> String {
    result.unwrap_err().message().to_string()
}

fn map(entries: Vec<(&str, Value)>) -> Value {
    Value::Map(
        entries
            .into_iter()
            .map(|(k, v)| (Value::str(k), v))
            .collect(),
    )
}

fn strukt(name: &'static str, fields: Vec<(&'static str, Value)>) -> Value {
    Value::Struct {
        name,
        fields,
        skipped: vec![],
    }
}

fn u(n: u8) -> Value {
    Value::U8(n)
}

fn five() -> u8 {
    5
}

fn halved<'de, D: Deserializer<'de>>(deserializer: D) -> Result<u8, D::Error> {
    let n: u16 = wexom::Deserialize::deserialize(deserializer)?;
    Ok((n / 2) as u8)
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Point {
    x: i32,
    y: i32,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(rename_all = "camelCase")]
struct Names {
    first_name: String,
    #[wexom(rename = "LAST", alias = "surname")]
    last_name: String,
}

#[derive(Deserialize, Debug, PartialEq)]
struct FieldDefaults {
    a: u8,
    #[wexom(default)]
    b: u8,
    #[wexom(default = "five")]
    c: u8,
    #[wexom(skip_deserializing)]
    d: u8,
    maybe: Option<u8>,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(default)]
struct Config {
    level: u8,
    #[wexom(default = "five")]
    retries: u8,
    #[wexom(skip_deserializing)]
    cache: u8,
}

impl Default for Config {
    fn default() -> Config {
        Config {
            level: 9,
            retries: 9,
            cache: 9,
        }
    }
}

fn make_limits() -> Limits {
    Limits { low: 1, high: 100 }
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(default = "make_limits")]
struct Limits {
    low: u8,
    high: u8,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(deny_unknown_fields)]
struct Strict {
    a: u8,
    b: u8,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(deny_unknown_fields)]
struct NoFields {}

#[derive(Deserialize, Debug, PartialEq)]
struct AllSkipped {
    #[wexom(skip_deserializing)]
    a: u8,
}

#[derive(Deserialize, Debug, PartialEq)]
struct EmptyBraced {}

#[derive(Deserialize, Debug, PartialEq)]
struct Halved {
    #[wexom(deserialize_with = "halved")]
    n: u8,
}

fn halved_entries<'de, D: Deserializer<'de>>(
    deserializer: D,
) -> Result<BTreeMap<String, u8>, D::Error> {
    let entries: BTreeMap<String, u8> = wexom::Deserialize::deserialize(deserializer)?;
    Ok(entries.into_iter().map(|(k, v)| (k, v / 2)).collect())
}

#[derive(Deserialize, Debug, PartialEq)]
struct HalvedRest {
    #[wexom(deserialize_with = "halved")]
    n: u8,
    #[wexom(flatten, deserialize_with = "halved_entries")]
    rest: BTreeMap<String, u8>,
}

#[derive(Deserialize, Debug, PartialEq)]
struct Borrowed<'a> {
    text: &'a str,
    #[wexom(borrow)]
    cow: Cow<'a, str>,
    owned: Cow<'a, str>,
}

#[derive(Deserialize, Debug, PartialEq)]
struct Inner {
    x: u8,
    y: u8,
}

#[derive(Deserialize, Debug, PartialEq)]
struct Outer {
    id: u8,
    #[wexom(flatten)]
    inner: Inner,
}

#[derive(Deserialize, Debug, PartialEq)]
struct Rest {
    id: u8,
    #[wexom(flatten)]
    rest: BTreeMap<String, u8>,
}

#[derive(Deserialize, Debug, PartialEq)]
struct NumberKeys {
    id: u8,
    #[wexom(flatten)]
    rest: BTreeMap<u32, u8>,
}

#[derive(Deserialize, Debug, PartialEq)]
#[wexom(deny_unknown_fields)]
struct StrictOuter {
    id: u8,
    #[wexom(flatten)]
    inner: Inner,
}

#[derive(Deserialize, Debug, PartialEq)]
struct Generic<T> {
    value: T,
    #[wexom(default)]
    extra: T,
}

mod other {
    pub struct Secret {
        code: u8,
        pub label: String,
    }

    impl Secret {
        pub fn new(code: u8, label: String) -> Secret {
            Secret { code, label }
        }
        pub fn code(&self) -> u8 {
            self.code
        }
    }
}

#[derive(Deserialize)]
#[wexom(remote = "other::Secret")]
struct SecretDef {
    #[wexom(getter = "other::Secret::code")]
    code: u8,
    label: String,
}

impl From<SecretDef> for other::Secret {
    fn from(def: SecretDef) -> other::Secret {
        other::Secret::new(def.code, def.label)
    }
}

#[test]
fn structs_read_maps_struct_values_and_sequences() {
    let point = Point { x: 1, y: -2 };
    let value = to_value(&point).unwrap();
    assert_eq!(from_value::<Point>(&value), Ok(Point { x: 1, y: -2 }));
    let reversed = map(vec![("y", Value::I32(4)), ("x", Value::I32(3))]);
    assert_eq!(from_value::<Point>(&reversed), Ok(Point { x: 3, y: 4 }));
    assert_eq!(
        from_value::<Point>(&Value::Seq(vec![Value::I32(5), Value::I32(6)])),
        Ok(Point { x: 5, y: 6 })
    );
    // unknown keys are skipped, whatever their value
    let extra = map(vec![
        ("x", Value::I32(1)),
        ("z", Value::Seq(vec![u(1)])),
        ("y", Value::I32(2)),
    ]);
    assert_eq!(from_value::<Point>(&extra), Ok(Point { x: 1, y: 2 }));
    assert_eq!(
        message(from_value::<Point>(&Value::Seq(vec![Value::I32(5)]))),
        "invalid length 1, expected struct Point with 2 elements"
    );
    assert_eq!(
        message(from_value::<Point>(&u(1))),
        "invalid type: integer `1`, expected struct Point"
    );
}

#[test]
fn renames_and_aliases() {
    let names = |first: &str, last: &str| Names {
        first_name: first.to_owned(),
        last_name: last.to_owned(),
    };
    let cases = vec![
        (
            map(vec![
                ("firstName", Value::str("a")),
                ("LAST", Value::str("b")),
            ]),
            names("a", "b"),
        ),
        (
            map(vec![
                ("firstName", Value::str("a")),
                ("surname", Value::str("c")),
            ]),
            names("a", "c"),
        ),
    ];
    for (value, expected) in cases {
        assert_eq!(from_value::<Names>(&value), Ok(expected));
    }
    // the Rust names are unknown keys, so the renamed field is missing
    let rust_names = map(vec![
        ("first_name", Value::str("a")),
        ("last_name", Value::str("b")),
    ]);
    assert_eq!(
        message(from_value::<Names>(&rust_names)),
        "missing field `firstName`"
    );
    let twice = map(vec![
        ("firstName", Value::str("a")),
        ("LAST", Value::str("b")),
        ("surname", Value::str("c")),
    ]);
    assert_eq!(
        message(from_value::<Names>(&twice)),
        "duplicate field `LAST`"
    );
}

#[test]
fn defaults_skips_and_missing_fields() {
    assert_eq!(
        from_value::<FieldDefaults>(&map(vec![("a", u(1)), ("d", u(8))])),
        Ok(FieldDefaults {
            a: 1,
            b: 0,
            c: 5,
            d: 0,
            maybe: None
        })
    );
    assert_eq!(
        from_value::<FieldDefaults>(&map(vec![
            ("maybe", Value::Some(Box::new(u(2)))),
            ("a", u(1)),
            ("c", u(3))
        ])),
        Ok(FieldDefaults {
            a: 1,
            b: 0,
            c: 3,
            d: 0,
            maybe: Some(2)
        })
    );
    assert_eq!(
        message(from_value::<FieldDefaults>(&map(vec![("b", u(1))]))),
        "missing field `a`"
    );
    // from a sequence, fields without a default of their own are required
    assert_eq!(
        from_value::<FieldDefaults>(&Value::Seq(vec![u(1), u(2), u(3), Value::None])),
        Ok(FieldDefaults {
            a: 1,
            b: 2,
            c: 3,
            d: 0,
            maybe: None
        })
    );
    assert_eq!(
        message(from_value::<FieldDefaults>(&Value::Seq(vec![
            u(1),
            u(2),
            u(3)
        ]))),
        "invalid length 3, expected struct FieldDefaults with 4 elements"
    );

    // the container default fills what is missing, a field default wins
    assert_eq!(
        from_value::<Config>(&map(vec![])),
        Ok(Config {
            level: 9,
            retries: 5,
            cache: 9
        })
    );
    assert_eq!(
        from_value::<Config>(&map(vec![("level", u(1)), ("cache", u(1))])),
        Ok(Config {
            level: 1,
            retries: 5,
            cache: 9
        })
    );
    assert_eq!(
        from_value::<Limits>(&map(vec![("high", u(50))])),
        Ok(Limits { low: 1, high: 50 })
    );
    assert_eq!(
        message(from_value::<Limits>(&Value::Seq(vec![u(2)]))),
        "invalid length 1, expected struct Limits with 2 elements"
    );
    assert_eq!(
        from_value::<Generic<String>>(&map(vec![("value", Value::str("v"))])),
        Ok(Generic {
            value: "v".to_owned(),
            extra: String::new()
        })
    );
}

#[test]
fn unknown_and_duplicate_keys() {
    assert_eq!(
        from_value::<Strict>(&map(vec![("a", u(1)), ("b", u(2))])),
        Ok(Strict { a: 1, b: 2 })
    );
    assert_eq!(
        message(from_value::<Strict>(&map(vec![("a", u(1)), ("c", u(2))]))),
        "unknown field `c`, expected one of `a`, `b`"
    );
    assert_eq!(
        message(from_value::<Strict>(&map(vec![("a", u(1)), ("a", u(2))]))),
        "duplicate field `a`"
    );
    assert_eq!(from_value::<NoFields>(&map(vec![])), Ok(NoFields {}));
    assert_eq!(
        message(from_value::<NoFields>(&map(vec![("a", u(1))]))),
        "unknown field `a`, there are no fields"
    );
}

#[test]
fn structs_without_fields_to_read() {
    let any = map(vec![("a", u(1)), ("b", u(2))]);
    assert_eq!(from_value::<AllSkipped>(&any), Ok(AllSkipped { a: 0 }));
    assert_eq!(
        from_value::<AllSkipped>(&Value::Seq(vec![])),
        Ok(AllSkipped { a: 0 })
    );
    assert_eq!(from_value::<EmptyBraced>(&any), Ok(EmptyBraced {}));
    assert_eq!(
        from_value::<EmptyBraced>(&Value::Seq(vec![])),
        Ok(EmptyBraced {})
    );
}

#[test]
fn deserialize_with_fields() {
    assert_eq!(
        from_value::<Halved>(&map(vec![("n", Value::U16(10))])),
        Ok(Halved { n: 5 })
    );
    assert_eq!(
        from_value::<Halved>(&Value::Seq(vec![Value::U16(4)])),
        Ok(Halved { n: 2 })
    );
    // a missing field read through a function is always an error
    assert_eq!(
        message(from_value::<Halved>(&map(vec![]))),
        "missing field `n`"
    );
    // a flattened field read through a function gets the kept entries
    assert_eq!(
        from_value::<HalvedRest>(&map(vec![("k", u(8)), ("n", Value::U16(6))])),
        Ok(HalvedRest {
            n: 3,
            rest: BTreeMap::from([("k".to_owned(), 4)]),
        })
    );
}

#[test]
fn borrowed_fields() {
    let value = map(vec![
        ("text", Value::str("t")),
        ("cow", Value::str("c")),
        ("owned", Value::str("o")),
    ]);
    let borrowed: Borrowed<'_> = from_value(&value).unwrap();
    assert_eq!(borrowed.text, "t");
    assert!(matches!(borrowed.cow, Cow::Borrowed("c")));
    assert!(matches!(borrowed.owned, Cow::Owned(_)));
    assert!(from_value_owned::<Borrowed<'_>>(&value).is_err());
}

#[test]
fn flattened_fields_take_the_remaining_entries() {
    let value = map(vec![("x", u(1)), ("id", u(7)), ("z", u(0)), ("y", u(2))]);
    assert_eq!(
        from_value::<Outer>(&value),
        Ok(Outer {
            id: 7,
            inner: Inner { x: 1, y: 2 }
        })
    );
    // keys handed over as owned strings are kept as well
    assert_eq!(
        from_value_owned::<Outer>(&value),
        Ok(Outer {
            id: 7,
            inner: Inner { x: 1, y: 2 }
        })
    );
    assert_eq!(
        message(from_value::<Outer>(&map(vec![("id", u(7)), ("x", u(1))]))),
        "missing field `y`"
    );

    let rest = from_value::<Rest>(&map(vec![("a", u(1)), ("id", u(2)), ("b", u(3))])).unwrap();
    assert_eq!(rest.id, 2);
    assert_eq!(
        rest.rest,
        BTreeMap::from([("a".to_owned(), 1), ("b".to_owned(), 3)])
    );
    let owned = from_value_owned::<Rest>(&map(vec![("a", u(1)), ("id", u(2))])).unwrap();
    assert_eq!(owned.rest, BTreeMap::from([("a".to_owned(), 1)]));

    // keys that are no string are kept for the flattened field too
    let numbers = Value::Map(vec![(Value::str("id"), u(1)), (Value::U32(40), u(4))]);
    let read = from_value::<NumberKeys>(&numbers).unwrap();
    assert_eq!((read.id, read.rest), (1, BTreeMap::from([(40, 4)])));
    // a flattened struct reads a map only
    assert!(from_value::<Outer>(&Value::Seq(vec![u(1), u(2), u(3)])).is_err());
}

#[test]
fn flatten_with_deny_unknown_fields_reports_the_first_leftover() {
    let ok = map(vec![("id", u(1)), ("x", u(2)), ("y", u(3))]);
    assert_eq!(
        from_value::<StrictOuter>(&ok),
        Ok(StrictOuter {
            id: 1,
            inner: Inner { x: 2, y: 3 }
        })
    );
    let unknown = map(vec![
        ("id", u(1)),
        ("x", u(2)),
        ("w", u(0)),
        ("y", u(3)),
        ("v", u(0)),
    ]);
    assert_eq!(
        message(from_value::<StrictOuter>(&unknown)),
        "unknown field `w`"
    );
    assert_eq!(
        message(from_value_owned::<StrictOuter>(&unknown)),
        "unknown field `w`"
    );
    let number = Value::Map(vec![
        (Value::str("id"), u(1)),
        (Value::U8(9), u(0)),
        (Value::str("x"), u(2)),
        (Value::str("y"), u(3)),
    ]);
    assert_eq!(
        message(from_value::<StrictOuter>(&number)),
        "unexpected map key"
    );
}

#[test]
fn remote_struct_with_a_getter_builds_the_remote_type() {
    let value = strukt("Secret", vec![("code", u(42)), ("label", Value::str("l"))]);
    let secret = SecretDef::deserialize(ValueDeserializer::borrowed(&value)).unwrap();
    assert_eq!((secret.code(), secret.label.as_str()), (42, "l"));
    let from_seq = SecretDef::deserialize(ValueDeserializer::borrowed(&Value::Seq(vec![
        u(1),
        Value::str("s"),
    ])))
    .unwrap();
    assert_eq!(from_seq.code(), 1);
}
