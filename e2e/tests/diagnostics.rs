// The compile errors of the derives as a user sees them: each fixture crate
// under e2e/diagnostics/ is built by cargo, and the errors rustc reports are
// compared with the fixture's expected.txt.
//
// To add a fixture: make a crate e2e/diagnostics/NAME/ whose Cargo.toml has
// an empty `[workspace]` table and depends on ../../../runtime and
// ../../../derive by path, put its types in src/lib.rs, and list every error
// in expected.txt as `LINE:COL message` lines (1-based, as rustc prints
// them; `#` starts a comment line; an empty file means the crate must build),
// each labelled secondary span of an error as `LINE:COL - label`, and the
// message of a derive that panicked (rustc's help line under "proc-macro
// derive panicked") as `LINE:COL = help: message: ...`.
//
// The comparison ignores order, since rustc may report the errors of
// different derives in another order than they were written, and counts a
// repeated line once, since rustc merges identical messages at one place.

use std::collections::BTreeSet;
use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

#[test]
fn fixtures_report_the_expected_errors() {
    let root = Path::new(env!("CARGO_MANIFEST_DIR")).join("diagnostics");
    let mut fixtures: Vec<PathBuf> = fs::read_dir(&root)
        .unwrap_or_else(|e| panic!("cannot read {}: {}", root.display(), e))
        .map(|entry| entry.unwrap().path())
        .filter(|path| path.join("Cargo.toml").is_file())
        .collect();
    fixtures.sort();
    assert!(!fixtures.is_empty(), "no fixture crates in {}", root.display());

    let failures: Vec<String> = fixtures.iter().filter_map(|fixture| check_fixture(fixture)).collect();
    assert!(failures.is_empty(), "\n{}", failures.join("\n"));
}

fn check_fixture(fixture: &Path) -> Option<String> {
    let expected = read_expected(&fixture.join("expected.txt"));
    let (built, actual) = build(fixture);
    let name = fixture.file_name().unwrap().to_string_lossy().into_owned();
    let mut report = String::new();
    for line in expected.difference(&actual) {
        report.push_str(&format!("  missing:    {}\n", line));
    }
    for line in actual.difference(&expected) {
        report.push_str(&format!("  unexpected: {}\n", line));
    }
    if built != expected.is_empty() {
        report.push_str(&format!("  the build {}\n", if built { "succeeded" } else { "failed" }));
    }
    if report.is_empty() {
        None
    } else {
        Some(format!("fixture {}:\n{}", name, report))
    }
}

fn read_expected(path: &Path) -> BTreeSet<String> {
    let text = fs::read_to_string(path).unwrap_or_else(|e| panic!("cannot read {}: {}", path.display(), e));
    text.lines()
        .map(str::trim_end)
        .filter(|line| !line.is_empty() && !line.starts_with('#'))
        .map(str::to_string)
        .collect()
}

// Builds the fixture in a target directory of its own (the outer cargo holds
// the workspace's lock) and returns whether it built and its errors.
fn build(fixture: &Path) -> (bool, BTreeSet<String>) {
    let workspace = Path::new(env!("CARGO_MANIFEST_DIR")).parent().unwrap();
    let cargo = env::var("CARGO").unwrap_or_else(|_| "cargo".to_string());
    let output = Command::new(cargo)
        .args(["build", "--message-format=json", "--offline", "--quiet"])
        .arg("--target-dir")
        .arg(workspace.join("target").join("diagnostics"))
        .current_dir(fixture)
        .output()
        .expect("cannot run cargo");
    let stdout = String::from_utf8_lossy(&output.stdout);
    let mut errors = BTreeSet::new();
    for line in stdout.lines().filter(|line| line.starts_with('{')) {
        let message = json::parse(line).unwrap_or_else(|e| panic!("bad cargo message ({}): {}", e, line));
        if let Some(error) = compiler_error(&message) {
            errors.extend(error);
        }
    }
    if !output.status.success() && errors.is_empty() {
        panic!("cargo failed without compiler errors:\n{}", String::from_utf8_lossy(&output.stderr));
    }
    (output.status.success(), errors)
}

