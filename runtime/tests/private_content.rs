//! Buffering input as `Content` and reading it back through the consuming
//! and the borrowing content deserializers.

use std::collections::BTreeMap;
use std::fmt;

use wexom::de::{
    DeserializeSeed, EnumAccess, Error as _, IgnoredAny, MapAccess, SeqAccess, VariantAccess,
    Visitor,
};
use wexom::private::de::{Content, ContentDeserializer, ContentRefDeserializer};
use wexom::value::{from_value, from_value_owned, Error, Value, ValueDeserializer};
use wexom::{Deserialize, Deserializer};

type ByValue<'de> = ContentDeserializer<'de, Error>;
type ByRef<'a, 'de> = ContentRefDeserializer<'a, 'de, Error>;

fn by_value<'de, T: Deserialize<'de>>(content: &Content<'de>) -> Result<T, Error> {
    T::deserialize(ByValue::new(content.clone()))
}

fn by_ref<'de, T: Deserialize<'de>>(content: &Content<'de>) -> Result<T, Error> {
    T::deserialize(ByRef::new(content))
}

fn message<T: fmt::Debug>(result: Result<T, Error>) -> String {
    result.unwrap_err().message().to_owned()
}

fn boxed(content: Content<'_>) -> Box<Content<'_>> {
    Box::new(content)
}

#[test]
fn every_kind_of_value_is_buffered_as_it_came() {
    let cases: Vec<(Value, Content<'static>)> = vec![
        (Value::Bool(true), Content::Bool(true)),
        (Value::I8(-1), Content::I8(-1)),
        (Value::I16(-2), Content::I16(-2)),
        (Value::I32(-3), Content::I32(-3)),
        (Value::I64(-4), Content::I64(-4)),
        (Value::U8(1), Content::U8(1)),
        (Value::U16(2), Content::U16(2)),
        (Value::U32(3), Content::U32(3)),
        (Value::U64(4), Content::U64(4)),
        (Value::F32(0.5), Content::F32(0.5)),
        (Value::F64(0.25), Content::F64(0.25)),
        (Value::Char('z'), Content::Char('z')),
        (Value::Unit, Content::Unit),
        (Value::None, Content::None),
        (
            Value::Some(Box::new(Value::U8(1))),
            Content::Some(boxed(Content::U8(1))),
        ),
        (
            Value::NewtypeStruct("N", Box::new(Value::U8(1))),
            Content::Newtype(boxed(Content::U8(1))),
        ),
        (
            Value::Seq(vec![Value::U8(1), Value::Unit]),
            Content::Seq(vec![Content::U8(1), Content::Unit]),
        ),
        // Order and repeated keys are kept.
        (
            Value::Map(vec![
                (Value::U8(2), Value::Bool(true)),
                (Value::U8(1), Value::Bool(false)),
                (Value::U8(2), Value::Unit),
            ]),
            Content::Map(vec![
                (Content::U8(2), Content::Bool(true)),
                (Content::U8(1), Content::Bool(false)),
                (Content::U8(2), Content::Unit),
            ]),
        ),
    ];
    for (value, expected) in cases {
        let content: Content = from_value(&value).unwrap();
        assert_eq!(content, expected, "buffering {}", value);
        // Replaying the buffer must make exactly the same visits again.
        assert_eq!(
            by_value::<Content>(&content).unwrap(),
            expected,
            "by value: {}",
            value
        );
        assert_eq!(
            by_ref::<Content>(&content).unwrap(),
            expected,
            "by reference: {}",
            value
        );
    }
}

#[test]
fn strings_and_bytes_stay_borrowed_when_the_input_lends_them() {
    let text = Value::str("lent");
    let bytes = Value::Bytes(vec![1, 2]);

    let borrowed: Content = from_value(&text).unwrap();
    assert_eq!(borrowed, Content::Str("lent"));
    assert_eq!(
        from_value::<Content>(&bytes).unwrap(),
        Content::Bytes(&[1, 2])
    );
    let owned: Content = from_value_owned(&text).unwrap();
    assert_eq!(owned, Content::String("lent".to_owned()));
    assert_eq!(
        from_value_owned::<Content>(&bytes).unwrap(),
        Content::ByteBuf(vec![1, 2])
    );

    // A borrowed string survives the buffer, read either way.
    assert_eq!(by_value::<&str>(&borrowed).unwrap(), "lent");
    assert_eq!(by_ref::<&str>(&borrowed).unwrap(), "lent");
    // A string the buffer owns can be copied out but not borrowed for 'de.
    assert_eq!(by_ref::<String>(&owned).unwrap(), "lent");
    assert_eq!(by_value::<String>(&owned).unwrap(), "lent");
    assert!(by_ref::<&str>(&owned).is_err());
    assert!(by_value::<&str>(&owned).is_err());

    assert_eq!(Content::Str("k").as_str(), Some("k"));
    assert_eq!(Content::String("k".into()).as_str(), Some("k"));
    assert_eq!(Content::Bytes(b"k").as_str(), None);
    assert_eq!(Content::U8(1).as_str(), None);
}

/// Reads a `&'de str` through a reference to the buffer: the result may
/// outlive the buffer, because the reference deserializer works for the
/// content's lifetime and not for the borrow.
fn lent_str<'de>(content: &Content<'de>) -> Result<&'de str, Error> {
    <&'de str>::deserialize(ByRef::new(content))
}

