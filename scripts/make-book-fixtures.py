#!/usr/bin/env python3
"""Writes the small e-books of other programs' kinds that the tests read, each made from the
format's public description rather than by the program that writes it: eReader books (the
132-byte header of Dropbook and calibre, zlib and PalmDOC text, chapter and link records), zTXT
books (Weasel Reader: one zlib stream, random access or not, a bookmark record), a TealDoc book
and Mobipocket books, with damaged forms of each.

    scripts/make-book-fixtures.py [FOLDER]    (default tests/fixtures/books)
"""
import pathlib
import struct
import sys
import zlib

root = pathlib.Path(__file__).resolve().parent.parent
folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "tests/fixtures/books"
folder.mkdir(parents=True, exist_ok=True)


def palm_database(name, type_creator, records):
    """The 78-byte header (no dates, so the files never change), the record list, the records."""
    header = name.ljust(32, b"\0")[:32] + struct.pack(">HHIIIIII", 0, 0, 0, 0, 0, 0, 0, 0)
    header += type_creator + struct.pack(">IIH", 0, 0, len(records))
    offset = len(header) + 8 * len(records) + 2
    entries = b""
    for i, record in enumerate(records):
        entries += struct.pack(">II", offset, i)
        offset += len(record)
    return header + entries + b"\0\0" + b"".join(records)


def write(name, data):
    (folder / name).write_bytes(data)


def palmdoc_literal(data):
    """PalmDOC coding that copies nothing: bytes 0x09 to 0x7F stand for themselves, others go in
    runs of up to 8 behind a count byte."""
    out = bytearray()
    i = 0
    while i < len(data):
        if 0x09 <= data[i] <= 0x7F:
            out.append(data[i])
            i += 1
            continue
        run = data[i:i + 8]
        out.append(len(run))
        out += run
        i += len(run)
    return bytes(out)


# ---- eReader (132-byte header) ----
# The text as eReader's markup holds it, cut into two records the way Dropbook cuts (at a space).
pml = (b"\\x\\bGenesis\\b\\x\n"
       b"In the beginning God created the heaven and the earth. \\iAnd the earth was without "
       b"form\\i, and void; and darkness was upon the face of the deep.\n"
       b"\\p\\X0Chapter Two\\X0\n"
       b"Thus the heavens and the earth were finished, caf\\a233 and \\Q=\"rest\"all the host "
       b"of them \\U2014 at rest.\n")
split = pml.rfind(b" ", 0, 120)
pages = [pml[:split], pml[split:]]
chapters = [(pml.index(b"\\x"), b"Genesis"), (pml.index(b"\\X0"), b"    Chapter Two")]
links = [(pml.index(b"\\Q="), b"rest")]


def ereader(compression, pages, chapters, links, text_count=None, code=zlib.compress):
    text = [code(p) for p in pages]
    chapter_records = [struct.pack(">I", at) + name + b"\0" for at, name in chapters]
    link_records = [struct.pack(">I", at) + name + b"\0" for at, name in links]
    metadata = b"Genesis\0Moses\0\0\0\0"
    sizes = b"".join(struct.pack(">H", len(p)) for p in pages)
    non_text = len(text) + 1 if text_count is None else text_count + 1
    chapter_at = len(text) + 1
    link_at = chapter_at + len(chapter_records)
    meta_at = link_at + len(link_records)
    last = meta_at + 1
    header = struct.pack(">HHHHHHHHHHHHHHHHHHHHHHHHHHH", compression, 0, 0, 25152, 0, 0,
                         non_text, len(chapter_records), 0, 0, 0, len(link_records), 1, 0, 0, 0,
                         chapter_at, 2560, last, last, last, link_at, meta_at, 0, last, last,
                         last)
    header = header.ljust(132, b"\0")
    records = [header] + text + chapter_records + link_records + [metadata, sizes, b"MeTaInFo\0"]
    return palm_database(b"Genesis", b"PNRdPPrs", records)


write("ereader-zlib.pdb", ereader(10, pages, chapters, links))
write("ereader-palmdoc.pdb", ereader(2, pages, chapters, links, code=palmdoc_literal))
write("ereader-drm.pdb", ereader(260, pages, chapters, links))
write("ereader-count-beyond.pdb", ereader(10, pages, chapters, links, text_count=40))
write("ereader-count-negative.pdb", ereader(10, pages, chapters, links, text_count=-1))
# The second record's zlib stream cut in its middle, as by a broken transfer.
whole = ereader(10, pages, [], [])
cut = ereader(10, pages, [], [], code=lambda p: zlib.compress(p)[:-9] if p is pages[1] else
              zlib.compress(p))
write("ereader-truncated.pdb", cut)

# ---- zTXT (Weasel Reader 1.44) ----
story = (b"In the beginning God created the heaven and the earth.\n"
         b"And the earth was without form, and void.\n"
         b"And God said, Let there be light: and there was light.\n"
         b"And God saw the light, that it was good.\n")
