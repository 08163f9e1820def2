#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benchmarks need.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev
          libgtest-dev libgmock-dev libbenchmark-dev libpcre2-dev libmobi-dev zlib1g-dev
          libdeflate-dev txt2pdbdoc
          locales bible-kjv hyperfine time python3 poppler-utils
          fonts-dejavu-core
          desktop-file-utils xdg-utils libfile-mimeinfo-perl libglib2.0-bin shared-mime-info
          man-db bash-completion dpkg-dev file librsvg2-bin clang lintian appstream
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
