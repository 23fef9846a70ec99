//! Deserialize-side helpers of generated code.
