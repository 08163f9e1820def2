#!/usr/bin/env bash
# Checks the desktop integration files as they stand in the source tree, without installing
# anything: the desktop file validates, the MIME package names our books, the man pages render
# without warnings and the bash completion completes.
#   check-desktop-files.sh SOURCE_DIR QUILLMERE_DOC
set -euo pipefail
source_dir="$1"
converter="$2"
data="$source_dir/data/desktop"
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$data/quillmere.desktop" || fail "desktop-file-validate"
grep -q '^Icon=quillmere$' "$data/quillmere.desktop" || fail "the desktop file names another icon"

# A MIME database of the system's types and ours alone, asked both ways xdg-mime asks.
mkdir -p "$work/mime/packages" "$work/home"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/mime/packages/"
cp "$data/quillmere-mime.xml" "$work/mime/packages/quillmere.xml"
update-mime-database "$work/mime" 2>/dev/null
printf 'A short book.\n' >"$work/book.txt"
"$converter" make "$work/book.txt" "$work/doc-book.pdb"
cp "$work/doc-book.pdb" "$work/doc-book.prc"
"$source_dir/scripts/make-peanut-book.sh" "$work/peanut.pdb"
cp "$work/peanut.pdb" "$work/PEANUT.PDB"
books="$source_dir/tests/fixtures/books"
cp "$books/ereader-zlib.pdb" "$work/ereader.pdb"
cp "$books/tealdoc.pdb" "$work/tealdoc.prc"
cp "$books/ztxt-random.pdb" "$work/ztxt.pdb"
cp "$books/mobi.mobi" "$work/mobi.mobi"
cp "$books/mobi.mobi" "$work/mobi.prc"
kinds=(doc-book.pdb:application/x-aportisdoc doc-book.prc:application/x-aportisdoc
       tealdoc.prc:application/x-aportisdoc peanut.pdb:application/x-peanutpress
       PEANUT.PDB:application/x-peanutpress ereader.pdb:application/x-peanutpress
       ztxt.pdb:application/x-ztxt mobi.mobi:application/x-mobipocket-ebook
       mobi.prc:application/x-mobipocket-ebook book.txt:text/plain)
for pair in "${kinds[@]}"; do
  file="${pair%%:*}" expected="${pair#*:}"
  for desktop in generic GNOME; do
    type="$(XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work/home" XDG_CURRENT_DESKTOP=$desktop \
      xdg-mime query filetype "$work/$file")"
    [ "$type" = "$expected" ] || fail "xdg-mime ($desktop) calls $file \"$type\", not $expected"
  done
  type="$(XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work/home" \
    gio info -a standard::content-type "$work/$file" | sed -n 's/^ *standard::content-type: //p')"
  [ "$type" = "$expected" ] || fail "gio info calls $file \"$type\", not $expected"
done
grep -q 'application/vnd.palm' "$data/quillmere.desktop" &&
  fail "the desktop file claims every Palm database (application/vnd.palm)"
for type in $(sed -n 's/^MimeType=//p' "$data/quillmere.desktop" | tr ';' ' '); do
  [ -f "$work/mime/${type}.xml" ] || fail "the desktop file lists $type, which no package defines"
done

for page in quillmere quillmere-doc; do
  out="$(MANWIDTH=80 man --warnings -l "$data/$page.1" 2>&1 >/dev/null)"
  [ -z "$out" ] || fail "man $page: $out"
done
# Every command and option the converter knows is in its man page.
for word in make text info users install --plain --title --no-bookmark-scan --peanut-codes \
  --code-page --raw --replace --user --help --version; do
  MANWIDTH=200 man -l "$data/quillmere-doc.1" 2>/dev/null | grep -q -- "$word" ||
    fail "the man page does not name $word"
done

# Completion: the line typed so far (the word being completed last) and what it should offer.
mkdir -p "$work/books"
touch "$work/books/a.txt" "$work/books/b.pdb" "$work/books/c.PRC" "$work/books/d.png"
check_completion() {
  local line="$1" expected="$2" got
  got="$(cd "$work/books" && LINE="$line" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$0"
    read -ra COMP_WORDS <<<"$LINE"
    [[ $LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE="$LINE" COMP_POINT=${#LINE}
    _quillmere_doc quillmere-doc "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
    "$data/quillmere-doc.bash")"
  [ "$got" = "$expected" ] || fail "completing \"$line\" offered \"$got\", not \"$expected\""
}
check_completion "quillmere-doc " "--help --version check help info install make text users "
check_completion "quillmere-doc i" "info install "
check_completion "quillmere-doc make --t" "--title "
check_completion "quillmere-doc make --" \
  "--code-page --help --no-bookmark-scan --plain --raw --replace --title "
check_completion "quillmere-doc text --code-page 9" "932 936 949 950 "
check_completion "quillmere-doc make --title " ""
check_completion "quillmere-doc make " "a.txt "
check_completion "quillmere-doc make --plain a.txt " "b.pdb c.PRC "
check_completion "quillmere-doc text " "b.pdb c.PRC "
check_completion "quillmere-doc text b.pdb " "a.txt "
check_completion "quillmere-doc check --" "--help --json "
check_completion "quillmere-doc check --json b.pdb " "b.pdb c.PRC "
check_completion "quillmere-doc install --user " ""
check_completion "quillmere-doc install --user Ann " "b.pdb c.PRC "
check_completion "quillmere-doc help " "check info install make text users "

[ "$failures" -eq 0 ] || exit 1
echo "desktop files: passed"
