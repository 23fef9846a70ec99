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

pub(crate) fn unknown_field(field: &str, expected: &'static [&'static str]) -> String {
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
struct OneOf(&'static [&'static str]);

impl Display for OneOf {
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

pub(crate) const MAP_VALUE_BEFORE_KEY: &str = "map value written before its key";
pub(crate) const MAP_KEY_WITHOUT_VALUE: &str = "map key written without a value";
pub(crate) const VALUE_READ_BEFORE_KEY: &str = "map value read before its key";
pub(crate) const KEY_READ_BEFORE_VALUE: &str = "map key read before the value of the previous key";

// Messages of the helpers of generated code.

pub(crate) const ONLY_STRUCTS_AND_MAPS: &str = "can only flatten structs and maps";

/// "no variant of enum E found in flattened data".
pub(crate) fn no_variant_in_flattened_data(name: &str) -> String {
    format!("no variant of enum {} found in flattened data", name)
}

/// Input nested beyond the depth that the recursive readers enter.
pub(crate) const RECURSION_LIMIT_EXCEEDED: &str = "recursion limit exceeded";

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
