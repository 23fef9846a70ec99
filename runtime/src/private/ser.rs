//! Serialize-side helpers of generated code.
