//! Deserialize-side helpers of generated code.
//!
//! Untagged, internally tagged and adjacently tagged enums and flattened
//! fields cannot know what to ask the deserializer for until they have seen
//! more of the input than the value at hand. They read it into a
//! [`Content`] first and deserialize from that buffer afterwards.

mod borrow;
mod content;
mod content_de;
mod content_ref;
mod flat_access;
mod flat_map;
mod flat_option;
mod flat_value;
mod identifier;
mod length;
mod missing;
mod tag_fields;
mod tagged;
mod unit_visitors;

pub use self::borrow::{borrow_cow_bytes, borrow_cow_str};
pub use self::content::{Content, ContentVisitor};
pub use self::content_de::ContentDeserializer;
pub use self::content_ref::ContentRefDeserializer;
pub use self::flat_map::FlatMapDeserializer;
pub(crate) use self::flat_option::flattened_option;
pub use self::identifier::{BytesDeserializer, IdentifierDeserializer, StrDeserializer};
pub use self::missing::missing_field;
pub use self::tag_fields::{
    TagContentOtherField, TagContentOtherFieldVisitor, TagOrContentField, TagOrContentFieldVisitor,
};
pub use self::tagged::{TagOrContent, TagOrContentVisitor, TaggedContent, TaggedContentVisitor};
pub use self::unit_visitors::{InternallyTaggedUnitVisitor, UntaggedUnitVisitor};
