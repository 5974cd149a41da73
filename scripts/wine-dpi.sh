# Sourced after wine-env.sh: the DPI of the current Wine prefix.
# Wine reads HKCU\Control Panel\Desktop\LogPixels once when a process
# starts, so a process started after set_prefix_dpi runs at that DPI. The
# value is prefix-wide: a run that changes it leaves a marker in the prefix
# until it has put 96 back, so that a run killed half-way is undone by the
# next ordinary run (ensure_prefix_dpi_96) or the next session.

dpi_marker() { echo "$WINEPREFIX/.netdisk-dpi-changed"; }

write_log_pixels() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

# Sets the prefix's DPI for the processes started after it.
set_prefix_dpi() {
  touch "$(dpi_marker)"
  write_log_pixels "$1"
}

# Puts the prefix back to 96 DPI.
restore_prefix_dpi() {
  write_log_pixels 96
  rm -f "$(dpi_marker)"
}

# Restores 96 DPI only when a run left another DPI behind (cheap otherwise).
ensure_prefix_dpi_96() {
  if [ -e "$(dpi_marker)" ]; then restore_prefix_dpi; fi
}
