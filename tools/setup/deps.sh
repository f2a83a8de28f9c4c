#!/usr/bin/env bash
# Installs what the build and its tests need on a Debian 12 machine (Ardour among them, which
# hosts the plug-in in tests/daw): system packages, the JUCE 8 source tree
# (Debian's source package from the trixie suite, with Debian's patches and ours from
# tools/setup/juce-patches) and the four open fonts. A second run skips what is already in place.
#
# One line per phase; the output of apt, dpkg and patch goes to .cache/setup.log, whose last lines
# are shown when a step fails. A run with nothing to do leaves the last run's log as it is. QUARN_APT_DIR points the mirror lookup at another apt folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache="$root/.cache"
mkdir -p "$cache"
log="$cache/setup.log"

# The Debian revision may move on (a point release or security rebuild); the upstream version may not.
JUCE_UPSTREAM="8.0.6"
JUCE_MIN_VERSION="8.0.6+ds-2"
JUCE_DIR="$cache/juce"
JUCE_PATCHES="$root/tools/setup/juce-patches"

packages=(g++ make cmake ninja-build pkg-config dpkg-dev xz-utils patch ca-certificates
          libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev
          libfreetype-dev libfontconfig-dev libasound2-dev zlib1g-dev libpng-dev
          libjpeg-dev libflac-dev libvorbis-dev
          libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth npm clang-format-14
          ardour openbox xdotool x11-utils xterm imagemagick)

say() { echo "setup: $*"; }

log_step()
{
    if [ -z "${log_started:-}" ]; then
        : > "$log"
        log_started=1
    fi
    echo "== $(date '+%F %T') $*" >> "$log"
}

fail()
{
    echo "setup: $*" >&2
    if [ -n "${log_started:-}" ] && [ -s "$log" ]; then
        echo "setup: last lines of $log:" >&2
        tail -n 25 "$log" | sed 's/^/    /' >&2
    fi
    exit 1
}

# Whatever else stops the script says where, rather than ending it silently.
set -E
trap 'fail "stopped at line $LINENO of tools/setup/deps.sh (exit $?)"' ERR

as_root()
{
    if [ "$(id -u)" -eq 0 ]; then
        env "$@"
    else
        sudo env "$@"
    fi
}

# Logs apt's output and turns its status lines into a short progress line on the terminal.
apt_progress()
{
    awk -v logfile="$log" '
        /^(dl|pm)status:/ {
            split($0, f, ":")
            phase = (f[1] == "dlstatus") ? "download" : "install"
            if (phase != shown) { printf " %s", phase; shown = phase; step = 0 }
            while (f[3] >= step + 25) { step += 25; printf " %d%%", step }
            fflush()
            next
        }
        { print >> logfile; fflush(logfile) }
        END { if (shown != "") print " done" }'
}

