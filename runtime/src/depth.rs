//! The bound on how deeply the recursive readers nest.
//!
//! Reading a nested value recurses once per level, so input nested deeply
//! enough would overflow the stack and abort the process. Real data is far
//! shallower than this bound; input beyond it is refused with an error.

use crate::de::Error;
use crate::messages;

/// The deepest level a recursive reader enters; the outermost value is at
/// level 0.
pub(crate) const MAX_DEPTH: usize = 256;

/// The level below `depth`, or the recursion-limit error when that level is
/// beyond [`MAX_DEPTH`].
pub(crate) fn deeper<E: Error>(depth: usize) -> Result<usize, E> {
    if depth >= MAX_DEPTH {
        return Err(E::custom(messages::RECURSION_LIMIT_EXCEEDED));
    }
    Ok(depth + 1)
}
