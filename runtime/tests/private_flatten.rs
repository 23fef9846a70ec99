//! Serving flattened fields from the entries collected by the enclosing
//! struct's map visitor.

use std::collections::BTreeMap;
use std::fmt;
use std::marker::PhantomData;

use wexom::de::{EnumAccess, Error as _, MapAccess, VariantAccess, Visitor};
use wexom::private::de::{Content, FlatMapDeserializer};
use wexom::value::{from_value, Error, Value};
use wexom::{Deserialize, Deserializer};

type Collected<'de> = Vec<Option<(Content<'de>, Content<'de>)>>;

fn entry<'de>(key: &'de str, value: u8) -> Option<(Content<'de>, Content<'de>)> {
    Some((Content::Str(key), Content::U8(value)))
}

fn flat<'de, T: Deserialize<'de>>(collected: &mut Collected<'de>) -> Result<T, Error> {
    T::deserialize(FlatMapDeserializer(collected, PhantomData))
}

fn keys_left(collected: &Collected<'_>) -> Vec<String> {
    collected
        .iter()
        .flatten()
        .map(|(key, _)| key.as_str().unwrap_or("?").to_owned())
        .collect()
}

#[derive(Debug, PartialEq)]
struct Inner {
    x: u8,
    y: Option<u8>,
}

impl<'de> Deserialize<'de> for Inner {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct InnerVisitor;
        impl<'de> Visitor<'de> for InnerVisitor {
            type Value = Inner;
            fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str("struct Inner")
            }
            fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Inner, A::Error> {
                let (mut x, mut y) = (None, None);
                while let Some(key) = map.next_key::<String>()? {
                    match key.as_str() {
                        "x" => x = Some(map.next_value()?),
                        "y" => y = Some(map.next_value()?),
                        other => return Err(A::Error::unknown_field(other, &["x", "y"])),
                    }
                }
                Ok(Inner {
                    x: x.ok_or_else(|| A::Error::missing_field("x"))?,
                    y,
                })
            }
        }
        deserializer.deserialize_struct("Inner", &["x", "y"], InnerVisitor)
    }
}

#[test]
fn a_struct_takes_only_its_listed_fields() {
    let mut collected = vec![entry("x", 1), entry("z", 9), entry("y", 2), entry("w", 8)];
    assert_eq!(
        flat::<Inner>(&mut collected).unwrap(),
        Inner { x: 1, y: Some(2) }
    );
    // What was taken is `None`; the rest stays, in order, for the next
    // flattened field or the unknown-field check.
    assert_eq!(collected[0], None);
    assert_eq!(collected[2], None);
    assert_eq!(keys_left(&collected), ["z", "w"]);

    let rest: BTreeMap<String, u8> = flat(&mut collected).unwrap();
    assert_eq!(
        rest,
        [("w".to_owned(), 8), ("z".to_owned(), 9)]
            .into_iter()
            .collect()
    );
    assert!(collected.iter().all(Option::is_none));
}

#[test]
fn keys_that_are_not_strings_are_left_to_map_requests() {
    let mut collected = vec![
        Some((Content::U8(1), Content::U8(10))),
        entry("x", 1),
        Some((Content::Bytes(b"y"), Content::U8(20))),
    ];
    assert_eq!(
        flat::<Inner>(&mut collected).unwrap(),
        Inner { x: 1, y: None }
    );
    assert_eq!(collected.iter().flatten().count(), 2);

    let rest: Content = flat(&mut collected).unwrap();
    assert_eq!(
        rest,
        Content::Map(vec![
            (Content::U8(1), Content::U8(10)),
            (Content::Bytes(b"y"), Content::U8(20)),
        ])
    );
    assert!(collected.iter().all(Option::is_none));
}

#[test]
fn options_units_and_newtypes() {
    let mut collected = vec![entry("x", 3)];
    assert_eq!(
        flat::<Option<Inner>>(&mut collected).unwrap(),
        Some(Inner { x: 3, y: None })
    );

    // An option is always `Some`: its inner value decides what it needs.
    let mut empty: Collected = vec![];
    assert_eq!(
        flat::<Option<Inner>>(&mut empty).unwrap_err().message(),
        "missing field `x`"
    );
    assert_eq!(
        flat::<Option<BTreeMap<String, u8>>>(&mut empty).unwrap(),
        Some(BTreeMap::new())
    );

    let mut untouched = vec![entry("x", 1)];
    flat::<()>(&mut untouched).unwrap();
    flat::<PhantomData<u8>>(&mut untouched).unwrap();
    assert_eq!(keys_left(&untouched), ["x"]);
}

