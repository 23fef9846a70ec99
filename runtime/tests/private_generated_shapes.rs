//! The helpers called exactly as generated code calls them: through the
//! `_wexom` alias, with errors passed on unchanged and every error type and
//! lifetime left to inference.

// Generated code finds the first leftover entry with `filter(..).next()`,
// and this file copies it as generated, not as a linter would write it.
#![allow(clippy::filter_next)]

use std::collections::BTreeMap;
use std::fmt;

use wexom as _wexom;
use wexom::value::{from_value, Value};

macro_rules! tri {
    ($e:expr) => {
        match $e {
            _wexom::export::Ok(v) => v,
            _wexom::export::Err(e) => return _wexom::export::Err(e),
        }
    };
}

/// `struct Flat { a: u8, b: Option<u8>, #[flatten] rest: BTreeMap<String, u8> }`
/// with `deny_unknown_fields`, so that the leftover check runs as well.
#[derive(Debug, PartialEq)]
struct Flat {
    a: u8,
    b: Option<u8>,
    rest: BTreeMap<String, u8>,
}

#[allow(non_camel_case_types)]
enum __Field<'de> {
    __field0,
    __field1,
    __other(_wexom::private::de::Content<'de>),
}

struct __FieldVisitor;

impl<'de> _wexom::de::Visitor<'de> for __FieldVisitor {
    type Value = __Field<'de>;
    fn expecting(&self, f: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
        _wexom::export::Formatter::write_str(f, "field identifier")
    }
    fn visit_u64<__E>(self, __value: u64) -> _wexom::export::Result<Self::Value, __E>
    where
        __E: _wexom::de::Error,
    {
        _wexom::export::Ok(__Field::__other(_wexom::private::de::Content::U64(__value)))
    }
    fn visit_borrowed_str<__E>(self, __value: &'de str) -> _wexom::export::Result<Self::Value, __E>
    where
        __E: _wexom::de::Error,
    {
        match __value {
            "a" => _wexom::export::Ok(__Field::__field0),
            "b" => _wexom::export::Ok(__Field::__field1),
            _ => {
                let __value = _wexom::private::de::Content::Str(__value);
                _wexom::export::Ok(__Field::__other(__value))
            }
        }
    }
    fn visit_str<__E>(self, __value: &str) -> _wexom::export::Result<Self::Value, __E>
    where
        __E: _wexom::de::Error,
    {
        match __value {
            "a" => _wexom::export::Ok(__Field::__field0),
            "b" => _wexom::export::Ok(__Field::__field1),
            _ => {
                let __value = _wexom::private::de::Content::String(
                    _wexom::export::ToString::to_string(__value),
                );
                _wexom::export::Ok(__Field::__other(__value))
            }
        }
    }
}

impl<'de> _wexom::Deserialize<'de> for __Field<'de> {
    fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
    where
        __D: _wexom::Deserializer<'de>,
    {
        _wexom::Deserializer::deserialize_identifier(__deserializer, __FieldVisitor)
    }
}

struct __Visitor<'de> {
    lifetime: _wexom::export::PhantomData<&'de ()>,
}

