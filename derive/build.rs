// Compiles the C++ derive core into a static library linked into this crate.
//
// The sources are those listed in ../core-sources.txt, the same list the
// CMake build uses. They are compiled optimized and in parallel: every user
// of the derives pays this build once per clean build.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Arc;
use std::thread;

fn main() {
    let manifest = PathBuf::from(env::var("CARGO_MANIFEST_DIR").unwrap());
    let root = manifest.parent().unwrap().to_path_buf();
    let out_dir = PathBuf::from(env::var("OUT_DIR").unwrap());
    let list = root.join("core-sources.txt");
    println!("cargo:rerun-if-changed={}", list.display());
    for dir in &["syntax", "src", "ffi"] {
        println!("cargo:rerun-if-changed={}", root.join(dir).display());
    }
    println!("cargo:rerun-if-env-changed=CXX");

    let sources = read_list(&list);
    let objects = compile_all(&root, &out_dir, &sources);
    archive(&out_dir, &objects);

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=wexom_core");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}

fn read_list(list: &Path) -> Vec<String> {
    let text = fs::read_to_string(list).unwrap_or_else(|e| panic!("cannot read {}: {}", list.display(), e));
    text.lines()
        .map(|line| line.trim())
        .filter(|line| !line.is_empty() && !line.starts_with('#'))
        .map(|line| line.to_string())
        .collect()
}

fn compiler() -> String {
    env::var("CXX").unwrap_or_else(|_| "c++".to_string())
}

fn compile_all(root: &Path, out_dir: &Path, sources: &[String]) -> Vec<PathBuf> {
    let objects: Vec<PathBuf> = sources
        .iter()
        .map(|source| out_dir.join(source.replace('/', "__")).with_extension("o"))
        .collect();
    let next = Arc::new(AtomicUsize::new(0));
    let jobs = thread::available_parallelism().map(|n| n.get()).unwrap_or(4).min(sources.len().max(1));
    let workers: Vec<_> = (0..jobs)
        .map(|_| {
            let next = Arc::clone(&next);
            let sources = sources.to_vec();
            let objects = objects.clone();
            let root = root.to_path_buf();
            thread::spawn(move || -> Result<(), String> { loop {
                let i = next.fetch_add(1, Ordering::SeqCst);
                if i >= sources.len() {
                    return Ok(());
                }
                compile_one(&root, &root.join(&sources[i]), &objects[i])?;
            } })
        })
        .collect();
    let mut failures: Vec<String> = Vec::new();
    for worker in workers {
        if let Err(message) = worker.join().unwrap() {
            failures.push(message);
        }
    }
    if !failures.is_empty() {
        panic!("compiling the derive core failed:\n{}", failures.join("\n"));
    }
    objects
}

fn compile_one(root: &Path, source: &Path, object: &Path) -> Result<(), String> {
    let output = Command::new(compiler())
        .args(["-std=c++20", "-O2", "-g0", "-fPIC", "-fvisibility=hidden", "-w"])
        .arg("-I")
        .arg(root)
        .arg("-c")
        .arg(source)
        .arg("-o")
        .arg(object)
        .output()
        .map_err(|e| format!("cannot run {}: {}", compiler(), e))?;
    if output.status.success() {
        Ok(())
    } else {
        Err(format!("{}:\n{}", source.display(), String::from_utf8_lossy(&output.stderr)))
    }
}

fn archive(out_dir: &Path, objects: &[PathBuf]) {
    let library = out_dir.join("libwexom_core.a");
    let _ = fs::remove_file(&library);
    let status = Command::new(env::var("AR").unwrap_or_else(|_| "ar".to_string()))
        .arg("crs")
        .arg(&library)
        .args(objects)
        .status()
        .expect("cannot run ar");
    if !status.success() {
        panic!("ar failed to archive the derive core");
    }
}
