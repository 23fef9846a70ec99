#!/usr/bin/env python3
"""Build and expansion cost of wexom_derive against a trivial syn derive.

Measures side by side, in one run on one machine, offline:

  1. the clean build of wexom_derive, with each C++ compiler found (g++,
     clang++), against the clean build of bench/trivial (Debian's syn 1,
     quote, proc-macro2), wall and CPU; then, from one more build with each
     compiler, when each unit of the core started and ended and its CPU;
  2. the expansion cost per derive on generated corpora of generic structs
     and of enums, with each derive and with no derive as the baseline, and
     against a derive that writes the same code (bench/peer: syn 1 parses the
     input, the answer is our expansion kept as text, handed to the compiler
     through one `TokenStream::from_str`).

Builds and corpus runs are interleaved so that load from other work on the
machine falls on both sides alike. Timings are noisy; the ratios measured in
the same run are the figures to compare. Not part of CI's pass or fail.

With --baseline-rev REV the derive as it was at the git revision REV
(exported into bench/target/) is built and measured in the same run too, in
both tables, so that a change is compared with what came before it on the
same machine at the same time.

Usage: python3 bench/run.py [--runs 3] [--expand-runs 7] [--types 1000]
                            [--baseline-rev REV] [--modes expand,check]
"""

import argparse
import glob
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "bench")
TRIVIAL = os.path.join(BENCH, "trivial")
PEER = os.path.join(BENCH, "peer")
WORK = os.path.join(BENCH, "target")
DEBIAN_REGISTRY = "/usr/share/cargo/registry"
DEBIAN_PACKAGES = ["librust-syn-dev", "librust-quote-dev", "librust-proc-macro2-dev"]
DEBIAN_SOURCE = [
    "--config", 'source.crates-io.replace-with="debian"',
    "--config", 'source.debian.directory="%s"' % DEBIAN_REGISTRY,
]


def log(message):
    print(message, file=sys.stderr, flush=True)


def child_env():
    env = dict(os.environ)
    # A compiler cache would time the cache, not the build.
    for name in ["RUSTC_WRAPPER", "CARGO_BUILD_RUSTC_WRAPPER", "CARGO_TARGET_DIR", "RUSTFLAGS"]:
        env.pop(name, None)
    return env


