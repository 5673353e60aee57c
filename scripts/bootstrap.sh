#!/usr/bin/env bash
# Installs, with apt-get, every Debian 12 package that building, running and testing
# vocdesk needs, and only those that are missing.
set -euo pipefail

packages=(qtbase5-dev cmake g++ make libbenchmark-dev xvfb xauth xdotool imagemagick fonts-wqy-microhei
  fonts-noto-cjk dpkg-dev desktop-file-utils lintian appstream python3 clang-14 libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "bootstrap: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "bootstrap: missing packages ${missing[*]}; run as root (or install them) first" >&2
  exit 1
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
