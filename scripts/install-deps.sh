#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing need, and
# any further packages named as arguments.  With --build-only first, only
# what building the programs needs (no test, benchmark or second compiler
# tools), as the Debian package's build does.  Skips the package manager
# entirely when everything is already installed; waits for a package manager
# that another program is running.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  nlohmann-json3-dev
  qt6-base-dev qt6-svg-dev libgl-dev fonts-dejavu-core fonts-liberation
)
if [ "${1:-}" = "--build-only" ]; then
  shift
else
  PACKAGES+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    python3-mpmath poppler-utils
    clang libclang-rt-14-dev
  )
fi
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "error: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
# Up to ten minutes for the package manager's lock.
LOCK_WAIT=(-o DPkg::Lock::Timeout=600)
# The package lists' lock has no such timeout: try again while it is held.
tries=0
until "${SUDO[@]}" apt-get "${LOCK_WAIT[@]}" update -qq; do
  tries=$((tries + 1))
  if [ "$tries" -ge 60 ]; then exit 1; fi
  echo "Waiting for the package manager..." >&2
  sleep 10
done
"${SUDO[@]}" apt-get "${LOCK_WAIT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