#[test]
fn values_without_entries_cannot_be_flattened() {
    let mut collected = vec![entry("x", 1)];
    let errors = vec![
        flat::<u8>(&mut collected).map(|_| ()),
        flat::<String>(&mut collected).map(|_| ()),
        flat::<Vec<u8>>(&mut collected).map(|_| ()),
        flat::<(u8, u8)>(&mut collected).map(|_| ()),
        flat::<bool>(&mut collected).map(|_| ()),
    ];
    for error in errors {
        assert_eq!(
            error.unwrap_err().message(),
            "can only flatten structs and maps"
        );
    }
    assert_eq!(keys_left(&collected), ["x"]);
}

#[derive(Debug, PartialEq)]
enum Mode {
    Fast(u8),
    Slow(u8),
}

impl<'de> Deserialize<'de> for Mode {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct ModeVisitor;
        impl<'de> Visitor<'de> for ModeVisitor {
            type Value = Mode;
            fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str("enum Mode")
            }
            fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<Mode, A::Error> {
                let (name, variant) = data.variant::<String>()?;
                let value = variant.newtype_variant()?;
                Ok(if name == "Fast" {
                    Mode::Fast(value)
                } else {
                    Mode::Slow(value)
                })
            }
        }
        deserializer.deserialize_enum("Mode", &["Fast", "Slow"], ModeVisitor)
    }
}

#[test]
fn an_enum_takes_the_first_entry_naming_one_of_its_variants() {
    let mut collected = vec![entry("x", 1), entry("Slow", 2), entry("Fast", 3)];
    assert_eq!(flat::<Mode>(&mut collected).unwrap(), Mode::Slow(2));
    assert_eq!(keys_left(&collected), ["x", "Fast"]);
    assert_eq!(flat::<Mode>(&mut collected).unwrap(), Mode::Fast(3));
    assert_eq!(
        flat::<Mode>(&mut collected).unwrap_err().message(),
        "no variant of enum Mode found in flattened data"
    );
    assert_eq!(keys_left(&collected), ["x"]);
}

/// `struct Outer { a: u8, #[flatten] inner: Inner, #[flatten] extra: BTreeMap<String, u8> }`,
/// read as generated code reads it: known keys directly, every other entry
/// collected, then each flattened field served from the collection in turn.
#[derive(Debug, PartialEq)]
struct Outer {
    a: u8,
    inner: Inner,
    extra: BTreeMap<String, u8>,
}

impl<'de> Deserialize<'de> for Outer {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct OuterVisitor;
        impl<'de> Visitor<'de> for OuterVisitor {
            type Value = Outer;
            fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str("struct Outer")
            }
            fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Outer, A::Error> {
                let mut a = None;
                let mut collect = Vec::<Option<(Content, Content)>>::new();
                while let Some(key) = map.next_key::<Content>()? {
                    if key.as_str() == Some("a") {
                        a = Some(map.next_value()?);
                    } else {
                        collect.push(Some((key, map.next_value()?)));
                    }
                }
                let inner = Inner::deserialize(FlatMapDeserializer(&mut collect, PhantomData))?;
                let extra =
                    Deserialize::deserialize(FlatMapDeserializer(&mut collect, PhantomData))?;
                Ok(Outer {
                    a: a.ok_or_else(|| A::Error::missing_field("a"))?,
                    inner,
                    extra,
                })
            }
        }
        deserializer.deserialize_map(OuterVisitor)
    }
}

#[test]
fn flattened_fields_of_a_struct_read_from_the_value_format() {
    let s = Value::str;
    let input = Value::Map(vec![
        (s("q"), Value::U8(7)),
        (s("x"), Value::U8(1)),
        (s("a"), Value::U8(0)),
        (s("y"), Value::U8(2)),
    ]);
    assert_eq!(
        from_value::<Outer>(&input).unwrap(),
        Outer {
            a: 0,
            inner: Inner { x: 1, y: Some(2) },
            extra: [("q".to_owned(), 7)].into_iter().collect(),
        }
    );
}
