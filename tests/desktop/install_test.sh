#!/usr/bin/env bash
# Installs the build into a temporary prefix and asks the desktop's own tools what
# they make of it: the menu entry and the MIME package validate, a .kv2 and a .KVH
# file get the program's document types, and the entry opens those types.
# The printing module lies where the installed program looks for it.
# Usage: install_test.sh <build-dir> <the printing module's path from the program's folder>
set -euo pipefail
build=$1
print_module=$2
for tool in desktop-file-validate xmllint xdg-mime update-mime-database update-desktop-database; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing"
        exit 77
    fi
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

fail=0
check() { # description, command...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}
equals() { # description, expected, actual
    if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: expected '$2', got '$3'"; fail=1; fi
}

check "program installed" test -x "$prefix/bin/korvane"
check "printing module where the program looks for it" test -s "$prefix/bin/$print_module"
check "menu entry validates" desktop-file-validate "$share/applications/korvane.desktop"
check "MIME package is well-formed" xmllint --noout "$share/mime/packages/korvane.xml"
check "scalable icon" test -s "$share/icons/hicolor/scalable/apps/korvane.svg"
check "48-pixel icon" test -s "$share/icons/hicolor/48x48/apps/korvane.png"
check "MIME database refreshed by the install" test -s "$share/mime/mime.cache"
check "desktop database refreshed by the install" test -s "$share/applications/mimeinfo.cache"

# Only the temporary prefix and the system's own types: nothing of the user's.
export XDG_DATA_DIRS=$share:/usr/share
export XDG_DATA_HOME=$root/home-data
export XDG_CONFIG_HOME=$root/home-config
export XDG_CONFIG_DIRS=$root/etc-xdg
export HOME=$root/home
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$HOME"

docs=$root/docs
mkdir -p "$docs"
while read -r name type; do
    printf 'x' >"$docs/$name"
    equals "type of $name" "$type" "$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$docs/$name")"
done <<'TABLE'
figura.kv2 application/x-korvane-plane
DISCO.KVH application/x-korvane-hyperbolic
solido.Kv3 application/x-korvane-solid
esfera.kvs application/x-korvane-sphere
celulas.vor application/x-korvane-voronoi
pipas.kit application/x-korvane-kites
losangos.RHO application/x-korvane-rhombs
TABLE

for type in application/x-korvane-plane application/x-korvane-hyperbolic application/x-korvane-rhombs; do
    equals "default for $type" "korvane.desktop" "$(xdg-mime query default "$type")"
done
exit $fail
