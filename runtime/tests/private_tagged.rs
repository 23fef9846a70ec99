//! The helpers of tagged and untagged enums: the tag-taking visitor, the
//! unit-variant visitors and the key seeds of adjacently tagged enums.

use std::fmt;

use wexom::de::{DeserializeSeed, Error as _, Expected, MapAccess, Visitor};
use wexom::private::de::{
    Content, ContentDeserializer, ContentRefDeserializer, InternallyTaggedUnitVisitor,
    TagContentOtherField, TagContentOtherFieldVisitor, TagOrContentField, TagOrContentFieldVisitor,
    TaggedContent, TaggedContentVisitor, UntaggedUnitVisitor,
};
use wexom::private::ser::serialize_tagged_newtype;
use wexom::ser::SerializeStruct;
use wexom::value::{from_value, to_value, Error, Value, ValueDeserializer};
use wexom::{Deserialize, Deserializer, Serialize, Serializer};

fn s(text: &str) -> Value {
    Value::str(text)
}

fn read_tagged<'de>(value: &'de Value) -> Result<TaggedContent<'de, String>, Error> {
    ValueDeserializer::borrowed(value).deserialize_any(TaggedContentVisitor::<String>::new("kind"))
}

#[test]
fn the_tag_is_taken_out_and_the_rest_kept_in_order() {
    let input = Value::Map(vec![
        (s("b"), Value::U8(2)),
        (s("kind"), s("Wrapped")),
        (Value::U8(9), Value::Unit),
        (s("b"), Value::U8(3)),
    ]);
    let tagged = read_tagged(&input).unwrap();
    assert_eq!(tagged.tag, "Wrapped");
    assert_eq!(
        tagged.content,
        Content::Map(vec![
            (Content::Str("b"), Content::U8(2)),
            (Content::U8(9), Content::Unit),
            (Content::Str("b"), Content::U8(3)),
        ])
    );

    // A struct written by the value format reads the same way.
    let as_struct = Value::Struct {
        name: "Kind",
        fields: vec![("kind", s("Unit"))],
        skipped: vec![],
    };
    let tagged = read_tagged(&as_struct).unwrap();
    assert_eq!(
        (tagged.tag.as_str(), tagged.content),
        ("Unit", Content::Map(vec![]))
    );
}

#[test]
fn a_missing_repeated_or_misplaced_tag_is_an_error() {
    let cases = vec![
        (
            Value::Map(vec![(s("x"), Value::U8(1))]),
            "missing field `kind`",
        ),
        (Value::Map(vec![]), "missing field `kind`"),
        (
            Value::Map(vec![(s("kind"), s("A")), (s("kind"), s("B"))]),
            "duplicate field `kind`",
        ),
        (
            Value::Map(vec![(s("kind"), Value::U8(1))]),
            "invalid type: integer `1`, expected a string",
        ),
        (
            s("kind"),
            "invalid type: string \"kind\", expected a map with the tag `kind`",
        ),
    ];
    for (input, expected) in cases {
        let error = read_tagged(&input).err().unwrap();
        assert_eq!(error.message(), expected, "{}", input);
    }
}

#[test]
fn unit_variant_visitors() {
    let rest = Content::Map(vec![(Content::Str("extra"), Content::U8(1))]);
    let internally = |content: &Content<'static>| {
        ContentDeserializer::<Error>::new(content.clone())
            .deserialize_any(InternallyTaggedUnitVisitor::new("Kind", "Unit"))
    };
    // Other entries beside the tag are read and ignored.
    assert_eq!(internally(&rest), Ok(()));
    assert_eq!(internally(&Content::Map(vec![])), Ok(()));
    assert_eq!(
        internally(&Content::Str("x")).unwrap_err().message(),
        "invalid type: string \"x\", expected unit variant Kind::Unit"
    );

    let untagged = |content: &Content<'static>| {
        ContentRefDeserializer::<Error>::new(content)
            .deserialize_any(UntaggedUnitVisitor::new("Kind", "Unit"))
    };
    assert_eq!(untagged(&Content::Unit), Ok(()));
    assert_eq!(
        untagged(&rest).unwrap_err().message(),
        "invalid type: map, expected unit variant Kind::Unit"
    );
}

fn tag_or_content(key: Value) -> Result<TagOrContentField, Error> {
    let seed = TagOrContentFieldVisitor {
        tag: "t",
        content: "c",
    };
    seed.deserialize(ValueDeserializer::borrowed(&key))
}

fn tag_content_other(key: Value) -> Result<TagContentOtherField, Error> {
    let seed = TagContentOtherFieldVisitor {
        tag: "t",
        content: "c",
    };
    seed.deserialize(ValueDeserializer::borrowed(&key))
}

#[test]
fn adjacent_key_seeds() {
    use TagContentOtherField as Other;
    use TagOrContentField as Strict;

    assert_eq!(tag_or_content(s("t")), Ok(Strict::Tag));
    assert_eq!(tag_or_content(s("c")), Ok(Strict::Content));
    assert_eq!(
        tag_or_content(Value::Bytes(b"c".to_vec())),
        Ok(Strict::Content)
    );
    let refused = vec![
        (s("x"), "unknown field `x`, expected one of `t`, `c`"),
        (
            Value::Bytes(b"x".to_vec()),
            "unknown field `x`, expected one of `t`, `c`",
        ),
        (
            Value::U8(0),
            "invalid type: integer `0`, expected `t` or `c`",
        ),
    ];
    for (key, expected) in refused {
        assert_eq!(tag_or_content(key).unwrap_err().message(), expected);
    }
    // Names are quoted as in every other message.
    let other = TagContentOtherFieldVisitor {
        tag: "t",
        content: "c",
    };
    assert_eq!(
        (&other as &dyn Expected).to_string(),
        "`t`, `c` or other ignored fields"
    );

    let cases = vec![
        (s("t"), Other::Tag),
        (s("c"), Other::Content),
        (Value::Bytes(b"t".to_vec()), Other::Tag),
        (s("x"), Other::Other),
        (Value::U8(0), Other::Other),
        (Value::I64(-1), Other::Other),
        (Value::Bool(true), Other::Other),
        (Value::Unit, Other::Other),
        (Value::Some(Box::new(s("t"))), Other::Other),
        (Value::Seq(vec![s("t")]), Other::Other),
        (Value::Map(vec![(s("t"), s("c"))]), Other::Other),
    ];
    for (key, expected) in cases {
        assert_eq!(tag_content_other(key.clone()), Ok(expected), "{}", key);
    }
}

