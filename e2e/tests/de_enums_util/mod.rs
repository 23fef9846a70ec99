// What the enum tests share: reading values back, and building the maps
// and strings they are read from.

use std::fmt::Debug;

use wexom::value::{from_value, from_value_owned, to_value, Value};
use wexom::{Deserialize, Serialize};

pub fn message<T: Debug>(result: Result<T, wexom::value::Error>) -> String {
    result.unwrap_err().message().to_string()
}

pub fn s(text: &str) -> Value {
    Value::str(text)
}

pub fn map(entries: Vec<(&str, Value)>) -> Value {
    Value::Map(entries.into_iter().map(|(k, v)| (s(k), v)).collect())
}

// Writes `value`, reads it back both with borrowed and with owned strings,
// and returns what was written.
pub fn round_trip<T>(value: &T) -> Value
where
    T: Serialize + for<'de> Deserialize<'de> + PartialEq + Debug,
{
    let written = to_value(value).unwrap();
    assert_eq!(
        from_value::<T>(&written).as_ref(),
        Ok(value),
        "{:?}",
        written
    );
    assert_eq!(
        from_value_owned::<T>(&written).as_ref(),
        Ok(value),
        "{:?}",
        written
    );
    written
}
