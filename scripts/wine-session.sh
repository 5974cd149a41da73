# Sourced by the scripts that run Windows programs in bulk (tests, benchmarks).
# start_wine_session: a private virtual display (stopped on exit), and for
# each prefix (the ordinary one and the code page 1252 one) one persistent
# wineserver with Wine's desktop process started up front, at 96 DPI.
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine-dpi.sh"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

start_wine_session() {
  start_private_display
  trap stop_private_display EXIT
  start_prefix_server
  # The prefix whose ANSI code page is 1252 gets the same, when it exists.
  if [ -f "$BUILD_DIR/wineprefix-1252/.netdisk-prefix-ready" ]; then
    (NETDISK_CODE_PAGE=1252 && source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh" && start_prefix_server)
  fi
}

start_prefix_server() {
  # One wineserver serves every process of the run; it stays up until ten
  # seconds after its last client ends (an already running one is reused).
  wineserver -p10 </dev/null >/dev/null 2>&1 || true
  # Every session starts at 96 DPI, whatever an earlier, killed run left.
  restore_prefix_dpi
  # The first GUI program of a session launches Wine's desktop process and
  # hands it its stdout, which would keep CTest (or a build target) waiting on
  # that program until the desktop exits; start it here, detached from output.
  wine "$BUILD_DIR/tests/harness/harness_tests.exe" --gtest_filter='Harness.ObjectCounts*' </dev/null >/dev/null 2>&1 || true
}
