//! Every message the runtime itself writes, kept together so that the texts
//! stay consistent and the crate documentation can list them.

use std::fmt::{self, Display};

use crate::de::{Expected, Unexpected};

pub(crate) fn invalid_type(unexp: Unexpected<'_>, exp: &dyn Expected) -> String {
    format!("invalid type: {}, expected {}", unexp, exp)
}

pub(crate) fn invalid_value(unexp: Unexpected<'_>, exp: &dyn Expected) -> String {
    format!("invalid value: {}, expected {}", unexp, exp)
}

pub(crate) fn invalid_length(len: usize, exp: &dyn Expected) -> String {
    format!("invalid length {}, expected {}", len, exp)
}

pub(crate) fn unknown_variant(variant: &str, expected: &'static [&'static str]) -> String {
    if expected.is_empty() {
        format!("unknown variant `{}`, there are no variants", variant)
    } else {
        format!(
            "unknown variant `{}`, expected {}",
            variant,
            OneOf(expected)
        )
    }
}

pub(crate) fn unknown_field(field: &str, expected: &[&str]) -> String {
    if expected.is_empty() {
        format!("unknown field `{}`, there are no fields", field)
    } else {
        format!("unknown field `{}`, expected {}", field, OneOf(expected))
    }
}

pub(crate) fn missing_field(field: &'static str) -> String {
    format!("missing field `{}`", field)
}

pub(crate) fn duplicate_field(field: &'static str) -> String {
    format!("duplicate field `{}`", field)
}

/// "`a`" for one name, "one of `a`, `b`" for several.
struct OneOf<'a>(&'a [&'a str]);

impl Display for OneOf<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        if let [only] = self.0 {
            return write!(f, "`{}`", only);
        }
        f.write_str("one of ")?;
        for (i, name) in self.0.iter().enumerate() {
            if i > 0 {
                f.write_str(", ")?;
            }
            write!(f, "`{}`", name)?;
        }
        Ok(())
    }
}

/// How each kind of unexpected input is named in `invalid type` and
/// `invalid value` messages.
pub(crate) fn unexpected(unexp: &Unexpected<'_>, f: &mut fmt::Formatter<'_>) -> fmt::Result {
    match *unexp {
        Unexpected::Bool(b) => write!(f, "boolean `{}`", b),
        Unexpected::Unsigned(n) => write!(f, "integer `{}`", n),
        Unexpected::Signed(n) => write!(f, "integer `{}`", n),
        Unexpected::Float(x) => write!(f, "floating point `{:?}`", x),
        Unexpected::Char(c) => write!(f, "character `{}`", c),
        Unexpected::Str(s) => write!(f, "string {:?}", s),
        Unexpected::Bytes(_) => f.write_str("byte array"),
        Unexpected::Unit => f.write_str("unit value"),
        Unexpected::Option => f.write_str("Option value"),
        Unexpected::NewtypeStruct => f.write_str("newtype struct"),
        Unexpected::Seq => f.write_str("sequence"),
        Unexpected::Map => f.write_str("map"),
        Unexpected::Enum => f.write_str("enum"),
        Unexpected::UnitVariant => f.write_str("unit variant"),
        Unexpected::NewtypeVariant => f.write_str("newtype variant"),
        Unexpected::TupleVariant => f.write_str("tuple variant"),
        Unexpected::StructVariant => f.write_str("struct variant"),
        Unexpected::Other(other) => f.write_str(other),
    }
}

// Messages of the value format.

/// "struct `S` declared 2 fields, but 1 was written".
pub(crate) fn length_mismatch(
    what: &dyn Display,
    unit: Noun,
    declared: usize,
    written: usize,
) -> String {
    format!(
        "{} declared {}, but {} {} written",
        what,
        Count(declared, unit),
        written,
        if written == 1 { "was" } else { "were" }
    )
}

