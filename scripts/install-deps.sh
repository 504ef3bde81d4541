#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
set -euo pipefail

# libxml2-utils: xmllint validates the samples against the schemas in the tests;
# dpkg-dev: dpkg-shlibdeps for the Debian packages; lintian checks them;
# groff-base and man-db render the manual pages in the tests; nlohmann-json3-dev
# reads the SARIF log back in the tests.
packages=(cmake ninja-build g++ pkg-config libpugixml-dev libcli11-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang libclang-rt-dev binutils libxml2-utils dpkg-dev lintian groff-base
          man-db nlohmann-json3-dev)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
