#!/usr/bin/env bash
# Installs the Debian packages that the build needs and the machine lacks.
# Further package names may be given as arguments.
set -euo pipefail

missing=()
for package in g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libcrypt-dev \
  libpixman-1-dev libfreetype-dev libfontconfig-dev libpng-dev libjpeg62-turbo-dev fonts-liberation2 fonts-dejavu-core \
  libcairo2-dev libcups2-dev cups-daemon cups-client poppler-utils \
  libsdl2-dev libx11-dev xvfb xdotool \
  "$@"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