/// How a length mismatch names the compound value: "sequence", "tuple
/// struct `T`", "struct variant `E::V`".
#[derive(Clone, Copy, Debug)]
pub(crate) enum Compound {
    Seq,
    Tuple,
    TupleStruct(&'static str),
    TupleVariant(&'static str, &'static str),
    Map,
    Struct(&'static str),
    StructVariant(&'static str, &'static str),
}

impl Display for Compound {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Compound::Seq => f.write_str("sequence"),
            Compound::Tuple => f.write_str("tuple"),
            Compound::TupleStruct(name) => write!(f, "tuple struct `{}`", name),
            Compound::TupleVariant(name, variant) => {
                write!(f, "tuple variant `{}::{}`", name, variant)
            }
            Compound::Map => f.write_str("map"),
            Compound::Struct(name) => write!(f, "struct `{}`", name),
            Compound::StructVariant(name, variant) => {
                write!(f, "struct variant `{}::{}`", name, variant)
            }
        }
    }
}

// Maps written or read out of order, by the value format and by the
// buffers of the helpers alike.

pub(crate) const MAP_VALUE_BEFORE_KEY: &str = "map value written before its key";
pub(crate) const MAP_KEY_WITHOUT_VALUE: &str = "map key written without a value";
pub(crate) const VALUE_READ_BEFORE_KEY: &str = "map value read before its key";
pub(crate) const KEY_READ_BEFORE_VALUE: &str = "map key read before the value of the previous key";

/// Input nested beyond the depth that the recursive readers enter.
pub(crate) const RECURSION_LIMIT_EXCEEDED: &str = "recursion limit exceeded";

/// What a leftover error says was read of a sequence or a map.
pub(crate) const IN_SEQUENCE: &str = "sequence";
pub(crate) const IN_MAP: &str = "map";

// What an enum read from a buffer or from the value format was expected
// to be.

pub(crate) const SINGLE_KEY_MAP: &str = "map with a single key";
pub(crate) const STRING_OR_MAP: &str = "string or map";
pub(crate) const UNIT_VARIANT: &str = "unit variant";
pub(crate) const NEWTYPE_VARIANT: &str = "newtype variant";
pub(crate) const TUPLE_VARIANT: &str = "tuple variant";
pub(crate) const STRUCT_VARIANT: &str = "struct variant";

// What the standard impls and the helpers expect, completing "expected ...".

pub(crate) const A_BOOLEAN: &str = "a boolean";
pub(crate) const A_CHARACTER: &str = "a character";
pub(crate) const A_STRING: &str = "a string";
pub(crate) const A_BORROWED_STRING: &str = "a borrowed string";
pub(crate) const A_BYTE_ARRAY: &str = "a byte array";
pub(crate) const A_BORROWED_BYTE_ARRAY: &str = "a borrowed byte array";
pub(crate) const AN_OPTION: &str = "an option";
pub(crate) const UNIT: &str = "unit";
pub(crate) const A_SEQUENCE: &str = "a sequence";
pub(crate) const A_MAP: &str = "a map";
pub(crate) const ANYTHING: &str = "anything at all";

/// "an integer of type u8".
pub(crate) fn an_integer_of_type(f: &mut fmt::Formatter<'_>, ty: &str) -> fmt::Result {
    write!(f, "an integer of type {}", ty)
}

/// "a number of type f64".
pub(crate) fn a_number_of_type(f: &mut fmt::Formatter<'_>, ty: &str) -> fmt::Result {
    write!(f, "a number of type {}", ty)
}

/// "an array of length 3".
pub(crate) fn an_array_of_length(f: &mut fmt::Formatter<'_>, len: usize) -> fmt::Result {
    write!(f, "an array of length {}", len)
}

/// "a tuple of size 3".
pub(crate) fn a_tuple_of_size(f: &mut fmt::Formatter<'_>, len: usize) -> fmt::Result {
    write!(f, "a tuple of size {}", len)
}

/// "unit variant E::V".
pub(crate) fn a_unit_variant(f: &mut fmt::Formatter<'_>, name: &str, variant: &str) -> fmt::Result {
    write!(f, "unit variant {}::{}", name, variant)
}

/// "a map with the tag `type`".
pub(crate) fn a_map_with_the_tag(f: &mut fmt::Formatter<'_>, tag: &str) -> fmt::Result {
    write!(f, "a map with the tag `{}`", tag)
}