// `LINE:COL message` of a compiler error at its primary span, the file name
// in front when it is not src/lib.rs, followed by `LINE:COL - label` for each
// labelled secondary span in the fixture's own source (where a derive's
// error is placed beside the one the compiler chose). Errors without a span
// (the closing "aborting due to" line) are not reported.
fn compiler_error(message: &json::Value) -> Option<Vec<String>> {
    if message.get("reason")?.as_str()? != "compiler-message" {
        return None;
    }
    let diagnostic = message.get("message")?;
    if diagnostic.get("level")?.as_str()? != "error" {
        return None;
    }
    let text = diagnostic.get("message")?.as_str()?;
    let spans = diagnostic.get("spans")?.as_array()?;
    let primary = spans.iter().find(|span| span.get("is_primary").and_then(json::Value::as_bool) == Some(true))?;
    let file = primary.get("file_name")?.as_str()?;
    let line = primary.get("line_start")?.as_number()?;
    let column = primary.get("column_start")?.as_number()?;
    let place = if file == "src/lib.rs" { String::new() } else { format!("{}:", file) };
    let mut lines = vec![format!("{}{}:{} {}", place, line, column, text)];
    for span in spans.iter().filter(|span| span.get("is_primary").and_then(json::Value::as_bool) == Some(false)) {
        let label = span.get("label").and_then(json::Value::as_str);
        if let (Some(label), Some("src/lib.rs")) = (label, span.get("file_name").and_then(json::Value::as_str)) {
            let line = span.get("line_start")?.as_number()?;
            let column = span.get("column_start")?.as_number()?;
            lines.push(format!("{}:{} - {}", line, column, label));
        }
    }
    // A panicking derive's own text comes as a help line beside rustc's
    // generic message.
    if let Some(children) = diagnostic.get("children").and_then(json::Value::as_array) {
        for child in children {
            let help = child.get("message").and_then(json::Value::as_str);
            if child.get("level").and_then(json::Value::as_str) == Some("help") {
                if let Some(help) = help.filter(|help| help.starts_with("message: ")) {
                    lines.push(format!("{}{}:{} = help: {}", place, line, column, help));
                }
            }
        }
    }
    Some(lines)
}

// Just enough JSON for cargo's messages.
mod json {
    pub enum Value {
        Null,
        Bool(bool),
        Number(f64),
        String(String),
        Array(Vec<Value>),
        Object(Vec<(String, Value)>),
    }

    impl Value {
        pub fn get(&self, key: &str) -> Option<&Value> {
            match self {
                Value::Object(members) => members.iter().find(|(k, _)| k == key).map(|(_, v)| v),
                _ => None,
            }
        }
        pub fn as_str(&self) -> Option<&str> {
            match self {
                Value::String(s) => Some(s),
                _ => None,
            }
        }
        pub fn as_bool(&self) -> Option<bool> {
            match self {
                Value::Bool(b) => Some(*b),
                _ => None,
            }
        }
        pub fn as_number(&self) -> Option<u64> {
            match self {
                Value::Number(n) => Some(*n as u64),
                _ => None,
            }
        }
        pub fn as_array(&self) -> Option<&[Value]> {
            match self {
                Value::Array(items) => Some(items),
                _ => None,
            }
        }
    }

    pub fn parse(text: &str) -> Result<Value, String> {
        let mut parser = Parser { chars: text.chars().collect(), pos: 0 };
        let value = parser.value()?;
        parser.skip_space();
        if parser.pos != parser.chars.len() {
            return Err(format!("trailing text at {}", parser.pos));
        }
        Ok(value)
    }

    struct Parser {
        chars: Vec<char>,
        pos: usize,
    }

    impl Parser {
        fn skip_space(&mut self) {
            while self.pos < self.chars.len() && self.chars[self.pos].is_whitespace() {
                self.pos += 1;
            }
        }

