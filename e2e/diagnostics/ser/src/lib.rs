// Serialize derives that must fail: identifier types, refused at the whole
// item after the front end's own problems, and a field whose type has no
// impl, reported at that field (in structs and variants), not in the derive.
#![allow(dead_code)]

use wexom_derive::Serialize;

#[derive(Serialize)]
#[wexom(field_identifier)]
enum FieldId {
    A,
    B,
}

#[derive(Serialize)]
#[wexom(variant_identifier, bogus)]
enum VariantId {
    A,
}

struct NotSer;

#[derive(Serialize)]
struct Braced {
    ok: u8,
    #[wexom(rename = "x")]
    bad: NotSer,
}

#[derive(Serialize)]
struct Tuple(u8, NotSer);

#[derive(Serialize)]
struct Newtype(NotSer);

#[derive(Serialize)]
enum NewtypeVariant {
    V(NotSer),
}

#[derive(Serialize)]
enum StructVariant {
    S {
        ok: u8,
        bad: NotSer,
    },
}

#[derive(Serialize)]
#[wexom(tag = "t", content = "c")]
enum AdjacentTuple {
    T(u8, NotSer),
}
