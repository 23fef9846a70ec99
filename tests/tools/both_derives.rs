// Both derives read the same broken attribute.
#[derive(Serialize, Deserialize)]
struct S {
    #[wexom(rename = 1)]
    a: u8,
}
