#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and plays with.
# Idempotent and quiet when everything is already there.
#   bash tools/install-deps.sh          # the desktop build
#   bash tools/install-deps.sh --web    # also the web build and its browser tests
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
# The web build: Emscripten, the tools that unpack and prepare Debian's source packages of its
# libraries (tcl makes SQLite's amalgamation), and headless Chromium for its tests.
web_packages=(emscripten dpkg-dev tcl chromium chromium-driver python3-selenium)
web=false
if [ "${1:-}" = "--web" ]; then
  web=true
  packages+=("${web_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The web libraries come from source packages: apt needs its source lists.
src_list=/etc/apt/sources.list.d/wisprun-debian-src.sources
need_sources=false
if $web && [ -z "$(apt-cache showsrc bullet 2>/dev/null)" ]; then
  need_sources=true
fi
[ ${#missing[@]} -eq 0 ] && ! $need_sources && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
if $need_sources; then
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
