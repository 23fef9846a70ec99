// Values written by the derived `Serialize` and read back by the derived
// `Deserialize` through the value format, in both string modes, for shapes
// whose two halves meet only in the runtime's helpers.
#![deny(warnings)]

use std::fmt::Debug;

use wexom::de::DeserializeOwned;
use wexom::value::{from_value, from_value_owned, to_value, Value};
use wexom::Serialize;
use wexom_derive::{Deserialize, Serialize};

fn round_trip<T: Serialize + DeserializeOwned + PartialEq + Debug>(value: T) {
    let tree = to_value(&value).unwrap_or_else(|e| panic!("{:?}: {}", value, e));
    assert_eq!(from_value::<T>(&tree).unwrap(), value, "borrowed read of {}", tree);
    assert_eq!(from_value_owned::<T>(&tree).unwrap(), value, "owned read of {}", tree);
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Shape {
    Blank,
    Dot(u8),
    Line(u8, u8),
    Box { w: u8, h: u8 },
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Drawing {
    id: u8,
    #[wexom(flatten)]
    shape: Shape,
    z: u8,
}

#[test]
fn a_flattened_enum_in_every_variant_shape_with_entries() {
    for shape in [Shape::Blank, Shape::Dot(1), Shape::Line(1, 2), Shape::Box { w: 3, h: 4 }] {
        round_trip(Drawing { id: 7, shape, z: 9 });
    }
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
enum Mode {
    Fast,
    Slow { factor: u8 },
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Settings {
    a: u8,
    #[wexom(flatten)]
    mode: Mode,
}

// A flattened unit variant is the entry the flattened reader looks for: the
// variant's name with a unit value.
#[test]
fn a_flattened_unit_variant_is_an_entry_with_a_unit_value() {
    let tree = to_value(&Settings { a: 1, mode: Mode::Fast }).unwrap();
    assert_eq!(tree, Value::Map(vec![(Value::str("a"), Value::U8(1)), (Value::str("Fast"), Value::Unit)]));
    round_trip(Settings { a: 1, mode: Mode::Fast });
    round_trip(Settings { a: 2, mode: Mode::Slow { factor: 3 } });
}

// `Self` in field types names the item, also inside the visitors and
// wrappers the generated code declares.
#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Node {
    children: Vec<Self>,
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
struct Pair(u8, Option<Box<Self>>);

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(tag = "t", content = "c")]
enum Tree {
    Leaf(u8),
    Branch(Vec<Self>, Vec<Self>),
    Named { kids: Vec<Self> },
}

#[derive(Serialize, Deserialize, Debug, PartialEq)]
#[wexom(untagged)]
enum Loose {
    Leaf(u8),
    More { next: Box<Self> },
}

#[test]
fn self_in_field_types_round_trips() {
    round_trip(Node { children: vec![Node { children: vec![] }] });
    round_trip(Pair(1, Some(Box::new(Pair(2, None)))));
    round_trip(Tree::Branch(vec![Tree::Leaf(1)], vec![Tree::Named { kids: vec![Tree::Leaf(2)] }]));
    round_trip(Loose::More { next: Box::new(Loose::Leaf(3)) });
}
