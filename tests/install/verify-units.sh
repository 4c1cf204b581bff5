#!/usr/bin/env bash
# The shipped unit files as systemd reads them: systemd-analyze verify.
#   verify-units.sh PACKAGING_DIR TORVA_STATION_BINARY TORVA_BOARD_BINARY
# The manual pages the units name are not installed here: install-packages.sh verifies the
# installed units with them.
set -euo pipefail
packaging="$1" station="$2" board="$3"
if ! command -v systemd-analyze >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "FAIL: systemd-analyze is missing" >&2; exit 1
  fi
  echo "!!!! SKIPPED: systemd-analyze is missing; the unit files were not verified" >&2
  exit 77
fi
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# The programs as the package installs them are not on this machine: the copies start the
# built ones, the rest of each unit as shipped.
for unit in "$packaging"/systemd/*; do
  sed -e "s|/usr/bin/torva-station|$station|" -e "s|/usr/bin/torva-board|$board|" \
      -e "s|/usr/bin/torva-backup|$packaging/torva-backup|" "$unit" >"$dir/$(basename "$unit")"
done
# The instance is what an administrator enables; the template itself is not a unit.
cp "$dir/torva-station@.service" "$dir/torva-station@1.service"
out="$(cd "$dir" && systemd-analyze verify --man=no torva-station@1.service \
        torva-board.service torva-backup.service torva-backup.timer 2>&1)" ||
  { echo "$out" >&2; exit 1; }
# verify exits 0 on some complaints; a clean unit has nothing said about it.
if grep -E 'torva-(station|board|backup)' <<<"$out" >&2; then
  exit 1
fi
echo "units verified"
