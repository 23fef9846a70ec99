//! Dropping a [`Value`] without recursion.
//!
//! The compiler's drop glue recurses once per level of nesting, so a value
//! nested deeply enough (a hundred thousand levels is easy to build) would
//! overflow the stack. A value whose children nest further hands them to a
//! heap stack instead, and each is dropped there after its own children were
//! taken out.

use std::mem;

use super::Value;

impl Drop for Value {
    fn drop(&mut self) {
        if !self.has_compound_child() {
            return;
        }
        let mut pending = Vec::new();
        self.take_children(&mut pending);
        while let Some(mut value) = pending.pop() {
            value.take_children(&mut pending);
        }
    }
}

impl Value {
    /// Whether this value can hold others.
    fn is_compound(&self) -> bool {
        matches!(
            self,
            Value::Some(_)
                | Value::NewtypeStruct(..)
                | Value::NewtypeVariant { .. }
                | Value::Seq(_)
                | Value::Tuple(_)
                | Value::TupleStruct(..)
                | Value::TupleVariant { .. }
                | Value::Map(_)
                | Value::Struct { .. }
                | Value::StructVariant { .. }
        )
    }

    /// Whether dropping this value in place would recurse more than once.
    fn has_compound_child(&self) -> bool {
        match self {
            Value::Some(inner)
            | Value::NewtypeStruct(_, inner)
            | Value::NewtypeVariant { value: inner, .. } => inner.is_compound(),
            Value::Seq(items)
            | Value::Tuple(items)
            | Value::TupleStruct(_, items)
            | Value::TupleVariant { fields: items, .. } => items.iter().any(Value::is_compound),
            Value::Map(entries) => entries
                .iter()
                .any(|(key, value)| key.is_compound() || value.is_compound()),
            Value::Struct { fields, .. } | Value::StructVariant { fields, .. } => {
                fields.iter().any(|(_, value)| value.is_compound())
            }
            _ => false,
        }
    }

    /// Moves the children of this value onto `pending`, leaving it with
    /// none (a boxed child is replaced by unit).
    fn take_children(&mut self, pending: &mut Vec<Value>) {
        match self {
            Value::Some(inner)
            | Value::NewtypeStruct(_, inner)
            | Value::NewtypeVariant { value: inner, .. } => {
                pending.push(mem::replace(&mut **inner, Value::Unit));
            }
            Value::Seq(items)
            | Value::Tuple(items)
            | Value::TupleStruct(_, items)
            | Value::TupleVariant { fields: items, .. } => pending.append(items),
            Value::Map(entries) => {
                for (key, value) in entries.drain(..) {
                    pending.push(key);
                    pending.push(value);
                }
            }
            Value::Struct { fields, .. } | Value::StructVariant { fields, .. } => {
                pending.extend(fields.drain(..).map(|(_, value)| value));
            }
            _ => {}
        }
    }
}
