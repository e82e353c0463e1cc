#!/usr/bin/env bash
# Saves PNGs of the two player windows, playing, under a virtual X display:
# the media player's window and the jukebox's, each as a window and full
# screen. The music folder is made on the spot: songs with tags, covers
# embedded in some and a cover.jpg beside others, and a playlist. Each
# picture is taken from a fresh start in a temporary home, on a private
# session bus, with silent audio: the handheld emulator plays a song of the
# playlist and scans ahead in it; playerctl tells what plays. Builds
# nothing: build first. Usage:
#   scripts/player-screenshots.sh [output folder] [build folder]
# The defaults are data/screenshots/ and build/; SHOT_TRACE=1 in the
# environment traces each step. It writes
#   player-window.png  player-fullscreen.png  jukebox-window.png  jukebox-fullscreen.png
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-data/screenshots}")"
build="$(realpath -m "${2:-build}")"
for program in deskwand deskwand-handheld tests/player/write-test-song; do
    [ -x "$build/$program" ] || { echo "no $program in $build: build first" >&2; exit 1; }
done
for tool in xvfb-run xdotool import convert playerctl dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/install-deps.sh)" >&2; exit 1; }
done
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
music="$work/Music"
mkdir -p "$music/Coastlines" "$music/Nuit Blanche"

# The covers: one album's as a cover.jpg in its folder, the other's
# embedded in each of its songs.
convert -size 600x600 gradient:'#0b3d5c-#3fa7c9' \
    \( -size 600x600 xc:none -fill '#f6d55c' -draw 'circle 420,170 420,110' \) -composite \
    \( -size 600x600 xc:none -fill '#0a2a40' -draw 'polygon 0,600 0,430 150,360 300,420 450,340 600,400 600,600' \) -composite \
    -quality 90 "$music/Coastlines/cover.jpg"
convert -size 600x600 gradient:'#2b1030-#b3385a' \
    \( -size 600x600 xc:none -fill '#f7e7ce' -draw 'circle 300,300 300,120' \) -composite \
    \( -size 600x600 xc:none -fill '#2b1030' -draw 'circle 360,250 360,100' \) -composite \
    -quality 90 "$work/nuit-blanche.jpg"

song() { "$build/tests/player/write-test-song" "$@"; }
song "$music/Coastlines/01 Harbour Lights.wav" "Harbour Lights" "The Tidewater Band" "Coastlines" 214
song "$music/Coastlines/02 Northern Line.wav" "Northern Line" "The Tidewater Band" "Coastlines" 187
song "$music/Coastlines/03 Salt and Stone.wav" "Salt and Stone" "The Tidewater Band" "Coastlines" 243
song "$music/Nuit Blanche/01 Café Noir.wav" "Café Noir" "Les Étoiles" "Nuit Blanche" 236 \
    "$work/nuit-blanche.jpg"
song "$music/Nuit Blanche/02 Minuit.wav" "Minuit" "Les Étoiles" "Nuit Blanche" 198 "$work/nuit-blanche.jpg"
printf '%s\n' "Coastlines/01 Harbour Lights.wav" "Nuit Blanche/01 Café Noir.wav" \
    "Coastlines/03 Salt and Stone.wav" >"$music/Road Trip.m3u"

