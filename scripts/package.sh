#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the Debian package
# build-package/quillmar-es_<version>_amd64.deb and checks it: the desktop
# entry, the AppStream metadata and the package itself must pass their
# validators.  Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --build-only dpkg-dev lintian desktop-file-utils appstream

# Debian's own compiler and linker flags (hardening included, with all
# relocations resolved at start), and no build type of CMake's on top of them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DQUILLMAR_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build build-package -j"$(nproc)"
rm -f build-package/quillmar-es_*.deb
(cd build-package && cpack -G DEB >/dev/null)

deb=$(ls build-package/quillmar-es_*_amd64.deb)
# The files as installed: the desktop entry, and the metadata together with
# the desktop entry and icon it refers to.
tree=build-package/unpacked
rm -rf "$tree"
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree"/usr/share/applications/*.desktop
appstreamcli validate-tree --no-net "$tree"
lintian --fail-on error "$deb"
echo "$deb"
