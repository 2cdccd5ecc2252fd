#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and plays with.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libbullet-dev
  libsdl2-dev libepoxy-dev libimgui-dev libstb-dev
  libopenal-dev libsndfile1-dev
  nlohmann-json3-dev libsqlite3-dev sqlite3
  libcurl4-openssl-dev ca-certificates libpugixml-dev
  fonts-dejavu-core
  xvfb xauth xdotool python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
