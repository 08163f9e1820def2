#!/usr/bin/env python3
"""The seeds no converter makes: a Peanut Press book, a book with bookmarks, compressed records
cut out of the converters' books, and the small ini, registry and users.dat files."""
import pathlib
import struct
import sys

corpus = pathlib.Path(sys.argv[1])


def palm_database(name, type_creator, records):
    header = name.ljust(32, b"\0") + struct.pack(">HHIIIIII", 0x8, 0, 0, 0, 0, 0, 0, 0)
    header += type_creator + struct.pack(">IIH", 0, 0, len(records))
    offset = len(header) + 8 * len(records)
    entries = b""
    for i, record in enumerate(records):
        entries += struct.pack(">I", offset) + bytes([0x40]) + (0x6FA001 + i).to_bytes(3, "big")
        offset += len(record)
    return header + entries + b"".join(records)


def records_of(book):
    count = struct.unpack(">H", book[76:78])[0]
    offsets = [struct.unpack(">I", book[78 + 8 * i:82 + 8 * i])[0] for i in range(count)]
    offsets.append(len(book))
    return [book[offsets[i]:offsets[i + 1]] for i in range(count)]


text = b"In the beginning\n\aB\\bGod\\b created the heaven and the earth.\n" \
       b"And the earth was without form, and void; \\x0065 \\a233 \\a300\n"
masked = bytes(b ^ 0xA5 for b in text)
peanut_header = struct.pack(">HHIHH", 1, 0, len(text), 2, 4096)
(corpus / "doc_file" / "peanut.pdb").write_bytes(
    palm_database(b"Peanut", b"PNRDPPRS", [peanut_header, masked]))

book = (corpus / "doc_file" / "quillmere-short.pdb").read_bytes()
records = records_of(book)
bookmarks = [b"Beginning".ljust(16, b"\0") + struct.pack(">I", 0),
             b"Sixteen letters!" + struct.pack(">I", 120)]
(corpus / "doc_file" / "bookmarks.pdb").write_bytes(
    palm_database(b"Marked", b"TEXtREAd", records + bookmarks))

for name in ("quillmere-short.pdb", "txt2pdbdoc-plain-short.pdb", "bookmarks.pdb"):
    (corpus / "palm_database" / name).write_bytes((corpus / "doc_file" / name).read_bytes())

for name in ("quillmere-two.pdb", "txt2pdbdoc-two.pdb"):
    for i, record in enumerate(records_of((corpus / "doc_file" / name).read_bytes())[1:3]):
        (corpus / "doc_codec" / f"{name[:-4]}-record{i + 1}").write_bytes(record)
(corpus / "doc_codec" / "text").write_bytes(text)

fields = b"General\0Font\0Courier New\0LastOpenFiles\0File1\0"
(corpus / "ini_file" / "settings.ini").write_bytes(
    fields + b"[General]\r\nWordWrap=1\r\nColor=$80000005\r\n\r\n[LastOpenFiles]\r\n"
    b"File1=\"C:\\books\\genesis.pdb\"\r\n; a comment\r\n[Margins]\r\nLeft=0.5\r\n")
(corpus / "ini_file" / "new-section.ini").write_bytes(
    b"Margins\0Top\0 1,5 \0general\0wordwrap\0[General]\nWordWrap=0")

reg = (b"WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
       b"#arch=win32\n\n[Software\\\\Palm Computing\\\\Pilot Desktop\\\\Core] 1699999999\n"
       b"#time=1da0e6b9d8e4a00\n\"Path\"=\"C:\\\\Palm\"\n\"Count\"=dword:0000000a\n"
       b"\"Blob\"=hex:01,02,03,\\\n  04,05\n\"Expand\"=str(2):\"%SystemRoot%\\\\x\"\n"
       b"\"Multi\"=hex(7):41,00,00,00,00,00\n@=\"default \\\"q\\\" caf\\x00e9\"\n\n"
       b"[Software\\\\Palm Computing\\\\Pilot Desktop\\\\Preferences] 1699999999\n"
       b"\"LastUserName\"=\"Smith John\"\n")
(corpus / "wine_registry" / "user.reg").write_bytes(
    b"Software\\Palm Computing\\Pilot Desktop\\HotSync Manager\0Install7\0\x04\x01\0\0\0"
    b"\0Software\\Palm Computing\\Pilot Desktop\\Core\0path\0" + reg)
(corpus / "wine_registry" / "crlf.reg").write_bytes(
    b"A\\B\0N\0S\xe9t\0a\\\\b\0n\0" +
    b"WINE REGISTRY Version 2\r\n\r\n[A\\\\B] 1\r\n\"N\"=\"caf\xc3\xa9\"\r\n\"D\"=dword:1")


def entry(user_id, name, folder):
    return struct.pack("<H", user_id) + b"\x01\x80" + bytes([len(name)]) + name + \
        bytes([len(folder)]) + folder + b"\x00"


users = bytes([2]) + b"\x7e" * 12 + entry(7, b"Smith John", b"SmithJ") + b"\x33\x44\x01\x80" + \
    entry(9, b"Jones", b"JonesB")
(corpus / "users_file" / "two-users.dat").write_bytes(b"Jones\0" + users)

# The other kinds' books, good and damaged, as scripts/make-book-fixtures.py writes them.
books = pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "books"
for book in sorted(books.iterdir()):
    (corpus / "doc_file" / book.name).write_bytes(book.read_bytes())
(corpus / "inflate").mkdir(exist_ok=True)
(corpus / "mobi_book").mkdir(exist_ok=True)
for name in ("ereader-zlib.pdb", "ztxt-random.pdb", "ztxt-stream.pdb"):
    for i, record in enumerate(records_of((books / name).read_bytes())[1:3]):
        (corpus / "inflate" / f"{name[:-4]}-record{i + 1}").write_bytes(record)
for name in ("mobi.mobi", "mobi-cp1252.mobi", "mobi-cyrillic.mobi", "mobi-drm.mobi"):
    (corpus / "mobi_book" / name).write_bytes((books / name).read_bytes())
(corpus / "mobi_book" / "markup.html").write_bytes(
    b"<html><head><style>p{}</style></head><body><p>One &amp; <b>two</b><br/>three</p>"
    b"<div>&#8212;&#x41;&nbsp;&bogus;</div><!-- no --></body></html>")