impl<'de> _wexom::de::Visitor<'de> for __Visitor<'de> {
    type Value = Flat;
    fn expecting(&self, f: &mut _wexom::export::Formatter) -> _wexom::export::fmt::Result {
        _wexom::export::Formatter::write_str(f, "struct Flat")
    }
    fn visit_map<__A>(self, mut __map: __A) -> _wexom::export::Result<Self::Value, __A::Error>
    where
        __A: _wexom::de::MapAccess<'de>,
    {
        let mut __field0: _wexom::export::Option<u8> = _wexom::export::None;
        let mut __field1: _wexom::export::Option<Option<u8>> = _wexom::export::None;
        let mut __collect = _wexom::export::Vec::<
            _wexom::export::Option<(_wexom::private::de::Content, _wexom::private::de::Content)>,
        >::new();
        while let _wexom::export::Some(__key) =
            tri!(_wexom::de::MapAccess::next_key::<__Field>(&mut __map))
        {
            match __key {
                __Field::__field0 => {
                    __field0 = _wexom::export::Some(tri!(_wexom::de::MapAccess::next_value::<u8>(
                        &mut __map
                    )));
                }
                __Field::__field1 => {
                    __field1 = _wexom::export::Some(tri!(_wexom::de::MapAccess::next_value::<
                        Option<u8>,
                    >(&mut __map)));
                }
                __Field::__other(__name) => {
                    __collect.push(_wexom::export::Some((
                        __name,
                        tri!(_wexom::de::MapAccess::next_value(&mut __map)),
                    )));
                }
            }
        }
        let __field0 = match __field0 {
            _wexom::export::Some(__field0) => __field0,
            _wexom::export::None => tri!(_wexom::private::de::missing_field("a")),
        };
        let __field1 = match __field1 {
            _wexom::export::Some(__field1) => __field1,
            _wexom::export::None => tri!(_wexom::private::de::missing_field("b")),
        };
        let __field2: BTreeMap<String, u8> = tri!(_wexom::de::Deserialize::deserialize(
            _wexom::private::de::FlatMapDeserializer(&mut __collect, _wexom::export::PhantomData)
        ));
        if let _wexom::export::Some(_wexom::export::Some((__key, _))) = __collect
            .into_iter()
            .filter(_wexom::export::Option::is_some)
            .next()
        {
            if let _wexom::export::Some(__key) = __key.as_str() {
                return _wexom::export::Err(_wexom::de::Error::custom(format_args!(
                    "unknown field `{}`",
                    &__key
                )));
            } else {
                return _wexom::export::Err(_wexom::de::Error::custom(format_args!(
                    "unexpected map key"
                )));
            }
        }
        _wexom::export::Ok(Flat {
            a: __field0,
            b: __field1,
            rest: __field2,
        })
    }
}

impl<'de> _wexom::Deserialize<'de> for Flat {
    fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
    where
        __D: _wexom::Deserializer<'de>,
    {
        _wexom::Deserializer::deserialize_map(
            __deserializer,
            __Visitor {
                lifetime: _wexom::export::PhantomData,
            },
        )
    }
}

#[test]
fn a_flattened_struct_as_generated_code_reads_it() {
    let s = Value::str;
    let input = Value::Map(vec![(s("z"), Value::U8(9)), (s("a"), Value::U8(1))]);
    assert_eq!(
        from_value::<Flat>(&input).unwrap(),
        Flat {
            a: 1,
            b: None,
            rest: [("z".to_owned(), 9)].into_iter().collect(),
        }
    );
    // The flattened map takes every remaining entry, keys of any kind.
    let input = Value::Map(vec![(s("a"), Value::U8(1)), (Value::U8(3), Value::U8(4))]);
    assert_eq!(
        from_value::<Flat>(&input).unwrap_err().message(),
        "invalid type: integer `3`, expected a string"
    );
}

/// `#[untagged] enum Loose<'a> { Text(&'a str), Point { x: u8 } }`: the
/// struct variant is read by a visitor for `'de` from a deserializer over a
/// borrowed buffer, which compiles only because that deserializer works for
/// the buffer's `'de`.
#[derive(Debug, PartialEq)]
enum Loose<'a> {
    Text(&'a str),
    Point { x: u8 },
}

impl<'de: 'a, 'a> _wexom::Deserialize<'de> for Loose<'a> {
    fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
    where
        __D: _wexom::Deserializer<'de>,
    {
        let __content = tri!(
            <_wexom::private::de::Content as _wexom::Deserialize>::deserialize(__deserializer)
        );
        if let _wexom::export::Ok(__ok) = _wexom::export::Result::map(
            <&'a str as _wexom::Deserialize>::deserialize(
                _wexom::private::de::ContentRefDeserializer::<__D::Error>::new(&__content),
            ),
            Loose::Text,
        ) {
            return _wexom::export::Ok(__ok);
        }
        if let _wexom::export::Ok(__ok) = {
            struct __PointVisitor<'de: 'a, 'a> {
                marker: _wexom::export::PhantomData<Loose<'a>>,
                lifetime: _wexom::export::PhantomData<&'de ()>,
            }
            impl<'de: 'a, 'a> _wexom::de::Visitor<'de> for __PointVisitor<'de, 'a> {
                type Value = Loose<'a>;
                fn expecting(
                    &self,
                    f: &mut _wexom::export::Formatter,
                ) -> _wexom::export::fmt::Result {
                    _wexom::export::Formatter::write_str(f, "struct variant Loose::Point")
                }
                fn visit_map<__A>(
                    self,
                    mut __map: __A,
                ) -> _wexom::export::Result<Self::Value, __A::Error>
                where
                    __A: _wexom::de::MapAccess<'de>,
                {
                    let mut x = _wexom::export::None;
                    while let _wexom::export::Some(__key) =
                        tri!(_wexom::de::MapAccess::next_key::<String>(&mut __map))
                    {
                        if __key != "x" {
                            return _wexom::export::Err(_wexom::de::Error::unknown_field(
                                &__key,
                                &["x"],
                            ));
                        }
                        x = _wexom::export::Some(tri!(_wexom::de::MapAccess::next_value::<u8>(
                            &mut __map
                        )));
                    }
                    match x {
                        _wexom::export::Some(x) => _wexom::export::Ok(Loose::Point { x }),
                        _wexom::export::None => _wexom::export::Err(
                            <__A::Error as _wexom::de::Error>::missing_field("x"),
                        ),
                    }
                }
            }
            _wexom::Deserializer::deserialize_any(
                _wexom::private::de::ContentRefDeserializer::<__D::Error>::new(&__content),
                __PointVisitor {
                    marker: _wexom::export::PhantomData,
                    lifetime: _wexom::export::PhantomData,
                },
            )
        } {
            return _wexom::export::Ok(__ok);
        }
        _wexom::export::Err(_wexom::de::Error::custom(
            "data did not match any variant of untagged enum Loose",
        ))
    }
}