#[test]
fn borrowed_data_outlives_the_buffer_it_was_read_through() {
    let value = Value::str("kept");
    let kept;
    {
        let content: Content = from_value(&value).unwrap();
        kept = lent_str(&content).unwrap();
    }
    assert_eq!(kept, "kept");
}

#[test]
fn typed_requests_over_buffered_content() {
    let seq = Content::Seq(vec![Content::U8(1), Content::U8(2)]);
    let map = Content::Map(vec![(Content::Str("a"), Content::U8(1))]);

    assert_eq!(by_value::<Vec<u8>>(&seq).unwrap(), vec![1, 2]);
    assert_eq!(by_ref::<(u8, u8)>(&seq).unwrap(), (1, 2));
    assert_eq!(by_ref::<[u8; 2]>(&seq).unwrap(), [1, 2]);
    let expected_map: BTreeMap<String, u8> = [("a".to_owned(), 1)].into_iter().collect();
    assert_eq!(
        by_value::<BTreeMap<String, u8>>(&map).unwrap(),
        expected_map
    );
    assert_eq!(by_ref::<BTreeMap<String, u8>>(&map).unwrap(), expected_map);

    // Integers keep their range checks.
    assert_eq!(by_ref::<u8>(&Content::U64(200)).unwrap(), 200);
    assert!(by_ref::<u8>(&Content::U64(300)).is_err());
    assert!(by_value::<i8>(&Content::I64(-129)).is_err());

    // Options: none and unit are `None`, a bare value is `Some`.
    for (content, expected) in [
        (Content::None, None),
        (Content::Unit, None),
        (Content::Some(boxed(Content::U8(5))), Some(5)),
        (Content::U8(6), Some(6)),
    ] {
        assert_eq!(
            by_value::<Option<u8>>(&content).unwrap(),
            expected,
            "{:?}",
            content
        );
        assert_eq!(
            by_ref::<Option<u8>>(&content).unwrap(),
            expected,
            "{:?}",
            content
        );
    }

    // Unit accepts the empty map that a tagged unit payload leaves behind.
    assert_eq!(by_ref::<()>(&Content::Unit).unwrap(), ());
    assert_eq!(by_value::<()>(&Content::Map(vec![])).unwrap(), ());
    assert!(by_ref::<()>(&map).is_err());

    assert_eq!(
        message(by_ref::<Vec<u8>>(&Content::Bool(true))),
        "invalid type: boolean `true`, expected a sequence"
    );

    // Ignored content is accepted whatever it is.
    assert_eq!(by_ref::<IgnoredAny>(&map).unwrap(), IgnoredAny);
    assert_eq!(by_value::<IgnoredAny>(&seq).unwrap(), IgnoredAny);
}

/// A struct read the way generated code reads one: by `deserialize_struct`,
/// from a map or a sequence.
#[derive(Debug, PartialEq)]
struct Point {
    x: u8,
    y: u8,
}

