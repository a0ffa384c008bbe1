#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need.
# Idempotent: quiet and quick when everything is present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ lld pkg-config
  qt6-base-dev qt6-translations-l10n libzip-dev libpugixml-dev libsqlite3-dev libpq-dev postgresql
  libgif-dev libicu-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2 fonts-roboto-unhinted poppler-utils
  python3-openpyxl python3-dbf pxlib-dev zip unzip
  clang ccache
  eatmydata
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
