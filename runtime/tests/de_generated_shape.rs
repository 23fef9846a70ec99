//! Hand-written `Deserialize` impls in the exact form that derived code
//! takes: every runtime item named through the `_wexom` alias and in fully
//! qualified form, turbofish calls, `&"..."` and `&self` as expectations,
//! and errors passed on through a local early-return macro. They prove that
//! the runtime's shapes fit that code, and run it through the value format.
//!
//! The macro is spelt `r#try` here because these tests are edition 2021
//! code, where `try` is reserved.

// Derived impls stand inside a named constant, which this lint flags, and
// are written as the derive writes them, not as a person would.
#![allow(non_local_definitions)]
#![allow(clippy::useless_attribute, clippy::identity_op)]
#![allow(clippy::redundant_static_lifetimes, clippy::manual_unwrap_or_default)]

use wexom::value::{from_value, from_value_owned, Value};

#[derive(Debug, PartialEq)]
struct Point<'a> {
    x: i32,
    name: &'a str,
    tags: Vec<String>,
}

// A braced struct that borrows, rejects unknown fields and has a field read
// through a wrapper (so its absence is reported directly).
#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_DESERIALIZE_FOR_Point: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[allow(unused_macros)]
    macro_rules! r#try {
        ($__expr:expr) => {
            match $__expr {
                _wexom::export::Ok(__val) => __val,
                _wexom::export::Err(__err) => {
                    return _wexom::export::Err(__err);
                }
            }
        };
    }
    #[automatically_derived]
    impl<'de: 'a, 'a> _wexom::Deserialize<'de> for Point<'a> {
        fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
        where
            __D: _wexom::Deserializer<'de>,
        {
            #[allow(non_camel_case_types)]
            enum __Field {
                __field0,
                __field1,
                __field2,
            }
            struct __FieldVisitor;
            impl<'de> _wexom::de::Visitor<'de> for __FieldVisitor {
                type Value = __Field;
                fn expecting(
                    &self,
                    __formatter: &mut _wexom::export::Formatter,
                ) -> _wexom::export::fmt::Result {
                    _wexom::export::Formatter::write_str(__formatter, "field identifier")
                }
                fn visit_u64<__E>(self, __value: u64) -> _wexom::export::Result<Self::Value, __E>
                where
                    __E: _wexom::de::Error,
                {
                    match __value {
                        0u64 => _wexom::export::Ok(__Field::__field0),
                        1u64 => _wexom::export::Ok(__Field::__field1),
                        2u64 => _wexom::export::Ok(__Field::__field2),
                        _ => _wexom::export::Err(_wexom::de::Error::invalid_value(
                            _wexom::de::Unexpected::Unsigned(__value),
                            &"field index 0 <= i < 3",
                        )),
                    }
                }
                fn visit_str<__E>(self, __value: &str) -> _wexom::export::Result<Self::Value, __E>
                where
                    __E: _wexom::de::Error,
                {
                    match __value {
                        "x" => _wexom::export::Ok(__Field::__field0),
                        "name" => _wexom::export::Ok(__Field::__field1),
                        "label" => _wexom::export::Ok(__Field::__field1),
                        "tags" => _wexom::export::Ok(__Field::__field2),
                        _ => _wexom::export::Err(_wexom::de::Error::unknown_field(__value, FIELDS)),
                    }
                }
                fn visit_bytes<__E>(
                    self,
                    __value: &[u8],
                ) -> _wexom::export::Result<Self::Value, __E>
                where
                    __E: _wexom::de::Error,
                {
                    match __value {
                        b"x" => _wexom::export::Ok(__Field::__field0),
                        b"name" => _wexom::export::Ok(__Field::__field1),
                        b"label" => _wexom::export::Ok(__Field::__field1),
                        b"tags" => _wexom::export::Ok(__Field::__field2),
                        _ => {
                            let __value = &_wexom::export::from_utf8_lossy(__value);
                            _wexom::export::Err(_wexom::de::Error::unknown_field(__value, FIELDS))
                        }
                    }
                }
            }
            impl<'de> _wexom::Deserialize<'de> for __Field {
                #[inline]
                fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
                where
                    __D: _wexom::Deserializer<'de>,
                {
                    _wexom::Deserializer::deserialize_identifier(__deserializer, __FieldVisitor)
                }
            }
            struct __Visitor<'de: 'a, 'a> {
                marker: _wexom::export::PhantomData<Point<'a>>,
                lifetime: _wexom::export::PhantomData<&'de ()>,
            }
            impl<'de: 'a, 'a> _wexom::de::Visitor<'de> for __Visitor<'de, 'a> {
                type Value = Point<'a>;
                fn expecting(
                    &self,
                    __formatter: &mut _wexom::export::Formatter,
                ) -> _wexom::export::fmt::Result {
                    _wexom::export::Formatter::write_str(__formatter, "struct Point")
                }
                #[inline]
                fn visit_seq<__A>(
                    self,
                    mut __seq: __A,
                ) -> _wexom::export::Result<Self::Value, __A::Error>
                where
                    __A: _wexom::de::SeqAccess<'de>,
                {
                    let __field0 =
                        match r#try!(_wexom::de::SeqAccess::next_element::<i32>(&mut __seq)) {
                            _wexom::export::Some(__value) => __value,
                            _wexom::export::None => {
                                return _wexom::export::Err(_wexom::de::Error::invalid_length(
                                    0usize,
                                    &"struct Point with 3 elements",
                                ));
                            }
                        };
                    let __field1 =
                        match r#try!(_wexom::de::SeqAccess::next_element::<&'a str>(&mut __seq)) {
                            _wexom::export::Some(__value) => __value,
                            _wexom::export::None => {
                                return _wexom::export::Err(_wexom::de::Error::invalid_length(
                                    1usize,
                                    &"struct Point with 3 elements",
                                ));
                            }
                        };
                    let __field2 = match r#try!(_wexom::de::SeqAccess::next_element::<Vec<String>>(
                        &mut __seq
                    )) {
                        _wexom::export::Some(__value) => __value,
                        _wexom::export::None => _wexom::export::Default::default(),
                    };
                    _wexom::export::Ok(Point {
                        x: __field0,
                        name: __field1,
                        tags: __field2,
                    })
                }
                #[inline]
                fn visit_map<__A>(
                    self,
                    mut __map: __A,
                ) -> _wexom::export::Result<Self::Value, __A::Error>
                where
                    __A: _wexom::de::MapAccess<'de>,
                {
                    let mut __field0: _wexom::export::Option<i32> = _wexom::export::None;
                    let mut __field1: _wexom::export::Option<&'a str> = _wexom::export::None;
                    let mut __field2: _wexom::export::Option<Vec<String>> = _wexom::export::None;
                    while let _wexom::export::Some(__key) =
                        r#try!(_wexom::de::MapAccess::next_key::<__Field>(&mut __map))
                    {
                        match __key {
                            __Field::__field0 => {
                                if _wexom::export::Option::is_some(&__field0) {
                                    return _wexom::export::Err(
                                        <__A::Error as _wexom::de::Error>::duplicate_field("x"),
                                    );
                                }
                                __field0 = _wexom::export::Some(r#try!(
                                    _wexom::de::MapAccess::next_value::<i32>(&mut __map)
                                ));
                            }
                            __Field::__field1 => {
                                if _wexom::export::Option::is_some(&__field1) {
                                    return _wexom::export::Err(
                                        <__A::Error as _wexom::de::Error>::duplicate_field("name"),
                                    );
                                }
                                __field1 = _wexom::export::Some(r#try!(
                                    _wexom::de::MapAccess::next_value::<&'a str>(&mut __map)
                                ));
                            }
                            __Field::__field2 => {
                                if _wexom::export::Option::is_some(&__field2) {
                                    return _wexom::export::Err(
                                        <__A::Error as _wexom::de::Error>::duplicate_field("tags"),
                                    );
                                }
                                __field2 = _wexom::export::Some(r#try!(
                                    _wexom::de::MapAccess::next_value::<Vec<String>>(&mut __map)
                                ));
                            }
                        }
                    }
                    let __field0 = match __field0 {
                        _wexom::export::Some(__field0) => __field0,
                        _wexom::export::None => {
                            return _wexom::export::Err(
                                <__A::Error as _wexom::de::Error>::missing_field("x"),
                            )
                        }
                    };
                    let __field1 = match __field1 {
                        _wexom::export::Some(__field1) => __field1,
                        _wexom::export::None => {
                            return _wexom::export::Err(
                                <__A::Error as _wexom::de::Error>::missing_field("name"),
                            )
                        }
                    };
                    let __field2 = match __field2 {
                        _wexom::export::Some(__field2) => __field2,
                        _wexom::export::None => _wexom::export::Default::default(),
                    };
                    _wexom::export::Ok(Point {
                        x: __field0,
                        name: __field1,
                        tags: __field2,
                    })
                }
            }
            const FIELDS: &'static [&'static str] = &["x", "name", "tags"];
            _wexom::Deserializer::deserialize_struct(
                __deserializer,
                "Point",
                FIELDS,
                __Visitor {
                    marker: _wexom::export::PhantomData::<Point<'a>>,
                    lifetime: _wexom::export::PhantomData,
                },
            )
        }
    }
};

