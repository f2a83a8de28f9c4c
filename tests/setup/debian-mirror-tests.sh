#!/usr/bin/env bash
# Runs tools/setup/debian-mirror.sh against apt folders written into a temporary folder, one row
# of the table per layout: the files to write, then the line it must print or "none" when it must
# fail with its message.
set -uo pipefail

script="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/setup/debian-mirror.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

keyring="$tmp/debian-archive-keyring.gpg"
: > "$keyring"

mirror=http://mirror.example/debian
security=http://mirror.example/debian-security
own=/usr/share/keyrings/own.gpg
tab=$'\t'

# Each row: name | expected output | then file:content pairs; "\n" in content is a new line.
rows=(
    "deb822 with Signed-By|$mirror$tab$own|sources.list.d/debian.sources:Types: deb\nURIs: $mirror\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: $own\n"
    "deb822 without Signed-By takes the archive keyring|$mirror$tab$keyring|sources.list.d/debian.sources:Types: deb\nURIs: $mirror\nSuites: bookworm\nComponents: main\n"
    "deb822 field names in any case, last stanza without a blank line|$mirror$tab$own|sources.list.d/debian.sources:types: deb\nuris: $mirror/\nsuites: bookworm\ncomponents: main contrib\nsigned-by: $own"
    "deb822 security stanza first, main mirror after|$mirror$tab$keyring|sources.list.d/debian.sources:Types: deb\nURIs: $security\nSuites: bookworm-security\nComponents: main\n\nTypes: deb\nURIs: $mirror\nSuites: bookworm\nComponents: main\n"
    "deb822 inline key takes the archive keyring|$mirror$tab$keyring|sources.list.d/debian.sources:Types: deb\nURIs: $mirror\nSuites: bookworm\nComponents: main\nSigned-By:\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n -----END PGP PUBLIC KEY BLOCK-----\n"
    "classic sources.list as the installer writes it|$mirror$tab$keyring|sources.list:#deb cdrom:[Debian GNU/Linux 12.5.0]/ bookworm main\n\ndeb $mirror/ bookworm main non-free-firmware\ndeb-src $mirror/ bookworm main non-free-firmware\n\ndeb $security bookworm-security main\n"
    "classic line with signed-by among other options|$mirror$tab$own|sources.list:deb [arch=amd64 signed-by=$own] $mirror bookworm main\n"
    "classic line with spaced options without signed-by|$mirror$tab$keyring|sources.list:deb [ arch=amd64 ] $mirror bookworm main\n"
    "classic .list in sources.list.d|$mirror$tab$own|sources.list.d/debian.list:  deb [signed-by=$own] $mirror trixie main # pinned\n"
    "both: sources.list comes before sources.list.d|$mirror$tab$keyring|sources.list:deb $mirror bookworm main\n|sources.list.d/debian.sources:Types: deb\nURIs: http://other.example/debian\nSuites: bookworm\nComponents: main\nSigned-By: $own\n"
    "both: .list and .sources in sources.list.d in name order|$mirror$tab$own|sources.list.d/a.sources:Types: deb\nURIs: $mirror\nSuites: bookworm\nComponents: main\nSigned-By: $own\n|sources.list.d/b.list:deb http://other.example/debian bookworm main\n"
    "none: no files at all|none"
    "none: only third-party, security, disabled and commented entries|none|sources.list:# deb $mirror bookworm main\ndeb cdrom:[Debian GNU/Linux 12]/ bookworm main\n|sources.list.d/debian.sources:Types: deb\nURIs: $mirror\nSuites: bookworm\nComponents: main\nEnabled: no\n\nTypes: deb\nURIs: $security\nSuites: bookworm-security\nComponents: main\n|sources.list.d/tools.list:deb [signed-by=$own] https://tools.example/apt tools-bookworm main\ndeb https://docker.example/linux/debian bookworm stable\n|sources.list.d/debian.sources.disabled:Types: deb\nURIs: $mirror\nSuites: bookworm\nComponents: main\n"
)

failed=0
passed=0
for row in "${rows[@]}"; do
    IFS='|' read -r -a cells <<<"$row"
    name=${cells[0]}
    expected=${cells[1]}
    apt="$tmp/apt-$passed-$failed"
    rm -rf "$apt" && mkdir -p "$apt/sources.list.d"
    for cell in "${cells[@]:2}"; do
        file=${cell%%:*}
        printf '%b' "${cell#*:}" > "$apt/$file"
    done

    output=$(QUARN_APT_DIR="$apt" QUARN_DEBIAN_KEYRING="$keyring" bash "$script" 2>"$tmp/stderr")
    status=$?
    if [ "$expected" = none ]; then
        if [ $status -ne 0 ] && [ -z "$output" ] && grep -q "no Debian mirror found in $apt" "$tmp/stderr"; then
            ok=1
        else
            ok=0
        fi
    else
        [ $status -eq 0 ] && [ "$output" = "$expected" ] && ok=1 || ok=0
    fi

    if [ $ok -eq 1 ]; then
        echo "ok    $name"
        passed=$((passed + 1))
    else
        echo "FAIL  $name"
        echo "      expected: ${expected//$tab/<tab>}"
        echo "      got:      ${output//$tab/<tab>} (exit $status) $(cat "$tmp/stderr")"
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
