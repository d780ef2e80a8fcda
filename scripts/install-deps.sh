#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once: a package that is
# already there is left alone, so a second run prints nothing and changes nothing.
# Usage: scripts/install-deps.sh [build|test|format]
set -euo pipefail
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libcli11-dev nlohmann-json3-dev libcpp-httplib-dev)
if [ "${1:-build}" = test ]; then
  packages+=(clang libclang-rt-14-dev chromium nodejs npm clang-format-14)
elif [ "$1" = format ]; then
  packages=(clang-format-14)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# chromium and node may come from elsewhere than Debian; a working command on PATH is enough.
filtered=()
for p in "${missing[@]}"; do
  case "$p" in
    chromium) command -v chromium >/dev/null 2>&1 && continue ;;
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  filtered+=("$p")
done
[ ${#filtered[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${filtered[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null || true
$sudo apt-get install -y -qq --no-install-recommends "${filtered[@]}" >/dev/null
