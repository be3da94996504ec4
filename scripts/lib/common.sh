# Shared by the scripts: where things live, how to fail, how to build and how to reach Wine.
# shellcheck shell=bash disable=SC2034

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# Downloads and Wine prefixes. Removing this folder is safe; the scripts fill it again.
cache=${TALLO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tallo-shell-extension}
wine_dir=/usr/lib/wine

fail() {
  echo "${0##*/}: $*" >&2
  exit 1
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  cmake -S "$root" --preset "$preset" --log-level=WARNING \
    -DMINIZIP_SOURCE_DIR="$cache/minizip" -DTALLO_WERROR="${TALLO_WERROR:-OFF}" >/dev/null ||
    fail "configuring the $preset build failed"
  cmake --build "$root/build/$preset" --target "${@:-all}" || fail "the $preset build failed"
  [[ $preset != x64 ]] || ln -sfn build/x64/compile_commands.json "$root/compile_commands.json"
}

# Needs the 32-bit C library, which comes with 32-bit Wine.
kernel_runs_x86() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# wine_prefix x64|x86
wine_prefix() {
  echo "${TALLO_WINEPREFIX:-$cache/prefix-$1}"
}

# stop_wine x64|x86: ends whatever still runs in the prefix.
stop_wine() {
  local prefix
  prefix=$(wine_prefix "$1")
  WINEPREFIX=$prefix "$wine_dir/wineserver64" -k 2>/dev/null || return 0
  WINEPREFIX=$prefix "$wine_dir/wineserver64" -w
}