#[test]
fn an_untagged_enum_borrows_through_the_buffer() {
    let text = Value::str("lent");
    assert_eq!(from_value::<Loose>(&text).unwrap(), Loose::Text("lent"));
    let point = Value::Map(vec![(Value::str("x"), Value::U8(2))]);
    assert_eq!(from_value::<Loose>(&point).unwrap(), Loose::Point { x: 2 });
    assert_eq!(
        from_value::<Loose>(&Value::U8(0)).unwrap_err().message(),
        "data did not match any variant of untagged enum Loose"
    );
}

/// The key loop of an adjacently tagged enum, reading `{"t": .., "c": ..}`
/// with other keys skipped.
fn adjacent_keys<'de, A>(
    mut __map: A,
) -> Result<Vec<_wexom::private::de::TagOrContentField>, A::Error>
where
    A: _wexom::de::MapAccess<'de>,
{
    let mut keys = Vec::new();
    loop {
        let mut __rk: _wexom::export::Option<_wexom::private::de::TagOrContentField> =
            _wexom::export::None;
        while let _wexom::export::Some(__k) = tri!(_wexom::de::MapAccess::next_key_seed(
            &mut __map,
            _wexom::private::de::TagContentOtherFieldVisitor {
                tag: "t",
                content: "c",
            }
        )) {
            match __k {
                _wexom::private::de::TagContentOtherField::Other => {
                    tri!(_wexom::de::MapAccess::next_value::<_wexom::de::IgnoredAny>(
                        &mut __map
                    ));
                    continue;
                }
                _wexom::private::de::TagContentOtherField::Tag => {
                    __rk = _wexom::export::Some(_wexom::private::de::TagOrContentField::Tag);
                    break;
                }
                _wexom::private::de::TagContentOtherField::Content => {
                    __rk = _wexom::export::Some(_wexom::private::de::TagOrContentField::Content);
                    break;
                }
            }
        }
        match __rk {
            Some(key) => {
                tri!(_wexom::de::MapAccess::next_value::<_wexom::de::IgnoredAny>(
                    &mut __map
                ));
                keys.push(key);
            }
            None => return Ok(keys),
        }
    }
}

struct KeysVisitor;

impl<'de> _wexom::de::Visitor<'de> for KeysVisitor {
    type Value = Vec<_wexom::private::de::TagOrContentField>;
    fn expecting(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str("adjacently tagged enum")
    }
    fn visit_map<A: _wexom::de::MapAccess<'de>>(self, map: A) -> Result<Self::Value, A::Error> {
        adjacent_keys(map)
    }
}

#[test]
fn adjacent_keys_skip_everything_else() {
    use _wexom::private::de::TagOrContentField::{Content, Tag};
    let s = Value::str;
    let input = Value::Map(vec![
        (s("x"), Value::Seq(vec![Value::U8(1)])),
        (s("c"), Value::Unit),
        (Value::U8(7), Value::Unit),
        (s("t"), s("A")),
    ]);
    let keys = _wexom::Deserializer::deserialize_map(
        wexom::value::ValueDeserializer::borrowed(&input),
        KeysVisitor,
    )
    .unwrap();
    assert_eq!(keys, vec![Content, Tag]);
}