impl<'de> Deserialize<'de> for Point {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct PointVisitor;
        impl<'de> Visitor<'de> for PointVisitor {
            type Value = Point;
            fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str("struct Point")
            }
            fn visit_seq<A: wexom::de::SeqAccess<'de>>(
                self,
                mut seq: A,
            ) -> Result<Point, A::Error> {
                let x = seq
                    .next_element()?
                    .ok_or_else(|| A::Error::invalid_length(0, &self))?;
                let y = seq
                    .next_element()?
                    .ok_or_else(|| A::Error::invalid_length(1, &self))?;
                Ok(Point { x, y })
            }
            fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Point, A::Error> {
                let (mut x, mut y) = (None, None);
                while let Some(key) = map.next_key::<String>()? {
                    match key.as_str() {
                        "x" => x = Some(map.next_value()?),
                        "y" => y = Some(map.next_value()?),
                        _ => {
                            map.next_value::<IgnoredAny>()?;
                        }
                    }
                }
                Ok(Point {
                    x: x.ok_or_else(|| A::Error::missing_field("x"))?,
                    y: y.ok_or_else(|| A::Error::missing_field("y"))?,
                })
            }
        }
        deserializer.deserialize_struct("Point", &["x", "y"], PointVisitor)
    }
}

#[test]
fn structs_read_from_a_map_or_a_sequence() {
    let as_map = Content::Map(vec![
        (Content::Str("y"), Content::U8(2)),
        (Content::String("x".into()), Content::U8(1)),
    ]);
    let as_seq = Content::Seq(vec![Content::U8(1), Content::U8(2)]);
    for content in [&as_map, &as_seq] {
        assert_eq!(by_value::<Point>(content).unwrap(), Point { x: 1, y: 2 });
        assert_eq!(by_ref::<Point>(content).unwrap(), Point { x: 1, y: 2 });
    }
    assert_eq!(
        message(by_ref::<Point>(&Content::U8(1))),
        "invalid type: integer `1`, expected struct Point"
    );
}

#[test]
fn entries_left_unread_are_an_invalid_length() {
    let three = Content::Seq(vec![Content::U8(1), Content::U8(2), Content::U8(3)]);
    let expected = "invalid length 3, expected 2 elements in sequence";
    assert_eq!(message(by_ref::<(u8, u8)>(&three)), expected);
    assert_eq!(message(by_value::<(u8, u8)>(&three)), expected);
    assert_eq!(message(by_ref::<Point>(&three)), expected);

    // The reference form leaves the buffer intact for the next attempt, as
    // an untagged enum needs: the two-element tuple fails, the three-element
    // one reads the same buffer.
    assert!(by_ref::<(u8, u8)>(&three).is_err());
    assert_eq!(by_ref::<(u8, u8, u8)>(&three).unwrap(), (1, 2, 3));

    struct FirstEntryOnly;
    impl<'de> Visitor<'de> for FirstEntryOnly {
        type Value = u8;
        fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
            f.write_str("a map")
        }
        fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<u8, A::Error> {
            Ok(map.next_entry::<IgnoredAny, u8>()?.map_or(0, |(_, v)| v))
        }
    }
    let two = Content::Map(vec![
        (Content::U8(1), Content::U8(10)),
        (Content::U8(2), Content::U8(20)),
    ]);
    let expected = "invalid length 2, expected 1 entry in map";
    assert_eq!(
        message(ByRef::new(&two).deserialize_map(FirstEntryOnly)),
        expected
    );
    assert_eq!(
        message(ByValue::new(two.clone()).deserialize_map(FirstEntryOnly)),
        expected
    );
}

/// Reads keys and values in the given order and returns the last value.
struct Steps(&'static [&'static str]);

impl<'de> Visitor<'de> for Steps {
    type Value = Option<u8>;
    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("a map")
    }
    fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<Option<u8>, A::Error> {
        let mut last = None;
        for step in self.0 {
            match *step {
                "key" => drop(map.next_key::<IgnoredAny>()?),
                _ => last = Some(map.next_value::<u8>()?),
            }
        }
        Ok(last)
    }
}

