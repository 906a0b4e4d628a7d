#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The nightly publication's systemd units, as installed for an instance "films": systemd reads
# them without a complaint (an unknown or misspelt setting, a wrong value, a missing program),
# and the service's sandbox stays tight by systemd's own measure.
#   systemd_units.sh SERVICE TIMER TOOL
# SERVICE is the configured service, TIMER the timer, TOOL the export tool that ExecStart names
# here in place of the installed one. Exits 77 (skipped) without systemd-analyze.
set -euo pipefail
service="$1" timer="$2" tool="$3"
command -v systemd-analyze >/dev/null || exit 77

units="$(mktemp -d)"
trap 'rm -rf "$units"' EXIT
sed "s|^ExecStart=[^ ]*|ExecStart=$tool|" "$service" > "$units/filmstashhtml-publish@.service"
cp "$timer" "$units/filmstashhtml-publish@.timer"
ln -s "filmstashhtml-publish@.service" "$units/filmstashhtml-publish@films.service"
ln -s "filmstashhtml-publish@.timer" "$units/filmstashhtml-publish@films.timer"

# systemd ignores a setting it cannot parse with a warning and still exits 0: any word counts.
report="$(systemd-analyze verify --man=no "$units/filmstashhtml-publish@films.service" \
          "$units/filmstashhtml-publish@films.timer" 2>&1)" || { echo "$report"; exit 1; }
if [ -n "$report" ]; then
  echo "$report"
  exit 1
fi

# systemd's exposure score, 0 (locked down) to 10 (unprotected), in tenths here: the service
# scores under 1; and the protections administrators look for first are each in force.
if ! systemd-analyze security --offline=true --threshold=15 \
     "$units/filmstashhtml-publish@films.service" >"$units/security.txt" 2>&1; then
  grep -v '^✓' "$units/security.txt"
  exit 1
fi
for setting in ProtectSystem NoNewPrivileges PrivateNetwork CapabilityBoundingSet=~CAP_SYS_ADMIN; do
  case "$setting" in *=*) ;; *) setting="$setting=" ;; esac
  if ! grep -q "^✓ $setting " "$units/security.txt"; then
    echo "the service lacks $setting:"
    grep -F " $setting " "$units/security.txt"
    exit 1
  fi
done
