#!/usr/bin/env bash
# Writes a small Peanut Press e-book holding "hello" to $1: the 78-byte header with type and
# creator at offset 60, two record entries, the Doc header record and one record of masked text.
set -euo pipefail
{
  printf 'Peanut'
  head -c 54 /dev/zero
  printf 'PNRDPPRS'
  head -c 8 /dev/zero
  printf '\000\002\000\000\000\136\000\000\000\000\000\000\000\156\000\000\000\000'
  printf '\000\002\000\000\000\000\000\005\000\002\020\000\000\000\000\000'
  printf '\315\300\311\311\312'
} >"$1"
