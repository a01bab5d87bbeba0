#!/usr/bin/env bash
# Checks the example units and crontab of contrib/:
#   scripts/check_units.sh [NUVKIRMO]
# The systemd units go through `systemd-analyze --user verify` with ExecStart pointed at the
# program (NUVKIRMO, default build/src/nuvkirmo); any complaint fails. The crontab line must have
# five time fields and a command that the shell can parse. Exit status 77 (skipped) when
# systemd-analyze is not installed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/src/nuvkirmo}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
while read -r line; do
    case "$line" in '#'* | '') continue ;; esac
    read -r m h dom mon dow cmd <<<"$line"
    for f in "$m" "$h" "$dom" "$mon" "$dow"; do
        [[ "$f" =~ ^[0-9*/,-]+$ ]] || { echo "crontab: bad time field '$f'" >&2; status=1; }
    done
    bash -n <<<"$cmd" || { echo "crontab: the command does not parse" >&2; status=1; }
    [[ "$cmd" =~ nuvkirmo\"?\ patrol ]] || { echo "crontab: no patrol command" >&2; status=1; }
done <"$root/contrib/cron/nuvkirmo-patrol.crontab"

command -v systemd-analyze >/dev/null || { echo "systemd-analyze not installed: units not checked"; exit 77; }
[ -x "$exe" ] || { echo "no program at $exe" >&2; exit 1; }
cp "$root"/contrib/systemd/*.service "$root"/contrib/systemd/*.timer "$work/"
sed -i "s|/usr/bin/nuvkirmo|$exe|" "$work/nuvkirmo-patrol.service"
mkdir -m 700 "$work/run"
out="$(XDG_RUNTIME_DIR="$work/run" systemd-analyze --user verify --man=no \
    "$work/nuvkirmo-patrol.service" "$work/nuvkirmo-patrol.timer" 2>&1)" || status=1
if [ -n "$out" ]; then
    echo "$out" >&2
    status=1
fi
exit "$status"
