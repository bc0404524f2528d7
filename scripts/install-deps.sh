#!/usr/bin/env bash
# Installs every Debian 12 package that Zelvanor, its tests and its benchmarks need.
# Run it first on a fresh machine (as root, or as a user with sudo): it also installs make.
# Idempotent: installs only what is missing, and refreshes the package index only then.
set -euo pipefail

packages=(
  # compiler tools
  build-essential make cmake ninja-build pkg-config ccache git
  # toolkit, OpenGL and sound
  libwxgtk3.2-dev libglu1-mesa-dev libgl-dev libsdl1.2-dev libsdl-mixer1.2-dev
  # GIF decoding
  libgif-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # libFuzzer targets of the file loaders (clang with its runtime libraries)
  clang libclang-rt-dev
  xvfb xauth mesa-utils
  # desktop session tests: a window manager, real X input, window properties
  openbox xdotool x11-utils
  # the check of the scene file type: the MIME database, its reader, an XML checker
  shared-mime-info libglib2.0-bin libxml2-utils
  # memory checking of long fuzzing runs (scripts/fuzz.sh)
  valgrind
  # independent checkers of exported files
  ghostscript python3-pil netpbm imagemagick python3-yaswfp
  # locale sources: file tests make a locale with a decimal comma
  locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package index yet: read one before asking for anything.
if ! compgen -G '/var/lib/apt/lists/*_Packages*' > /dev/null; then
  $SUDO apt-get update
fi
# Try from the present index first; refresh it only when that fails.
if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
