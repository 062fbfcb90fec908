#!/usr/bin/env bash
# Builds the browser build (preset "web") and runs its tests in headless Chromium (tests/web,
# playwright-core driving Debian's chromium): the real site served by the local time service.
# Arguments go to node's test runner, e.g. --test-name-pattern=carousel. Screenshots of the
# screens land in build/web-shots/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build
cd tests/web
node --test --test-concurrency=1 --test-reporter=spec "$@" ./*.test.mjs
