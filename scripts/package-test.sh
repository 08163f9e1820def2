#!/usr/bin/env bash
# Builds the Debian package in a package build of its own (build-deb/, or
# $QUILLMERE_DEB_BUILD_DIR: hardened, the C++ runtime shared), holds it to lintian, appstreamcli
# and desktop-file-validate, installs it on this machine, checks that the desktop finds what it
# installed, and removes it again - also when a check fails - making sure nothing of it is left.
# Any finding of the three checkers fails the test, but for the lintian tags listed below with
# the reason each is let through. Needs root (CI runs as root) or sudo without a password.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUILLMERE_DEB_BUILD_DIR:-$root/build-deb}"
package=quillmere

# Lintian tags let through, each with its reason. None so far: every tag was mended.
declare -A accepted_tags=()

say() { echo "package-test: $*"; }
fail() {
  say "FAILED: $*" >&2
  exit 1
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    say "skipped: installing a package needs root or sudo without a password"
    exit 0
  fi
  as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "installed"; then
  say "skipped: $package is installed already, and the test would replace it"
  exit 0
fi

work="$(mktemp -d)"
installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    "${as_root[@]}" dpkg --purge "$package" >/dev/null || say "could not remove $package" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# ---- the package ----
{ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_DEB_BUILD=ON \
  -DQUILLMERE_TESTS=OFF -DQUILLMERE_BENCH=OFF && cmake --build "$build" --parallel "$(nproc)"; } \
  >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log" >&2; fail "the package build"; }
(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb="$(find "$work/cpack" -maxdepth 1 -name "${package}_*.deb" | head -n 1)"
[ -n "$deb" ] || fail "cpack made no .deb"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libc6 libqt6widgets6 libqt6printsupport6 libstdc++6 libmobi0 zlib1g libdeflate0; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
version="$(dpkg-deb --field "$deb" Version)"

# Every tag, down to the pedantic ones; a tag let through must still be found, or its entry
# is stale.
lintian --display-info --pedantic --fail-on none "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian did not run"; }
findings=0
declare -A seen_tags=()
while read -r line; do
  tag="$(awk '{print $3}' <<<"$line")"
  seen_tags[$tag]=1
  if [ -n "${accepted_tags[$tag]:-}" ]; then
    say "lintian, let through ($tag: ${accepted_tags[$tag]}): $line"
  else
    say "lintian: $line" >&2
    findings=$((findings + 1))
  fi
done < <(grep -E '^[EWIPXO]: ' "$work/lintian.log" || true)
[ "$findings" -eq 0 ] || fail "lintian has $findings findings"
for tag in "${!accepted_tags[@]}"; do
  [ -n "${seen_tags[$tag]:-}" ] || fail "lintian no longer finds $tag: drop it from the list"
done

# What the package's folders hold before it comes, by name; caches that the system's triggers
# rewrite are looked at on their own below.
folders=(/usr/bin /usr/share/applications /usr/share/icons/hicolor /usr/share/mime
         /usr/share/man/man1 /usr/share/bash-completion/completions /usr/share/doc
         /usr/share/metainfo)
snapshot() {
  find "${folders[@]}" -xdev 2>/dev/null |
    grep -v -e '/mimeinfo\.cache$' -e '/icon-theme\.cache$' | sort
}
snapshot >"$work/before"

# ---- installed ----
# Minimal images may keep man pages and documents out; ours are part of what is tested.
installed=yes
"${as_root[@]}" dpkg --path-include="/usr/share/man/man1/quillmere*" \
  --path-include="/usr/share/doc/$package/*" -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg -i"; }
dpkg-query -L "$package" >"$work/files"

said="$(/usr/bin/quillmere-doc --version)"
[ "$said" = "quillmere-doc $version" ] || fail "quillmere-doc --version said \"$said\""
said="$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/quillmere --version)"
[ "$said" = "Quillmere $version" ] || fail "quillmere --version said \"$said\""
for program in quillmere quillmere-doc; do
  if ldd "/usr/bin/$program" | grep -q "not found"; then
    fail "$program lacks libraries: $(ldd "/usr/bin/$program" | grep 'not found')"
  fi
  ldd "/usr/bin/$program" | grep -q "libstdc++.so" || fail "$program has the C++ runtime built in"
done

# The version the changelog and the metainfo give is the package's.
changelog="/usr/share/doc/$package/changelog.gz"
said="$(zcat "$changelog" | dpkg-parsechangelog -l - -S Version)"
[ "$said" = "$version" ] || fail "the changelog's version is $said, the package's $version"
metainfo=/usr/share/metainfo/io.github.quillmere.Quillmere.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lacks release $version"
# It offers the program for the types the desktop file opens.
desktop=/usr/share/applications/quillmere.desktop
from_desktop="$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)"
from_metainfo="$(sed -n 's:.*<mediatype>\(.*\)</mediatype>.*:\1:p' "$metainfo" | sort)"
[ "$from_desktop" = "$from_metainfo" ] ||
  fail "the metainfo's media types differ from the desktop file's: $from_metainfo / $from_desktop"

# Pedantic too; the one hint let through: the id keeps the program's name as it is spelled,
# Quillmere, as reverse-DNS ids of desktop programs commonly do.
said="$(appstreamcli validate --no-net --pedantic --explain "$metainfo" 2>&1)" ||
  { echo "$said" >&2; fail "appstreamcli validate"; }
if grep -E '^[EWIP]: ' <<<"$said" | grep -vq ' cid-contains-uppercase-letter '; then
  echo "$said" >&2
  fail "appstreamcli validate has findings"
fi
said="$(desktop-file-validate "$desktop" 2>&1)" || { echo "$said" >&2; fail "desktop-file-validate"; }
[ -z "$said" ] || { echo "$said" >&2; fail "desktop-file-validate has findings"; }
[ -f /usr/share/icons/hicolor/16x16/apps/quillmere.png ] || fail "no 16 px icon"
[ -f /usr/share/icons/hicolor/scalable/apps/quillmere.svg ] || fail "no scalable icon"
[ -f "/usr/share/doc/$package/README.md" ] || fail "no README for the About box's link"

# A Doc e-book made by the installed converter, a Peanut Press book, and a book of each other
# kind the program opens, each read by the installed converter and typed by the desktop.
printf 'A short book.\n' >"$work/book.txt"
/usr/bin/quillmere-doc make "$work/book.txt" "$work/doc-book.pdb"
cp "$work/doc-book.pdb" "$work/doc-book.prc"
"$root/scripts/make-peanut-book.sh" "$work/peanut.pdb"
[ "$(/usr/bin/quillmere-doc text "$work/peanut.pdb")" = hello ] || fail "the Peanut Press book"
books="$root/tests/fixtures/books"
cp "$books/ereader-zlib.pdb" "$work/ereader.pdb"
cp "$books/ztxt-random.pdb" "$work/ztxt.pdb"
cp "$books/mobi.mobi" "$work/mobi.mobi"
cp "$books/mobi.mobi" "$work/mobi.prc"
for file in ereader.pdb ztxt.pdb mobi.mobi; do
  /usr/bin/quillmere-doc text "$work/$file" >"$work/out.txt" || fail "quillmere-doc text $file"
  [ -s "$work/out.txt" ] || fail "quillmere-doc text $file wrote nothing"
done

# The same answers through every way a desktop asks: xdg-mime through File::MimeInfo and
# through GLib, and gio.
mkdir "$work/data-home"
kinds=(doc-book.pdb:application/x-aportisdoc doc-book.prc:application/x-aportisdoc
       peanut.pdb:application/x-peanutpress ereader.pdb:application/x-peanutpress
       ztxt.pdb:application/x-ztxt mobi.mobi:application/x-mobipocket-ebook
       mobi.prc:application/x-mobipocket-ebook book.txt:text/plain)
for pair in "${kinds[@]}"; do
  file="${pair%%:*}" expected="${pair#*:}"
  for desktop in generic GNOME; do
    type="$(XDG_CURRENT_DESKTOP=$desktop XDG_DATA_HOME="$work/data-home" \
      xdg-mime query filetype "$work/$file")"
    [ "$type" = "$expected" ] || fail "xdg-mime ($desktop) calls $file \"$type\", not $expected"
  done
  type="$(XDG_DATA_HOME="$work/data-home" gio info -a standard::content-type "$work/$file" |
    sed -n 's/^ *standard::content-type: //p')"
  [ "$type" = "$expected" ] || fail "gio info calls $file \"$type\", not $expected"
