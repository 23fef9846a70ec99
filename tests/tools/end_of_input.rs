// The item stops before its body.
#[derive(Serialize)]
pub struct S<T>
