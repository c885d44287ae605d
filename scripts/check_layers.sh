#!/usr/bin/env bash
# Keeps the program on top: no library's source, nor its tests, includes a header of the host
# program's room (host/). What the libraries call of the host is in platform/host/.
# Usage: check_layers.sh [SOURCE_DIR]; exit 1, naming each include, when one does.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
below=(common platform record get printers screen sales invoicing orders purchasing seed_orders
  jobs statements advisory sitescreens)
present=()
for room in "${below[@]}"; do [ -d "$room" ] && present+=("$room"); done
if found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"host/' \
  --include='*.h' --include='*.cpp' "${present[@]}"); then
  echo "These files below the host program include its headers:"
  echo "$found"
  exit 1
fi
echo "No file of ${present[*]} includes a header of host/."