/// "a type tag `type` or any other value".
pub(crate) fn a_tag_or_any_value(f: &mut fmt::Formatter<'_>, tag: &str) -> fmt::Result {
    write!(f, "a type tag `{}` or any other value", tag)
}

/// "`t` or `c`".
pub(crate) fn tag_or_content(f: &mut fmt::Formatter<'_>, tag: &str, content: &str) -> fmt::Result {
    write!(f, "`{}` or `{}`", tag, content)
}

/// "`t`, `c` or other ignored fields".
pub(crate) fn tag_content_or_other(
    f: &mut fmt::Formatter<'_>,
    tag: &str,
    content: &str,
) -> fmt::Result {
    write!(f, "`{}`, `{}` or other ignored fields", tag, content)
}

// Messages of the helpers of generated code.

pub(crate) const ONLY_STRUCTS_AND_MAPS: &str = "can only flatten structs and maps";

/// "no variant of enum E found in flattened data".
pub(crate) fn no_variant_in_flattened_data(name: &str) -> String {
    format!("no variant of enum {} found in flattened data", name)
}

/// "cannot serialize tagged newtype variant E::V containing an integer".
pub(crate) fn tagged_newtype_refused(
    type_ident: &str,
    variant_ident: &str,
    what: Refused<'_>,
) -> String {
    format!(
        "cannot serialize tagged newtype variant {}::{} containing {}",
        type_ident, variant_ident, what
    )
}

/// What an internally tagged newtype variant held that cannot carry the
/// tag entry.
#[derive(Clone, Copy, Debug)]
pub(crate) enum Refused<'a> {
    Bool,
    Integer,
    Float,
    Char,
    Str,
    Bytes,
    None,
    UnitVariant(&'a str),
    NewtypeVariant(&'a str),
    Seq,
    Tuple,
    TupleStruct(&'a str),
    TupleVariant(&'a str),
    StructVariant(&'a str),
}

impl Display for Refused<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Refused::Bool => f.write_str(A_BOOLEAN),
            Refused::Integer => f.write_str("an integer"),
            Refused::Float => f.write_str("a float"),
            Refused::Char => f.write_str("a char"),
            Refused::Str => f.write_str(A_STRING),
            Refused::Bytes => f.write_str(A_BYTE_ARRAY),
            Refused::None => f.write_str("none"),
            Refused::UnitVariant(variant) => write!(f, "the unit variant {}", variant),
            Refused::NewtypeVariant(variant) => write!(f, "the newtype variant {}", variant),
            Refused::Seq => f.write_str(A_SEQUENCE),
            Refused::Tuple => f.write_str("a tuple"),
            Refused::TupleStruct(name) => write!(f, "the tuple struct {}", name),
            Refused::TupleVariant(variant) => write!(f, "the tuple variant {}", variant),
            Refused::StructVariant(variant) => write!(f, "the struct variant {}", variant),
        }
    }
}

/// The expectation of a leftover error: what the visitor did read, such
/// as "2 elements in sequence".
pub(crate) struct Consumed {
    pub(crate) count: usize,
    pub(crate) unit: Noun,
    pub(crate) within: &'static str,
}

impl crate::de::Expected for Consumed {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{} in {}", Count(self.count, self.unit), self.within)
    }
}

/// What the items of a compound value are called, in both numbers.
#[derive(Clone, Copy, Debug)]
pub(crate) struct Noun {
    one: &'static str,
    many: &'static str,
}

pub(crate) const ELEMENT: Noun = Noun {
    one: "element",
    many: "elements",
};
pub(crate) const FIELD: Noun = Noun {
    one: "field",
    many: "fields",
};
pub(crate) const ENTRY: Noun = Noun {
    one: "entry",
    many: "entries",
};

/// "1 field", "2 fields".
struct Count(usize, Noun);

impl Display for Count {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let noun = if self.0 == 1 { self.1.one } else { self.1.many };
        write!(f, "{} {}", self.0, noun)
    }
}
