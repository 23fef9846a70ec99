#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it on a copy of the seed corpus.
#
#   fuzz/run.sh [build-dir] [seconds]
#
# The build directory defaults to $WEXOM_FUZZ_BUILD or build/fuzz, the time
# to 60 seconds; a lone number is taken as the time. Exits non-zero when the
# fuzzer finds something (crash, sanitizer report, timeout, round-trip
# failure); the input is left in the build directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

build="${WEXOM_FUZZ_BUILD:-build/fuzz}"
seconds=60
if [ $# -ge 1 ]; then
  if [[ "$1" =~ ^[0-9]+$ ]]; then seconds="$1"; else build="$1"; fi
fi
if [ $# -ge 2 ]; then seconds="$2"; fi

# libFuzzer's runtime comes with libclang-rt; install it when it is missing.
probe_dir="$(mktemp -d)"
trap 'rm -rf "$probe_dir"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$probe_dir/probe.cc"
if ! clang++ -fsanitize=fuzzer "$probe_dir/probe.cc" -o "$probe_dir/probe" >/dev/null 2>&1; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libclang-rt-14-dev >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DWEXOM_FUZZ=ON >/dev/null
cmake --build "$build" --target item_fuzz -j "$(nproc 2>/dev/null || echo 4)"

corpus="$build/fuzz-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$root"/fuzz/corpus/* "$corpus"/

"$build/fuzz/item_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -dict="$root/fuzz/wexom.dict" -artifact_prefix="$build/" "$corpus"
