#!/usr/bin/env bash
# Installs a built game the two ways a player gets it and runs it from a
# folder that has nothing of the game in it:
#   install BUILD_DIR   cmake --install into a temporary prefix
#   deb BUILD_DIR       cpack -G DEB, then the package's files unpacked into a temporary root
# Each checks the installed files (executable, content, desktop entry, icon)
# and runs `quillmarsh --headless --frames 60`, on its own and into the
# battle, with its data in the temporary folder; any error line fails it.
# ctest runs both (tests/packaging).
set -euo pipefail

mode=${1:-}
build=${2:-}
if [[ "$mode" != install && "$mode" != deb ]] || [[ ! -f "$build/CMakeCache.txt" ]]; then
  echo "usage: check-package.sh install|deb BUILD_DIR (a configured and built build folder)" >&2
  exit 2
fi
build=$(cd "$build" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/qm-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "check-package ($mode): $*" >&2
  exit 1
}

if [[ "$mode" == install ]]; then
  prefix="$work/prefix"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
  }
else
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
  }
  debs=("$work"/deb/quillmarsh_*.deb)
  [[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "cpack made no quillmarsh_*.deb in $work/deb"
  deb=${debs[0]}
  [[ "$(dpkg-deb -f "$deb" Package)" == quillmarsh ]] || fail "the package is not named quillmarsh"
  depends=$(dpkg-deb -f "$deb" Depends)
  for needed in libsdl2 libfreetype fonts-dejavu-core; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
  done
  dpkg-deb -x "$deb" "$work/root"
  prefix="$work/root/usr"
fi

for file in bin/quillmarsh share/quillmarsh/content/XML/MainConfigs.xml share/quillmarsh/content/Audio/music_battle.wav \
  share/quillmarsh/content/Audio/music_menu.wav share/applications/quillmarsh.desktop \
  share/icons/hicolor/256x256/apps/quillmarsh.png; do
  [[ -f "$prefix/$file" ]] || fail "$file is not installed"
done
[[ -x "$prefix/bin/quillmarsh" ]] || fail "bin/quillmarsh is not executable"
# The window shows the icon it reads from its content; the menus must show the same picture.
cmp -s "$prefix/share/icons/hicolor/256x256/apps/quillmarsh.png" "$prefix/share/quillmarsh/content/UI/Quillmarsh.png" ||
  fail "the installed icon is not the picture the window shows (content/UI/Quillmarsh.png)"
[[ ! -e "$prefix/bin/content" ]] || fail "content was installed beside the executable, so the installed place goes untested"
desktop-file-validate "$prefix/share/applications/quillmarsh.desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=quillmarsh' "$prefix/share/applications/quillmarsh.desktop" || fail "the desktop entry does not run quillmarsh"

# From a folder with nothing of the game in it, with the save kept in the temporary folder.
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere" "$work/data" "$work/home"
for scene in "" battle_scene; do
  args=(--headless --frames 60)
  [[ -n "$scene" ]] && args+=(--scene "$scene")
  log="$work/run${scene:+-$scene}.log"
  if ! (cd "$elsewhere" && HOME="$work/home" XDG_DATA_HOME="$work/data" "$prefix/bin/quillmarsh" "${args[@]}") \
    >"$log" 2>&1; then
    cat "$log" >&2
    fail "quillmarsh ${args[*]} failed"
  fi
  if grep -q '^\[error\]' "$log"; then
    grep '^\[error\]' "$log" >&2
    fail "quillmarsh ${args[*]} logged errors"
  fi
done
[[ -f "$work/data/quillmarsh/Quillmarsh.json" ]] || fail "the run wrote no save into its data folder"
echo "check-package ($mode): installed and ran from $elsewhere"
