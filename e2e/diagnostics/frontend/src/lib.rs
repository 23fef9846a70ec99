// Types with broken helper attributes, next to valid ones that must build.
// The errors of every derive here are listed in expected.txt.
#![allow(dead_code)]

use std::borrow::Cow;
use wexom_derive::{Deserialize, Serialize};

#[derive(Serialize, Deserialize)]
#[wexom(rename_all = "camelCase", deny_unknown_fields)]
pub struct Valid<'a> {
    #[wexom(rename = "id", alias = "key", default)]
    pub id_value: u32,
    #[wexom(borrow)]
    pub text: Cow<'a, str>,
    #[wexom(skip_serializing_if = "Option::is_none", bound = "")]
    pub maybe: Option<u8>,
}

#[derive(Serialize, Deserialize)]
#[wexom(tag = "type", content = "data")]
pub enum ValidEnum {
    A,
    #[wexom(rename = "b")]
    B(u8),
    C { x: i32 },
}

#[derive(Serialize)]
#[wexom(unknown_key)]
struct UnknownKey {
    a: u8,
}

#[derive(Serialize)]
struct DuplicateKey {
    #[wexom(skip_serializing, skip_serializing)]
    a: u8,
}

#[derive(Serialize)]
#[wexom(bound = "T Clone")]
struct BadBound<T> {
    a: T,
}

#[derive(Deserialize)]
struct MalformedList {
    #[wexom(rename(serialise = "a"))]
    a: u8,
}

#[derive(Serialize)]
#[wexom = "x"]
struct NotAList;

#[derive(Serialize, Deserialize)]
union Union {
    a: u8,
}

#[derive(Deserialize)]
#[wexom(transparent)]
struct FailingCheck {
    #[wexom(default)]
    a: u8,
}

#[derive(Serialize)]
#[wexom(tag = 1)]
enum Several {
    #[wexom(other)]
    A,
    B(#[wexom(flatten)] u8),
    #[wexom(borrow)]
    C { x: u8 },
}

// Values written without quotes: each is refused at its tokens, and the
// other entries of the same attribute still take effect (the renames here
// make the later ones duplicates, `alias = 1` still reports its own error).
#[derive(Serialize, Deserialize)]
#[wexom(crate = wexom, rename = "Renamed")]
#[wexom(rename = "Again")]
struct Unquoted {
    #[wexom(skip_serializing_if = Option::is_none, rename = "m", default = my::default)]
    #[wexom(rename = "n")]
    maybe: Option<u8>,
    #[wexom(rename(serialize = foo, deserialize = "b"), bogus = x::y, alias = 1)]
    b: u8,
}

#[derive(Serialize)]
enum UnquotedVariant {
    #[wexom(with = m::n, rename = "v", rename(serialize = "w"))]
    V(u8),
}
