#!/usr/bin/env bash
# A private print system for the tests: cupsd with its own configuration, spool and logs in a folder, listening on
# a free loopback port, with file-device queues whose filter keeps each job's title, options and document.
#   cupsd.sh start <folder> <ppd folder>   sets it up, starts it, adds the queues; writes <folder>/port
#   cupsd.sh stop <folder>                 stops it and removes the folder
#   cupsd.sh daemon-stop <folder>          stops the daemon only (its queues and jobs stay on disk)
#   cupsd.sh daemon-start <folder>         starts the daemon again on the same port
set -euo pipefail
# The daemon and the administration commands live in the system folders.
export PATH="$PATH:/usr/sbin:/sbin"
# The print system translates its messages, and this script reads them ("is running").
export LC_ALL=C

command="$1"
folder="$2"

server() { echo "127.0.0.1:$(cat "$folder/port")"; }

# Waits, bounded, until the daemon listens on its port and answers; false when it cannot have the port (it goes
# on running without it) or does not come up.
wait_until_up() {
  local i log="$folder/log/error_log"
  for ((i = 0; i < 300; i++)); do
    grep -q "Unable to bind" "$log" 2>/dev/null && return 1
    if grep -q "Listening to $(server)" "$log" 2>/dev/null &&
      CUPS_SERVER="$(server)" lpstat -r 2>/dev/null | grep -q "is running"; then
      return 0
    fi
    kill -0 "$(cat "$folder/cupsd.pid")" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

daemon_start() {
  # Only this start's lines tell whether it has its port.
  : >"$folder/log/error_log"
  # A new session, so that the daemon outlives this script and ctest does not wait for it.
  setsid cupsd -f -c "$folder/etc/cupsd.conf" -s "$folder/etc/cups-files.conf" \
    >>"$folder/log/daemon.log" 2>&1 </dev/null &
  echo $! >"$folder/cupsd.pid"
  wait_until_up
}

daemon_stop() {
  [[ -f "$folder/cupsd.pid" ]] || return 0
  local pid i
  pid="$(cat "$folder/cupsd.pid")"
  kill "$pid" 2>/dev/null || true
  for ((i = 0; i < 300; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$folder/cupsd.pid"
}

write_configuration() {
  local port="$1"
  mkdir -p "$folder"/{etc/ppd,spool/tmp,cache,state,log,out,jobs,bin/filter,bin/backend,bin/daemon}
  # Filters run as the daemon's unprivileged user, which must be able to write the job copies.
  chmod 0777 "$folder/jobs"
  echo "$port" >"$folder/port"
  cat >"$folder/etc/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $folder/etc
ServerBin $folder/bin
RequestRoot $folder/spool
TempDir $folder/spool/tmp
CacheDir $folder/cache
StateDir $folder/state
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
SystemGroup root
CONF
  cat >"$folder/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel info
WebInterface No
Browsing Off
DefaultAuthType None
PreserveJobFiles No
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
  ln -sf /usr/lib/cups/daemon/cups-exec "$folder/bin/daemon/cups-exec"
  # The queues take PDF as it comes: the filter only keeps a copy of each job.
  cat >"$folder/bin/filter/tavorinpdf" <<'FILTER'
#!/bin/sh
# argv: job id, user, title, copies, options, file (stdin without one).
jobs="$(dirname "$0")/../../jobs"
if [ -n "$6" ]; then cat "$6"; else cat; fi | tee "$jobs/$1.pdf.part"
mv "$jobs/$1.pdf.part" "$jobs/$1.pdf"
printf 'title=%s\ncopies=%s\noptions=%s\n' "$3" "$4" "$5" >"$jobs/$1.part"
mv "$jobs/$1.part" "$jobs/$1.txt"
FILTER
  chmod 0755 "$folder/bin/filter/tavorinpdf"
  # A device that takes the job and then gives it up, as a printer does that fails midway.
  cat >"$folder/bin/backend/tavorinfail" <<'BACKEND'
#!/bin/sh
# Without arguments the print system asks which devices it offers.
if [ $# -eq 0 ]; then
  echo 'direct tavorinfail "Unknown" "Failing device"'
  exit 0
fi
if [ -n "$6" ]; then cat "$6" >/dev/null; else cat >/dev/null; fi
echo "ERROR: The device gave the job up" >&2
exit 1
BACKEND
  chmod 0755 "$folder/bin/backend/tavorinfail"
}

# A loopback port at random; when it is taken the daemon ends at once and start tries another.
random_port() { echo $((20000 + (RANDOM * 32768 + RANDOM) % 40000)); }

add_queues() {
  local ppds="$1" s
  s="$(server)"
  lpadmin -h "$s" -p Tray-Letter -E -v "file://$folder/out/Tray-Letter.pdf" -P "$ppds/TrayLetter.ppd" \
    -L "Second floor" 2>/dev/null
  lpadmin -h "$s" -p Plain-A4 -E -v "file://$folder/out/Plain-A4.pdf" -P "$ppds/PlainA4.ppd" 2>/dev/null
  lpadmin -h "$s" -p Refusing -E -v "file://$folder/out/Refusing.pdf" -P "$ppds/PlainA4.ppd" 2>/dev/null
  cupsreject -h "$s" -r "Closed for the tests" Refusing
  # Jobs it takes are given up by its device; the queue goes on taking jobs.
  lpadmin -h "$s" -p Failing -E -v "tavorinfail:/" -P "$ppds/PlainA4.ppd" -o printer-error-policy=abort-job 2>/dev/null
  # It takes jobs and holds them.
  lpadmin -h "$s" -p Paused -E -v "file://$folder/out/Paused.pdf" -P "$ppds/PlainA4.ppd" 2>/dev/null
  cupsdisable -h "$s" -r "Paused for the tests" Paused
  lpadmin -h "$s" -d Plain-A4
}

case "$command" in
  start)
    ppds="$3"
    rm -rf "$folder"
    for attempt in 1 2 3 4 5; do
      write_configuration "$(random_port)"
      if daemon_start; then
        add_queues "$ppds"
        exit 0
      fi
      daemon_stop
      rm -rf "$folder"
    done
    echo "cupsd did not start" >&2
    exit 1
    ;;
  stop)
    daemon_stop
    rm -rf "$folder"
    ;;
  daemon-stop) daemon_stop ;;
  daemon-start) daemon_start ;;
  *)
    echo "unknown command $command" >&2
    exit 2
    ;;
esac