# One picture: shoot PAGE INDEX VIEW PLAYER TITLE SONG OUTPUT
#   PAGE INDEX  the page's settings name and index (WMP 1, iTunes 2)
#   VIEW        1 shows the window, 3 full screen (the jukebox: maximised)
#   PLAYER      its name on the bus, TITLE the window's title
#   NTH         2 or 3: the playlist's song that plays
shoot() {
    local page="$1" index="$2" view="$3" player="$4" title="$5" nth="$6" file="$7"
    local songs=("" "Harbour Lights" "Café Noir" "Salt and Stone")
    local home="$work/home-$file"
    mkdir -p "$home/.config/Deskwand"
    printf 'XDG_MUSIC_DIR="%s"\n' "$music" >"$home/.config/user-dirs.dirs"
    local port
    # A free port below the range the system hands out to outgoing
    # connections, which a busy machine may take meanwhile.
    port=$(python3 -c '
import random, socket
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
while True:
    port = random.randrange(low // 2, low)
    try:
        socket.socket().bind(("0.0.0.0", port))
        print(port)
        break
    except OSError:
        pass')
    printf '[Options]\nIPSerial=0\nIPPort=%s\nActiveApp%s=1\n%sView=%s\nJukeboxPlayer=builtin\n' \
        "$port" "$index" "$page" "$view" >"$home/.config/Deskwand/Deskwand.conf"
    export SHOT_BUILD="$build" SHOT_PORT="$port" SHOT_PLAYER="$player" SHOT_TITLE="$title" \
        SHOT_OUT="$out/$file" SHOT_VIEW="$view" SHOT_NTH="$nth" \
        SHOT_SONG="${songs[$nth]}"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
        XDG_DATA_HOME="$home/.local/share" DESKWAND_SILENT_AUDIO=1 QT_QPA_PLATFORM=xcb \
        dbus-run-session -- xvfb-run -a -s "-screen 0 1280x720x24 -noreset" bash -c "${SHOT_TRACE:+set -x;}"'
    set -euo pipefail
    # Waits up to $1 tenths of a second for the command after it; says what
    # it waited for when it gives up.
    wait_for() {
        local tenths="$1" what="$2"
        shift 2
        for _ in $(seq 1 "$tenths"); do
            "$@" >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        echo "$what did not happen; the windows shown:" >&2
        xdotool search --onlyvisible --name . getwindowname %@ >&2 || true
        exit 1
    }
    shown() {
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | sed -n 1p)
        [ -n "$id" ] && echo "$id"
    }
    listening() { grep -qi ":$(printf %04X "$SHOT_PORT") 00000000:0000 0A" /proc/net/tcp; }
    on_bus() { playerctl -l | grep -qx "$SHOT_PLAYER"; }
    playing() {
        [ "$(playerctl --player="$SHOT_PLAYER" status)" = Playing ] &&
            [ "$(playerctl --player="$SHOT_PLAYER" metadata title)" = "$SHOT_SONG" ]
    }
    # The handheld'"'"'s steps take 20 s at the most; the jukebox tells no
    # position on the bus, so the end of the scan is known by the clock.
    script_done() { [ "$SECONDS" -ge "$done_at" ]; }

    "$SHOT_BUILD/deskwand" --net-port "$SHOT_PORT" 2>/dev/null &
    pids=$!
    trap "kill \$pids 2>/dev/null || true" EXIT
    # The main window says in its title that it listens.
    listens="Deskwand - listening on port $SHOT_PORT"
    wait_for 300 "the main window \"$listens\"" shown "$listens"
    wait_for 300 "the listening port" listening
    wait_for 300 "the player on the bus" on_bus
    main=$(shown "$listens")

    # The page'"'"'s tab, then the playlist "Road Trip" from its list.
    xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+Tab
    eval "$(xdotool getwindowgeometry --shell "$main")"
    sleep 0.5
    xdotool mousemove --window "$main" $((132 * WIDTH / 236)) $((62 * HEIGHT / 140)) click 1
    sleep 0.5
    xdotool key --clearmodifiers End Return
    sleep 0.5

    # The handheld arrives, starts, skips to the song, scans ahead in it for
    # a while, plays on and stays.
    skips=()
    for _ in $(seq 2 "$SHOT_NTH"); do
        skips+=(--script L --then-wait-ms 1500)
    done
    "$SHOT_BUILD/deskwand-handheld" --connect "127.0.0.1:$SHOT_PORT" \
        --script "\x00" --then-wait-ms 800 --script S --then-wait-ms 1500 "${skips[@]}" --script N --then-wait-ms 15000 --script R --wait-ms 120000 >/dev/null 2>&1 &
    pids="$pids $!"
    done_at=$((SECONDS + 21))
    wait_for 300 "$SHOT_SONG playing" playing
    wait_for 600 "the handheld'"'"'s steps" script_done
    wait_for 100 "$SHOT_SONG playing still" playing
    wait_for 300 "the window \"$SHOT_TITLE\"" shown "$SHOT_TITLE"
    sleep 2  # the progress moves on and the window paints
    if [ "$SHOT_VIEW" = 3 ]; then
        import -window root "$SHOT_OUT"
    else
        import -window "$(shown "$SHOT_TITLE")" "$SHOT_OUT"
    fi
'
    echo "$out/$file"
}

# The media player plays a song with its cover embedded, the jukebox one
# with a cover.jpg beside it.
shoot WMP 1 1 deskwand_player "Deskwand - WMP" 2 player-window.png
shoot WMP 1 3 deskwand_player "Deskwand - WMP" 2 player-fullscreen.png
shoot iTunes 2 1 deskwand_jukebox "Deskwand Jukebox" 3 jukebox-window.png
shoot iTunes 2 3 deskwand_jukebox "Deskwand Jukebox" 3 jukebox-fullscreen.png
