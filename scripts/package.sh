#!/usr/bin/env bash
# Builds the Debian package vocdesk_<version>_<arch>.deb. Usage: scripts/package.sh [BUILD_DIR]
# Only the two programs, the man pages and the changelog are built; the package lands in
# BUILD_DIR. It is then checked as Debian checks it: lintian, appstreamcli on the AppStream
# metadata and desktop-file-validate on the menu entry, both as the package holds them.
# Any error or warning of the three fails the script.
# Install it with: apt install ./BUILD_DIR/vocdesk_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mkdir -p "$build"
build=$(cd "$build" && pwd)
for tool in dpkg-deb dpkg-shlibdeps gzip lintian appstreamcli desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "package: $tool is missing; run scripts/bootstrap.sh as root" >&2
    exit 1
  fi
done
# Configured every time: a build folder made before a target was added learns of it here.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
else
  cmake -S "$root" -B "$build" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vocdesk vocdesk-batch vocdesk_docs
cd "$build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
deb="$build/vocdesk_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
cpack -G DEB >/dev/null
if [ ! -f "$deb" ]; then
  echo "package: cpack did not write $deb" >&2
  exit 1
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
failed=0

echo "== lintian $(basename "$deb")"
# Errors and warnings fail; info tags are shown for the record. (lintian run as root says so
# on stderr; that is no finding.)
lintian --display-info --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) || failed=1

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml || failed=1
# The tree check also finds the menu entry and the icon that the metadata names.
echo "== appstreamcli validate-tree --no-net"
appstreamcli validate-tree --no-net "$unpacked" || failed=1

echo "== desktop-file-validate"
desktop_output=$(desktop-file-validate "$unpacked"/usr/share/applications/*.desktop 2>&1) || failed=1
if [ -n "$desktop_output" ]; then
  echo "$desktop_output"
  failed=1
fi

if [ "$failed" -ne 0 ]; then
  echo "package: $deb fails the checks above" >&2
  exit 1
fi
echo "$deb"
