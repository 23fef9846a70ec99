//! Standard types through the value format and back, in both string modes.

use std::borrow::Cow;
use std::collections::{BTreeMap, BTreeSet, HashMap, HashSet};
use std::fmt::Debug;
use std::marker::PhantomData;

use wexom::de::DeserializeOwned;
use wexom::value::{from_value, from_value_owned, to_value, Value};
use wexom::Serialize;

/// Serializes `value`, checks the tree, and reads it back in both modes.
fn round_trip<T>(value: T, expected: Value)
where
    T: Serialize + DeserializeOwned + PartialEq + Debug,
{
    let tree = to_value(&value).unwrap();
    assert_eq!(tree, expected, "tree of {:?}", value);
    assert_eq!(
        from_value::<T>(&tree).unwrap(),
        value,
        "borrowed read of {}",
        tree
    );
    assert_eq!(
        from_value_owned::<T>(&tree).unwrap(),
        value,
        "owned read of {}",
        tree
    );
}

#[test]
fn scalars() {
    round_trip(true, Value::Bool(true));
    round_trip(-8i8, Value::I8(-8));
    round_trip(-16i16, Value::I16(-16));
    round_trip(i32::MIN, Value::I32(i32::MIN));
    round_trip(i64::MAX, Value::I64(i64::MAX));
    round_trip(8u8, Value::U8(8));
    round_trip(16u16, Value::U16(16));
    round_trip(u32::MAX, Value::U32(u32::MAX));
    round_trip(u64::MAX, Value::U64(u64::MAX));
    round_trip(usize::MAX, Value::U64(usize::MAX as u64));
    round_trip(isize::MIN, Value::I64(isize::MIN as i64));
    round_trip(1.5f32, Value::F32(1.5));
    round_trip(-2.25f64, Value::F64(-2.25));
    round_trip('é', Value::Char('é'));
    round_trip(String::from("text"), Value::str("text"));
    round_trip((), Value::Unit);
    round_trip(PhantomData::<u8>, Value::UnitStruct("PhantomData"));
}

#[test]
fn wrappers() {
    round_trip(Some(3u8), Value::Some(Box::new(Value::U8(3))));
    round_trip(None::<u8>, Value::None);
    round_trip(Some(None::<u8>), Value::Some(Box::new(Value::None)));
    round_trip(Box::new(7u16), Value::U16(7));
    round_trip(Cow::<str>::Owned("cow".into()), Value::str("cow"));
}

#[test]
fn sequences_and_tuples() {
    round_trip(
        vec![1u8, 2, 3],
        Value::Seq(vec![Value::U8(1), Value::U8(2), Value::U8(3)]),
    );
    round_trip(Vec::<u8>::new(), Value::Seq(vec![]));
    round_trip([1u8, 2], Value::Tuple(vec![Value::U8(1), Value::U8(2)]));
    round_trip([0u8; 0], Value::Tuple(vec![]));
    round_trip((1u8,), Value::Tuple(vec![Value::U8(1)]));
    round_trip(
        (1u8, "two".to_string(), 'c'),
        Value::Tuple(vec![Value::U8(1), Value::str("two"), Value::Char('c')]),
    );
    round_trip(
        BTreeSet::from([2u8, 1]),
        Value::Seq(vec![Value::U8(1), Value::U8(2)]),
    );
    round_trip(HashSet::from([5u8]), Value::Seq(vec![Value::U8(5)]));
}

#[test]
fn maps() {
    round_trip(
        BTreeMap::from([("b".to_string(), 2u8), ("a".to_string(), 1)]),
        Value::Map(vec![
            (Value::str("a"), Value::U8(1)),
            (Value::str("b"), Value::U8(2)),
        ]),
    );
    // Keys of any kind.
    round_trip(
        HashMap::from([(7u32, vec![true])]),
        Value::Map(vec![(Value::U32(7), Value::Seq(vec![Value::Bool(true)]))]),
    );
    round_trip(
        BTreeMap::from([((1u8, 2u8), ())]),
        Value::Map(vec![(
            Value::Tuple(vec![Value::U8(1), Value::U8(2)]),
            Value::Unit,
        )]),
    );
}

#[test]
fn serialize_only_forms() {
    let text: &str = "borrowed";
    assert_eq!(to_value(text).unwrap(), Value::str("borrowed"));
    assert_eq!(to_value(&&mut 5u8).unwrap(), Value::U8(5));
    let slice: &[u8] = &[1, 2];
    assert_eq!(
        to_value(slice).unwrap(),
        Value::Seq(vec![Value::U8(1), Value::U8(2)])
    );
}
