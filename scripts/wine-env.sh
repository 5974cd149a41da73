# Sourced by the other scripts: the environment every Wine call of the project uses.
# BUILD_DIR may be set by the caller; it defaults to build/ in the checkout.
#
# Wine derives the ANSI code page from the locale. The program's texts are
# code page 936, and the ordinary prefix runs with the zh_CN locale, so its
# ANSI code page is 936 as on a Chinese Windows. NETDISK_CODE_PAGE=1252
# selects a second prefix, build/wineprefix-1252, run with the C locale,
# which Wine takes for English (United States): ANSI code page 1252. The
# test suites marked for it run there a second time.
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$project_root/build}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml="}
if [ "${NETDISK_CODE_PAGE:-936}" = 1252 ]; then
  export WINEPREFIX=$BUILD_DIR/wineprefix-1252
  export LANG=C.UTF-8
  export LC_ALL=C.UTF-8
else
  export WINEPREFIX=${WINEPREFIX:-$BUILD_DIR/wineprefix}
  export LANG=zh_CN.UTF-8
  export LC_ALL=zh_CN.UTF-8
fi
