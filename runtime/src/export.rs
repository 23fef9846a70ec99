//! Standard items under fixed paths, so that generated code names them the
//! same way whatever the user's crate has in scope.

pub use std::clone::Clone;
pub use std::convert::{From, Into};
pub use std::default::Default;
pub use std::fmt::{self, Formatter};
pub use std::marker::PhantomData;
pub use std::option::Option::{self, None, Some};
pub use std::result::Result::{self, Err, Ok};
pub use std::string::ToString;
pub use std::vec::Vec;

use std::borrow::Cow;

/// Text of possibly invalid UTF-8, with replacement characters where the
/// bytes are not valid.
pub fn from_utf8_lossy(bytes: &[u8]) -> Cow<'_, str> {
    String::from_utf8_lossy(bytes)
}