#[derive(Debug, PartialEq)]
enum Shape {
    Empty,
    Circle(f64),
    Pair(u8, u8),
    Rect { w: u32, h: u32 },
}

// An externally tagged enum with one variant of each shape.
#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_DESERIALIZE_FOR_Shape: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[allow(unused_macros)]
    macro_rules! r#try {
        ($__expr:expr) => {
            match $__expr {
                _wexom::export::Ok(__val) => __val,
                _wexom::export::Err(__err) => {
                    return _wexom::export::Err(__err);
                }
            }
        };
    }
    #[automatically_derived]
    impl<'de> _wexom::Deserialize<'de> for Shape {
        fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
        where
            __D: _wexom::Deserializer<'de>,
        {
            #[allow(non_camel_case_types)]
            enum __Field {
                __field0,
                __field1,
                __field2,
                __field3,
            }
            struct __FieldVisitor;
            impl<'de> _wexom::de::Visitor<'de> for __FieldVisitor {
                type Value = __Field;
                fn expecting(
                    &self,
                    __formatter: &mut _wexom::export::Formatter,
                ) -> _wexom::export::fmt::Result {
                    _wexom::export::Formatter::write_str(__formatter, "variant identifier")
                }
                fn visit_u64<__E>(self, __value: u64) -> _wexom::export::Result<Self::Value, __E>
                where
                    __E: _wexom::de::Error,
                {
                    match __value {
                        0u64 => _wexom::export::Ok(__Field::__field0),
                        1u64 => _wexom::export::Ok(__Field::__field1),
                        2u64 => _wexom::export::Ok(__Field::__field2),
                        3u64 => _wexom::export::Ok(__Field::__field3),
                        _ => _wexom::export::Err(_wexom::de::Error::invalid_value(
                            _wexom::de::Unexpected::Unsigned(__value),
                            &"variant index 0 <= i < 4",
                        )),
                    }
                }
                fn visit_str<__E>(self, __value: &str) -> _wexom::export::Result<Self::Value, __E>
                where
                    __E: _wexom::de::Error,
                {
                    match __value {
                        "Empty" => _wexom::export::Ok(__Field::__field0),
                        "Circle" => _wexom::export::Ok(__Field::__field1),
                        "Pair" => _wexom::export::Ok(__Field::__field2),
                        "Rect" => _wexom::export::Ok(__Field::__field3),
                        _ => _wexom::export::Err(_wexom::de::Error::unknown_variant(
                            __value, VARIANTS,
                        )),
                    }
                }
                fn visit_bytes<__E>(
                    self,
                    __value: &[u8],
                ) -> _wexom::export::Result<Self::Value, __E>
                where
                    __E: _wexom::de::Error,
                {
                    match __value {
                        b"Empty" => _wexom::export::Ok(__Field::__field0),
                        b"Circle" => _wexom::export::Ok(__Field::__field1),
                        b"Pair" => _wexom::export::Ok(__Field::__field2),
                        b"Rect" => _wexom::export::Ok(__Field::__field3),
                        _ => {
                            let __value = &_wexom::export::from_utf8_lossy(__value);
                            _wexom::export::Err(_wexom::de::Error::unknown_variant(
                                __value, VARIANTS,
                            ))
                        }
                    }
                }
            }
            impl<'de> _wexom::Deserialize<'de> for __Field {
                #[inline]
                fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
                where
                    __D: _wexom::Deserializer<'de>,
                {
                    _wexom::Deserializer::deserialize_identifier(__deserializer, __FieldVisitor)
                }
            }
            struct __Visitor<'de> {
                marker: _wexom::export::PhantomData<Shape>,
                lifetime: _wexom::export::PhantomData<&'de ()>,
            }
            impl<'de> _wexom::de::Visitor<'de> for __Visitor<'de> {
                type Value = Shape;
                fn expecting(
                    &self,
                    __formatter: &mut _wexom::export::Formatter,
                ) -> _wexom::export::fmt::Result {
                    _wexom::export::Formatter::write_str(__formatter, "enum Shape")
                }
                fn visit_enum<__A>(
                    self,
                    __data: __A,
                ) -> _wexom::export::Result<Self::Value, __A::Error>
                where
                    __A: _wexom::de::EnumAccess<'de>,
                {
                    match r#try!(_wexom::de::EnumAccess::variant(__data)) {
                        (__Field::__field0, __variant) => {
                            r#try!(_wexom::de::VariantAccess::unit_variant(__variant));
                            _wexom::export::Ok(Shape::Empty)
                        }
                        (__Field::__field1, __variant) => _wexom::export::Result::map(
                            _wexom::de::VariantAccess::newtype_variant::<f64>(__variant),
                            Shape::Circle,
                        ),
                        (__Field::__field2, __variant) => {
                            struct __Visitor<'de> {
                                marker: _wexom::export::PhantomData<Shape>,
                                lifetime: _wexom::export::PhantomData<&'de ()>,
                            }
                            impl<'de> _wexom::de::Visitor<'de> for __Visitor<'de> {
                                type Value = Shape;
                                fn expecting(
                                    &self,
                                    __formatter: &mut _wexom::export::Formatter,
                                ) -> _wexom::export::fmt::Result {
                                    _wexom::export::Formatter::write_str(
                                        __formatter,
                                        "tuple variant Shape::Pair",
                                    )
                                }
                                #[inline]
                                fn visit_seq<__A>(
                                    self,
                                    mut __seq: __A,
                                ) -> _wexom::export::Result<Self::Value, __A::Error>
                                where
                                    __A: _wexom::de::SeqAccess<'de>,
                                {
                                    let __field0 = match r#try!(
                                        _wexom::de::SeqAccess::next_element::<u8>(&mut __seq)
                                    ) {
                                        _wexom::export::Some(__value) => __value,
                                        _wexom::export::None => {
                                            return _wexom::export::Err(
                                                _wexom::de::Error::invalid_length(
                                                    0usize,
                                                    &"tuple variant Shape::Pair with 2 elements",
                                                ),
                                            );
                                        }
                                    };
                                    let __field1 = match r#try!(
                                        _wexom::de::SeqAccess::next_element::<u8>(&mut __seq)
                                    ) {
                                        _wexom::export::Some(__value) => __value,
                                        _wexom::export::None => {
                                            return _wexom::export::Err(
                                                _wexom::de::Error::invalid_length(
                                                    1usize,
                                                    &"tuple variant Shape::Pair with 2 elements",
                                                ),
                                            );
                                        }
                                    };
                                    _wexom::export::Ok(Shape::Pair(__field0, __field1))
                                }
                            }
                            _wexom::de::VariantAccess::tuple_variant(
                                __variant,
                                2usize,
                                __Visitor {
                                    marker: _wexom::export::PhantomData::<Shape>,
                                    lifetime: _wexom::export::PhantomData,
                                },
                            )
                        }
                        (__Field::__field3, __variant) => {
                            #[allow(non_camel_case_types)]
                            enum __Field {
                                __field0,
                                __field1,
                                __ignore,
                            }
                            struct __FieldVisitor;
                            impl<'de> _wexom::de::Visitor<'de> for __FieldVisitor {
                                type Value = __Field;
                                fn expecting(
                                    &self,
                                    __formatter: &mut _wexom::export::Formatter,
                                ) -> _wexom::export::fmt::Result {
                                    _wexom::export::Formatter::write_str(
                                        __formatter,
                                        "field identifier",
                                    )
                                }
                                fn visit_u64<__E>(
                                    self,
                                    __value: u64,
                                ) -> _wexom::export::Result<Self::Value, __E>
                                where
                                    __E: _wexom::de::Error,
                                {
                                    match __value {
                                        0u64 => _wexom::export::Ok(__Field::__field0),
                                        1u64 => _wexom::export::Ok(__Field::__field1),
                                        _ => _wexom::export::Err(_wexom::de::Error::invalid_value(
                                            _wexom::de::Unexpected::Unsigned(__value),
                                            &"field index 0 <= i < 2",
                                        )),
                                    }
                                }
                                fn visit_str<__E>(
                                    self,
                                    __value: &str,
                                ) -> _wexom::export::Result<Self::Value, __E>
                                where
                                    __E: _wexom::de::Error,
                                {
                                    match __value {
                                        "w" => _wexom::export::Ok(__Field::__field0),
                                        "h" => _wexom::export::Ok(__Field::__field1),
                                        _ => _wexom::export::Ok(__Field::__ignore),
                                    }
                                }
                                fn visit_bytes<__E>(
                                    self,
                                    __value: &[u8],
                                ) -> _wexom::export::Result<Self::Value, __E>
                                where
                                    __E: _wexom::de::Error,
                                {
                                    match __value {
                                        b"w" => _wexom::export::Ok(__Field::__field0),
                                        b"h" => _wexom::export::Ok(__Field::__field1),
                                        _ => _wexom::export::Ok(__Field::__ignore),
                                    }
                                }
                            }
                            impl<'de> _wexom::Deserialize<'de> for __Field {
                                #[inline]
                                fn deserialize<__D>(
                                    __deserializer: __D,
                                ) -> _wexom::export::Result<Self, __D::Error>
                                where
                                    __D: _wexom::Deserializer<'de>,
                                {
                                    _wexom::Deserializer::deserialize_identifier(
                                        __deserializer,
                                        __FieldVisitor,
                                    )
                                }
                            }
                            struct __Visitor<'de> {
                                marker: _wexom::export::PhantomData<Shape>,
                                lifetime: _wexom::export::PhantomData<&'de ()>,
                            }
                            impl<'de> _wexom::de::Visitor<'de> for __Visitor<'de> {
                                type Value = Shape;
                                fn expecting(
                                    &self,
                                    __formatter: &mut _wexom::export::Formatter,
                                ) -> _wexom::export::fmt::Result {
                                    _wexom::export::Formatter::write_str(
                                        __formatter,
                                        "struct variant Shape::Rect",
                                    )
                                }
                                #[inline]
                                fn visit_map<__A>(
                                    self,
                                    mut __map: __A,
                                ) -> _wexom::export::Result<Self::Value, __A::Error>
                                where
                                    __A: _wexom::de::MapAccess<'de>,
                                {
                                    let mut __field0: _wexom::export::Option<u32> =
                                        _wexom::export::None;
                                    let mut __field1: _wexom::export::Option<u32> =
                                        _wexom::export::None;
                                    while let _wexom::export::Some(__key) = r#try!(
                                        _wexom::de::MapAccess::next_key::<__Field>(&mut __map)
                                    ) {
                                        match __key {
                                            __Field::__field0 => {
                                                if _wexom::export::Option::is_some(&__field0) {
                                                    return _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field("w"));
                                                }
                                                __field0 = _wexom::export::Some(r#try!(
                                                    _wexom::de::MapAccess::next_value::<u32>(
                                                        &mut __map
                                                    )
                                                ));
                                            }
                                            __Field::__field1 => {
                                                if _wexom::export::Option::is_some(&__field1) {
                                                    return _wexom::export::Err(<__A::Error as _wexom::de::Error>::duplicate_field("h"));
                                                }
                                                __field1 = _wexom::export::Some(r#try!(
                                                    _wexom::de::MapAccess::next_value::<u32>(
                                                        &mut __map
                                                    )
                                                ));
                                            }
                                            _ => {
                                                let _ =
                                                    r#try!(_wexom::de::MapAccess::next_value::<
                                                        _wexom::de::IgnoredAny,
                                                    >(
                                                        &mut __map
                                                    ));
                                            }
                                        }
                                    }
                                    let __field0 =
                                        match __field0 {
                                            _wexom::export::Some(__field0) => __field0,
                                            _wexom::export::None => return _wexom::export::Err(
                                                <__A::Error as _wexom::de::Error>::missing_field(
                                                    "w",
                                                ),
                                            ),
                                        };
                                    let __field1 =
                                        match __field1 {
                                            _wexom::export::Some(__field1) => __field1,
                                            _wexom::export::None => return _wexom::export::Err(
                                                <__A::Error as _wexom::de::Error>::missing_field(
                                                    "h",
                                                ),
                                            ),
                                        };
                                    _wexom::export::Ok(Shape::Rect {
                                        w: __field0,
                                        h: __field1,
                                    })
                                }
                            }
                            const FIELDS: &'static [&'static str] = &["w", "h"];
                            _wexom::de::VariantAccess::struct_variant(
                                __variant,
                                FIELDS,
                                __Visitor {
                                    marker: _wexom::export::PhantomData::<Shape>,
                                    lifetime: _wexom::export::PhantomData,
                                },
                            )
                        }
                    }
                }
            }
            const VARIANTS: &'static [&'static str] = &["Empty", "Circle", "Pair", "Rect"];
            _wexom::Deserializer::deserialize_enum(
                __deserializer,
                "Shape",
                VARIANTS,
                __Visitor {
                    marker: _wexom::export::PhantomData::<Shape>,
                    lifetime: _wexom::export::PhantomData,
                },
            )
        }
    }
};

