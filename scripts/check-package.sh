#!/usr/bin/env bash
# Builds the Debian package from a built tree and runs lintian on it; with
# --chroot, also installs it in a clean Debian 12 system made with
# debootstrap (as root; downloads a minimal system from Debian's mirror) and
# runs the installed program there. Run by hand, never by CI.
#   scripts/check-package.sh [build-dir]
#   scripts/check-package.sh --chroot FOLDER [build-dir]
# FOLDER is made if it holds no system yet and is kept for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

chroot_dir=""
if [ "${1:-}" = "--chroot" ]; then
    chroot_dir="$(realpath -m "${2:?--chroot needs a folder}")"
    shift 2
fi
build="$(realpath -m "${1:-build}")"
[ -f "$build/CPackConfig.cmake" ] || { echo "no configured build at $build: build first" >&2; exit 1; }

cmake --build "$build"
rm -f "$build"/deskwand_*.deb "$build"/deskwand-dbgsym_*.ddeb
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/deskwand_*_amd64.deb)"
echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "== lintian"
lintian --display-info "$deb" "$build"/deskwand-dbgsym_*.ddeb && echo "lintian: no error"

[ -n "$chroot_dir" ] || exit 0
[ "$(id -u)" -eq 0 ] || { echo "--chroot needs root" >&2; exit 1; }
if [ ! -x "$chroot_dir/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$chroot_dir" http://deb.debian.org/debian
fi
mount -t proc proc "$chroot_dir/proc"
trap 'umount "$chroot_dir/proc"' EXIT
cp "$deb" "$chroot_dir/tmp/"
in_chroot() { chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp "$@"; }
echo "== apt-get install ./$(basename "$deb") in a clean Debian $(cat "$chroot_dir/etc/debian_version")"
in_chroot apt-get update -qq
in_chroot bash -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$(basename "$deb")"
echo "== deskwand --version"
in_chroot deskwand --version
in_chroot deskwand-handheld --version
echo "== deskwand started with no display server (offscreen), stopped after 5 s"
status=0
in_chroot env QT_QPA_PLATFORM=offscreen HOME=/tmp/home timeout 5 deskwand || status=$?
[ "$status" -eq 124 ] && echo "ran until stopped" || { echo "ended with status $status" >&2; exit 1; }
echo "== the installed desktop entry and metadata"
in_chroot bash -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq desktop-file-utils appstream >/dev/null"
in_chroot desktop-file-validate /usr/share/applications/org.deskwand.Deskwand.desktop &&
    echo "desktop-file-validate: valid"
in_chroot appstreamcli validate --no-net /usr/share/metainfo/org.deskwand.Deskwand.metainfo.xml
in_chroot dpkg -L deskwand
