#!/usr/bin/env bash
# Installs every Debian package Quillmarsh needs to build, run and test.
# Safe to run again: packages already present are skipped, so a machine that
# has everything costs one dpkg query and no network.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git clang-format
  # engine libraries
  libsdl2-dev libbullet-dev librecast-dev libpugixml-dev nlohmann-json3-dev
  libfreetype-dev fonts-dejavu-core libstb-dev libtinygltf-dev
  libgl-dev libegl-dev libgl1-mesa-dri
  # the music: scores rendered with FluidSynth and the General MIDI bank (tools/music)
  libfluidsynth-dev fluid-soundfont-gm
  # packaging: cpack's Debian package (dpkg-shlibdeps) and the desktop entry's check
  dpkg-dev desktop-file-utils
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # rendering tests without a display
  xvfb xauth x11-utils
  # fuzz targets: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: not root and sudo is missing; install these packages by hand:" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -q; then
  echo "install-deps: 'apt-get update' failed; check the package sources and the network" >&2
  exit 1
fi
if ! "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: 'apt-get install' failed for: ${missing[*]}" >&2
  exit 1
fi

# apt-get may succeed yet leave a package out (a held package, a name that
# resolved to something else): check again so the failure is named here.
still=()
for pkg in "${missing[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || still+=("$pkg")
done
if [[ ${#still[@]} -gt 0 ]]; then
  echo "install-deps: still missing after install: ${still[*]}" >&2
  exit 1
fi
echo "install-deps: done"
