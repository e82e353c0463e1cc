"""A generated .pptx deck: numbered slides with a title, a body and notes."""

import zipfile
from xml.sax.saxutils import escape

_P = "http://schemas.openxmlformats.org/presentationml/2006/main"
_A = "http://schemas.openxmlformats.org/drawingml/2006/main"
_R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
_REL = "http://schemas.openxmlformats.org/package/2006/relationships"


def _shape(shape_id, placeholder, text):
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{shape_id}" name="s{shape_id}"/><p:cNvSpPr/>'
            f'<p:nvPr><p:ph type="{placeholder}"/></p:nvPr></p:nvSpPr><p:spPr/>'
            f'<p:txBody><a:bodyPr/><a:p><a:r><a:t>{text}</a:t></a:r></a:p></p:txBody></p:sp>')


def _part(root, shapes):
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<p:{root} xmlns:a="{_A}" xmlns:p="{_P}" xmlns:r="{_R}"><p:cSld><p:spTree>'
            f'<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            f'<p:grpSpPr/>{shapes}</p:spTree></p:cSld></p:{root}>')


def _relationships(entries):
    rows = "".join(f'<Relationship Id="{i}" Type="{t}" Target="{target}"/>'
                   for i, t, target in entries)
    return f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{_REL}">{rows}</Relationships>'


def write_deck(path, slides, notes=None):
    """notes(n), when given, is the notes text of slide n (XML-escaped here)."""
    doc = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as deck:
        deck.writestr("[Content_Types].xml",
                      '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/'
                      'package/2006/content-types"/>')
        deck.writestr("_rels/.rels",
                      _relationships([("rId1", doc + "officeDocument", "ppt/presentation.xml")]))
        ids = "".join(f'<p:sldId id="{256 + n}" r:id="rId{n}"/>' for n in range(1, slides + 1))
        deck.writestr("ppt/presentation.xml",
                      f'<?xml version="1.0"?><p:presentation xmlns:p="{_P}" xmlns:r="{_R}">'
                      f'<p:sldIdLst>{ids}</p:sldIdLst></p:presentation>')
        deck.writestr("ppt/_rels/presentation.xml.rels", _relationships(
            [(f"rId{n}", doc + "slide", f"slides/slide{n}.xml") for n in range(1, slides + 1)]))
        for n in range(1, slides + 1):
            deck.writestr(f"ppt/slides/slide{n}.xml",
                          _part("sld", _shape(2, "title", f"Slide {n}") +
                                _shape(3, "body", f"Point {n}")))
            deck.writestr(f"ppt/slides/_rels/slide{n}.xml.rels", _relationships(
                [("rId1", doc + "notesSlide", f"../notesSlides/notesSlide{n}.xml")]))
            deck.writestr(f"ppt/notesSlides/notesSlide{n}.xml",
                          _part("notes", _shape(2, "body", escape(
                              notes(n) if notes else f"Notes for slide {n}"))))
