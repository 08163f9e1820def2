#!/usr/bin/env bash
# Makes the seed corpora in fuzz/corpus/: e-books from our converter and from txt2pdbdoc, cut
# to a record or two so a fuzzer's mutations land on the fields that matter, plus the
# ini, registry and users.dat files the other readers take.
#   fuzz/make_seeds.sh QUILLMERE_DOC
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
doc="${1:?usage: make_seeds.sh PATH/TO/quillmere-doc}"
corpus="$root/fuzz/corpus"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

head -c 300 "$root/tests/fixtures/genesis-start.txt" >"$work/short.txt"
head -c 4500 "$root/tests/fixtures/genesis-start.txt" >"$work/two.txt"
for text in short two; do
  "$doc" make --title "$text" "$work/$text.txt" "$corpus/doc_file/quillmere-$text.pdb"
  "$doc" make --plain --title "$text" "$work/$text.txt" "$corpus/doc_file/quillmere-plain-$text.pdb"
  txt2pdbdoc "$text" "$work/$text.txt" "$corpus/doc_file/txt2pdbdoc-$text.pdb" >/dev/null
  txt2pdbdoc -c "$text" "$work/$text.txt" "$corpus/doc_file/txt2pdbdoc-plain-$text.pdb" >/dev/null
done
python3 "$root/fuzz/make_seeds.py" "$corpus"
