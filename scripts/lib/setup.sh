# Installs what is missing, and does nothing when all is there. Needs common.sh.
# shellcheck shell=bash disable=SC2154

require_supported_system() {
  local system
  # shellcheck disable=SC1091
  system=$(. /etc/os-release 2>/dev/null && echo "$ID ${VERSION_ID:-} $(uname -m)") || true
  [[ $system == "debian 12 x86_64" ]] ||
    fail "these scripts support Debian 12 on x86-64 only; elsewhere, use the CMake presets (see README.md)"
}

as_root() {
  if ((EUID == 0)); then
    "$@"
  else
    command -v sudo >/dev/null || fail "installing packages needs root or sudo"
    sudo "$@"
  fi
}

install_packages() {
  require_supported_system
  local package missing=()
  for package; do
    dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing Debian packages: ${missing[*]}"
  if [[ ${missing[*]} == *:i386* ]]; then
    echo "Enabling i386 packages, for 32-bit Wine"
    as_root dpkg --add-architecture i386
  fi
  as_root apt-get -qq update || fail "apt-get update failed"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends "${missing[@]}" \
    >/dev/null || fail "could not install ${missing[*]}"
}

debian_mirror() {
  # shellcheck disable=SC2016
  apt-get indextargets --format '$(REPO_URI)' 'Codename: bookworm' 'Origin: Debian' | sed -n 1p
}

# fetch FOLDER TYPE SUITE ARGUMENT...: runs apt-get in FOLDER on one suite of the machine's Debian mirror.
# The package lists are kept in FOLDER too, so the machine's apt settings stay as they are.
fetch() (
  local folder=$1 type=$2 suite=$3
  shift 3
  [[ -n $(debian_mirror) ]] || as_root apt-get -qq update
  local mirror
  mirror=$(debian_mirror)
  [[ -n $mirror ]] || fail "the apt settings name no Debian 12 mirror"

  rm -rf "$folder"
  mkdir -p "$folder/lists/partial"
  cd "$folder" || exit
  echo "$type [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" >sources.list
  local apt=(apt-get -qq -o "Dir::Etc::SourceList=$folder/sources.list" -o Dir::Etc::SourceParts=-
    -o "Dir::State::Lists=$folder/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
    -o "APT::Sandbox::User=$(id -un)" -o Acquire::Languages=none)
  { "${apt[@]}" update && "${apt[@]}" "$@"; } >fetch.log 2>&1 || fail "apt-get $* failed; see $folder/fetch.log"
)

setup_build() {
  install_packages g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev googletest \
    cmake ninja-build dpkg-dev zip
  [[ ! -d $cache/minizip ]] || return 0
  echo "Fetching Debian's minizip sources into $cache"
  fetch "$cache/download" deb-src bookworm source minizip
  mv "$cache"/download/minizip-*/ "$cache/minizip"
  rm -rf "$cache/download"
}

setup_wine_x64() {
  install_packages wine wine64
}

# Where the kernel runs no 32-bit programs, QEMU does. Debian 12's own QEMU crashes on threads, so
# this takes the one from backports.
setup_wine_x86() {
  install_packages wine wine64 wine32:i386 wine32-preloader:i386
  local loader=$cache/emulated/lib/wine
  if kernel_runs_x86 || [[ -x $loader/wine-preloader ]]; then return 0; fi

  echo "Fetching qemu-i386 into $cache, since this kernel runs no 32-bit programs"
  fetch "$cache/download" deb bookworm-backports download qemu-user/bookworm-backports
  dpkg-deb -x "$cache"/download/qemu-user_*.deb "$cache/download/qemu"

  # Wine starts every 32-bit process through the "wine-preloader" beside its loader. In this copy of
  # the loader's folder, that name is a script which enters the emulator.
  mkdir -p "$loader"
  ln -sfn /usr/share "$cache/emulated/share"
  ln -sfn /usr/lib/i386-linux-gnu "$cache/emulated/lib/i386-linux-gnu"
  ln -sfn "$wine_dir/wineserver64" "$loader/wineserver"
  cp "$wine_dir/wine" "$cache/download/qemu/usr/bin/qemu-i386" "$loader"
  cp -L "$wine_dir/wine-preloader" "$loader/preloader"
  # shellcheck disable=SC2016
  printf '%s\n' '#!/bin/sh' 'exec "${0%/*}/qemu-i386" "${0%/*}/preloader" "$@"' >"$loader/wine-preloader"
  chmod +x "$loader/wine-preloader"
  rm -rf "$cache/download"
}