done
for type in application/x-peanutpress application/x-ztxt application/x-mobipocket-ebook; do
  grep -q "$type=.*quillmere.desktop" /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database does not offer quillmere for $type"
done
if grep -q "application/vnd.palm=.*quillmere.desktop" /usr/share/applications/mimeinfo.cache; then
  fail "the desktop database offers quillmere for every Palm database"
fi

for name in quillmere-doc quillmere; do
  page="$(MANWIDTH=80 man --warnings "$name" 2>"$work/man.err")" || fail "man $name"
  [[ "$page" == *"$name - "* ]] || fail "man $name shows no NAME line"
  if grep -q "warning" "$work/man.err"; then fail "man $name: $(cat "$work/man.err")"; fi
done

completion="$(bash -c 'source /usr/share/bash-completion/bash_completion
  _completion_loader quillmere-doc
  COMP_WORDS=(quillmere-doc te) COMP_CWORD=1 COMP_LINE="quillmere-doc te" COMP_POINT=16
  _quillmere_doc quillmere-doc te quillmere-doc
  echo "${COMPREPLY[*]}"')"
[ "$completion" = text ] || fail "bash completion of \"te\" gave \"$completion\""

# ---- removed ----
"${as_root[@]}" dpkg --purge "$package" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg --purge"; }
installed=no
while read -r path; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then fail "left behind: $path"; fi
done <"$work/files"
snapshot >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the folders above differ after removal"
if grep -qs quillmere /usr/share/applications/mimeinfo.cache; then
  fail "the desktop database still names quillmere"
fi
type="$(XDG_DATA_HOME="$work/data-home" xdg-mime query filetype "$work/peanut.pdb")"
[ "$type" != application/x-peanutpress ] || fail "the MIME database still knows Peanut Press"
type="$(XDG_DATA_HOME="$work/data-home" xdg-mime query filetype "$work/ztxt.pdb")"
[ "$type" != application/x-ztxt ] || fail "the MIME database still knows zTXT"
say "passed"
