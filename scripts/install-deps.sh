#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need; does nothing when all are present.
# Usage: scripts/install-deps.sh [--tests]
set -euo pipefail

# libcups2-dev: the print system's queue state, trays and job hand-over that Qt's print support does not give.
# lld: links the programs in a fraction of the system linker's time.
packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlcipher-dev libjpeg62-turbo-dev libldap-dev libcups2-dev
  fonts-dejavu-core fonts-liberation xdg-utils
)
# cups-daemon and cups-client: the private print system (cupsd, lpadmin, cupsreject, lpstat) that the printing
# tests start; its queues take PDF as it is, so no filters or converters are needed. xvfb and xauth: the private
# X server on which the tests also check windows as a desktop draws them. The fonts: the tests draw only with
# these (cmake/TavorinTestFonts.cmake), and check once more with a desktop's many fonts on top.
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    slapd ldap-utils python3-aiosmtpd openssl poppler-utils unrtf clang-format clang
    cups-daemon cups-client xvfb xauth
    fonts-dejavu-extra fonts-wqy-microhei fonts-noto-color-emoji
    fonts-urw-base35 fonts-droid-fallback fonts-noto-core
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

export DEBIAN_FRONTEND=noninteractive
# The package lists are refreshed only when a package cannot be found in them.
if ! apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
