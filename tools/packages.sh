#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
#   packages.sh run       what building and starting the programs needs
#   packages.sh package   that, plus what making the Debian package needs
#   packages.sh test      all of that, plus what the tests need
set -euo pipefail

run_packages=(qt6-base-dev qt6-multimedia-dev libstb-dev cmake g++ make fonts-liberation)
package_packages=(dpkg-dev file)
test_packages=(libgtest-dev qt6-base-private-dev xvfb xauth xdotool x11-utils python3-pil
    fonts-dejavu-core clang-format lintian desktop-file-utils appstream)

wanted=("${run_packages[@]}")
case "${1:-run}" in
run) ;;
package) wanted+=("${package_packages[@]}") ;;
test) wanted+=("${package_packages[@]}" "${test_packages[@]}") ;;
*) echo "usage: $0 [run|package|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
# Waits for another install that holds the package lock instead of failing at once.
lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${lock[@]}" update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
