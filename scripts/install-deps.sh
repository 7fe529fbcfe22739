#!/usr/bin/env bash
# Installs the Debian packages the client, its tools and its tests need. Safe to run again.
# lld: the faster linker; xvfb, xdotool, x11-apps (xwd): the window smoke test; cairo, LAME and libvorbis:
# the placeholder art generator (pictures, .mp3 and .ogg sounds); tesseract with its Simplified Chinese
# data: the test that reads the drawn labels back.
set -euo pipefail

pkgs=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev zlib1g-dev libsodium-dev libzip-dev
  libutfcpp-dev libcli11-dev libcpp-httplib-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei python3 openssl
  libcairo2-dev libmp3lame-dev libvorbis-dev
  tesseract-ocr tesseract-ocr-chi-sim
  lld
  xvfb xdotool x11-apps
)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
