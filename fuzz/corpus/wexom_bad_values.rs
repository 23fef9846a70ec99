#[wexom(rename = 1, rename_all = "Snake", tag = b"x", bound = "T Clone", from = "(", crate = "a b")]
#[wexom(r#rename = "x", "lit", unknown(x), default(y), rename(serialize = "a", other = "b"))]
#[wexom = "x"]
#[wexom]
struct Bad(#[wexom(borrow = "", borrow = "'a + ", with = "", getter)] &'a str, #[wexom(flatten = "x")] u8);
