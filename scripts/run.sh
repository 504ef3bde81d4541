#!/usr/bin/env bash
# Sets up, builds and runs the host program on the bundled sample configuration.
#   scripts/run.sh                 # kasysconfig summary
#   scripts/run.sh units 默认      # any kasysconfig command line
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# The build shows its progress on standard error; standard output is the answer.
"$root/scripts/build.sh" plain >&2
if (($# == 0)); then set -- summary; fi
exec "$root/build/bin/kasysconfig" "$@"
