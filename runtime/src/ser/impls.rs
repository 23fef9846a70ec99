//! `Serialize` for the standard types.
