//! How much room to reserve ahead for a collection whose size was declared.

/// A capacity to reserve from a declared or hinted length, bounded because
/// the length comes from the input (or from a `Serialize` impl) and may be
/// anything: a lying length must not make us allocate unbounded memory or
/// panic on capacity overflow.
pub(crate) fn cautious(hint: Option<usize>) -> usize {
    hint.unwrap_or(0).min(4096)
}
