"""Decks for the slide benchmark: an .odp of numbered slides (for the PDF
export) and a PDF whose pages are filled with colours in turn (so a pixel
of the screen tells which page shows)."""

import zipfile

_NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
       'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
       'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
       'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
       'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"')
_MIME = "application/vnd.oasis.opendocument.presentation"

# 0xRRGGBB, page n has COLOURS[n % len(COLOURS)].
COLOURS = [0xC02020, 0x20A020, 0x2040C0, 0xC0A020, 0x8020A0]


def _frame(kind, y, text):
    return (f'<draw:frame presentation:class="{kind}" svg:x="1.5cm" svg:y="{y}cm" '
            f'svg:width="25cm" svg:height="3cm"><draw:text-box><text:p>{text}</text:p>'
            '</draw:text-box></draw:frame>')


def write_odp(path, slides):
    pages = "".join(
        f'<draw:page draw:name="page{n}" draw:master-page-name="Default">'
        + _frame("title", 1, f"Slide {n}") + _frame("outline", 5, f"Point {n}")
        + '<presentation:notes>' + _frame("notes", 1, f"Notes for slide {n}")
        + '</presentation:notes></draw:page>' for n in range(1, slides + 1))
    content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content {_NS} '
               f'office:version="1.2"><office:body><office:presentation>{pages}'
               '</office:presentation></office:body></office:document-content>')
    manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest '
                'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
                f'manifest:version="1.2"><manifest:file-entry manifest:full-path="/" '
                f'manifest:media-type="{_MIME}"/><manifest:file-entry '
                'manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as deck:
        deck.writestr(zipfile.ZipInfo("mimetype"), _MIME)
        deck.writestr("META-INF/manifest.xml", manifest)
        deck.writestr("content.xml", content)


def write_colour_pdf(path, pages):
    """4:3 pages, each filled with its colour, object by object."""
    objects = ["<< /Type /Catalog /Pages 2 0 R >>",
               "<< /Type /Pages /Kids [" + " ".join(f"{3 + 2 * i} 0 R" for i in range(pages))
               + f"] /Count {pages} >>"]
    for i in range(pages):
        colour = COLOURS[i % len(COLOURS)]
        rgb = " ".join(f"{((colour >> s) & 0xFF) / 255:.4f}" for s in (16, 8, 0))
        stream = f"{rgb} rg 0 0 400 300 re f"
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] "
                       f"/Contents {4 + 2 * i} 0 R >>")
        objects.append(f"<< /Length {len(stream)} >>\nstream\n{stream}\nendstream")
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{number} 0 obj\n{body}\nendobj\n".encode()
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode()
    out += b"".join(f"{offset:010d} 00000 n \n".encode() for offset in offsets)
    out += (f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\n"
            f"startxref\n{xref}\n%%EOF\n").encode()
    with open(path, "wb") as pdf:
        pdf.write(out)
