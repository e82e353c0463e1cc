#!/usr/bin/env bash
# Saves a PNG of a slide show window under a virtual X display: an .odp
# deck with a picture, coloured shapes and text, opened with --open,
# started from the handheld emulator and drawn through LibreOffice's PDF
# export. Builds nothing: build first. Usage:
#   scripts/slide-screenshot.sh [output.png] [build folder]
# The defaults are build/slide.png and build/.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/slide.png}")"
build="$(realpath -m "${2:-build}")"
[ -x "$build/deskwand" ] || { echo "no program in $build: build first" >&2; exit 1; }
command -v soffice >/dev/null || { echo "LibreOffice (soffice) is needed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/Deskwand"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[Options]\nIPSerial=0\nIPPort=%s\nActiveApp0=1\n' "$port" \
    >"$work/home/.config/Deskwand/Deskwand.conf"

# A picture of the deck's own: a gradient with a plasma cloud on it.
convert -size 640x400 gradient:'#1b3a6b-#4aa3df' \( -size 640x400 plasma:fractal -blur 0x6 \) \
    -compose overlay -composite "$work/picture.png"
python3 - "$work" <<'PY'
import sys, zipfile
work = sys.argv[1]
ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" '
      'xmlns:xlink="http://www.w3.org/1999/xlink" '
      'xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"')
def fill(name, colour):
    return (f'<style:style style:name="{name}" style:family="graphic"><style:graphic-properties '
            f'draw:fill="solid" draw:fill-color="{colour}" draw:stroke="none"/></style:style>')
content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content {ns} office:version="1.2">'
    '<office:automatic-styles>'
    '<style:style style:name="bg" style:family="drawing-page"><style:drawing-page-properties '
    'draw:fill="solid" draw:fill-color="#fdf6e3"/></style:style>'
    '<style:style style:name="clear" style:family="graphic"><style:graphic-properties '
    'draw:fill="none" draw:stroke="none"/></style:style>'
    + fill("orange", "#e8772e") + fill("teal", "#2a9d8f") + fill("plum", "#8e5ea2") +
    '<style:style style:name="big" style:family="paragraph"><style:text-properties '
    'fo:font-size="40pt" fo:font-weight="bold" fo:color="#1b3a6b"/></style:style>'
    '<style:style style:name="body" style:family="paragraph"><style:text-properties '
    'fo:font-size="22pt" fo:color="#333333"/></style:style>'
    '</office:automatic-styles><office:body><office:presentation>'
    '<draw:page draw:name="Results" draw:style-name="bg" draw:master-page-name="Default">'
    '<draw:frame draw:style-name="clear" presentation:class="title" svg:x="1.5cm" svg:y="1cm" svg:width="25cm" svg:height="3cm">'
    '<draw:text-box><text:p text:style-name="big">Quarterly results</text:p></draw:text-box></draw:frame>'
    '<draw:frame svg:x="1.5cm" svg:y="4.5cm" svg:width="14cm" svg:height="8.75cm">'
    '<draw:image xlink:href="Pictures/picture.png" xlink:type="simple" xlink:show="embed" '
    'xlink:actuate="onLoad"/></draw:frame>'
    '<draw:rect draw:style-name="orange" svg:x="17cm" svg:y="9.25cm" svg:width="2.5cm" svg:height="4cm"/>'
    '<draw:rect draw:style-name="teal" svg:x="20cm" svg:y="7.25cm" svg:width="2.5cm" svg:height="6cm"/>'
    '<draw:rect draw:style-name="plum" svg:x="23cm" svg:y="5cm" svg:width="2.5cm" svg:height="8.25cm"/>'
    '<draw:frame draw:style-name="clear" svg:x="16.5cm" svg:y="13.5cm" svg:width="10cm" svg:height="1.5cm"><draw:text-box>'
    '<text:p text:style-name="body">Up in every region</text:p></draw:text-box></draw:frame>'
    '</draw:page></office:presentation></office:body></office:document-content>')
manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest '
    'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
    '<manifest:file-entry manifest:full-path="/" '
    'manifest:media-type="application/vnd.oasis.opendocument.presentation"/>'
    '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
    '<manifest:file-entry manifest:full-path="Pictures/picture.png" manifest:media-type="image/png"/>'
    '</manifest:manifest>')
with zipfile.ZipFile(f"{work}/talk.odp", "w") as deck:
    deck.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.presentation")
    deck.writestr("META-INF/manifest.xml", manifest)
    deck.writestr("content.xml", content)
    deck.write(f"{work}/picture.png", "Pictures/picture.png")
PY

export SHOT_OUT="$out" SHOT_BUILD="$build" SHOT_WORK="$work" SHOT_PORT="$port"
HOME="$work/home" XDG_CACHE_HOME="$work/cache" xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash -c '
    set -euo pipefail
    "$SHOT_BUILD/deskwand" --net-port "$SHOT_PORT" --open "$SHOT_WORK/talk.odp" &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    for _ in $(seq 1 100); do
        python3 -c "import socket,sys; socket.create_connection((\"127.0.0.1\", $SHOT_PORT)).close()" \
            2>/dev/null && break
        sleep 0.1
    done
    # Start from the handheld, then wait for the export to reach the cache.
    "$SHOT_BUILD/deskwand-handheld" --connect "127.0.0.1:$SHOT_PORT" \
        --script "\x00" --then-wait-ms 500 --script S --wait-ms 500 >/dev/null
    for _ in $(seq 1 300); do
        ls "$XDG_CACHE_HOME"/deskwand/slides/*.pdf >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 1  # let it draw and paint
    import -window root "$SHOT_OUT"
'
echo "$out"
