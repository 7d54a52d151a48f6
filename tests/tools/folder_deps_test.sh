#!/usr/bin/env bash
# The folder check on small made-up trees: a clean one passes; each kind of fault fails and is named.
set -uo pipefail
check="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

tree() { # a fresh tree: platform/ and two game folders that depend one way
    rm -rf "$root"/*
    mkdir -p "$root"/platform/core "$root"/match "$root"/table
    echo 'zembro_module(platform_core)' >"$root/platform/CMakeLists.txt"
    echo '#include <SDL2/SDL.h>' >"$root/platform/core/window.cpp"
    echo 'zembro_module(match DEPS platform_core)' >"$root/match/CMakeLists.txt"
    echo '#include "platform/core/window.h"' >"$root/match/referee.cpp"
    echo 'zembro_module(table DEPS match platform_core)' >"$root/table/CMakeLists.txt"
    echo '#include "match/referee.h"' >"$root/table/cue.cpp"
}

expect() { # <name> <0 pass|1 fail> <text the output must hold>
    local out rc
    out=$("$check" --quiet "$root" 2>&1)
    rc=$?
    if [[ $rc -ne $2 || "$out" != *"$3"* ]]; then
        echo "FAILED: $1 (exit $rc)"
        echo "$out" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok: $1"
    fi
}

tree
expect "a tree that depends one way" 0 "no cycle"

tree
echo '#include "table/cue.h"' >>"$root/match/referee.cpp"
expect "an include back up makes a cycle" 1 "cycle"

tree
echo 'zembro_module(match DEPS platform_core table)' >"$root/match/CMakeLists.txt"
expect "a link back up makes a cycle" 1 "cycle"

tree
echo '#include "match/referee.h"' >>"$root/platform/core/window.cpp"
expect "platform/ reaching game code" 1 "platform/ depends on game code"

for header in '<SDL2/SDL.h>' '<SDL_ttf.h>' '<btBulletDynamicsCommon.h>' '<curl/curl.h>' '<openssl/evp.h>' \
    '<pcre2.h>' '<sqlite3.h>' '<fontconfig/fontconfig.h>'; do
    tree
    echo "#include $header" >>"$root/table/cue.cpp"
    expect "game code including $header" 1 "table/cue.cpp"
done

for target in 'SDL2::SDL2' 'CURL::libcurl' 'OpenSSL::Crypto' '${BULLET_LIBRARIES}' 'SQLite::SQLite3'; do
    tree
    echo "target_link_libraries(table PRIVATE $target)" >>"$root/table/CMakeLists.txt"
    expect "a game folder linking $target" 1 "table/CMakeLists.txt"
done

exit $((failures > 0))
