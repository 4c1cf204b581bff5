#!/usr/bin/env bash
# The Debian packages as a plant's administrator meets them: built with CPack, checked by
# lintian, installed with apt-get, their manual pages and units found, a fresh database
# initialised with its roles by the installed torva-dbinit, boxes through the installed
# torva-station under the station role, the installed board serving its token's holder,
# then removed and purged.
#   install-packages.sh BUILD_DIR INSTALLED_STATION_TEST
# Needs root (it installs system-wide) and the test server (TORVA_TEST_PG); without them it
# is skipped, loudly, unless CI=true.
set -euo pipefail
build="$1" station_test="$2"

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
skip() {
  [ "${CI:-}" = true ] && fail "$*"
  printf '!!!!\n!!!! SKIPPED: %s\n!!!! The packages were not installed nor tried.\n!!!!\n' "$*" >&2
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing packages needs root"
[ -n "${TORVA_TEST_PG:-}" ] || skip "no test PostgreSQL server (TORVA_TEST_PG)"
if dpkg-query -W -f='${Status}' torva torva-tools 2>/dev/null | grep -q 'ok installed'; then
  fail "a torva package is installed on this machine already; the test would replace it"
fi

work="$(mktemp -d /tmp/torva-install.XXXXXX)"
chmod 755 "$work"
db="torva_install_$$"
admin_url="${TORVA_TEST_PG%/*}/$db"
board_pid=""
cleanup() {
  [ -z "$board_pid" ] || kill "$board_pid" 2>/dev/null || true
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq torva torva-tools >/dev/null 2>&1 || true
  psql -q "$TORVA_TEST_PG" -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== packages"
(cd "$build" && cpack -G DEB -B "$work/packages") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
main_deb="$(ls "$work"/packages/torva_*.deb)"
tools_deb="$(ls "$work"/packages/torva-tools_*.deb)"
contents="$(dpkg-deb -c "$main_deb")"
triplet="$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)"
for f in usr/bin/torva-station usr/bin/torva-dbinit usr/bin/torva-host usr/bin/torva-backup \
         usr/bin/torva-board usr/bin/torva-report \
         "usr/lib/$triplet/torva/libtorvapcp.so" "usr/lib/$triplet/torva/libtagclient.so" \
         "usr/lib/systemd/system/torva-station@.service" \
         usr/lib/systemd/system/torva-board.service \
         usr/share/torva/examples/station.conf.example \
         usr/share/torva/examples/board.conf.example \
         usr/share/torva/sql/postgres/roles/10_roles.sql; do
  grep -q " \./$f\( \|$\)" <<<"$contents" || fail "$f is not in $(basename "$main_deb")"
done
depends="$(dpkg-deb -f "$main_deb" Depends)"
for d in libqt6core6 libqt6sql6-psql libqt6sql6-sqlite postgresql-client; do
  grep -q "$d" <<<"$depends" || fail "torva does not depend on $d: $depends"
done
grep -q ' \./usr/bin/scale-sim' <<<"$(dpkg-deb -c "$tools_deb")" || fail "no scale-sim in torva-tools"

# Each package carries its copyright, its changelog and a page for each of its programs.
for deb in "$main_deb" "$tools_deb"; do
  pkg="$(dpkg-deb -f "$deb" Package)"
  listing="$(dpkg-deb -c "$deb")"
  for f in "usr/share/doc/$pkg/copyright" "usr/share/doc/$pkg/changelog.Debian.gz"; do
    grep -q " \./$f\( \|$\)" <<<"$listing" || fail "$f is not in $(basename "$deb")"
  done
  programs="$(sed -n 's|.* \./usr/bin/\([^ ]*\).*|\1|p' <<<"$listing")"
  [ -n "$programs" ] || fail "no programs in $(basename "$deb")"
  for p in $programs; do
    grep -q " \./usr/share/man/man1/$p\.1\.gz\( \|$\)" <<<"$listing" ||
      fail "$p has no manual page in $(basename "$deb")"
  done
done
# The hand-written parts of the pages, read from the package as man shows them.
page() { # DEB PROGRAM: the page as text
  dpkg-deb --fsys-tarfile "$1" | tar -xO "./usr/share/man/man1/$2.1.gz" >"$work/$2.1.gz"
  MANWIDTH=200 man -l -P cat "$work/$2.1.gz" 2>/dev/null
}
station_page="$(page "$main_deb" torva-station)"
for text in "EXIT STATUS" "torva-station@NAME.service" "TORVA_PORTS_INI" "torva-station reprint" \
            "/etc/torva/station-NAME.conf"; do
  grep -qF "$text" <<<"$station_page" || fail "the station's page lacks \"$text\""
done
grep -qF "/etc/torva/board.token" <<<"$(page "$main_deb" torva-board)" ||
  fail "the board's page does not name its token file"

echo "== lintian"
command -v lintian >/dev/null || fail "lintian is missing (./run installs it)"
rc=0
lint="$(lintian --fail-on error,warning "$main_deb" "$tools_deb" 2>&1)" || rc=$?
# 2: tags of the severities failed on; anything else but 0 is lintian failing.
if [ "$rc" -ne 0 ]; then
  printf '%s\n' "$lint" >&2
  fail "lintian (exit $rc): every error and warning is mended or overridden with its reason"
fi
# An override ships with its reason: a comment right above it.
for deb in "$main_deb" "$tools_deb"; do
  pkg="$(dpkg-deb -f "$deb" Package)"
  overrides="$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/lintian/overrides/$pkg" \
               2>/dev/null || true)"
  awk -v pkg="$pkg" '
    /^#/ { reason = 1; next }
    /^[[:space:]]*$/ { reason = 0; next }
    { if (!reason) { print pkg ": override without its reason: " $0; bad = 1 } }
    END { exit bad }' <<<"$overrides" >&2 || fail "lintian overrides without a reason"
done

echo "== apt-get install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "$main_deb" "$tools_deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install"; }
getent passwd torva >/dev/null || fail "no system user torva"
[ -d /etc/torva ] || fail "no /etc/torva"
for p in torva-station torva-dbinit torva-host torva-backup torva-board torva-report scale-sim \
         reader-sim torva-demo; do
  [ -x "/usr/bin/$p" ] || fail "/usr/bin/$p is missing"
done
# The board's service has a token of its own from the start, readable by torva alone.
[ "$(stat -c '%a %U' /etc/torva/board.token)" = "600 torva" ] ||
  fail "/etc/torva/board.token is not torva's with mode 600: $(stat -c '%a %U' /etc/torva/board.token)"
[ "$(head -n 1 /etc/torva/board.token | tr -d '\n' | wc -c)" -ge 22 ] ||
  fail "the token made at install is shorter than 128 bits"

echo "== manual pages"
# Images made for containers may leave /usr/share/man out of every package installed.
if grep -qsE '^path-exclude[= ]+/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  echo "dpkg leaves out /usr/share/man here: the pages were checked in the packages only"
else
  command -v man >/dev/null || fail "man is missing (./run installs man-db)"
  found="$(man -w torva-station torva-board)" || fail "man -w torva-station torva-board"
  for p in torva-station torva-board; do
    grep -qx "/usr/share/man/man1/$p.1.gz" <<<"$found" || fail "man -w finds no page of $p: $found"
  done
fi

echo "== units"
if command -v systemd-analyze >/dev/null; then
  # The installed units as systemd reads them, with the programs and pages they name.
  man_check=yes
  [ -e /usr/share/man/man1/torva-board.1.gz ] || man_check=no
  cp /usr/lib/systemd/system/torva-station@.service "$work/torva-station@1.service"
  out="$(cd "$work" && systemd-analyze verify --man=$man_check torva-station@1.service \
          /usr/lib/systemd/system/torva-board.service 2>&1)" || { echo "$out" >&2; fail "units"; }
  if grep -E 'torva-(station|board)' <<<"$out" >&2; then
    fail "systemd-analyze verify complains about the installed units"
  fi
else
  [ "${CI:-}" = true ] && fail "systemd-analyze is missing"
  echo "!!!! systemd-analyze is missing: the installed units were not verified" >&2
fi

echo "== a fresh database with its roles"
psql -q -v ON_ERROR_STOP=1 "$TORVA_TEST_PG" -c "CREATE DATABASE $db" >/dev/null
/usr/bin/torva-dbinit --db "$admin_url" --demo --roles || fail "torva-dbinit --roles"
psql -q -v ON_ERROR_STOP=1 "$admin_url" >/dev/null <<'SQL'
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'operador') THEN
    CREATE ROLE operador LOGIN;
  END IF;
