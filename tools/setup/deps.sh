#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine: system packages, the JUCE 8 source tree
# (Debian's source package from the trixie suite, with Debian's patches) and the four open fonts.
# A second run skips what is already in place.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache="$root/.cache"
mkdir -p "$cache"

JUCE_VERSION="8.0.6+ds-2"
JUCE_DIR="$cache/juce"

packages=(g++ make cmake ninja-build pkg-config dpkg-dev xz-utils
          libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
          libfreetype-dev libfontconfig-dev libasound2-dev zlib1g-dev libpng-dev
          libjpeg-dev libflac-dev libvorbis-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth npm clang-format-14)

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages()
{
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    # npm is only needed to fetch the fonts; a machine with its own node/npm keeps it.
    if command -v npm >/dev/null 2>&1; then
        local filtered=()
        for p in "${missing[@]}"; do [ "$p" = npm ] || filtered+=("$p"); done
        missing=("${filtered[@]}")
        [ ${#missing[@]} -eq 0 ] && return 0
    fi
    echo "setup: installing ${missing[*]}"
    sudo_if_needed apt-get update -qq
    DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Fetches Debian's JUCE source package from the trixie suite without touching the system's apt
# configuration: a private sources list whose mirror and key are copied from the machine's own.
fetch_juce()
{
    [ -f "$JUCE_DIR/.version" ] && [ "$(cat "$JUCE_DIR/.version")" = "$JUCE_VERSION" ] && return 0

    local apt="$cache/apt"
    rm -rf "$apt" && mkdir -p "$apt/sources" "$apt/lists/partial"
    local stanza_src=/etc/apt/sources.list.d/debian.sources
    local uri key
    uri=$(awk '/^$/{exit} /^URIs:/{print $2; exit}' "$stanza_src")
    key=$(awk '/^$/{exit} /^Signed-By:/{print $2; exit}' "$stanza_src")
    if [ -z "$uri" ]; then
        echo "setup: no Debian mirror found in $stanza_src" >&2; exit 1
    fi
    {
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: trixie"
        echo "Components: main"
        [ -n "$key" ] && echo "Signed-By: $key"
    } > "$apt/sources/trixie-src.sources"

    local opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt/sources"
                -o "Dir::State::Lists=$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
    apt-get "${opts[@]}" update -qq

    local available
    available=$(apt-cache "${opts[@]}" showsrc juce 2>/dev/null | awk '/^Version:/{print $2}' | sort -u)
    if ! grep -qxF "$JUCE_VERSION" <<<"$available"; then
        echo "setup: JUCE source $JUCE_VERSION is not available; the mirror has: ${available:-nothing}" >&2
        exit 1
    fi

    local work="$cache/juce-src"
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get "${opts[@]}" source -qq "juce=$JUCE_VERSION")
    local tree
    tree=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'juce-*' | head -n 1)
    [ -n "$tree" ] && [ -f "$tree/CMakeLists.txt" ] || { echo "setup: JUCE source tree missing" >&2; exit 1; }
    rm -rf "$JUCE_DIR"
    mv "$tree" "$JUCE_DIR"
    rm -rf "$work"
    echo "$JUCE_VERSION" > "$JUCE_DIR/.version"
    echo "setup: JUCE $JUCE_VERSION in $JUCE_DIR"
}

# The four open fonts the editor embeds, from the npm packages of their Google font families.
# Each file is checked against its SHA-256 before it is placed, and placed whole (copy, then
# rename), so a failed or interrupted run never leaves a wrong or truncated font behind.
fetch_fonts()
(
    local dest="$cache/fonts"
    local list="$root/tools/setup/fonts.txt"
    local ok=1
    while read -r pkg file name sha || [ -n "${pkg:-}" ]; do
        [ -z "$pkg" ] || [ "${pkg:0:1}" = "#" ] && continue
        [ -f "$dest/$name" ] && echo "$sha  $dest/$name" | sha256sum -c --status || ok=0
    done < "$list"
    [ $ok -eq 1 ] && exit 0

    mkdir -p "$dest"
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    while read -r pkg file name sha || [ -n "${pkg:-}" ]; do
        [ -z "$pkg" ] || [ "${pkg:0:1}" = "#" ] && continue
        local unpacked="$tmp/$(echo "$pkg" | tr -c 'A-Za-z0-9.\n' '_')"
        if [ ! -d "$unpacked" ]; then
            local tgz
            tgz=$(cd "$tmp" && npm pack --silent "$pkg" < /dev/null | tail -n 1) \
                || { echo "setup: npm pack $pkg failed" >&2; exit 1; }
            mkdir -p "$unpacked"
            tar -xzf "$tmp/$tgz" -C "$unpacked"
        fi
        local src="$unpacked/package/$file"
        [ -f "$src" ] || { echo "setup: $pkg has no $file" >&2; exit 1; }
        echo "$sha  $src" | sha256sum -c --status \
            || { echo "setup: checksum mismatch for $pkg $file" >&2; exit 1; }
        cp "$src" "$dest/.$name.part"
        mv -f "$dest/.$name.part" "$dest/$name"
    done < "$list"
    echo "setup: fonts in $dest"
)

install_packages
fetch_juce
[ -f "$root/tools/setup/fonts.txt" ] && fetch_fonts
exit 0
