# Sourced by the other scripts: the environment every Wine call of the project uses.
# BUILD_DIR may be set by the caller; it defaults to build/ in the checkout.
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$project_root/build}
export WINEPREFIX=${WINEPREFIX:-$BUILD_DIR/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml="}
# The program's texts are code page 936; Wine derives the ANSI code page from the locale.
export LANG=zh_CN.UTF-8
export LC_ALL=zh_CN.UTF-8
