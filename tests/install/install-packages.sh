#!/usr/bin/env bash
# The Debian packages as a plant's administrator meets them: built with CPack, installed with
# apt-get, a fresh database initialised with its roles by the installed torva-dbinit, boxes
# through the installed torva-station under the station role, then removed and purged.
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
cleanup() {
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
         "usr/lib/$triplet/torva/libtorvapcp.so" "usr/lib/$triplet/torva/libtagclient.so" \
         "usr/lib/systemd/system/torva-station@.service" \
         usr/share/torva/examples/station.conf.example \
         usr/share/torva/sql/postgres/roles/10_roles.sql; do
  grep -q " \./$f\( \|$\)" <<<"$contents" || fail "$f is not in $(basename "$main_deb")"
done
depends="$(dpkg-deb -f "$main_deb" Depends)"
for d in libqt6core6 libqt6sql6-psql libqt6sql6-sqlite postgresql-client; do
  grep -q "$d" <<<"$depends" || fail "torva does not depend on $d: $depends"
done
grep -q ' \./usr/bin/scale-sim' <<<"$(dpkg-deb -c "$tools_deb")" || fail "no scale-sim in torva-tools"

echo "== apt-get install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "$main_deb" "$tools_deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install"; }
getent passwd torva >/dev/null || fail "no system user torva"
[ -d /etc/torva ] || fail "no /etc/torva"
for p in torva-station torva-dbinit torva-host torva-backup scale-sim reader-sim torva-demo; do
  [ -x "/usr/bin/$p" ] || fail "/usr/bin/$p is missing"
done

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
