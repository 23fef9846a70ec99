// Inner attributes belong to the file or module, not to the item after them.
#![allow(dead_code)]
#![cfg_attr(test, allow(unused))]
#[derive(Serialize)]
struct First { a: u8 }

mod inner {
    #![allow(unused)]
    #[derive(Deserialize)]
    pub struct Second(u8);
}