#[test]
fn map_reads_out_of_order_fail_as_in_the_value_format() {
    let content = Content::Map(vec![
        (Content::Str("a"), Content::U8(10)),
        (Content::Str("b"), Content::U8(20)),
    ]);
    let value = Value::Map(vec![
        (Value::str("a"), Value::U8(10)),
        (Value::str("b"), Value::U8(20)),
    ]);
    type Case = (&'static [&'static str], Result<Option<u8>, &'static str>);
    let cases: [Case; 5] = [
        (&["key", "value", "key", "value"], Ok(Some(20))),
        (&["value"], Err("map value read before its key")),
        // Not b's value in place of a's.
        (
            &["key", "key", "value"],
            Err("map key read before the value of the previous key"),
        ),
        (&["key"], Err("invalid length 2, expected 0 entries in map")),
        (
            &["key", "value", "key"],
            Err("invalid length 2, expected 1 entry in map"),
        ),
    ];
    for (steps, expected) in cases {
        let results = [
            ValueDeserializer::borrowed(&value).deserialize_map(Steps(steps)),
            ByRef::new(&content).deserialize_map(Steps(steps)),
            ByValue::new(content.clone()).deserialize_map(Steps(steps)),
        ];
        for result in results {
            let result = result.as_ref().map_err(|e| e.message()).copied();
            assert_eq!(result, expected, "{:?}", steps);
        }
    }
}

/// An enum read through all four variant accesses.
#[derive(Debug, PartialEq)]
enum Shape {
    Empty,
    Circle(u8),
    Line(u8, u8),
    Rect { w: u8, h: u8 },
}

impl<'de> Deserialize<'de> for Shape {
    fn deserialize<D: Deserializer<'de>>(deserializer: D) -> Result<Self, D::Error> {
        struct ShapeVisitor;
        impl<'de> Visitor<'de> for ShapeVisitor {
            type Value = Shape;
            fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str("enum Shape")
            }
            fn visit_enum<A: EnumAccess<'de>>(self, data: A) -> Result<Shape, A::Error> {
                let (name, variant) = data.variant::<String>()?;
                match name.as_str() {
                    "Empty" => variant.unit_variant().map(|()| Shape::Empty),
                    "Circle" => variant.newtype_variant().map(Shape::Circle),
                    "Line" => variant
                        .tuple_variant(2, TupleOf2)
                        .map(|(a, b)| Shape::Line(a, b)),
                    "Rect" => variant
                        .struct_variant(&["w", "h"], PointVisitorAsPair)
                        .map(|(w, h)| Shape::Rect { w, h }),
                    other => Err(A::Error::unknown_variant(
                        other,
                        &["Empty", "Circle", "Line", "Rect"],
                    )),
                }
            }
        }
        struct TupleOf2;
        impl<'de> Visitor<'de> for TupleOf2 {
            type Value = (u8, u8);
            fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str("tuple variant Shape::Line")
            }
            fn visit_seq<A: wexom::de::SeqAccess<'de>>(
                self,
                mut seq: A,
            ) -> Result<(u8, u8), A::Error> {
                let a = seq
                    .next_element()?
                    .ok_or_else(|| A::Error::invalid_length(0, &self))?;
                let b = seq
                    .next_element()?
                    .ok_or_else(|| A::Error::invalid_length(1, &self))?;
                Ok((a, b))
            }
        }
        struct PointVisitorAsPair;
        impl<'de> Visitor<'de> for PointVisitorAsPair {
            type Value = (u8, u8);
            fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
                f.write_str("struct variant Shape::Rect")
            }
            fn visit_map<A: MapAccess<'de>>(self, mut map: A) -> Result<(u8, u8), A::Error> {
                let mut w = 0;
                let mut h = 0;
                while let Some(key) = map.next_key::<String>()? {
                    if key == "w" {
                        w = map.next_value()?;
                    } else {
                        h = map.next_value()?;
                    }
                }
                Ok((w, h))
            }
        }
        deserializer.deserialize_enum("Shape", &["Empty", "Circle", "Line", "Rect"], ShapeVisitor)
    }
}

