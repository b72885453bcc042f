#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser edition, checked in a real browser: builds
# build-web/quillmar.html (scripts/build-web.sh), then drives it from the
# disk in headless Chromium through Debian's chromedriver and selenium
# (tests/web/page_test.py): the worked examples typed, refusals, storage
# after a reload, batches against the Linux command-line tool's bytes, no
# network request, and its speed; and the battery view
# (tests/web/battery_page_test.py): patients typed against the tool's
# battery output, libraries refused or built, stale answers, and the time
# per update.
#
# Usage: scripts/web-check.sh [LINUX_QUILLMAR_ES]   (default: build/cli/quillmar-es)
set -euo pipefail
cd "$(dirname "$0")/.."

linux_cli=${1:-build/cli/quillmar-es}
[ -x "$linux_cli" ] || { echo "web-check: no Linux quillmar-es at $linux_cli" >&2; exit 2; }

scripts/build-web.sh
scripts/install-deps.sh chromium chromium-driver python3-selenium
size=$(stat -c %s build-web/quillmar.html)
max_size=$((3 * 1024 * 1024))
[ "$size" -le "$max_size" ] || { echo "web-check: quillmar.html is $size bytes, more than $max_size" >&2; exit 1; }
echo "web-check: build-web/quillmar.html is $size bytes."
export QUILLMAR_CLI=$(realpath "$linux_cli") QUILLMAR_PAGE=$PWD/build-web/quillmar.html
/usr/bin/python3 tests/web/page_test.py -v
/usr/bin/python3 tests/web/battery_page_test.py -v