END $$;
GRANT torva_station TO operador;
UPDATE torva_pcp.linha_producao SET timeout_pesagem = 300 WHERE id_linha_producao = 905;
SQL
station_url="$(sed -E 's|//[^@/]*@|//operador@|' <<<"$admin_url")"

echo "== the installed station under the station role"
TORVA_INSTALLED_ADMIN="$admin_url" TORVA_INSTALLED_DB="$station_url" "$station_test" ||
  fail "the installed station"

echo "== the installed board with its token"
psql -q -v ON_ERROR_STOP=1 "$admin_url" >/dev/null <<'SQL'
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'quadro') THEN
    CREATE ROLE quadro LOGIN;
  END IF;
END $$;
GRANT torva_report TO quadro;
SQL
board_url="$(sed -E 's|//[^@/]*@|//quadro@|' <<<"$admin_url")"
# 256 random bits, readable by the board's user alone, as the service's token is.
token_file="$work/board.token"
(umask 077 && head -c 32 /dev/urandom | base64 >"$token_file")
chown torva:torva "$token_file"
token="$(head -n 1 "$token_file")"
# As the service runs it: user torva, its home, a free loopback port.
HOME=/var/lib/torva LC_ALL=C.UTF-8 setpriv --reuid=torva --regid=torva --init-groups -- \
  /usr/bin/torva-board --db "$board_url" --listen 127.0.0.1:0 --token-file "$token_file" \
  2>"$work/board.log" &
