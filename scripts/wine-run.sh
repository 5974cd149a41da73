#!/usr/bin/env bash
# Runs one Windows executable under the project's Wine prefix.
# CTest calls it for every test executable; the test script provides the display
# and a persistent wineserver so that each call starts quickly.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exec wine "$@"
