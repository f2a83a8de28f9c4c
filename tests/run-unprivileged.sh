#!/bin/sh
# Runs a test binary with its arguments as an unprivileged user when started as root (from a
# private copy, since the build folder need not be open to that user); as any other user, runs
# it directly.
set -eu
binary=$1
shift

if [ "$(id -u)" -ne 0 ]; then
    exec "$binary" "$@"
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
copy="$dir/$(basename "$binary")"
cp "$binary" "$copy"
chmod 755 "$dir" "$copy"
setpriv --reuid=65534 --regid=65534 --clear-groups "$copy" "$@"
