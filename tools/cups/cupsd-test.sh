#!/usr/bin/env bash
# A private CUPS daemon for the test run, with file-backed raw queues.
#
#   eval "$(tools/cups/cupsd-test.sh start)"   # prints CUPS_SERVER, TORVA_CUPS_OUT, TORVA_CUPS_DIR
#   tools/cups/cupsd-test.sh stop
#
# Queues (each job's bytes are appended unchanged to $TORVA_CUPS_OUT/<file>):
#   ZEBRA_TESTE     -> zebra.prn      GENERIC_TEXTO -> generic.prn (its name holds "GENERIC")
#   PADRAO_TESTE    -> padrao.prn     the default destination
# The daemon listens only on a socket file; nothing is published on the network.
set -euo pipefail

# Where this daemon's folder and process ids are kept: the caller's own run folder (./run
# gives each run one), else this checkout's .run folder; never one shared path in /tmp.
STATE_FILE="${TORVA_CUPS_STATE:-$(cd "$(dirname "$0")/../.." && pwd)/.run/cups.state}"
QUEUES=("ZEBRA_TESTE:zebra.prn" "GENERIC_TEXTO:generic.prn" "PADRAO_TESTE:padrao.prn")
DEFAULT_QUEUE="PADRAO_TESTE"

die() { echo "cupsd-test: $*" >&2; exit 1; }

# A loopback port nothing listens on.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

write_config() {
  local dir="$1" user="$2" group="$3"
  cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
User $user
Group $group
SystemGroup root
FileDevice Yes
Sandboxing Relaxed
EOF
  cat >"$dir/etc/cupsd.conf" <<EOF
LogLevel warn
Listen $dir/cups.sock
Browsing No
DefaultShared No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
}

cmd_start() {
  command -v cupsd >/dev/null || die "cupsd is not installed"
  command -v socat >/dev/null || die "socat is not installed"
  [ -f "$STATE_FILE" ] && cmd_stop >/dev/null 2>&1 || true

  local dir user=lp group=lp
  mkdir -p "$(dirname "$STATE_FILE")"
  dir="$(mktemp -d /tmp/torva-cups.XXXXXX)"
  # Known before any daemon starts, so a start that fails half-way is stopped in full.
  printf 'DIR=%s\nPID=\n' "$dir" >"$STATE_FILE"
  trap 'cmd_stop >/dev/null 2>&1' EXIT
  chmod 755 "$dir"
  mkdir -p "$dir"/{etc/ppd,spool,tmp,cache,state,log,out}
  if [ "$(id -u)" -eq 0 ]; then
    # Filters and backends run as the unprivileged user; it must reach the spool and temp.
    chown "$user:$group" "$dir/spool" "$dir/tmp" "$dir/cache"
    chmod 0710 "$dir/spool"
  else
    user="$(id -un)"; group="$(id -gn)"
  fi
  chmod 0777 "$dir/out"
  write_config "$dir" "$user" "$group"

  # One listener per queue appends every connection's bytes to the queue's file, so the
  # queues stay raw (no filter touches the bytes) and several jobs add up in order.
  : >"$dir/listeners.pid"
  local q name file port uris=()
  for q in "${QUEUES[@]}"; do
    name="${q%%:*}"; file="${q#*:}"
    port="$(free_port)"
    : >"$dir/out/$file"
    chmod 0666 "$dir/out/$file"
    socat -u "TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,fork" \
      "OPEN:$dir/out/$file,wronly,append" >>"$dir/log/socat.log" 2>&1 &
    echo $! >>"$dir/listeners.pid"
    uris+=("$name|socket://127.0.0.1:$port")
  done

  cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" >>"$dir/log/cupsd.out" 2>&1 &
  local pid=$!
  printf 'DIR=%s\nPID=%s\n' "$dir" "$pid" >"$STATE_FILE"

  local sock="$dir/cups.sock" i
  for i in $(seq 1 100); do
    [ -S "$sock" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
      die "cupsd exited"
    fi
    sleep 0.05
  done
  [ -S "$sock" ] || die "cupsd did not open $sock"

  local entry
  for entry in "${uris[@]}"; do
    CUPS_SERVER="$sock" lpadmin -p "${entry%%|*}" -E -v "${entry#*|}" -o printer-is-shared=false \
      >/dev/null 2>>"$dir/log/lpadmin.log" || die "lpadmin failed: $(cat "$dir/log/lpadmin.log")"
  done
  CUPS_SERVER="$sock" lpadmin -d "$DEFAULT_QUEUE" >/dev/null 2>>"$dir/log/lpadmin.log" \
    || die "lpadmin -d failed"

  trap - EXIT
  echo "export CUPS_SERVER='$sock'"
  echo "export TORVA_CUPS_OUT='$dir/out'"
  echo "export TORVA_CUPS_DIR='$dir'"
}

cmd_stop() {
  [ -f "$STATE_FILE" ] || return 0
  local DIR="" PID=""
  # shellcheck disable=SC1090
  . "$STATE_FILE"
  if [ -n "$PID" ] && kill -0 "$PID" 2>/dev/null; then
    kill "$PID" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$PID" 2>/dev/null || true
  fi
  if [ -n "$DIR" ] && [ -f "$DIR/listeners.pid" ]; then
    local p
    while read -r p; do
      [ -n "$p" ] && kill "$p" 2>/dev/null || true
    done <"$DIR/listeners.pid"
  fi
  case "$DIR" in /tmp/torva-cups.*) rm -rf "$DIR" ;; esac
  rm -f "$STATE_FILE"
}

case "${1:-}" in
  start) cmd_start ;;
  stop) cmd_stop ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
