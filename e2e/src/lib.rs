//! End-to-end tests live in `tests/`; each file is a user crate of its own.
