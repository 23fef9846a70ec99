// A string that never ends.
#[derive(Serialize)]
struct S { x: u8 }
const C: &str = "open;
