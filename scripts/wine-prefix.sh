#!/usr/bin/env bash
# Creates the project's Wine prefix inside the build tree (never ~/.wine), with
# Chinese font substitutes so that "宋体" resolves to the installed CJK font.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"

copy_core_fonts() {
  # Debian's Wine does not scan its own font folder; give the prefix Wine's
  # core fonts (Tahoma and friends) directly.
  if [ -d /usr/share/wine/fonts ] && [ -d "$WINEPREFIX/drive_c/windows" ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
}

stamp=$WINEPREFIX/.netdisk-prefix-ready
if [ -f "$stamp" ]; then
  copy_core_fonts
  exit 0
fi

mkdir -p "$WINEPREFIX"
echo "wine-prefix: creating $WINEPREFIX"
wineboot -i >/dev/null 2>&1 || true
wineserver -w
copy_core_fonts

cjk="WenQuanYi Micro Hei"
reg_file=$(mktemp --suffix=.reg)
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for face in "宋体" "新宋体" "SimSun" "NSimSun" "微软雅黑" "Microsoft YaHei" "黑体" "SimHei"; do
    printf '"%s"="%s"\r\n' "$face" "$cjk"
  done
  printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
  printf '"MS Shell Dlg"="%s"\r\n"MS Shell Dlg 2"="%s"\r\n' "$cjk" "$cjk"
  # No window manager runs under Xvfb; let Wine own its windows' frames.
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="N"\r\n'
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg_file"
wine regedit /S "$(winepath -w "$reg_file")" >/dev/null 2>&1
wineserver -w
rm -f "$reg_file"
touch "$stamp"
