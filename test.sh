#!/bin/bash
# Installs what is missing, builds everything and runs every test; then the sanitized
# configuration (ASan and UBSan) runs the programs' tests and the tour once more. JOBS sets the
# parallelism (all processors by default).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
ctest --test-dir build --output-on-failure -j"${JOBS:-$(nproc)}"
scripts/build.sh -DPHONE_SANITIZE=ON build-san program_checks
ctest --test-dir build-san -L '^programs$' --output-on-failure -j"${JOBS:-$(nproc)}"
PHONE_IMAGES=$PWD/build/phone scripts/tour.sh build-san build-san/tour >build-san/tour.log
echo "the sanitized tour ran clean: build-san/tour.log"
