//! Serialize-side helpers of generated code.

mod content;
mod flat_map;
mod impossible;
mod tagged;

pub use self::content::{Content, ContentSerializer};
pub use self::flat_map::{
    FlatMapSerializeMap, FlatMapSerializeStruct, FlatMapSerializeStructVariant,
    FlatMapSerializeTupleVariant, FlatMapSerializer,
};
pub use self::impossible::Impossible;
pub use self::tagged::{serialize_tagged_newtype, TaggedSerializer};

/// Returns its argument unchanged. Generated code wraps a field access in it
/// to state the field's declared type, so that a getter returning some other
/// type fails to compile at the field instead of deep inside a serializer.
#[inline]
pub fn constrain<T: ?Sized>(value: &T) -> &T {
    value
}