install_packages()
{
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    # npm is only needed to fetch the fonts; a machine with its own node/npm keeps it.
    if command -v npm >/dev/null 2>&1; then
        local filtered=()
        for p in "${missing[@]}"; do [ "$p" = npm ] || filtered+=("$p"); done
        missing=("${filtered[@]}")
    fi
    if [ ${#missing[@]} -eq 0 ]; then
        say "packages: all present"
        return 0
    fi

    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 \
            || fail "packages: ${missing[*]} missing; installing them needs root or sudo"
        sudo -v || fail "packages: sudo refused; install as root: ${missing[*]}"
    fi
    say "packages: installing ${#missing[@]} and what they need (a few minutes on a fresh machine; log: $log)"
    log_step "apt-get install ${missing[*]}"
    as_root DEBIAN_FRONTEND=noninteractive apt-get update 2>&1 | apt_progress \
        || fail "packages: apt-get update failed"
    printf 'setup: packages:'
    as_root DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        -o APT::Status-Fd=1 "${missing[@]}" 2>&1 | apt_progress \
        || { echo; fail "packages: apt-get install failed"; }
}

patch_set()
{
    [ -d "$JUCE_PATCHES" ] || return 0
    find "$JUCE_PATCHES" -maxdepth 1 -type f -name '*.patch' | LC_ALL=C sort
}

# The patch set as one word: "none" without patches, so a tree fetched before patches existed
# counts as unpatched rather than unknown.
patch_set_hash()
{
    local files
    files=$(patch_set)
    if [ -z "$files" ]; then
        echo none
        return
    fi
    while IFS= read -r f; do
        basename "$f"
        cat "$f"
    done <<<"$files" | sha256sum | cut -d' ' -f1
}

acceptable_juce_version()
{
    [ "${1%%+*}" = "$JUCE_UPSTREAM" ] && dpkg --compare-versions "$1" ge "$JUCE_MIN_VERSION"
}

# Fetches Debian's JUCE source package from the trixie suite without touching the system's apt
# configuration: a private sources list whose mirror and key are copied from the machine's own.
fetch_juce()
{
    local wanted_patches have_version have_patches
    wanted_patches=$(patch_set_hash)
    have_version=$(cat "$JUCE_DIR/.version" 2>/dev/null || true)
    have_patches=$(cat "$JUCE_DIR/.patches" 2>/dev/null || echo none)
    if [ -n "$have_version" ] && acceptable_juce_version "$have_version" && [ "$have_patches" = "$wanted_patches" ]; then
        say "JUCE: $have_version in place"
        return 0
    fi

    local mirror uri key
    mirror=$("$root/tools/setup/debian-mirror.sh") || exit 1
    uri=${mirror%%$'\t'*}
    key=${mirror#*$'\t'}
    say "JUCE: fetching Debian's source package from $uri (log: $log)"
    log_step "JUCE source package from $uri"

    local apt="$cache/apt"
    rm -rf "$apt" && mkdir -p "$apt/sources" "$apt/lists/partial"
    {
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: trixie"
        echo "Components: main"
        [ -z "$key" ] || echo "Signed-By: $key"
    } > "$apt/sources/trixie-src.sources"

    local opts=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$apt/sources"
                -o "Dir::State::Lists=$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=)
    apt-get "${opts[@]}" update >> "$log" 2>&1 || fail "JUCE: reading the source index from $uri failed"

    local version="" v
    while read -r v; do
        acceptable_juce_version "$v" || continue
        if [ -z "$version" ] || dpkg --compare-versions "$v" gt "$version"; then
            version=$v
        fi
    done < <(apt-cache "${opts[@]}" showsrc juce 2>/dev/null | awk '/^Version:/{print $2}' | sort -u)
    if [ -z "$version" ]; then
        local available
        available=$(apt-cache "${opts[@]}" showsrc juce 2>/dev/null | awk '/^Version:/{print $2}' | sort -u | xargs)
        fail "JUCE: no source package of JUCE $JUCE_UPSTREAM ($JUCE_MIN_VERSION or a later revision) at $uri; it has: ${available:-nothing}"
    fi
    if [ "$version" = "$JUCE_MIN_VERSION" ]; then
        say "JUCE: taking $version"
    else
        say "JUCE: taking $version (a later Debian revision than $JUCE_MIN_VERSION)"
    fi

    local work="$cache/juce-src"
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && apt-get "${opts[@]}" source "juce=$version") >> "$log" 2>&1 \
        || fail "JUCE: downloading the source package juce=$version failed"
    local tree
    tree=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'juce-*' | head -n 1)
    [ -n "$tree" ] && [ -f "$tree/CMakeLists.txt" ] || fail "JUCE: the source package holds no JUCE tree"

    local patches
    patches=$(patch_set)
    if [ -n "$patches" ]; then
        say "JUCE: applying $(wc -l <<<"$patches") patch(es) from tools/setup/juce-patches"
        while IFS= read -r p; do
            echo "patch -p1 < $p" >> "$log"
            patch -p1 --forward --batch --no-backup-if-mismatch -d "$tree" < "$p" >> "$log" 2>&1 \
                || fail "JUCE: $(basename "$p") does not apply to JUCE $version"
        done <<<"$patches"
    fi

    # A tree replacing an older one gets new times throughout, so every file the patches stop
    # changing is rebuilt too (an unpacked file keeps its old time from the archive).
    if [ -d "$JUCE_DIR" ]; then
        find "$tree" -type f -exec touch {} +
    fi
    echo "$version" > "$tree/.version"
    echo "$wanted_patches" > "$tree/.patches"
    rm -rf "$JUCE_DIR"
    mv "$tree" "$JUCE_DIR"
    rm -rf "$work"
    say "JUCE: $version in $JUCE_DIR"
}

# The four open fonts the editor embeds, from the npm packages of their Google font families.
# Each file is checked against its SHA-256 before it is placed, and placed whole (copy, then
# rename), so a failed or interrupted run never leaves a wrong or truncated font behind.
fetch_fonts()
(
    local dest="$cache/fonts"
    local list="$root/tools/setup/fonts.txt"
    local ok=1 count=0
    while read -r pkg file name sha || [ -n "${pkg:-}" ]; do
        [ -z "$pkg" ] || [ "${pkg:0:1}" = "#" ] && continue
        count=$((count + 1))
        [ -f "$dest/$name" ] && echo "$sha  $dest/$name" | sha256sum -c --status || ok=0
    done < "$list"
    if [ $ok -eq 1 ]; then
        say "fonts: in place"
        exit 0
    fi

    say "fonts: fetching $count fonts from the npm registry"
    log_step "npm pack of the fonts"
    mkdir -p "$dest"
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    while read -r pkg file name sha || [ -n "${pkg:-}" ]; do
        [ -z "$pkg" ] || [ "${pkg:0:1}" = "#" ] && continue
        local unpacked="$tmp/$(echo "$pkg" | tr -c 'A-Za-z0-9.\n' '_')"
        if [ ! -d "$unpacked" ]; then
            local tgz
            if ! tgz=$(cd "$tmp" && npm pack --loglevel=error "$pkg" < /dev/null 2> "$tmp/npm.err" | tail -n 1); then
                cat "$tmp/npm.err" >> "$log"
                echo "setup: fonts: npm pack $pkg failed; npm says:" >&2
                # Without the stack trace and the error object's dump that follow npm's message.
                grep -Ev '^npm (ERR!|error) +(at |[a-z]+: |[{}])' "$tmp/npm.err" | head -n 12 | sed 's/^/    /' >&2
                exit 1
            fi
            mkdir -p "$unpacked"
            tar -xzf "$tmp/$tgz" -C "$unpacked"
        fi
        local src="$unpacked/package/$file"
        [ -f "$src" ] || { echo "setup: fonts: $pkg has no $file" >&2; exit 1; }
        echo "$sha  $src" | sha256sum -c --status \
            || { echo "setup: fonts: checksum mismatch for $pkg $file" >&2; exit 1; }
        cp "$src" "$dest/.$name.part"
        mv -f "$dest/.$name.part" "$dest/$name"
    done < "$list"
    say "fonts: in $dest"
)

install_packages
fetch_juce
if [ -f "$root/tools/setup/fonts.txt" ]; then
    fetch_fonts || exit 1
fi
exit 0
