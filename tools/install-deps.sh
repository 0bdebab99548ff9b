#!/usr/bin/env bash
# Installs the Debian packages Nightmoth needs, only those that are missing.
# libfreetype-dev and fonts-ipafont-gothic serve only the sample-data builder
# (tools/make_sample_data), which renders the bitmap-font sheets from the font.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libpixman-1-dev libpng-dev zlib1g-dev libjpeg-dev libogg-dev libvorbis-dev
  googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick
  libfreetype-dev fonts-ipafont-gothic)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
