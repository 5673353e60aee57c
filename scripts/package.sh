#!/usr/bin/env bash
# Builds the Debian package vocdesk_<version>_<arch>.deb. Usage: scripts/package.sh [BUILD_DIR]
# Only the two programs and the man pages are built; the package lands in BUILD_DIR.
# Install it with: apt install ./BUILD_DIR/vocdesk_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
for tool in dpkg-deb dpkg-shlibdeps gzip; do
  if ! command -v "$tool" >/dev/null; then
    echo "package: $tool is missing (dpkg-dev); run scripts/bootstrap.sh as root" >&2
    exit 1
  fi
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vocdesk vocdesk-batch vocdesk_manpages
cd "$build"
cpack -G DEB >/dev/null
ls -t "$build"/vocdesk_*.deb | head -n 1
