# Sourced by the scripts: moves to the project's root and offers what they share.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

library_packages=(g++ cmake ninja-build qtbase5-dev libqt5serialport5-dev libqt5sql5-sqlite)
test_packages=("${library_packages[@]}" libgtest-dev libbenchmark-dev)

# Installs those of the named Debian packages that are missing.
need_packages() {
    if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
        echo "Not a Debian system. Install your system's equivalents of: $*" >&2
        return
    fi

    local package missing=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    local as_root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "Please have these installed, then try again: ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -qq -y --no-install-recommends "${missing[@]}"
}

# Lists the project's C++ files.
source_files() {
    git ls-files --cached --others --exclude-standard '*.h' '*.cpp'
}

# Builds the library and the example, without the tests and what only they need.
build_station() {
    need_packages "${library_packages[@]}"
    cmake --preset example >/dev/null
    cmake --build --preset example
}
