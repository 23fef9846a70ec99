//! `Deserialize` for the standard types.
