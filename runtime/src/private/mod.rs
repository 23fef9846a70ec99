//! Helpers that only generated code names; not a public interface.
//!
//! The messages they write are listed in the crate documentation, with the
//! others, and built in one place.

pub mod de;
pub mod ser;
