#!/usr/bin/env bash
# A private X server for the tests that check windows on a real display, started and stopped by ctest fixtures.
# Usage: xvfb.sh start <folder> | xvfb.sh stop <folder> | xvfb.sh run <folder> <command...>
# The folder keeps the server's display number, its process and its access cookie; "run" starts the command on
# that display.
set -euo pipefail

action=$1
folder=$2

stop() {
  [[ -f "$folder/pid" ]] && kill "$(cat "$folder/pid")" 2>/dev/null || true
  rm -rf "$folder"
}

start() {
  # A server left by a run that was broken off goes first.
  stop
  mkdir -p "$folder"
  command -v Xvfb >/dev/null || { echo "Xvfb is missing: scripts/install-deps.sh --tests installs it" >&2; exit 1; }
  # Display numbers from one that the folder's name picks, so that builds side by side seldom try the same; a
  # number another server took meanwhile fails to start and the next is tried.
  local first=$((200 + $(printf '%s' "$folder" | cksum | cut -d' ' -f1) % 600))
  for ((n = first; n < first + 40; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    : >"$folder/auth"
    xauth -q -f "$folder/auth" add ":$n" . "$(mcookie)"
    rm -f "$folder/ready"
    # 3840x2400 leaves room for the largest window also at twice the size. The server writes its number to
    # the ready file once it accepts clients. -noreset: an X server resets when its last client leaves, and a
    # test program connecting during the reset would be refused.
    setsid Xvfb ":$n" -auth "$folder/auth" -nolisten tcp -noreset -screen 0 3840x2400x24 -displayfd 3 \
      3>"$folder/ready" >"$folder/log" 2>&1 </dev/null &
    local pid=$!
    for ((tries = 0; tries < 300; tries++)); do
      if [[ -s "$folder/ready" ]]; then
        echo "$pid" >"$folder/pid"
        echo ":$n" >"$folder/display"
        echo "Xvfb on display :$n"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "Xvfb did not start" >&2
  cat "$folder/log" >&2 || true
  exit 1
}

case "$action" in
  start) start ;;
  stop) stop ;;
  run)
    shift 2
    [[ -f "$folder/display" ]] || { echo "No X server in $folder: run the xvfb_start test first" >&2; exit 1; }
    DISPLAY=$(cat "$folder/display") XAUTHORITY="$folder/auth" exec "$@"
    ;;
  *) echo "Unknown action $action" >&2; exit 2 ;;
esac
