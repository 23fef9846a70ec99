/// A point.
/** Block. */
#[derive(Debug)]
pub struct Point { /// X.
 pub x: f64 }