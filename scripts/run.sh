#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the sample e-book.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${QUILLMERE_BUILD_DIR:-$root/build}"
if [ -x "$build/app/quillmere" ]; then
  exec "$build/app/quillmere" "$build/data/user-guide.pdb" "$@"
fi
exec "$build/cli/quillmere-doc" info "$build/data/user-guide.pdb"
