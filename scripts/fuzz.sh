#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang++-14 in build-fuzz/ and runs each one on
# its committed seeds (fuzz/corpus/<target>/) for VOCDESK_FUZZ_SECONDS seconds (default 30).
# Inputs found during a run go to build-fuzz/fuzz/scratch/<target>/, never into the
# committed corpus; a crashing input is saved there too (crash-*). Exits non-zero when a
# target crashes or reports a sanitizer error.
# Usage: scripts/fuzz.sh [target...]   (default: every target that has a corpus folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VOCDESK_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${VOCDESK_FUZZ_SECONDS:-30}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do
    targets+=("$(basename "$dir")")
  done
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVOCDESK_BUILD_FUZZ=ON -DVOCDESK_BUILD_TESTS=OFF -DVOCDESK_BUILD_BENCH=OFF -DVOCDESK_PACKAGE_TEST=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Qt's process-wide objects are never freed: leaks are not what these runs look for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Every input gets a fresh sandbox application folder: on a memory file system when there
# is one (folder churn on a disk costs more than the parsing).
sandboxes=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" )/vocdesk-fuzz.XXXXXX")
trap 'rm -rf "$sandboxes"' EXIT

failed=()
summary=()
for target in "${targets[@]}"; do
  seeds=$root/fuzz/corpus/$target
  scratch=$build/fuzz/scratch/$target
  [ -d "$seeds" ] || { echo "fuzz: $target has no seed folder $seeds" >&2; exit 2; }
  mkdir -p "$scratch/corpus"
  echo "== fuzz $target (${seconds} s) =="
  # The first corpus folder receives the new inputs: the scratch one.
  if ! TMPDIR=$sandboxes "$build/fuzz/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=8192 \
      -print_final_stats=1 -artifact_prefix="$scratch/" "$scratch/corpus" "$seeds" \
      >"$scratch/run.log" 2>&1; then
    failed+=("$target")
    tail -n 60 "$scratch/run.log" >&2
  fi
  runs=$(grep -m1 -oP '^stat::number_of_executed_units:\s*\K[0-9]+' "$scratch/run.log" || echo "?")
  rate=$(grep -m1 -oP '^stat::average_exec_per_sec:\s*\K[0-9]+' "$scratch/run.log" || echo "?")
  summary+=("$(printf '%-24s %10s runs %8s exec/s' "$target" "$runs" "$rate")")
  echo "${summary[-1]}"
done

echo "== fuzz summary =="
printf '%s\n' "${summary[@]}"

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs and logs in $build/fuzz/scratch/)" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds} s without a crash"
