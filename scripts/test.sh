#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build, then
# once more in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/bootstrap.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/vocdesk-xdg-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

echo "== sanitizer build (address, undefined) =="
# The Debian package is built and checked once, in the normal build.
bash "$root/scripts/build.sh" "$root/build-asan" -DVOCDESK_BUILD_BENCH=OFF \
  -DVOCDESK_PACKAGE_TEST=OFF -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j2)

echo "== build =="
bash "$root/scripts/build.sh" "$root/build"
cd "$root/build"
ctest --output-on-failure -j2
