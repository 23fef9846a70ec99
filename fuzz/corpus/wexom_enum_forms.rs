#[wexom(untagged, tag = "t")]
#[wexom(field_identifier, variant_identifier)]
enum Forms {
    #[wexom(other)]
    A { t: u8, #[wexom(rename = "t", skip_serializing)] u: u8 },
    B(#[wexom(flatten)] u8),
    #[wexom(borrow = "'x", rename(deserialize = "b1", deserialize = "b2"))]
    C(u8, u8),
    D(#[wexom(getter = "g", default = "d", skip, skip)] u8),
}
