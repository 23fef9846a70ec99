// A crate that turns on the allow-by-default lints real crates enable, and
// derives every form: the generated code must draw none of them. Each type
// is also written and read back, so the file tests the values too.
#![deny(
    warnings,
    unused_results,
    unreachable_pub,
    single_use_lifetimes,
    trivial_casts,
    trivial_numeric_casts,
    unused_lifetimes,
    unused_import_braces
)]

use std::borrow::Cow;
use std::fmt::Debug;

use wexom::value::{from_value, to_value, Value};
use wexom::{Deserialize, Serialize};

fn round_trip<T>(value: &T)
where
    T: Serialize + for<'de> Deserialize<'de> + PartialEq + Debug,
{
    let tree = to_value(value).unwrap_or_else(|e| panic!("{:?}: {}", value, e));
    assert_eq!(&from_value::<T>(&tree).unwrap(), value, "{}", tree);
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
struct Unit;

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
struct Newtype(u8);

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
struct Tuple(u8, String);

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
#[wexom(rename_all = "camelCase", deny_unknown_fields)]
struct Braced {
    first_name: String,
    #[wexom(default, skip_serializing_if = "Option::is_none")]
    age: Option<u8>,
    #[wexom(skip)]
    cache: u8,
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
#[wexom(transparent)]
struct Transparent {
    inner: u16,
}

// Reachable from outside the crate, so `pub` on what the derives write
// for it would be fine; nothing they write may be `pub` on private types.
#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
pub struct Public {
    pub id: u8,
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
#[wexom(tag = "kind", bound = "T: Serialize + for<'a> Deserialize<'a>")]
struct Tagged<T> {
    value: T,
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq, Clone, Copy)]
#[wexom(from = "u8", into = "u8")]
struct Converted(u8);

impl From<u8> for Converted {
    fn from(value: u8) -> Self {
        Converted(value)
    }
}

impl From<Converted> for u8 {
    fn from(value: Converted) -> Self {
        value.0
    }
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
enum External {
    Unit,
    Newtype(u8),
    Tuple(u8, u8),
    Struct { a: u8 },
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
#[wexom(tag = "type")]
enum Internal {
    Unit,
    Newtype(Braced),
    Struct { a: u8 },
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c")]
enum Adjacent {
    Unit,
    Newtype(u8),
    Tuple(u8, u8),
    Struct { a: u8 },
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
#[wexom(untagged)]
enum Untagged {
    Unit,
    Newtype(bool),
    Tuple(u8, String),
    Struct { a: String },
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
struct Inner {
    x: u8,
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
struct Flattened {
    id: u8,
    #[wexom(flatten)]
    inner: Inner,
    #[wexom(flatten)]
    shape: External,
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
struct Borrowed<'a> {
    text: &'a str,
    #[wexom(borrow)]
    cow: Cow<'a, str>,
}

mod other {
    #[derive(Debug, PartialEq)]
    pub(crate) struct Span {
        pub(crate) start: u8,
        pub(crate) end: u8,
    }

    #[derive(Debug, PartialEq)]
    pub(crate) struct Secret {
        code: u8,
    }

    impl Secret {
        pub(crate) fn new(code: u8) -> Secret {
            Secret { code }
        }
        pub(crate) fn code(&self) -> u8 {
            self.code
        }
    }
}

// A remote type with a private field, read through a getter.
#[derive(wexom_derive::Serialize, wexom_derive::Deserialize)]
#[wexom(remote = "other::Secret")]
struct SecretDef {
    #[wexom(getter = "other::Secret::code")]
    code: u8,
}

impl From<SecretDef> for other::Secret {
    fn from(def: SecretDef) -> other::Secret {
        other::Secret::new(def.code)
    }
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize)]
#[wexom(remote = "other::Span")]
struct SpanDef {
    start: u8,
    end: u8,
}

mod doubled {
    use wexom::{Deserialize, Deserializer, Serializer};

    pub(crate) fn serialize<S: Serializer>(value: &u8, serializer: S) -> Result<S::Ok, S::Error> {
        serializer.serialize_u16(u16::from(*value) * 2)
    }

    pub(crate) fn deserialize<'de, D: Deserializer<'de>>(deserializer: D) -> Result<u8, D::Error> {
        u16::deserialize(deserializer).map(|v| (v / 2) as u8)
    }
}

#[derive(wexom_derive::Serialize, wexom_derive::Deserialize, Debug, PartialEq)]
struct WithFunctions {
    #[wexom(with = "SpanDef")]
    span: other::Span,
    #[wexom(with = "doubled")]
    half: u8,
    #[wexom(with = "SecretDef")]
    secret: other::Secret,
}

#[test]
fn every_form_builds_and_round_trips_under_strict_lints() {
    round_trip(&Unit);
    round_trip(&Newtype(1));
    round_trip(&Tuple(2, "two".to_owned()));
    let braced = Braced { first_name: "Ada".to_owned(), age: Some(36), cache: 0 };
    round_trip(&braced);
    round_trip(&Transparent { inner: 3 });
    round_trip(&Tagged { value: 'v' });
    round_trip(&Converted(9));
    round_trip(&Public { id: 4 });
    for value in [External::Unit, External::Newtype(1), External::Tuple(1, 2), External::Struct { a: 3 }] {
        round_trip(&value);
    }
    round_trip(&Internal::Unit);
    round_trip(&Internal::Newtype(Braced { first_name: "Bo".to_owned(), age: None, cache: 0 }));
    round_trip(&Internal::Struct { a: 5 });
    for value in [Adjacent::Unit, Adjacent::Newtype(1), Adjacent::Tuple(1, 2), Adjacent::Struct { a: 3 }] {
        round_trip(&value);
    }
    for value in [
        Untagged::Unit,
        Untagged::Newtype(true),
        Untagged::Tuple(1, "x".to_owned()),
        Untagged::Struct { a: "y".to_owned() },
    ] {
        round_trip(&value);
    }
    for shape in [External::Unit, External::Newtype(1), External::Tuple(1, 2), External::Struct { a: 3 }] {
        round_trip(&Flattened { id: 6, inner: Inner { x: 8 }, shape });
    }
    round_trip(&WithFunctions {
        span: other::Span { start: 1, end: 9 },
        half: 21,
        secret: other::Secret::new(5),
    });

    let borrowed = Borrowed { text: "t", cow: Cow::Borrowed("c") };
    let tree = to_value(&borrowed).unwrap();
    let back: Borrowed<'_> = from_value(&tree).unwrap();
    assert_eq!(back, borrowed);
    assert!(matches!(back.cow, Cow::Borrowed(_)));
}

// The adjacently tagged form passes over keys that are neither tag nor
// content, without leaving their values unused.
#[test]
fn adjacent_form_skips_other_keys() {
    let tree = Value::Map(vec![
        (Value::str("x"), Value::U8(0)),
        (Value::str("t"), Value::str("Newtype")),
        (Value::str("c"), Value::U8(8)),
    ]);
    assert_eq!(from_value::<Adjacent>(&tree).unwrap(), Adjacent::Newtype(8));
}
