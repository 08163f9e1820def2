#!/usr/bin/env python3
"""Compares the text records of two Doc e-books byte for byte.

usage: pdb_records.py A.pdb B.pdb

Prints how many text records each holds and how many differ; exits 1 when any differs or the
counts disagree. Only the records' bytes are compared: headers carry dates and names.
"""
import struct
import sys

HEADER_SIZE = 78
ENTRY_SIZE = 8


def text_records(path):
    with open(path, 'rb') as f:
        data = f.read()
    if len(data) < HEADER_SIZE:
        raise ValueError(f'{path}: shorter than a Palm database header')
    (count,) = struct.unpack_from('>H', data, 76)
    if len(data) < HEADER_SIZE + count * ENTRY_SIZE:
        raise ValueError(f'{path}: record list runs past the end')
    offsets = [struct.unpack_from('>I', data, HEADER_SIZE + i * ENTRY_SIZE)[0]
               for i in range(count)] + [len(data)]
    records = [data[offsets[i]:offsets[i + 1]] for i in range(count)]
    if not records or len(records[0]) < 10:
        raise ValueError(f'{path}: no Doc header record')
    (text_count,) = struct.unpack_from('>H', records[0], 8)
    return records[1:1 + text_count]


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        a, b = text_records(argv[1]), text_records(argv[2])
    except (OSError, ValueError) as e:
        print(e, file=sys.stderr)
        return 1
    differing = [i + 1 for i, (x, y) in enumerate(zip(a, b)) if x != y]
    print(f'text records: {len(a)} and {len(b)}, differing: {len(differing)}'
          + (f' (first: text record {differing[0]})' if differing else ''))
    return 0 if len(a) == len(b) and not differing else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
