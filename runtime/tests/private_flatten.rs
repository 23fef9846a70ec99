//! Serving flattened fields from the entries collected by the enclosing
//! struct's map visitor.

use std::collections::BTreeMap;
use std::fmt;
use std::marker::PhantomData;

use wexom::de::{
    DeserializeSeed, EnumAccess, Error as _, IgnoredAny, MapAccess, VariantAccess, Visitor,
};
use wexom::private::de::{missing_field, Content, FlatMapDeserializer};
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

    let mut empty: Collected = vec![];
    assert_eq!(flat::<Option<Inner>>(&mut empty).unwrap(), None);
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
fn an_option_finding_none_of_its_entries_is_none_and_leaves_them() {
    // None of `Aliased`'s keys: `None`, and `z` stays for the map after it.
    let mut collected = vec![entry("z", 9)];
    assert_eq!(
        flat::<Option<Aliased<false>>>(&mut collected).unwrap(),
        None
    );
    assert_eq!(
        flat::<BTreeMap<String, u8>>(&mut collected).unwrap(),
        [("z".to_owned(), 9)].into_iter().collect()
    );

    // A present entry makes it `Some`, or an error: a wrong type, or a
    // missing field beside a used entry, must not read as `None`.
    let mut collected = vec![entry("why", 2), entry("ex", 1)];
    assert_eq!(
        flat::<Option<Aliased<false>>>(&mut collected).unwrap(),
        Some(Aliased { x: 1, y: Some(2) })
    );
    let mut wrong = vec![Some((Content::Str("x"), Content::Str("one")))];
    assert_eq!(
        flat::<Option<Aliased<false>>>(&mut wrong)
            .unwrap_err()
            .message(),
        "invalid type: string \"one\", expected an integer of type u8"
    );
    let mut half = vec![entry("why", 2)];
    assert_eq!(
        flat::<Option<Aliased<false>>>(&mut half)
            .unwrap_err()
            .message(),
        "missing field `x`"
    );
}

/// `struct Aliased { #[alias = "ex"] x: u8, #[alias = "why"] y: Option<u8> }`
/// as generated code reads it, with `deny_unknown_fields` when `DENY`: the
/// field identifier knows the aliases, `FIELDS` does not.
#[derive(Debug, PartialEq)]
struct Aliased<const DENY: bool> {
    x: u8,
    y: Option<u8>,
}

const ALIASED_FIELDS: &[&str] = &["x", "y"];

enum AliasedField {
    X,
    Y,
    Ignore,
}

struct AliasedFieldVisitor<const DENY: bool>;

impl<'de, const DENY: bool> Visitor<'de> for AliasedFieldVisitor<DENY> {
    type Value = AliasedField;
    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("field identifier")
    }
    fn visit_str<E: wexom::de::Error>(self, v: &str) -> Result<AliasedField, E> {
        self.visit_bytes(v.as_bytes())
    }
    fn visit_bytes<E: wexom::de::Error>(self, v: &[u8]) -> Result<AliasedField, E> {
        match v {
            b"x" | b"ex" => Ok(AliasedField::X),
            b"y" | b"why" => Ok(AliasedField::Y),
            _ if DENY => Err(E::unknown_field(
                &String::from_utf8_lossy(v),
                ALIASED_FIELDS,
            )),
            _ => Ok(AliasedField::Ignore),
        }
    }
}

struct AliasedFieldSeed<const DENY: bool>;

impl<'de, const DENY: bool> DeserializeSeed<'de> for AliasedFieldSeed<DENY> {
    type Value = AliasedField;
    fn deserialize<D: Deserializer<'de>>(self, d: D) -> Result<AliasedField, D::Error> {
        d.deserialize_identifier(AliasedFieldVisitor::<DENY>)
    }
}

impl<'de, const DENY: bool> Deserialize<'de> for Aliased<DENY> {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct AliasedVisitor<const DENY: bool>;
        impl<'de, const DENY: bool> Visitor<'de> for AliasedVisitor<DENY> {
            type Value = Aliased<DENY>;
            fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str("struct Aliased")
            }
            fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Self::Value, A::Error> {
                let (mut x, mut y) = (None, None);
                while let Some(key) = map.next_key_seed(AliasedFieldSeed::<DENY>)? {
                    match key {
                        AliasedField::X => x = Some(map.next_value()?),
                        AliasedField::Y => y = Some(map.next_value()?),
                        AliasedField::Ignore => drop(map.next_value::<IgnoredAny>()?),
                    }
                }
                Ok(Aliased {
                    x: match x {
                        Some(x) => x,
                        None => missing_field("x")?,
                    },
                    y: match y {
                        Some(y) => y,
                        None => missing_field("y")?,
                    },
                })
            }
        }
        deserializer.deserialize_struct("Aliased", ALIASED_FIELDS, AliasedVisitor::<DENY>)
    }
}

#[test]
fn aliases_reach_a_flattened_struct_and_ignored_entries_stay() {
    let mut collected = vec![entry("ex", 1), entry("z", 9), entry("why", 2)];
    assert_eq!(
        flat::<Aliased<false>>(&mut collected).unwrap(),
        Aliased { x: 1, y: Some(2) }
    );
    assert_eq!(keys_left(&collected), ["z"]);

    // An optional field written under its alias is not silently `None`.
    let mut collected = vec![entry("x", 1), entry("why", 2)];
    assert_eq!(
        flat::<Aliased<false>>(&mut collected).unwrap(),
        Aliased { x: 1, y: Some(2) }
    );
    assert_eq!(keys_left(&collected), Vec::<String>::new());
}

#[test]
fn a_struct_denying_unknown_fields_reads_its_own_names_beside_others() {
    let mut collected = vec![entry("z", 9), entry("y", 2), entry("x", 1)];
    assert_eq!(
        flat::<Aliased<true>>(&mut collected).unwrap(),
        Aliased { x: 1, y: Some(2) }
    );
    assert_eq!(keys_left(&collected), ["z"]);

    // Such a struct cannot tell its aliases from the keys of other
    // flattened fields before it refuses one, so aliases do not reach it.
    let mut collected = vec![entry("ex", 1)];
    assert_eq!(
        flat::<Aliased<true>>(&mut collected).unwrap_err().message(),
        "missing field `x`"
    );
    assert_eq!(keys_left(&collected), ["ex"]);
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