#[derive(Debug, PartialEq)]
struct Inner {
    x: u8,
}

impl Serialize for Inner {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        let mut state = serializer.serialize_struct("Inner", 1)?;
        state.serialize_field("x", &self.x)?;
        state.end()
    }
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
                let mut x = None;
                while let Some(key) = map.next_key::<String>()? {
                    if key == "x" {
                        x = Some(map.next_value()?);
                    } else {
                        return Err(A::Error::unknown_field(&key, &["x"]));
                    }
                }
                Ok(Inner {
                    x: x.ok_or_else(|| A::Error::missing_field("x"))?,
                })
            }
        }
        deserializer.deserialize_struct("Inner", &["x"], InnerVisitor)
    }
}

/// `#[tag = "kind"] enum Kind { Unit, Wrapped(Inner), Empty(()) }`, written
/// and read as generated code does.
#[derive(Debug, PartialEq)]
enum Kind {
    Unit,
    Wrapped(Inner),
    Empty(()),
}

impl Serialize for Kind {
    fn serialize<S: Serializer>(&self, serializer: S) -> Result<S::Ok, S::Error> {
        match self {
            Kind::Unit => {
                let mut state = serializer.serialize_struct("Kind", 1)?;
                state.serialize_field("kind", "Unit")?;
                state.end()
            }
            Kind::Wrapped(v) => {
                serialize_tagged_newtype(serializer, "Kind", "Wrapped", "kind", "Wrapped", v)
            }
            Kind::Empty(v) => {
                serialize_tagged_newtype(serializer, "Kind", "Empty", "kind", "Empty", v)
            }
        }
    }
}

impl<'de> Deserialize<'de> for Kind {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        let tagged = deserializer.deserialize_any(TaggedContentVisitor::<String>::new("kind"))?;
        let content = ContentDeserializer::<D::Error>::new(tagged.content);
        match tagged.tag.as_str() {
            "Unit" => {
                content.deserialize_any(InternallyTaggedUnitVisitor::new("Kind", "Unit"))?;
                Ok(Kind::Unit)
            }
            "Wrapped" => Inner::deserialize(content).map(Kind::Wrapped),
            "Empty" => <()>::deserialize(content).map(Kind::Empty),
            other => Err(D::Error::unknown_variant(
                other,
                &["Unit", "Wrapped", "Empty"],
            )),
        }
    }
}

#[test]
fn internally_tagged_variants_round_trip() {
    for kind in [Kind::Unit, Kind::Wrapped(Inner { x: 5 }), Kind::Empty(())] {
        let value = to_value(&kind).unwrap();
        assert_eq!(from_value::<Kind>(&value).unwrap(), kind, "{}", value);
    }
    assert_eq!(
        to_value(&Kind::Wrapped(Inner { x: 5 })).unwrap(),
        Value::Struct {
            name: "Inner",
            fields: vec![("kind", s("Wrapped")), ("x", Value::U8(5))],
            skipped: vec![],
        }
    );
}

/// `#[untagged] enum Numbers { Unit, Pair(u8, u8), Triple(u8, u8, u8) }`,
/// read as generated code does: buffer once, try each variant in order.
#[derive(Debug, PartialEq)]
enum Numbers {
    Unit,
    Pair(u8, u8),
    Triple(u8, u8, u8),
}

impl<'de> Deserialize<'de> for Numbers {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        let content = <Content as Deserialize>::deserialize(deserializer)?;
        let attempt = || ContentRefDeserializer::<D::Error>::new(&content);
        if let Ok(()) = attempt().deserialize_any(UntaggedUnitVisitor::new("Numbers", "Unit")) {
            return Ok(Numbers::Unit);
        }
        if let Ok((a, b)) = <(u8, u8)>::deserialize(attempt()) {
            return Ok(Numbers::Pair(a, b));
        }
        if let Ok((a, b, c)) = <(u8, u8, u8)>::deserialize(attempt()) {
            return Ok(Numbers::Triple(a, b, c));
        }
        Err(D::Error::custom(
            "data did not match any variant of untagged enum Numbers",
        ))
    }
}

#[test]
fn untagged_attempts_do_not_take_a_prefix() {
    let seq = |n: &[u8]| Value::Seq(n.iter().map(|&v| Value::U8(v)).collect());
    assert_eq!(from_value::<Numbers>(&Value::Unit).unwrap(), Numbers::Unit);
    assert_eq!(
        from_value::<Numbers>(&seq(&[1, 2])).unwrap(),
        Numbers::Pair(1, 2)
    );
    assert_eq!(
        from_value::<Numbers>(&seq(&[1, 2, 3])).unwrap(),
        Numbers::Triple(1, 2, 3)
    );
    assert_eq!(
        from_value::<Numbers>(&seq(&[1, 2, 3, 4]))
            .unwrap_err()
            .message(),
        "data did not match any variant of untagged enum Numbers"
    );
}
