# Sourced by the installer checks: a new Wine prefix, in an X server of its
# own unless DISPLAY names one, removed on exit; and what the checks look at
# in it. Source it before reading the arguments: it may start the script
# again in an X server, with all of them.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wine_run=$here/../../scripts/wine-run
# The program's name, as the tests' table of texts has it.
title=$(PYTHONPATH=$here/../e2e python3 -m harness.expected programTitle)

if [ -z "${DISPLAY:-}" ]; then
  exec "$here/../../scripts/with-xserver" -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
# As scripts/wine-run runs Windows programs, for those started here without it.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}
# What the prefix holds: its registry's keys and its files. Wine's own
# settings (Software\Wine, Console) are left out: a console window or Wine's
# debugger, started by Wine itself, writes them.
snapshot() {
  wineserver -w
  { grep -h '^\[' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | sed 's/\] [0-9]*$/]/' |
      grep -Ev '^\[(Software\\\\Wine|Console)(\\\\|\])'
    find "$WINEPREFIX/drive_c" | sed "s|^$WINEPREFIX/||"; } | LC_ALL=C sort >"$1"
}
# How many entries the list of installed programs has for the program: keys
# under Uninstall with its name, in Wine's registry file as "\x6b63..."
# escapes. (Windows Installer keeps the name in its own keys too.)
entries() {
  wineserver -w
  awk -v key='[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\' \
    -v name="\"DisplayName\"=\"$(python3 -c 'import sys; print("".join("\\\\x%04x" % ord(c) for c in sys.argv[1]))' "$title")\"" \
    '/^\[/ { inside = index($0, key) == 1 } inside && $0 == name { n++ } END { print n + 0 }' "$WINEPREFIX/system.reg"
}
listed() {
  [ "$(entries)" -gt 0 ]
}

dir="$WINEPREFIX/drive_c/Program Files/normgraph"
programs="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
nsis_shortcut="$programs/$title/$title.lnk"
# Wine's msiexec puts a per-machine shortcut in the user's Start menu
# (Windows puts it in the one for all users).
msi_shortcut="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$title.lnk"
# Windows Installer's own keys and folder, made by its first install and
# kept, empty, by every Windows.
msi_own='Installer\\\\(Features|Products|UpgradeCodes)\]$|Installer\\\\UserData\\\\S-1-5-18\\\\(Components|Products)\]$|^drive_c/windows/Installer$'
# NSIS's uninstaller runs from a copy in the user's Temp folder, which it
# leaves to Windows to delete at the next start: the folder first, while the
# copy is still in it, so the folder stays, empty, for Windows' own clean-up
# of Temp.
nsis_own='^drive_c/users/[^/]*/Temp/~nsu[0-9]*\.tmp$'

# What is in `after` and not in `before`, but what Windows itself keeps.
added() {
  LC_ALL=C comm -13 "$1" "$2" | grep -Ev "$msi_own|$nsis_own" || true
}
# Runs an uninstaller, then Windows' next start, which finishes what it left
# for it; prints what is then in the prefix that the snapshot BEFORE lacks.
#   uninstall_leaves BEFORE UNINSTALLER...
uninstall_leaves() {
  local before=$1
  shift
  "$wine_run" "$@" >&2
  wineserver -w
  wine wineboot --restart >/dev/null 2>&1
  snapshot "$work/after"
  added "$before" "$work/after"
}
