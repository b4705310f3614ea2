#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
#   packages.sh run       what building and starting the programs needs
#   packages.sh package   that, plus what making the Debian package needs
#   packages.sh test      all of that, plus what the tests need
#   packages.sh soak      the test packages, plus what the real-window soak (tools/soak.sh)
#                         needs
#   packages.sh web       what the browser build needs (tools/web.sh)
#   packages.sh webtest   that, plus what the browser tests need (headless chromium, npm)
set -euo pipefail

run_packages=(qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libstb-dev cmake g++ make
    fonts-liberation)
package_packages=(dpkg-dev file)
test_packages=(libgtest-dev qt6-base-private-dev xvfb xauth xdotool x11-utils python3-pil
    fonts-dejavu-core clang-format lintian desktop-file-utils appstream)
web_packages=(emscripten node-acorn libstb-dev cmake make)
webtest_packages=(chromium libgtest-dev nodejs)
soak_packages=(python3-xlib)

case "${1:-run}" in
run) wanted=("${run_packages[@]}") ;;
package) wanted=("${run_packages[@]}" "${package_packages[@]}") ;;
test) wanted=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
soak) wanted=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"
    "${soak_packages[@]}") ;;
web) wanted=("${web_packages[@]}") ;;
webtest) wanted=("${web_packages[@]}" "${webtest_packages[@]}") ;;
*) echo "usage: $0 [run|package|test|soak|web|webtest]" >&2; exit 2 ;;
esac
# A node that brings its own npm needs no separate package.
if [ "${1:-run}" = webtest ] && ! command -v npm >/dev/null; then wanted+=(npm); fi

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