board_pid=$!
port=""
for _ in $(seq 1 150); do
  port="$(sed -n 's|.*http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$work/board.log")"
  [ -n "$port" ] && break
  kill -0 "$board_pid" 2>/dev/null || { cat "$work/board.log" >&2; fail "the board ended"; }
  sleep 0.2
done
[ -n "$port" ] || { cat "$work/board.log" >&2; fail "the board did not say where it listens"; }
get() { # PATH [TOKEN]: the answer, head and body
  local auth=""
  [ -z "${2:-}" ] || auth="Authorization: Bearer $2"$'\r\n'
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n%s\r\n' "$1" "$auth" >&3
  timeout 20 cat <&3 || true
  exec 3<&-
}
answer="$(get /api/plant)"
grep -q '^HTTP/1\.[01] 401' <<<"$answer" || fail "the board answered without the token: ${answer:0:200}"
answer="$(get /api/plant "x$token")"
grep -q '^HTTP/1\.[01] 401' <<<"$answer" || fail "the board took a wrong token: ${answer:0:200}"
answer="$(get /api/plant "$token")"
grep -q '^HTTP/1\.[01] 200' <<<"$answer" || fail "the board refused its token: ${answer:0:300}"
grep -q '"id": *905' <<<"$answer" || fail "the plant's line 905 is not on the board: ${answer:0:300}"
kill "$board_pid"
wait "$board_pid" 2>/dev/null || true
board_pid=""

echo "== removed"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq torva-tools torva >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get purge"; }
left="$(ls /usr/bin | grep -E '^(torva-|scale-sim|reader-sim)' || true)"
[ -z "$left" ] || fail "left in /usr/bin: $left"
! dpkg-query -W torva torva-tools >/dev/null 2>&1 || fail "dpkg still knows the packages"
[ ! -e "/usr/lib/$triplet/torva" ] || fail "left: /usr/lib/$triplet/torva"
[ ! -e /etc/torva ] || fail "purge left /etc/torva"
! getent passwd torva >/dev/null || fail "purge left the user torva"
echo "packages built, installed, used and removed"
