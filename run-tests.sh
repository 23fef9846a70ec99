#!/usr/bin/env bash
# Runs every test: the C++ unit tests of the core, then the Rust tests (the
# runtime crate and the end-to-end crates that derive through the bridge),
# then clippy over the bridge, the runtime and the end-to-end crates when it is
# installed.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 4)
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi

build=${WEXOM_BUILD_DIR:-build/test}
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DWEXOM_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure

cargo test --workspace --offline

# The attribute reference and the runtime's API are read in rustdoc: a broken
# link or a missing doc fails the run.
RUSTDOCFLAGS="-D warnings" cargo doc -p wexom_derive -p wexom --no-deps --offline

# The end-to-end crates stand for users' crates: the code the derives write
# there must draw no lint either. The bridge (with its build script) and the
# runtime are held to the same bar.
if cargo clippy --version >/dev/null 2>&1; then
  cargo clippy -p wexom_derive -p wexom -p wexom_e2e --all-targets --offline --no-deps -- -D warnings
else
  echo "cargo clippy not installed: skipping the lint check of the bridge, the runtime and the end-to-end crates"
fi
