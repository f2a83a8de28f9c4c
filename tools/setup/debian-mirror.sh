#!/usr/bin/env bash
# Prints the machine's Debian mirror and the keyring that signs it, as "URI<tab>KEYRING", taken
# from apt's own configuration: sources.list, then sources.list.d/*.list and *.sources in apt's
# order. The first enabled entry for a Debian suite (not a security suite) with the "main"
# component wins. Without a usable signed-by path, the keyring is Debian's archive keyring.
#
#   QUARN_APT_DIR          apt's folder (default /etc/apt)
#   QUARN_DEBIAN_KEYRING   the fallback keyring (default /usr/share/keyrings/debian-archive-keyring.gpg)
set -euo pipefail

apt_dir=${QUARN_APT_DIR:-/etc/apt}
fallback_key=${QUARN_DEBIAN_KEYRING:-/usr/share/keyrings/debian-archive-keyring.gpg}

files=()
[ -f "$apt_dir/sources.list" ] && files+=("$apt_dir/sources.list")
if [ -d "$apt_dir/sources.list.d" ]; then
    while IFS= read -r f; do
        files+=("$f")
    done < <(find "$apt_dir/sources.list.d" -maxdepth 1 -type f \( -name '*.list' -o -name '*.sources' \) \
                 | LC_ALL=C sort)
fi

found=""
for f in "${files[@]}"; do
    case "$f" in
        *.sources) format=deb822 ;;
        *) format=classic ;;
    esac
    # A field or option name is case-insensitive in both formats; a value continued on indented
    # lines (an inline key) is not a path, so it falls back like a missing one.
    found=$(awk -v format="$format" '
        function debian_suite(s) {
            if (s ~ /-security$/)
                return 0
            sub(/\/$/, "", s)
            return s ~ /^(buster|bullseye|bookworm|trixie|forky|duke|sid|oldoldstable|oldstable|stable|testing|unstable)(-updates|-backports|-backports-sloppy|-proposed-updates)?$/
        }
        function has_main(list,    n, i, c) {
            n = split(list, c, /[ \t]+/)
            for (i = 1; i <= n; i++)
                if (c[i] == "main")
                    return 1
            return 0
        }
        function any_debian_suite(list,    n, i, s) {
            n = split(list, s, /[ \t]+/)
            for (i = 1; i <= n; i++)
                if (debian_suite(s[i]))
                    return 1
            return 0
        }
        function usable(uri) { return uri != "" && uri !~ /^cdrom:/ }
        function emit(uri, key) { print uri "\t" key; found = 1; exit }

        function end_stanza() {
            if (enabled && types ~ /(^|[ \t])deb(-src)?([ \t]|$)/ && usable(uri) \
                && any_debian_suite(suites) && has_main(components))
                emit(uri, key)
            types = uri = suites = components = key = ""
            enabled = 1
        }

        BEGIN { enabled = 1 }

        format == "deb822" {
            if ($0 ~ /^[ \t]*#/)
                next
            if ($0 ~ /^[ \t]*$/) { end_stanza(); next }
            if ($0 ~ /^[ \t]/) { if (field == "signed-by") key = ""; next }
            field = tolower(substr($0, 1, index($0, ":") - 1))
            value = substr($0, index($0, ":") + 1)
            gsub(/^[ \t]+|[ \t]+$/, "", value)
            if (field == "types") types = value
            else if (field == "uris") { split(value, u, /[ \t]+/); uri = u[1] }
            else if (field == "suites") suites = value
            else if (field == "components") components = value
            else if (field == "enabled") enabled = (tolower(value) != "no")
            else if (field == "signed-by") key = (value ~ /^\//) ? value : ""
            next
        }

        format == "classic" {
            line = $0
            sub(/#.*/, "", line)
            n = split(line, w, /[ \t]+/)
            i = 1
            if (w[i] == "") i++
            if (w[i] != "deb" && w[i] != "deb-src")
                next
            i++
            k = ""
            if (substr(w[i], 1, 1) == "[") {
                opts = ""
                while (i <= n) {
                    opts = opts " " w[i]
                    if (w[i] ~ /\]$/) break
                    i++
                }
                i++
                gsub(/[\[\]]/, " ", opts)
                m = split(opts, o, /[ \t]+/)
                for (j = 1; j <= m; j++)
                    if (tolower(substr(o[j], 1, 10)) == "signed-by=") {
                        k = substr(o[j], 11)
                        if (k !~ /^\//) k = ""
                    }
            }
            components = ""
            for (j = i + 2; j <= n; j++)
                components = components " " w[j]
            if (usable(w[i]) && debian_suite(w[i + 1]) && has_main(components))
                emit(w[i], k)
        }

        END { if (format == "deb822" && ! found) end_stanza() }
    ' "$f")
    [ -n "$found" ] && break
done

if [ -z "$found" ]; then
    echo "setup: no Debian mirror found in $apt_dir/sources.list or $apt_dir/sources.list.d/" \
         "(an enabled \"deb\" entry for a Debian suite with the \"main\" component); add one to apt's sources" >&2
    exit 1
fi

uri=${found%%$'\t'*}
key=${found#*$'\t'}
[ -n "$key" ] || { [ -f "$fallback_key" ] && key=$fallback_key; }
printf '%s\t%s\n' "${uri%/}" "$key"
