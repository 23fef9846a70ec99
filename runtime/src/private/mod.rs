//! Helpers that only generated code names; not a public interface.

pub mod de;
pub mod ser;