#[derive(Debug, PartialEq)]
struct Marker;

#[derive(Debug, PartialEq)]
struct Meters(f64);

#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_DESERIALIZE_FOR_Marker: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[automatically_derived]
    impl<'de> _wexom::Deserialize<'de> for Marker {
        fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
        where
            __D: _wexom::Deserializer<'de>,
        {
            struct __Visitor;
            impl<'de> _wexom::de::Visitor<'de> for __Visitor {
                type Value = Marker;
                fn expecting(
                    &self,
                    __formatter: &mut _wexom::export::Formatter,
                ) -> _wexom::export::fmt::Result {
                    _wexom::export::Formatter::write_str(__formatter, "unit struct Marker")
                }
                #[inline]
                fn visit_unit<__E>(self) -> _wexom::export::Result<Self::Value, __E>
                where
                    __E: _wexom::de::Error,
                {
                    _wexom::export::Ok(Marker)
                }
            }
            _wexom::Deserializer::deserialize_unit_struct(__deserializer, "Marker", __Visitor)
        }
    }
};

#[allow(non_upper_case_globals, unused_attributes, unused_qualifications)]
const _IMPL_DESERIALIZE_FOR_Meters: () = {
    #[allow(unknown_lints)]
    #[allow(rust_2018_idioms)]
    extern crate wexom as _wexom;
    #[allow(unused_macros)]
    macro_rules! r#try {
        ($__expr:expr) => {
            match $__expr {
                _wexom::export::Ok(__val) => __val,
                _wexom::export::Err(__err) => {
                    return _wexom::export::Err(__err);
                }
            }
        };
    }
    #[automatically_derived]
    impl<'de> _wexom::Deserialize<'de> for Meters {
        fn deserialize<__D>(__deserializer: __D) -> _wexom::export::Result<Self, __D::Error>
        where
            __D: _wexom::Deserializer<'de>,
        {
            struct __Visitor<'de> {
                marker: _wexom::export::PhantomData<Meters>,
                lifetime: _wexom::export::PhantomData<&'de ()>,
            }
            impl<'de> _wexom::de::Visitor<'de> for __Visitor<'de> {
                type Value = Meters;
                fn expecting(
                    &self,
                    __formatter: &mut _wexom::export::Formatter,
                ) -> _wexom::export::fmt::Result {
                    _wexom::export::Formatter::write_str(__formatter, "tuple struct Meters")
                }
                #[inline]
                fn visit_newtype_struct<__E>(
                    self,
                    __e: __E,
                ) -> _wexom::export::Result<Self::Value, __E::Error>
                where
                    __E: _wexom::Deserializer<'de>,
                {
                    let __field0: f64 = r#try!(<f64 as _wexom::Deserialize>::deserialize(__e));
                    _wexom::export::Ok(Meters(__field0))
                }
                #[inline]
                fn visit_seq<__A>(
                    self,
                    mut __seq: __A,
                ) -> _wexom::export::Result<Self::Value, __A::Error>
                where
                    __A: _wexom::de::SeqAccess<'de>,
                {
                    let __field0 =
                        match r#try!(_wexom::de::SeqAccess::next_element::<f64>(&mut __seq)) {
                            _wexom::export::Some(__value) => __value,
                            _wexom::export::None => {
                                return _wexom::export::Err(_wexom::de::Error::invalid_length(
                                    0usize,
                                    &"tuple struct Meters with 1 element",
                                ));
                            }
                        };
                    _wexom::export::Ok(Meters(__field0))
                }
            }
            _wexom::Deserializer::deserialize_newtype_struct(
                __deserializer,
                "Meters",
                __Visitor {
                    marker: _wexom::export::PhantomData::<Meters>,
                    lifetime: _wexom::export::PhantomData,
                },
            )
        }
    }
};

