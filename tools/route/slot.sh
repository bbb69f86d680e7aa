#!/usr/bin/env bash
# Runs one search in one of a fixed number of slots shared by every search on this machine, so
# that checks started at once (from several checkouts) never run more searches than the machine
# has cores or memory for: a search of a long level with many monsters holds up to about 1.5 GiB
# (the search's bound on saved states, search_options::max_states).
#   tools/route/slot.sh COMMAND...      ZARVIO_ROUTE_SLOTS overrides the number of slots.
set -u
dir=${TMPDIR:-/tmp}/zarvio-route-slots-$(id -u)
mkdir -p "$dir"
cores=$(nproc)
by_memory=$(awk '/^MemTotal:/ { print int($2 / 1572864) }' /proc/meminfo)
slots=${ZARVIO_ROUTE_SLOTS:-$(( by_memory < cores ? by_memory : cores ))}
[ "$slots" -ge 1 ] 2>/dev/null || slots=1
while :; do
  for i in $(seq 1 "$slots"); do
    exec 9>"$dir/$i"
    # The search inherits the locked descriptor: the slot is free again when it ends.
    if flock -n 9; then exec "$@"; fi
  done
  sleep 0.5
done
