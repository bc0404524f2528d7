#!/usr/bin/env bash
# Runs a command in a desktop session of its own: a new Xvfb display with the
# openbox window manager, so that windows are placed, stacked, maximized and
# focused by a window manager as on a user's desktop. The display and the
# window manager end with the command; its exit status is returned.
#   wm_session.sh [-s WxH] command args...
set -u
size=1920x1200
if [[ "${1:-}" == "-s" ]]; then size=$2; shift 2; fi

fdfile=$(mktemp)
exec 3>"$fdfile"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [[ -s "$fdfile" ]] && break; sleep 0.05; done
display=":$(head -n1 "$fdfile")"
rm -f "$fdfile"
if [[ "$display" == ":" ]]; then
  echo "wm_session: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
export DISPLAY=$display
# A session of its own: nothing from the caller's desktop applies.
export XDG_CONFIG_HOME XDG_CACHE_HOME
XDG_CONFIG_HOME=$(mktemp -d)
XDG_CACHE_HOME=$XDG_CONFIG_HOME/cache
# The file chooser keeps its state in memory: no session bus here.
export GSETTINGS_BACKEND=memory
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager is up once it names its check window on the root.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

"$@"
status=$?

kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
rm -rf "$XDG_CONFIG_HOME"
exit $status