        fn next(&mut self) -> Result<char, String> {
            let c = *self.chars.get(self.pos).ok_or("unexpected end")?;
            self.pos += 1;
            Ok(c)
        }

        fn expect(&mut self, word: &str) -> Result<(), String> {
            for expected in word.chars() {
                if self.next()? != expected {
                    return Err(format!("expected `{}` at {}", word, self.pos));
                }
            }
            Ok(())
        }

        fn value(&mut self) -> Result<Value, String> {
            self.skip_space();
            match *self.chars.get(self.pos).ok_or("unexpected end")? {
                '{' => self.object(),
                '[' => self.array(),
                '"' => self.string().map(Value::String),
                't' => self.expect("true").map(|_| Value::Bool(true)),
                'f' => self.expect("false").map(|_| Value::Bool(false)),
                'n' => self.expect("null").map(|_| Value::Null),
                _ => self.number(),
            }
        }

        fn object(&mut self) -> Result<Value, String> {
            self.expect("{")?;
            let mut members = Vec::new();
            self.skip_space();
            if self.chars.get(self.pos) == Some(&'}') {
                self.pos += 1;
                return Ok(Value::Object(members));
            }
            loop {
                self.skip_space();
                let key = self.string()?;
                self.skip_space();
                self.expect(":")?;
                members.push((key, self.value()?));
                self.skip_space();
                match self.next()? {
                    ',' => continue,
                    '}' => return Ok(Value::Object(members)),
                    c => return Err(format!("unexpected `{}` in object", c)),
                }
            }
        }

        fn array(&mut self) -> Result<Value, String> {
            self.expect("[")?;
            let mut items = Vec::new();
            self.skip_space();
            if self.chars.get(self.pos) == Some(&']') {
                self.pos += 1;
                return Ok(Value::Array(items));
            }
            loop {
                items.push(self.value()?);
                self.skip_space();
                match self.next()? {
                    ',' => continue,
                    ']' => return Ok(Value::Array(items)),
                    c => return Err(format!("unexpected `{}` in array", c)),
                }
            }
        }

        fn string(&mut self) -> Result<String, String> {
            self.expect("\"")?;
            let mut out = String::new();
            loop {
                match self.next()? {
                    '"' => return Ok(out),
                    '\\' => match self.next()? {
                        'n' => out.push('\n'),
                        't' => out.push('\t'),
                        'r' => out.push('\r'),
                        'b' => out.push('\u{8}'),
                        'f' => out.push('\u{c}'),
                        'u' => out.push(self.unicode_escape()?),
                        c => out.push(c),
                    },
                    c => out.push(c),
                }
            }
        }

        // `\uXXXX`, joining a surrogate pair when one follows.
        fn unicode_escape(&mut self) -> Result<char, String> {
            let high = self.hex4()?;
            if (0xD800..0xDC00).contains(&high) && self.chars.get(self.pos) == Some(&'\\') {
                self.expect("\\u")?;
                let low = self.hex4()?;
                let code = 0x10000 + ((high - 0xD800) << 10) + (low.wrapping_sub(0xDC00) & 0x3FF);
                return Ok(char::from_u32(code).unwrap_or('\u{FFFD}'));
            }
            Ok(char::from_u32(high).unwrap_or('\u{FFFD}'))
        }

        fn hex4(&mut self) -> Result<u32, String> {
            let mut code = 0;
            for _ in 0..4 {
                let digit = self.next()?.to_digit(16).ok_or("bad \\u escape")?;
                code = code * 16 + digit;
            }
            Ok(code)
        }

        fn number(&mut self) -> Result<Value, String> {
            let start = self.pos;
            while self.pos < self.chars.len() && "+-0123456789.eE".contains(self.chars[self.pos]) {
                self.pos += 1;
            }
            let text: String = self.chars[start..self.pos].iter().collect();
            text.parse().map(Value::Number).map_err(|_| format!("bad number `{}`", text))
        }
    }
}
