// Compiles the C++ derive core into a static library linked into this crate.
//
// The sources are those listed in ../core-sources.txt, the same list the
// CMake build uses. Every user of the derives pays this build once per clean
// build, so it is arranged for cost:
//
// - The sources are compiled together in a few unity translation units. Most
//   of a source's cost is the standard headers and the inline template code
//   of the syntax tree it includes, paid again by every unit that includes
//   them; one unit for the whole core costs a sixth of the CPU of one unit
//   per source. A few units rather than one keep the wall time down on a
//   machine with several cores. This is why every file-local name must be
//   unique across the core.
// - The grouping is computed from the list: sources are weighed by their own
//   size and that of the project headers they include, and spread over the
//   groups heaviest first. The number of groups grows with the core.
// - The most expensive units start first: the last one to start is not the
//   one everything waits for.
// - -O1: -O2 costs a quarter more build time for no expansion time one can
//   measure; -Og saves a fifth of the build but makes the core's share of an
//   expansion 1.6 times as long, as long as the bridge's own token I/O.
//
// CXX names the compiler (a launcher may precede it: `CXX="ccache g++"`),
// CXXFLAGS is appended to the flags, AR names the archiver.

use std::collections::{BTreeSet, HashMap};
use std::env;
use std::fs;
use std::io::ErrorKind;
use std::path::{Path, PathBuf};
use std::process::{self, Command};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Arc;
use std::thread;

// Bytes of the core's own sources per unity unit. Each unit pays several
// seconds of CPU for the headers and the template code they instantiate, so
// fewer units cost less CPU and more wall time. Measured on 15 cores with
// the core at 346 kB in 59 sources (CPU / wall): one unit per source
// 153 s / 19 s; one unit 23 s / 23 s; two 30 s / 16 s; three 39 s / 15 s;
// four 45 s / 14 s. The CPU is what a user waits for when the rest of a
// build competes for the cores, so the units are large.
const UNIT_SOURCE_BYTES: u64 = 180_000;

const NO_COMPILER: &str = "wexom_derive needs a C++20 compiler: g++ 10 or newer, or clang 12 or newer; or set CXX";

fn main() {
    let manifest = PathBuf::from(env::var("CARGO_MANIFEST_DIR").unwrap());
    let root = manifest.parent().unwrap().to_path_buf();
    let out_dir = PathBuf::from(env::var("OUT_DIR").unwrap());
    let list = root.join("core-sources.txt");
    println!("cargo:rerun-if-changed={}", list.display());
    for dir in &["syntax", "src", "ffi"] {
        println!("cargo:rerun-if-changed={}", root.join(dir).display());
    }
    for var in &["CXX", "CXXFLAGS", "AR"] {
        println!("cargo:rerun-if-env-changed={}", var);
    }

    let compiler = Compiler::from_env();
    compiler.check();
    let sources = read_list(&list);
    let units = write_units(&root, &out_dir, &sources);
    let objects = compile_all(&compiler, &root, &units);
    archive(&out_dir, &objects);

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=wexom_core");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}

fn fail(message: &str) -> ! {
    eprintln!("error: {}", message);
    process::exit(1);
}

fn read_list(list: &Path) -> Vec<String> {
    let text = fs::read_to_string(list).unwrap_or_else(|e| fail(&format!("cannot read {}: {}", list.display(), e)));
    text.lines()
        .map(|line| line.trim())
        .filter(|line| !line.is_empty() && !line.starts_with('#'))
        .map(|line| line.to_string())
        .collect()
}

// ---- the compiler ----

#[derive(Clone)]
struct Compiler {
    program: String,
    launcher_args: Vec<String>,
    user_flags: Vec<String>,
}

impl Compiler {
    fn from_env() -> Compiler {
        let cxx = env::var("CXX").unwrap_or_default();
        let mut words = cxx.split_whitespace().map(|w| w.to_string());
        let program = words.next().unwrap_or_else(|| "c++".to_string());
        let user_flags = env::var("CXXFLAGS").unwrap_or_default().split_whitespace().map(|w| w.to_string()).collect();
        Compiler { program, launcher_args: words.collect(), user_flags }
    }

    fn command(&self) -> Command {
        let mut command = Command::new(&self.program);
        command.args(&self.launcher_args);
        command
    }

    // One clear line before any worker starts, rather than one failure per
    // worker when there is no compiler at all.
    fn check(&self) {
        match self.command().arg("--version").output() {
            Ok(_) => {}
            Err(ref e) if e.kind() == ErrorKind::NotFound => fail(&format!("{} (`{}` not found)", NO_COMPILER, self.program)),
            Err(e) => fail(&format!("{} (cannot run `{}`: {})", NO_COMPILER, self.program, e)),
        }
    }

    fn compile(&self, root: &Path, source: &Path, object: &Path) -> Result<(), String> {
        let output = self
            .command()
            .args(["-std=c++20", "-O1", "-g0", "-fPIC", "-fvisibility=hidden", "-w"])
            .args(&self.user_flags)
            .arg("-I")
            .arg(root)
            .arg("-c")
            .arg(source)
            .arg("-o")
            .arg(object)
            .output()
            .map_err(|e| format!("cannot run {}: {}", self.program, e))?;
        if output.status.success() {
            Ok(())
        } else {
            Err(format!("{}:\n{}", source.display(), String::from_utf8_lossy(&output.stderr)))
        }
    }
}

// ---- unity units ----

struct Unit {
    source: PathBuf,
    object: PathBuf,
}

// Writes the unity sources, most expensive first.
fn write_units(root: &Path, out_dir: &Path, sources: &[String]) -> Vec<Unit> {
    let groups = group_sources(root, sources);
    groups
        .iter()
        .enumerate()
        .map(|(i, group)| {
            let source = out_dir.join(format!("wexom_core_{}.cc", i));
            let text: String = group.iter().map(|s| format!("#include \"{}\"\n", s)).collect();
            write_if_changed(&source, &text);
            Unit { source, object: out_dir.join(format!("wexom_core_{}.o", i)) }
        })
        .collect()
}

fn write_if_changed(path: &Path, text: &str) {
    if fs::read_to_string(path).ok().as_deref() == Some(text) {
        return;
    }
    fs::write(path, text).unwrap_or_else(|e| fail(&format!("cannot write {}: {}", path.display(), e)));
}

struct Group {
    cost: u64,
    sources: Vec<String>,
}

// Longest first: each source, heaviest first, goes to the group with the
// least cost so far. A source is weighed by its own bytes and those of the
// project headers it includes, which is where the inline template code of
// the syntax tree comes from. Counting a header once per group instead
// measured worse: it packs the light sources with the first heavy one.
fn group_sources(root: &Path, sources: &[String]) -> Vec<Vec<String>> {
    let mut includes = Includes { root, memo: HashMap::new() };
    let mut weighed: Vec<(u64, &String)> = sources
        .iter()
        .map(|s| {
            let headers: u64 = includes.closure(s).iter().map(|h| file_size(root, h)).sum();
            (file_size(root, s) + headers, s)
        })
        .collect();
    let total: u64 = sources.iter().map(|s| file_size(root, s)).sum();
    let count = total.div_ceil(UNIT_SOURCE_BYTES).clamp(1, sources.len().max(1) as u64) as usize;
    weighed.sort_by(|a, b| b.0.cmp(&a.0).then(a.1.cmp(b.1)));

    let mut groups: Vec<Group> = (0..count).map(|_| Group { cost: 0, sources: Vec::new() }).collect();
    for (cost, source) in weighed {
        let lightest = (0..groups.len()).min_by_key(|&i| (groups[i].cost, i)).unwrap();
        groups[lightest].cost += cost;
        groups[lightest].sources.push(source.clone());
    }
    groups.retain(|g| !g.sources.is_empty());
    groups.sort_by_key(|g| std::cmp::Reverse(g.cost));
    groups.into_iter().map(|g| g.sources).collect()
}

fn file_size(root: &Path, path: &str) -> u64 {
    fs::metadata(root.join(path)).map(|m| m.len()).unwrap_or(0)
}

// The project headers a file includes, directly or not (`#include "..."`
// paths are relative to the repository root).
struct Includes<'a> {
    root: &'a Path,
    memo: HashMap<String, BTreeSet<String>>,
}

