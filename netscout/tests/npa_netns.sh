#!/bin/sh
# npa_netns.sh PROGRAM ARGS...: runs a test in a network namespace of its own
# with only loopback up, so that nothing it sends can leave the machine, and
# in a PID namespace, so that every peer it started ends with it. Exit 77
# (skipped) where namespaces are refused.
command -v ip >/dev/null 2>&1 || { echo "npa_netns: no ip command" >&2; exit 77; }
unshare --net --pid --fork --mount-proc true 2>/dev/null || { echo "npa_netns: namespaces refused" >&2; exit 77; }
exec unshare --net --pid --fork --mount-proc sh -c 'ip link set lo up && exec "$@"' npa_netns "$@"
