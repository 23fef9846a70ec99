//! A few types deriving `Serialize`, written through the runtime's value
//! format and printed in its text form, and some read back, one with a
//! mistake in it.

use std::collections::BTreeMap;

use wexom::value::{from_value, to_value, Value};
use wexom_derive::{Deserialize, Serialize};

#[derive(Serialize, Deserialize, Debug)]
struct Point {
    x: i32,
    y: i32,
}

#[derive(Serialize)]
struct Celsius(f64);

#[derive(Serialize)]
#[wexom(rename_all = "camelCase")]
struct Profile<'a> {
    user_name: &'a str,
    #[wexom(skip_serializing_if = "Option::is_none")]
    nick_name: Option<&'a str>,
    #[wexom(rename = "pos")]
    position: Point,
}

#[derive(Serialize)]
#[wexom(tag = "type")]
struct Event {
    at: u64,
    #[wexom(flatten)]
    labels: BTreeMap<&'static str, &'static str>,
}

// One enum in the default representation, and the same variants with the
// tag beside the content.
#[derive(Serialize, Deserialize, Debug)]
enum Shape {
    Dot,
    Circle { radius: f64 },
    Line(Point, Point),
}

#[derive(Serialize, Deserialize, Debug)]
#[wexom(tag = "kind", content = "data", rename_all = "lowercase")]
enum Tagged {
    Dot,
    Circle { radius: f64 },
    Line(Point, Point),
}

fn show<T: wexom::Serialize>(what: &str, value: &T) {
    match to_value(value) {
        Ok(tree) => println!("{:<8} {}", what, tree),
        Err(err) => println!("{:<8} error: {}", what, err),
    }
}

fn read<T: for<'de> wexom::Deserialize<'de> + std::fmt::Debug>(tree: &Value) {
    match from_value::<T>(tree) {
        Ok(back) => println!("{:<8} {:?}", "read", back),
        Err(err) => println!("{:<8} error: {}", "read", err),
    }
}

fn main() {
    let point = Point { x: 1, y: -2 };
    show("point", &point);
    read::<Point>(&to_value(&point).unwrap());
    show("celsius", &Celsius(21.5));
    let profile = Profile {
        user_name: "ada",
        nick_name: None,
        position: point,
    };
    show("profile", &profile);
    let labels = BTreeMap::from([("host", "a1"), ("zone", "eu")]);
    show("event", &Event { at: 1700, labels });
    show("shape", &Shape::Dot);
    show("shape", &Shape::Circle { radius: 0.5 });
    show("shape", &Shape::Line(Point { x: 0, y: 0 }, Point { x: 3, y: 4 }));
    show("tagged", &Tagged::Dot);
    show("tagged", &Tagged::Circle { radius: 0.5 });
    show("tagged", &Tagged::Line(Point { x: 0, y: 0 }, Point { x: 3, y: 4 }));
    read::<Shape>(&to_value(&Shape::Circle { radius: 0.5 }).unwrap());
    read::<Tagged>(&to_value(&Tagged::Line(Point { x: 0, y: 0 }, Point { x: 3, y: 4 })).unwrap());
    // The tag names a variant that does not exist.
    let mut wrong = to_value(&Tagged::Dot).unwrap();
    if let Value::Struct { fields, .. } = &mut wrong {
        fields[0].1 = Value::str("square");
    }
    read::<Tagged>(&wrong);
}
