#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
if [[ -x build/src/main/velmora ]]; then
  exec build/src/main/velmora
fi
echo "Velmora's back end is built, but the window is not there yet: there is no program to start." >&2
exit 1
