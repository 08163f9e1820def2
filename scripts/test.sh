#!/usr/bin/env bash
# Installs what is missing, builds, runs every test twice (in the plain build, then built with
# AddressSanitizer and UndefinedBehaviorSanitizer), then builds the Debian package and tries it
# out on this machine (removing it again); exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${QUILLMERE_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 120
"$root/scripts/sanitize.sh"
"$root/scripts/package-test.sh"