impl<'a> Includes<'a> {
    fn closure(&mut self, file: &str) -> BTreeSet<String> {
        if let Some(known) = self.memo.get(file) {
            return known.clone();
        }
        // Marks the file first so an include cycle ends.
        self.memo.insert(file.to_string(), BTreeSet::new());
        let mut all = BTreeSet::new();
        for header in direct_includes(&self.root.join(file)) {
            if !self.root.join(&header).is_file() || !all.insert(header.clone()) {
                continue;
            }
            all.extend(self.closure(&header));
        }
        self.memo.insert(file.to_string(), all.clone());
        all
    }
}

fn direct_includes(file: &Path) -> Vec<String> {
    let text = fs::read_to_string(file).unwrap_or_default();
    text.lines()
        .filter_map(|line| line.trim_start().strip_prefix("#include \""))
        .filter_map(|rest| rest.split('"').next())
        .map(|header| header.to_string())
        .collect()
}

// ---- compiling and archiving ----

fn compile_all(compiler: &Compiler, root: &Path, units: &[Unit]) -> Vec<PathBuf> {
    let next = Arc::new(AtomicUsize::new(0));
    let jobs = thread::available_parallelism().map(|n| n.get()).unwrap_or(4).min(units.len().max(1));
    let units: Arc<Vec<(PathBuf, PathBuf)>> = Arc::new(units.iter().map(|u| (u.source.clone(), u.object.clone())).collect());
    let workers: Vec<_> = (0..jobs)
        .map(|_| {
            let next = Arc::clone(&next);
            let units = Arc::clone(&units);
            let compiler = compiler.clone();
            let root = root.to_path_buf();
            thread::spawn(move || -> Result<(), String> {
                loop {
                    let i = next.fetch_add(1, Ordering::SeqCst);
                    if i >= units.len() {
                        return Ok(());
                    }
                    compiler.compile(&root, &units[i].0, &units[i].1)?;
                }
            })
        })
        .collect();
    let mut failures: Vec<String> = Vec::new();
    for worker in workers {
        match worker.join() {
            Ok(Ok(())) => {}
            Ok(Err(message)) => failures.push(message),
            Err(_) => failures.push("a compile worker stopped unexpectedly".to_string()),
        }
    }
    if !failures.is_empty() {
        fail(&format!("compiling the derive core failed:\n{}", failures.join("\n")));
    }
    units.iter().map(|u| u.1.clone()).collect()
}

fn archive(out_dir: &Path, objects: &[PathBuf]) {
    let library = out_dir.join("libwexom_core.a");
    let _ = fs::remove_file(&library);
    let ar = env::var("AR").unwrap_or_else(|_| "ar".to_string());
    let status = Command::new(&ar)
        .arg("crs")
        .arg(&library)
        .args(objects)
        .status()
        .unwrap_or_else(|e| fail(&format!("cannot run the archiver `{}`: {} (set AR)", ar, e)));
    if !status.success() {
        fail(&format!("`{}` failed to archive the derive core", ar));
    }
}