fn point_fields(fields: Vec<(&'static str, Value)>) -> Value {
    Value::Struct {
        name: "Point",
        fields,
        skipped: vec![],
    }
}

#[test]
fn a_struct_reads_from_a_struct_a_map_or_a_sequence() {
    let expected = Point {
        x: -3,
        name: "p",
        tags: vec!["t".into()],
    };
    let tags = Value::Seq(vec![Value::str("t")]);
    let inputs = [
        point_fields(vec![
            ("x", Value::I32(-3)),
            ("name", Value::str("p")),
            ("tags", tags.clone()),
        ]),
        // Keys as an alias, as indices and as bytes, in any order.
        Value::Map(vec![
            (Value::str("tags"), tags.clone()),
            (Value::U8(0), Value::I8(-3)),
            (Value::Bytes(b"label".to_vec()), Value::str("p")),
        ]),
        Value::Tuple(vec![Value::I64(-3), Value::str("p"), tags.clone()]),
    ];
    for input in &inputs {
        assert_eq!(
            from_value::<Point<'_>>(input).unwrap(),
            expected,
            "{}",
            input
        );
    }
}

#[test]
fn a_struct_borrows_its_str_field_from_the_input() {
    let input = point_fields(vec![("x", Value::I32(1)), ("name", Value::str("borrowed"))]);
    let point: Point<'_> = from_value(&input).unwrap();
    assert_eq!(
        point,
        Point {
            x: 1,
            name: "borrowed",
            tags: vec![]
        }
    );
    let err = from_value_owned::<Point<'_>>(&input).unwrap_err();
    assert_eq!(
        err.message(),
        "invalid type: string \"borrowed\", expected a borrowed string"
    );
}

#[test]
fn struct_errors_carry_the_runtime_texts() {
    let cases = [
        (
            point_fields(vec![("name", Value::str("p"))]),
            "missing field `x`",
        ),
        (
            point_fields(vec![
                ("x", Value::I32(1)),
                ("x", Value::I32(2)),
                ("name", Value::str("p")),
            ]),
            "duplicate field `x`",
        ),
        (
            point_fields(vec![("x", Value::I32(1)), ("y", Value::I32(2))]),
            "unknown field `y`, expected one of `x`, `name`, `tags`",
        ),
        (
            Value::Map(vec![(Value::Bytes(vec![b'z', 0xff]), Value::Unit)]),
            "unknown field `z\u{fffd}`, expected one of `x`, `name`, `tags`",
        ),
        (
            Value::Map(vec![(Value::U64(3), Value::Unit)]),
            "invalid value: integer `3`, expected field index 0 <= i < 3",
        ),
        (
            Value::Seq(vec![Value::I32(1)]),
            "invalid length 1, expected struct Point with 3 elements",
        ),
        (
            Value::Seq(vec![
                Value::I32(1),
                Value::str("p"),
                Value::Seq(vec![]),
                Value::Unit,
            ]),
            "invalid length 4, expected 3 elements in sequence",
        ),
        (
            point_fields(vec![("x", Value::U32(1 << 31)), ("name", Value::str("p"))]),
            "invalid value: integer `2147483648`, expected an integer of type i32",
        ),
        (
            Value::Bool(true),
            "invalid type: boolean `true`, expected struct Point",
        ),
    ];
    for (input, message) in cases {
        let err = from_value::<Point<'_>>(&input).unwrap_err();
        assert_eq!(err.message(), message, "{}", input);
    }
}

#[test]
fn an_enum_reads_each_variant_shape() {
    let cases = [
        (
            Value::UnitVariant {
                name: "Shape",
                index: 0,
                variant: "Empty",
            },
            Shape::Empty,
        ),
        (Value::str("Empty"), Shape::Empty),
        (
            Value::NewtypeVariant {
                name: "Shape",
                index: 1,
                variant: "Circle",
                value: Box::new(Value::F64(1.5)),
            },
            Shape::Circle(1.5),
        ),
        (
            Value::Map(vec![(Value::U32(1), Value::F32(2.0))]),
            Shape::Circle(2.0),
        ),
        (
            Value::TupleVariant {
                name: "Shape",
                index: 2,
                variant: "Pair",
                fields: vec![Value::U8(1), Value::U8(2)],
            },
            Shape::Pair(1, 2),
        ),
        (
            Value::StructVariant {
                name: "Shape",
                index: 3,
                variant: "Rect",
                fields: vec![
                    ("h", Value::U32(4)),
                    ("extra", Value::Unit),
                    ("w", Value::U32(3)),
                ],
                skipped: vec![],
            },
            Shape::Rect { w: 3, h: 4 },
        ),
        (
            Value::Map(vec![(
                Value::str("Rect"),
                Value::Map(vec![
                    (Value::str("w"), Value::U8(1)),
                    (Value::str("h"), Value::U8(2)),
                ]),
            )]),
            Shape::Rect { w: 1, h: 2 },
        ),
    ];
    for (input, expected) in cases {
        assert_eq!(from_value::<Shape>(&input).unwrap(), expected, "{}", input);
        assert_eq!(
            from_value_owned::<Shape>(&input).unwrap(),
            expected,
            "owned {}",
            input
        );
    }
}

#[test]
fn enum_errors_carry_the_runtime_texts() {
    let cases = [
        (
            Value::str("Square"),
            "unknown variant `Square`, expected one of `Empty`, `Circle`, `Pair`, `Rect`",
        ),
        (
            Value::Map(vec![(Value::U8(4), Value::Unit)]),
            "invalid value: integer `4`, expected variant index 0 <= i < 4",
        ),
        (
            Value::TupleVariant {
                name: "Shape",
                index: 2,
                variant: "Pair",
                fields: vec![Value::U8(1)],
            },
            "invalid length 1, expected tuple variant Shape::Pair with 2 elements",
        ),
        (
            Value::StructVariant {
                name: "Shape",
                index: 3,
                variant: "Rect",
                fields: vec![("w", Value::U8(1))],
                skipped: vec![],
            },
            "missing field `h`",
        ),
        (
            Value::TupleVariant {
                name: "Shape",
                index: 2,
                variant: "Pair",
                fields: vec![Value::U8(1), Value::U8(2), Value::U8(3)],
            },
            "invalid length 3, expected 2 elements in sequence",
        ),
        (
            Value::Map(vec![
                (Value::str("Circle"), Value::F64(1.0)),
                (Value::str("Empty"), Value::Unit),
            ]),
            "invalid value: map, expected map with a single key",
        ),
        (
            Value::UnitVariant {
                name: "Shape",
                index: 1,
                variant: "Circle",
            },
            "invalid type: unit variant, expected newtype variant",
        ),
        (
            Value::U8(0),
            "invalid type: integer `0`, expected enum Shape",
        ),
    ];
    for (input, message) in cases {
        let err = from_value::<Shape>(&input).unwrap_err();
        assert_eq!(err.message(), message, "{}", input);
    }
}

#[test]
fn unit_and_newtype_structs() {
    assert_eq!(
        from_value::<Marker>(&Value::UnitStruct("Marker")).unwrap(),
        Marker
    );
    assert_eq!(from_value::<Marker>(&Value::Unit).unwrap(), Marker);
    assert_eq!(
        from_value::<Marker>(&Value::Seq(vec![]))
            .unwrap_err()
            .message(),
        "invalid type: sequence, expected unit struct Marker"
    );
    let newtype = Value::NewtypeStruct("Meters", Box::new(Value::F64(2.5)));
    assert_eq!(from_value::<Meters>(&newtype).unwrap(), Meters(2.5));
    assert_eq!(
        from_value::<Meters>(&Value::TupleStruct("Meters", vec![Value::F64(1.0)])).unwrap(),
        Meters(1.0)
    );
    assert_eq!(
        from_value::<Meters>(&Value::Tuple(vec![]))
            .unwrap_err()
            .message(),
        "invalid length 0, expected tuple struct Meters with 1 element"
    );
    assert_eq!(
        from_value::<Meters>(&Value::F64(1.0))
            .unwrap_err()
            .message(),
        "invalid type: floating point `1.0`, expected tuple struct Meters"
    );
}
