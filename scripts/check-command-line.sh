#!/usr/bin/env bash
# The program's answers to --help and --version, given without any display to open, and its
# refusal of an unknown option.
#   check-command-line.sh PROGRAM VERSION
set -uo pipefail
program="$1" version="$2"
failures=0
fail() {
  echo "check-command-line: FAILED: $*" >&2
  failures=$((failures + 1))
}
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@"; }

for flag in --help -h; do
  out="$(headless "$flag" 2>&1)"
  status=$?
  [ "$status" -eq 0 ] || fail "$flag exited $status: $out"
  [[ "$out" == *"Usage: "*"[options] [FILE]"* ]] || fail "$flag printed: $out"
  [[ "$out" == *"--Desktop"* ]] || fail "$flag does not show -Desktop: $out"
done
for flag in --version -v; do
  out="$(headless "$flag" 2>&1)"
  status=$?
  [ "$status" -eq 0 ] || fail "$flag exited $status: $out"
  [ "$out" = "Quillmere $version" ] || fail "$flag printed: $out"
done
# A file named like an option is no file to open; with a display the window never comes.
out="$(QT_QPA_PLATFORM=offscreen timeout 20 "$program" --no-such-option 2>&1)"
status=$?
[ "$status" -eq 1 ] || fail "--no-such-option exited $status: $out"
[[ "$out" == *"Unknown option 'no-such-option'"* ]] || fail "--no-such-option printed: $out"
[ "$failures" -eq 0 ] || exit 1
echo "check-command-line: passed"
