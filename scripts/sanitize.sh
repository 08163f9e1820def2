#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# (or $QUILLMERE_SANITIZE_DIR) and runs the whole suite there. Any finding fails its test: a
# memory error or undefined behaviour ends the program, and so does a leak at exit, bar the
# libraries' own listed in scripts/lsan.supp.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLMERE_SANITIZE_DIR:-$root/build-sanitize}"
jobs="${QUILLMERE_JOBS:-$(nproc)}"
# The build runs the test programs too, to list their tests: they need the same settings.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLMERE_SANITIZE=address,undefined -DQUILLMERE_BENCH=OFF
cmake --build "$build" --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300
