#!/usr/bin/env bash
# Runs a command in a desktop session of its own: a new Xvfb display with the
# openbox window manager, so that windows are placed, stacked, maximized and
# focused by a window manager as on a user's desktop. The display and the
# window manager end with the command; its exit status is returned.
#   wm_session.sh [-s WxH] command args...
# Everything the session and the command keep on disk goes into one folder,
# wm_session.XXXXXX in the working directory (the test's build folder), which
# is also their temporary folder (TMPDIR). It is removed when the command ends
# or the session is interrupted or terminated. When the session itself is
# killed (CTest's timeout sends SIGKILL to this script alone), a watcher ends
# the command, the window manager and the display and removes the folder; a
# folder left all the same is removed by the next session started there.
set -u
size=1920x1200
if [[ "${1:-}" == "-s" ]]; then size=$2; shift 2; fi

for old in "$PWD"/wm_session.*; do
  [[ -d "$old" ]] || continue
  owner=$(cat "$old/owner" 2>/dev/null)
  if [[ -z "$owner" ]] || ! kill -0 "$owner" 2>/dev/null; then rm -rf "$old"; fi
done
session=$(mktemp -d "$PWD/wm_session.XXXXXX") || exit 1
echo $$ >"$session/owner"
export TMPDIR=$session/tmp
mkdir -p "$TMPDIR"

xvfb=
wm=
command=
watcher=
endSession() {
  [[ -n "$watcher" ]] && kill "$watcher" 2>/dev/null
  [[ -n "$command" ]] && kill "$command" 2>/dev/null && wait "$command" 2>/dev/null
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$session"
}
trap endSession EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fdfile=$session/displayfd
exec 3>"$fdfile"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [[ -s "$fdfile" ]] && break; sleep 0.05; done
display=":$(head -n1 "$fdfile")"
if [[ "$display" == ":" ]]; then
  echo "wm_session: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=$display
# A session of its own: nothing from the caller's desktop applies.
export XDG_CONFIG_HOME=$session/config XDG_CACHE_HOME=$session/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
# The file chooser keeps its state in memory: no session bus here.
export GSETTINGS_BACKEND=memory
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager is up once it names its check window on the root.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

# In the background, so that a signal to the session is handled at once.
"$@" &
command=$!
# Off the session's output, so that nobody waits for it to close.
(
  while kill -0 $$ 2>/dev/null; do sleep 1; done
  kill "$command" "$wm" "$xvfb" 2>/dev/null
  rm -rf "$session"
) </dev/null >/dev/null 2>&1 &
watcher=$!
wait "$command"
status=$?
command=
exit $status