def timed(command, cwd, env=None, quiet=True):
    """Runs `command`; gives (wall seconds, CPU seconds, exit status, output).

    CPU is user plus system time of the process and of every process it
    waited for (cargo's rustc and the build script's C++ compiler)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, env=env or child_env(),
                               stdout=subprocess.PIPE if quiet else None,
                               stderr=subprocess.STDOUT if quiet else None)
    output = b""
    if quiet:
        output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_utime + usage.ru_stime, process.returncode, output.decode(errors="replace")


def run_or_die(command, cwd, what):
    result = subprocess.run(command, cwd=cwd, env=child_env(), stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT)
    if result.returncode != 0:
        sys.exit("bench: %s failed:\n%s" % (what, result.stdout.decode(errors="replace")))
    return result.stdout.decode(errors="replace")


# ---- Debian's syn stack ----

def debian_crates_present():
    return all(glob.glob(os.path.join(DEBIAN_REGISTRY, name + "*"))
               for name in ["syn-1.", "quote-1.", "proc-macro2-1."])


def ensure_debian_crates():
    if debian_crates_present():
        return
    log("bench: installing %s" % " ".join(DEBIAN_PACKAGES))
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    install = sudo + ["apt-get", "install", "-y", "-q", "--no-install-recommends"] + DEBIAN_PACKAGES
    if subprocess.run(install).returncode != 0:
        subprocess.run(sudo + ["apt-get", "update", "-q"], check=True)
        subprocess.run(install, check=True)
    if not debian_crates_present():
        sys.exit("bench: %s did not install syn, quote and proc-macro2 under %s"
                 % (" ".join(DEBIAN_PACKAGES), DEBIAN_REGISTRY))


# ---- clean builds ----

TRIVIAL_NAME = "trivial syn 1 derive"
UNIT_TIMER = os.path.join(BENCH, "cxx_timer.py")


def compilers():
    """The C++ compilers found, as (label, command): each is measured."""
    return [(name, name) for name in ["g++", "clang++"] if shutil.which(name)]


def baseline_tree(rev):
    """The repository at `rev`, exported once into bench/target/."""
    commit = run_or_die(["git", "rev-parse", "--short", rev + "^{commit}"], ROOT, "git rev-parse").strip()
    tree = os.path.join(WORK, "baseline-" + commit)
    if not os.path.isdir(tree):
        os.makedirs(tree + ".tmp", exist_ok=True)
        archive = subprocess.run(["git", "archive", commit], cwd=ROOT, stdout=subprocess.PIPE, check=True).stdout
        subprocess.run(["tar", "-x", "-C", tree + ".tmp"], input=archive, check=True)
        os.rename(tree + ".tmp", tree)
    return commit, tree


def wexom_env(cxx, unit_log=None):
    env = child_env()
    if cxx is not None:
        env["CXX"] = cxx
    if unit_log is not None:
        env["BENCH_UNIT_LOG"] = unit_log
    return env


def build_wexom(target_dir, cxx=None, root=ROOT, unit_log=None):
    return timed(["cargo", "build", "--offline", "-p", "wexom_derive", "--target-dir", target_dir], root,
                 wexom_env(cxx, unit_log))


def build_trivial(target_dir):
    return timed(["cargo", "build", "--offline"] + DEBIAN_SOURCE + ["--target-dir", target_dir], TRIVIAL)


def build_sides(baseline):
    """Name -> clean build, the trivial derive first."""
    sides = {TRIVIAL_NAME: build_trivial}
    for label, cxx in compilers():
        sides["wexom_derive %s" % label] = lambda d, cxx=cxx: build_wexom(d, cxx)
    if baseline:
        commit, tree = baseline
        sides["wexom_derive at %s" % commit] = lambda d: build_wexom(d, None, tree)
    return sides


def measure_builds(runs, baseline):
    sides = build_sides(baseline)
    results = {name: [] for name in sides}
    for run in range(runs):
        # Alternate which side goes first, so neither always meets a warm or
        # a busy machine.
        names = list(sides) if run % 2 == 0 else list(reversed(list(sides)))
        for name in names:
            target_dir = os.path.join(WORK, "clean")
            shutil.rmtree(target_dir, ignore_errors=True)
            wall, cpu, status, output = sides[name](target_dir)
            if status != 0:
                sys.exit("bench: clean build of %s failed:\n%s" % (name, output))
            log("bench: build %d/%d %-22s wall %6.2f s  CPU %6.2f s" % (run + 1, runs, name, wall, cpu))
            results[name].append((wall, cpu))
    shutil.rmtree(os.path.join(WORK, "clean"), ignore_errors=True)
    return results


def measure_units():
    """Per compiler, one more clean build with each unit of the core timed
    through bench/cxx_timer.py: (unit, start, end, CPU, sources), times
    from the start of the build."""
    units = {}
    for label, cxx in compilers():
        target_dir = os.path.join(WORK, "units")
        shutil.rmtree(target_dir, ignore_errors=True)
        log_path = os.path.join(WORK, "units.log")
        if os.path.exists(log_path):
            os.remove(log_path)
        start = time.time()
        wall, cpu, status, output = build_wexom(target_dir, "%s %s %s" % (sys.executable, UNIT_TIMER, cxx),
                                                unit_log=log_path)
        if status != 0:
            sys.exit("bench: timed build of wexom_derive with %s failed:\n%s" % (label, output))
        rows = []
        with open(log_path) as f:
            for line in f:
                name, begin, end, unit_cpu = line.split()
                unit = glob.glob(os.path.join(target_dir, "debug", "build", "wexom_derive-*", "out", name))
                sources = len(open(unit[0]).read().splitlines()) if unit else 0
                rows.append((name, float(begin) - start, float(end) - start, float(unit_cpu), sources))
        units[label] = (wall, cpu, sorted(rows, key=lambda r: r[1]))
        log("bench: unit times with %s: wall %.2f s  CPU %.2f s" % (label, wall, cpu))
    shutil.rmtree(os.path.join(WORK, "units"), ignore_errors=True)
    return units


# ---- expansion ----

FIELD_TYPES = ["T", "u32", "String", "Option<T>", "Vec<U>", "bool", "i64", "f64", "char", "U", "u8"]


def struct_corpus(numbers, derive):
    """A crate of generic structs of 11 fields, every other field renamed,
    one for each of `numbers`. `derive` is the derive's path, or None for
    the baseline, which has neither the derive nor its attributes."""
    lines = []
    for i in numbers:
        if derive:
            lines.append("#[derive(%s)]" % derive)
            lines.append('#[wexom(rename = "Type%s")]' % i)
        lines.append("pub struct S%s<T, U: Clone> {" % i)
        for j, ty in enumerate(FIELD_TYPES):
            if derive and j % 2 == 0:
                lines.append('    #[wexom(rename = "f%d_%s")]' % (j, i))
            lines.append("    pub f%d: %s," % (j, ty))
        lines.append("}")
    return lines


# The enum corpus's shapes by the first letters of a type's name: half of
# the enums externally tagged, a quarter adjacently, a quarter internally
# (which takes no tuple variant: a second struct variant stands there).
ENUM_SHAPES = ["EX", "EX", "EA", "EI"]
ENUM_TAGS = {"EX": None, "EA": 'tag = "t%s", content = "c%s"', "EI": 'tag = "t%s"'}


def enum_corpus(numbers, derive, shapes=None):
    """A crate of generic enums of six variants: unit, newtype, tuple (or
    struct), struct, newtype, struct; some variants and fields renamed."""
    lines = []
    for index, i in enumerate(numbers):
        shape = shapes[index] if shapes else ENUM_SHAPES[int(i) % len(ENUM_SHAPES)]
        attr = (lambda text: lines.append(text)) if derive else (lambda text: None)
        if derive:
            lines.append("#[derive(%s)]" % derive)
        attr('#[wexom(rename = "Enum%s")]' % i)
        if ENUM_TAGS[shape]:
            attr("#[wexom(%s)]" % (ENUM_TAGS[shape] % ((i,) * ENUM_TAGS[shape].count("%s"))))
        lines.append("pub enum %s%s<T> {" % (shape, i))
        attr('    #[wexom(rename = "unit_%s")]' % i)
        lines.append("    V0,")
        lines.append("    V1(T),")
        if shape == "EI":
            lines.append("    V2 { p: u32, q: String },")
        else:
            attr('    #[wexom(rename = "pair_%s")]' % i)
            lines.append("    V2(u32, String),")
        lines.append("    V3 {")
        lines.append("        x%s: u32," % i)
        attr('        #[wexom(rename = "y_%s")]' % i)
        lines.append("        y: Option<T>,")
        lines.append("    },")
        lines.append("    V4(String),")
        lines.append("    V5 { a: bool, b: Vec<T>, c: i64 },")
        lines.append("}")
    return lines


CORPORA = {"structs": struct_corpus, "enums": enum_corpus}


def corpus(kind, types, derive):
    return "\n".join(["#![allow(dead_code)]"] + CORPORA[kind]([str(i) for i in range(types)], derive)) + "\n"


def artifacts(command, cwd, names, env=None):
    """Builds with cargo and gives the output files of the crates `names`."""
    result = subprocess.run(command + ["--message-format=json"], cwd=cwd, env=env or child_env(),
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = result.stdout.decode(errors="replace")
    if result.returncode != 0:
        sys.exit("bench: %s failed:\n%s" % (" ".join(command), output))
    found = {}
    for line in output.splitlines():
        if not line.startswith("{"):
            continue
        message = json.loads(line)
        if message.get("reason") == "compiler-artifact" and message["target"]["name"] in names:
            found[message["target"]["name"]] = message["filenames"][0]
    missing = [name for name in names if name not in found]
    if missing:
        sys.exit("bench: cargo built no %s" % ", ".join(missing))
    return found


# ---- the same-output peer ----

# Stands for a type's number in the peer's texts; no expansion has it
# otherwise.
MARK = "918273645"


def build_expand_tool(out):
    build = os.path.join(out, "expand-tool")
    run_or_die(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release"], ROOT, "cmake")
    run_or_die(["cmake", "--build", build, "-j8", "--target", "wexom-expand"], ROOT, "building wexom-expand")
    return os.path.join(build, "tools", "wexom-expand")


def expand_text(tool, source_lines, out):
    """wexom-expand's output for the items, as the tokens it generated."""
    path = os.path.join(out, "peer-input.rs")
    with open(path, "w") as f:
        f.write("\n".join(source_lines) + "\n")
    result = subprocess.run([tool, "--tokens", path], cwd=out, env=child_env(),
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    text = result.stdout.decode()
    if result.returncode != 0:
        sys.exit("bench: wexom-expand failed on the corpus:\n%s" % text)
    return text


def raw_string(text):
    hashes = "#"
    while '"' + hashes in text:
        hashes += "#"
    return "r%s\"%s\"%s" % (hashes, text, hashes)


def peer_texts(tool, types, out):
    """The peer's texts, one for each corpus shape and derive, made from our
    expansion of one type with the number `MARK`; checked against our
    expansion of the whole corpora. Gives the path of the generated table."""
    entries = {"Serialize": [], "Deserialize": []}
    for derive in entries:
        for kind, make in CORPORA.items():
            shapes = sorted(set(ENUM_SHAPES)) if kind == "enums" else ["S"]
            for shape in shapes:
                lines = make([MARK], derive, [shape]) if kind == "enums" else make([MARK], derive)
                entries[derive].append((shape, expand_text(tool, lines, out)))
            numbers = [str(i) for i in range(types)]
            whole = expand_text(tool, make(numbers, derive), out)
            texts = dict(entries[derive])
            first = lambda i: (ENUM_SHAPES[i % len(ENUM_SHAPES)] if kind == "enums" else "S")
            expected = "".join(texts[first(i)].replace(MARK, str(i)) for i in range(types))
            if whole != expected:
                sys.exit("bench: the peer's %s texts for the %s corpus differ from wexom-expand's output"
                         % (derive, kind))
    path = os.path.join(out, "peer-texts.rs")
    with open(path, "w") as f:
        f.write("const MARK: &str = \"%s\";\n" % MARK)
        for derive, pairs in entries.items():
            f.write("const %s: &[(&str, &str)] = &[\n" % derive.upper())
            for shape, text in pairs:
                f.write("    (\"%s\", %s),\n" % (shape, raw_string(text)))
            f.write("];\n")
    return path


def build_peer(types, out):
    texts = peer_texts(build_expand_tool(out), types, out)
    env = child_env()
    env["WEXOM_PEER_TEMPLATES"] = texts
    return artifacts(["cargo", "build", "--offline"] + DEBIAN_SOURCE +
                     ["--target-dir", os.path.join(out, "peer")], PEER, ["bench_peer_derive"], env)


def measure_expansion(types, runs, mode_names, baseline=None):
    out = os.path.join(WORK, "expand")
    os.makedirs(out, exist_ok=True)
    wexom = artifacts(["cargo", "build", "--offline", "-p", "wexom_derive", "-p", "wexom",
                       "--target-dir", os.path.join(out, "wexom")], ROOT, ["wexom_derive", "wexom"])
    trivial = artifacts(["cargo", "build", "--offline"] + DEBIAN_SOURCE +
                        ["--target-dir", os.path.join(out, "trivial")], TRIVIAL,
                        ["bench_trivial_derive"])
    peer = build_peer(types, out)
    externs = ["--extern", "wexom_derive=" + wexom["wexom_derive"], "--extern", "wexom=" + wexom["wexom"],
               "--extern", "bench_trivial_derive=" + trivial["bench_trivial_derive"],
               "--extern", "bench_peer_derive=" + peer["bench_peer_derive"],
               "-L", "dependency=" + os.path.dirname(wexom["wexom"])]
    variants = {
        "none": None,
        "trivial": "bench_trivial_derive::Serialize",
        "wexom Serialize": "wexom_derive::Serialize",
        "wexom Deserialize": "wexom_derive::Deserialize",
        "peer Serialize": "bench_peer_derive::Serialize",
        "peer Deserialize": "bench_peer_derive::Deserialize",
    }
    if baseline:
        # The derive at the baseline revision, under its own crate name in
        # the corpus, against today's runtime.
        commit, tree = baseline
        base = artifacts(["cargo", "build", "--offline", "-p", "wexom_derive",
                          "--target-dir", os.path.join(out, "baseline-" + commit)], tree, ["wexom_derive"])
        externs += ["--extern", "wexom_derive_base=" + base["wexom_derive"]]
        variants["wexom Serialize at %s" % commit] = "wexom_derive_base::Serialize"
        variants["wexom Deserialize at %s" % commit] = "wexom_derive_base::Deserialize"
    sources = {}
    for kind in CORPORA:
        for name, derive in variants.items():
            path = os.path.join(out, "%s_%s.rs" % (kind, name.replace(" ", "_")))
            with open(path, "w") as f:
                f.write(corpus(kind, types, derive))
            sources[kind, name] = path
    # Expansion alone: -Zno-analysis stops after macro expansion. It is an
    # unstable flag, allowed on the stable compiler through RUSTC_BOOTSTRAP;
    # the check mode (stable) adds type-checking the generated code.
    modes = {
        "expand": ["-Zno-analysis"],
        "check": ["--emit=metadata"],
    }
    modes = {mode: modes[mode] for mode in mode_names}
    env = child_env()
    env["RUSTC_BOOTSTRAP"] = "1"
    tables = [(kind, mode) for kind in CORPORA for mode in modes]
    results = {table: {name: [] for name in variants} for table in tables}
    failed = {table: {} for table in tables}
    for run in range(runs):
        names = list(variants) if run % 2 == 0 else list(reversed(list(variants)))
        for kind, mode in tables:
            for name in names:
                if name in failed[kind, mode]:
                    continue
                command = ["rustc", "--edition", "2021", "--crate-type", "lib", "--crate-name", "corpus",
                           "--out-dir", out] + modes[mode] + externs + [sources[kind, name]]
                wall, cpu, status, output = timed(command, out, env)
                if status != 0:
                    failed[kind, mode][name] = next((l for l in output.splitlines() if l.startswith("error")),
                                                    "rustc failed")
                    continue
                results[kind, mode][name].append((wall, cpu))
        log("bench: expansion run %d/%d done" % (run + 1, runs))
    return results, failed


# ---- report ----

def summary(values):
    return statistics.median(values), min(values), max(values)


def print_builds(results, runs):
    trivial = results[TRIVIAL_NAME]
    print("Clean build, %d runs interleaved (shared machine: noisy; compare the ratios)" % runs)
    print("  %-40s %9s %9s %9s" % ("", "median", "min", "max"))
    for index, kind in [(0, "wall"), (1, "CPU")]:
        for name, values in results.items():
            print("  %-40s %8.2fs %8.2fs %8.2fs" % (name + " " + kind, *summary([v[index] for v in values])))
        budget = "1.5x, goal 1.0x" if index == 0 else "5x"
        for name, values in results.items():
            if name == TRIVIAL_NAME:
                continue
            # Each run's ratio pairs builds made in the same round.
            ratios = [w[index] / t[index] for w, t in zip(values, trivial)]
            print("  %-40s %8.2fx %8.2fx %8.2fx   (budget %s)" % ("ratio %s %s" % (kind, name), *summary(ratios),
                                                                 budget))


def print_units(units):
    for label, (wall, cpu, rows) in units.items():
        print()
        print("Units of the core with %s, one more clean build (wall %.2f s, CPU %.2f s; seconds from its start)"
              % (label, wall, cpu))
        print("  %-18s %7s %7s %7s %8s" % ("unit", "start", "end", "CPU", "sources"))
        for name, begin, end, unit_cpu, sources in rows:
            print("  %-18s %7.2f %7.2f %7.2f %8d" % (name, begin, end, unit_cpu, sources))
        if rows:
            print("  %-18s %7.2f %7.2f %7.2f" % ("all units", min(r[1] for r in rows), max(r[2] for r in rows),
                                                  sum(r[3] for r in rows)))


def print_expansion(results, failed, types, runs):
    for (kind, mode), by_name in results.items():
        print()
        print("Expansion per derive, %s, %s, %d types, %d runs (microseconds of CPU over the baseline)"
              % (kind, mode, types, runs))
        if "none" in failed[kind, mode] or not by_name["none"]:
            print("  baseline did not compile: %s" % failed[kind, mode].get("none", "no runs"))
            continue
        # CPU rather than wall: the compiler runs on one thread, and its CPU
        # time is less disturbed by other work on the machine.
        base = [v[1] for v in by_name["none"]]
        print("  %-34s %8.3fs %8.3fs %8.3fs   (whole crate)" % ("none", *summary(base)))
        per = {}
        for name, values in by_name.items():
            if name == "none":
                continue
            if name in failed[kind, mode]:
                print("  %-34s does not compile: %s" % (name, failed[kind, mode][name]))
                continue
            # Each run's cost is its own time minus the same run's baseline.
            costs = [(v[1] - b) / types * 1e6 for v, b in zip(values, base)]
            per[name] = costs
            print("  %-34s %8.0f  %8.0f  %8.0f   us" % (name, *summary(costs)))

        def ratio(label, ours, theirs):
            ratios = [w / t if t > 0 else float("nan") for w, t in zip(ours, theirs)]
            print("  %-34s %8.2fx %8.2fx %8.2fx" % ("ratio " + label, *summary(ratios)))

        if "trivial" in per:
            for name in [n for n in per if n.startswith("wexom")]:
                ratio(name + "/trivial", per[name], per["trivial"])
        # Today's derive against the same derive at the baseline revision.
        for name in [n for n in per if " at " in n]:
            today = name.split(" at ")[0]
            if today in per:
                ratio("%s/at %s" % (today, name.split(" at ")[1]), per[today], per[name])
        # Against the derive that writes the same code: each derive alone,
        # then both, run by run.
        both = {side: [s + d for s, d in zip(per[side + " Serialize"], per[side + " Deserialize"])]
                for side in ["wexom", "peer"]
                if side + " Serialize" in per and side + " Deserialize" in per}
        for derive in ["Serialize", "Deserialize"]:
            if "wexom " + derive in per and "peer " + derive in per:
                ratio("wexom/peer " + derive, per["wexom " + derive], per["peer " + derive])
        if len(both) == 2:
            ratio("wexom/peer Ser + De", both["wexom"], both["peer"])
            if mode == "expand":
                print("  %-34s %8s" % ("", "(budget 1.0x)"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3, help="clean builds of each side (default 3)")
    parser.add_argument("--expand-runs", type=int, default=7, help="corpus compilations of each variant (default 7)")
    parser.add_argument("--types", type=int, default=1000, help="types in each corpus (default 1000)")
    parser.add_argument("--baseline-rev", help="also build and measure the derive as it was at this git revision")
    parser.add_argument("--modes", default="expand,check",
                        help="expansion modes, of expand and check (default both)")
    args = parser.parse_args()
    if shutil.which("cargo") is None or shutil.which("rustc") is None:
        sys.exit("bench: needs cargo and rustc on the path")
    ensure_debian_crates()
    os.makedirs(WORK, exist_ok=True)
    baseline = baseline_tree(args.baseline_rev) if args.baseline_rev else None
    builds = measure_builds(args.runs, baseline)
    units = measure_units()
    expansion, failed = measure_expansion(args.types, args.expand_runs, args.modes.split(","), baseline)
    print()
    print_builds(builds, args.runs)
    print_units(units)
    print_expansion(expansion, failed, args.types, args.expand_runs)


if __name__ == "__main__":
    main()
