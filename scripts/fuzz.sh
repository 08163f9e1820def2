#!/usr/bin/env bash
# Builds the fuzz targets (clang, into build-fuzz/) and runs them all at once for SECONDS each
# (default 60). What a run learns stays in build-fuzz/corpus/; an input that crashes a target is
# saved in fuzz/crashes/TARGET/, where the suite replays it from then on. Ends with each target's
# executions, speed and coverage, and fails when a target found a crash.
#   QUILLMERE_FUZZ_JOBS=N   processes per target (default 1)
#   QUILLMERE_FUZZ_TARGETS  the targets to run (default: all)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
jobs="${QUILLMERE_FUZZ_JOBS:-1}"
build="$root/build-fuzz"
targets=(${QUILLMERE_FUZZ_TARGETS:-palm_database doc_codec doc_file inflate mobi_book ini_file wine_registry users_file})

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMERE_FUZZ=ON -DQUILLMERE_GUI=OFF -DQUILLMERE_TESTS=OFF -DQUILLMERE_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzzer}"

# Books are records of 4096 bytes: the readers' inputs must be able to hold a few.
max_len() {
  case "$1" in
    palm_database | doc_file) echo 20000 ;;
    doc_codec) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

# Each run keeps its own logs, so the work of earlier runs can still be summed.
logs="$build/logs/$(date -u +%Y%m%dT%H%M%S)"
mkdir -p "$logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$root/fuzz/crashes/$t"
  fork=()
  [ "$jobs" -gt 1 ] && fork=(-fork="$jobs")
  "$build/fuzz/${t}_fuzzer" "${fork[@]}" -max_total_time="$seconds" -timeout=10 \
    -max_len="$(max_len "$t")" -print_final_stats=1 -artifact_prefix="$root/fuzz/crashes/$t/" \
    "$build/corpus/$t" "$root/fuzz/corpus/$t" >"$logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
done

printf '%-14s %14s %10s %8s %8s  %s\n' target executions exec/s cov ft result
for t in "${targets[@]}"; do
  log="$logs/$t.log"
  # A forked run (QUILLMERE_FUZZ_JOBS > 1) prints no final stats: a missing line is no failure.
  execs="$({ grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" || true; } |
    awk '{s += $2} END {print s + 0}')"
  speed="$({ grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" || true; } |
    awk '{s += $2} END {print s + 0}')"
  last="$({ grep -E '^#[0-9]+.*cov: ' "$log" || true; } | tail -n 1)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
  result=ok
  grep -q -E '==ERROR:|deadly signal|Test unit written' "$log" && result="CRASH, see $log"
  printf '%-14s %14s %10s %8s %8s  %s\n' "$t" "$execs" "$speed" "${cov:-?}" "${ft:-?}" "$result"
done
exit "$failed"