#[test]
fn enums_from_a_string_or_a_one_entry_map() {
    let entry = |name: &'static str, value: Content<'static>| {
        Content::Map(vec![(Content::Str(name), value)])
    };
    let cases = vec![
        (Content::Str("Empty"), Shape::Empty),
        (Content::String("Empty".into()), Shape::Empty),
        (entry("Empty", Content::Unit), Shape::Empty),
        (entry("Circle", Content::U8(3)), Shape::Circle(3)),
        (
            entry("Line", Content::Seq(vec![Content::U8(1), Content::U8(2)])),
            Shape::Line(1, 2),
        ),
        (
            entry(
                "Rect",
                Content::Map(vec![
                    (Content::Str("w"), Content::U8(4)),
                    (Content::Str("h"), Content::U8(5)),
                ]),
            ),
            Shape::Rect { w: 4, h: 5 },
        ),
    ];
    for (content, expected) in cases {
        assert_eq!(
            by_value::<Shape>(&content).unwrap(),
            expected,
            "{:?}",
            content
        );
        assert_eq!(
            by_ref::<Shape>(&content).unwrap(),
            expected,
            "{:?}",
            content
        );
    }

    let errors = vec![
        (
            Content::Map(vec![]),
            "invalid value: map, expected map with a single key",
        ),
        (
            Content::Map(vec![
                (Content::Str("Circle"), Content::U8(1)),
                (Content::Str("Circle"), Content::U8(2)),
            ]),
            "invalid value: map, expected map with a single key",
        ),
        (
            Content::U8(0),
            "invalid type: integer `0`, expected string or map",
        ),
        (
            Content::Str("Circle"),
            "invalid type: unit variant, expected newtype variant",
        ),
        (
            entry("Empty", Content::U8(1)),
            "invalid type: integer `1`, expected unit variant",
        ),
        (
            entry("Line", Content::U8(1)),
            "invalid type: integer `1`, expected tuple variant",
        ),
        (
            entry(
                "Line",
                Content::Seq(vec![Content::U8(1), Content::U8(2), Content::U8(3)]),
            ),
            "invalid length 3, expected 2 elements in sequence",
        ),
    ];
    for (content, expected) in errors {
        assert_eq!(
            message(by_value::<Shape>(&content)),
            expected,
            "{:?}",
            content
        );
        assert_eq!(
            message(by_ref::<Shape>(&content)),
            expected,
            "{:?}",
            content
        );
    }
}

/// Input that nests without end, made up as it is read: a sequence, map or
/// option holding another one.
#[derive(Clone, Copy)]
enum Endless {
    Seq,
    Map,
    Some,
}

impl<'de> Deserializer<'de> for Endless {
    type Error = Error;

    fn deserialize_any<V: Visitor<'de>>(self, visitor: V) -> Result<V::Value, Error> {
        match self {
            Endless::Seq => visitor.visit_seq(Once(Some(self))),
            Endless::Map => visitor.visit_map(Once(Some(self))),
            Endless::Some => visitor.visit_some(self),
        }
    }
}

/// One element (or one entry keyed by unit) that is again endless.
struct Once(Option<Endless>);

impl<'de> SeqAccess<'de> for Once {
    type Error = Error;

    fn next_element_seed<T: DeserializeSeed<'de>>(
        &mut self,
        seed: T,
    ) -> Result<Option<T::Value>, Error> {
        self.0
            .take()
            .map(|inner| seed.deserialize(inner))
            .transpose()
    }
}

impl<'de> MapAccess<'de> for Once {
    type Error = Error;

    fn next_key_seed<K: DeserializeSeed<'de>>(
        &mut self,
        seed: K,
    ) -> Result<Option<K::Value>, Error> {
        match self.0 {
            Some(_) => seed.deserialize(ByValue::new(Content::Unit)).map(Some),
            None => Ok(None),
        }
    }

    fn next_value_seed<V: DeserializeSeed<'de>>(&mut self, seed: V) -> Result<V::Value, Error> {
        seed.deserialize(self.0.take().expect("a key was read"))
    }
}

#[test]
fn buffering_stops_at_the_recursion_limit() {
    for input in [Endless::Seq, Endless::Map, Endless::Some] {
        assert_eq!(
            message(Content::deserialize(input)),
            "recursion limit exceeded"
        );
    }
}
