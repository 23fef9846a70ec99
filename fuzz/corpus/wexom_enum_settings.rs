#[wexom(tag = "type", content = "data", rename_all(serialize = "SCREAMING_SNAKE_CASE", deserialize = "camelCase"))]
enum Tagged<'a> {
    #[wexom(rename = "first", alias = "one", rename_all = "UPPERCASE")]
    First { field_name: u8, #[wexom(flatten)] more: Extra },
    #[wexom(borrow)]
    Second(&'a str),
    #[wexom(with = "m", skip_deserializing, bound = "")]
    Third(u8, u16),
    #[wexom(serialize_with = "f", deserialize_with = "g", skip_serializing)]
    Fourth,
    #[wexom(other)]
    Unknown,
}