ztxt_record = 64  # small, so that the short text takes several records


def ztxt(text, random_access, bookmarks, cut=None, count=None):
    z = zlib.compressobj(9, zlib.DEFLATED, 15)
    records = []
    if random_access:
        # Each record ends at a full flush, so that it inflates without those before it.
        for at in range(0, len(text), ztxt_record):
            piece = z.compress(text[at:at + ztxt_record])
            last = at + ztxt_record >= len(text)
            piece += z.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH)
            records.append(piece)
    else:
        stream = z.compress(text) + z.flush()
        records = [stream[at:at + 40] for at in range(0, len(stream), 40)]
    if cut is not None:
        records[-1] = records[-1][:cut]
    marks = b"".join(struct.pack(">I", at) + name.ljust(20, b"\0")[:20] for at, name in bookmarks)
    text_count = len(records) if count is None else count
    bookmark_record = len(records) + 1
    header = struct.pack(">HHIHHHHHBBI", 0x012C, text_count, len(text), ztxt_record,
                         len(bookmarks), bookmark_record, 0, 0, 1 if random_access else 0, 0,
                         zlib.crc32(text)).ljust(32, b"\0")
    return palm_database(b"Light", b"zTXTGPlm", [header] + records + ([marks] if marks else []))


marks = [(story.index(b"And God said"), b"Light"), (story.index(b"And God saw"),
                                                     b"Twenty letters long!")]
write("ztxt-random.pdb", ztxt(story, True, marks))
write("ztxt-stream.pdb", ztxt(story, False, marks))
write("ztxt-truncated.pdb", ztxt(story, False, marks, cut=5))
write("ztxt-random-truncated.pdb", ztxt(story, True, marks, cut=2))
write("ztxt-count-beyond.pdb", ztxt(story, True, marks, count=60))

# ---- TealDoc: a Doc e-book of creator "TlDc" ----
teal = b"A TealDoc book.\nIts text is plain."
write("tealdoc.pdb", palm_database(b"Teal", b"TEXtTlDc", [
    struct.pack(">HHIHHI", 1, 0, len(teal), 1, 4096, 0), teal]))


# ---- Mobipocket (version 6, text not compressed) ----
def mobi(html, title, encryption=0, encoding=65001):
    texts = [html[at:at + 4096] for at in range(0, len(html), 4096)]
    palmdoc = struct.pack(">HHIHHHH", 1, 0, len(html), len(texts), 4096, encryption, 0)
    full_name_at = 16 + 232
    none = 0xFFFFFFFF
    header = b"MOBI" + struct.pack(">IIIII", 232, 2, encoding, 0x1234, 6)
    header += struct.pack(">IIII", none, none, none, none) + struct.pack(">6I", *[none] * 6)
    header += struct.pack(">IIIIIII", len(texts) + 1, full_name_at, len(title), 9, 0, 0, 6)
    header += struct.pack(">IIIII", len(texts) + 1, 0, 0, 0, 0)  # images, huffman
    header += struct.pack(">I", 0) + b"\0" * 32 + struct.pack(">I", none)  # no EXTH
    header += struct.pack(">IIII", none, 0, 0, 0) + b"\0" * 8
    header += struct.pack(">HHI", 1, len(texts), 1)
    header += struct.pack(">IIII", none, 0, none, 0) + b"\0" * 8
    header += struct.pack(">IIIIII", none, 0, none, none, 0, none)
    assert len(header) == 232, len(header)
    record0 = palmdoc + header + title + b"\0" * (4 - len(title) % 4)
    return palm_database(title[:31], b"BOOKMOBI", [record0] + texts + [b"\xe9\x8e\r\n"])


page = ("<html><head><title>ignored</title><style>p { margin: 0 }</style></head><body>"
        "<h1>Genesis</h1>\n<p>In the beginning God created\n   the heaven and the earth.</p>"
        "<p>And God said, Let there be light:<br/>and there was light &amp; it was good.</p>"
        "<img recindex=\"00001\"/><mbp:pagebreak/><p>Caf&eacute; &#8212; na&#xEF;ve</p>"
        "</body></html>").encode("utf-8")
write("mobi.mobi", mobi(page, b"The First Book"))
write("mobi-drm.mobi", mobi(page, b"The First Book", encryption=2))
# Cut inside its text record, as by a broken transfer.
write("mobi-truncated.mobi", mobi(page, b"The First Book")[:400])
# A UTF-8 book whose text only a Cyrillic code page holds.
write("mobi-cyrillic.mobi", mobi("<p>Вначале сотворил Бог небо и землю.</p><p>Земля же была "
                                 "безвидна и пуста.</p>".encode("utf-8"), "Бытие".encode("utf-8")))
write("mobi-cp1252.mobi", mobi(page.replace(b"&eacute;", b"\xe9"), b"Old Book", encoding=1252))
