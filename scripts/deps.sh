#!/usr/bin/env bash
# Installs whatever is missing on a Debian 12 machine; does nothing when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config ninja-build git
  libgtest-dev libgmock-dev libbenchmark-dev
  libbrotli-dev nlohmann-json3-dev gperf tzdata libpng-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  xvfb xauth webkit2gtk-driver x11-utils xclip xdotool
  clang libclang-rt-14-dev clang-16 libclang-rt-16-dev
  binutils-mingw-w64-x86-64
  imagemagick librsvg2-bin icnsutils
  libimage-exiftool-perl ffmpeg libheif-examples
  fonts-wqy-microhei fonts-noto-color-emoji
  nodejs npm
)

missing=()
for p in "${packages[@]}"; do
  # node and npm may come from elsewhere than Debian; only ask apt when the command is absent.
  case "$p" in
    nodejs) command -v node >/dev/null && continue ;;
    npm) command -v npm >/dev/null && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Front-end packages, again only when the lock file changed since the last install.
if [[ -f ui/package-lock.json ]]; then
  stamp=ui/node_modules/.velmora-lock-stamp
  sum=$(sha256sum ui/package-lock.json | cut -d' ' -f1)
  if [[ ! -f $stamp || $(cat "$stamp") != "$sum" ]]; then
    (cd ui && npm ci --no-audit --no-fund)
    echo "$sum" >"$stamp"
  fi
fi
if [[ -f tests/window/package-lock.json ]]; then
  stamp=tests/window/node_modules/.velmora-lock-stamp
  sum=$(sha256sum tests/window/package-lock.json | cut -d' ' -f1)
  if [[ ! -f $stamp || $(cat "$stamp") != "$sum" ]]; then
    (cd tests/window && npm ci --no-audit --no-fund)
    echo "$sum" >"$stamp"
  fi
fi
