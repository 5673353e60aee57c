#!/usr/bin/env bash
# Installs what is missing, builds, and starts vocdesk on its shipped data
# (under xvfb-run when there is no display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/bootstrap.sh"
bash "$root/scripts/build.sh" "$root/build"
cd "$root/build/bin"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting vocdesk under xvfb-run (a virtual X server, nothing is shown)"
  exec xvfb-run -a -s '-screen 0 1920x1080x24' ./vocdesk "$@"
fi
exec ./vocdesk "$@"
