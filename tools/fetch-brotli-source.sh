#!/bin/sh
# Brings Debian's brotli source package into $1 (a folder of the Windows build), unpacked with
# Debian's patches, for the Windows build's decoder. The system's apt configuration is left alone:
# a private source list (the system's Debian sources, as deb-src) and private package lists live
# in $1/apt. The unpacked tree is $1/brotli-<version>; its path is printed on the last line.
set -eu
dest=$1
mkdir -p "$dest/apt/lists/partial"
dest=$(cd "$dest" && pwd)
existing=$(find "$dest" -maxdepth 1 -type d -name 'brotli-*' | head -n 1)
if [ -n "$existing" ] && [ -f "$existing/c/include/brotli/decode.h" ]; then
  echo "$existing"
  exit 0
fi

list="$dest/apt/sources.list"
: >"$list"
# One-line and deb822 system sources, turned into source entries.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' "$f" >>"$list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
    "$f" >"$dest/apt/$(basename "$f")"
done

set -- -o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts="$dest/apt" \
  -o Dir::State::Lists="$dest/apt/lists" -o Dir::Cache="$dest/apt/cache" \
  -o APT::Sandbox::User="$(id -un)" -o Debug::NoLocking=1 -qq
mkdir -p "$dest/apt/cache"
apt-get "$@" update >&2
cd "$dest"
apt-get "$@" source brotli >&2
find "$dest" -maxdepth 1 -type d -name 'brotli-*' | head -n 1
