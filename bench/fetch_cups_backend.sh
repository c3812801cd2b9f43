#!/bin/sh
# fetch_cups_backend.sh DIR: unpacks the socket backend of Debian's cups
# package into DIR (it needs only libcups2), once. The benchmark leaves the
# backend out when this could not be done (no package source, offline).
set -u
dir=$1
backend="$dir/usr/lib/cups/backend-available/socket"
[ -x "$backend" ] && exit 0
mkdir -p "$dir/deb" || exit 0
cd "$dir/deb" || exit 0
if apt-get download cups >/dev/null 2>&1 && dpkg-deb -x cups_*.deb "$dir"; then
  echo "cups socket backend: $backend"
else
  echo "cups socket backend not available; the benchmark leaves it out" >&2
fi
exit 0
