#!/usr/bin/env bash
# `cmake --install` puts a program that starts on its installed data: the program, its sound module
# and every data file it reads (kShippedDataFiles) in <prefix>/lib/morvena, a link to it in
# <prefix>/bin, and a desktop entry that names the installed program and its icon. The installed
# folder is then made read-only, as under /usr, and the program is started from the link, offscreen,
# with settings of its own: it must paint its first sūtra and remember the installed folder as its
# data folder. The prefix has a blank in its name, which the desktop entry must quote.
#   install_test.sh <build folder>
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}

prefix="$scratch/installed here"
cmake --install "$build" --prefix "$prefix" >/dev/null
program_dir="$prefix/lib/morvena"
[ -x "$program_dir/morvena" ] || fail "no program in $program_dir"
[ -f "$program_dir/libmorvena_sound.so" ] || fail "no sound module in $program_dir"
names=$(sed -n '/kShippedDataFiles = {/,/};/p' "$source_dir/src/corpus/data_paths.h" | grep -o '"[^"]*"' | tr -d '"')
[ -n "$names" ] || fail "no data files named in src/corpus/data_paths.h"
for name in $names; do
  [ -s "$program_dir/$name" ] || fail "$name is not installed in $program_dir"
done
[ "$(readlink -f "$prefix/bin/morvena")" = "$(readlink -f "$program_dir/morvena")" ] ||
  fail "$prefix/bin/morvena does not lead to the installed program"
for doc in README.md LICENSE-vidyut.md; do
  [ -s "$prefix/share/doc/morvena/$doc" ] || fail "the data's $doc is not installed"
done

desktop="$prefix/share/applications/morvena.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
grep -qxF "Exec=\"$prefix/bin/morvena\"" "$desktop" || fail "the desktop entry does not start the installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ "$icon" = "$prefix/share/icons/hicolor/scalable/apps/morvena.svg" ] && [ -s "$icon" ] ||
  fail "the desktop entry's icon $icon is not installed"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi

chmod -R a-w "$prefix"
home="$scratch/home"
mkdir -p "$home" "$scratch/runtime" "$scratch/tmp"
chmod 700 "$scratch/runtime"
cd "$scratch"
status=0
# Only what the run needs, so the user's own settings cannot lead it to another data folder; the
# sanitizers' options of a sanitized build pass through.
env -i PATH="$PATH" ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen MORVENA_STARTUP_PROBE=1 \
  timeout 60 "$prefix/bin/morvena" >"$scratch/output" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status: $(cat "$scratch/output")"
grep -q "^startup-probe first_sutra_ms=" "$scratch/output" ||
  fail "the installed program painted no sūtra: $(cat "$scratch/output")"
ini="$home/config/Morvena/rurire.ini"
[ -f "$ini" ] || fail "no $ini"
dir=$(sed -n 's/^Dir=//p' "$ini" | tr -d '\r')
[ "$(readlink -f "$dir")" = "$(readlink -f "$program_dir")" ] ||
  fail "the data folder is not the installed one: $(cat "$ini")"
