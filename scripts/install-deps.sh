#!/usr/bin/env bash
# Installs, with apt, exactly the Debian packages that building, testing and playing Tolvane need, and
# with npm the browser tests' driver from its lock file.
# Safe to run again: it installs only what is missing and says what that is.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries the engine links
  libsqlite3-dev libcurl4-openssl-dev libxml2-dev nlohmann-json3-dev libglm-dev
  # the local time service (tools/time-service) and the game network's server (server/)
  libcpp-httplib-dev
  # the game network's server: its database, PostgreSQL's client library, and HMAC from OpenSSL
  postgresql libpq-dev libssl-dev
  # the window backend: window, GL loader, text, sound, PNG writing, a font with Chinese glyphs
  libsdl2-dev libgl-dev libsdl2-ttf-dev libsdl2-mixer-dev libstb-dev fonts-wqy-microhei fontconfig libfontconfig-dev
  # drawing without a screen (CI's window smoke test), and a debugger that stops the program at
  # its window system's start to look at its threads
  xvfb xauth gdb
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing (scripts/fuzz.sh): clang 14 with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-14-dev
  # the browser build (preset "web"): Emscripten, whose optimiser needs acorn; brotli and gzip for
  # the site's compressed copies
  emscripten node-acorn brotli gzip
  # the browser tests (tests/web): headless Chromium, driven from Node.js
  chromium
)
# Node.js may come from elsewhere than Debian (then its npm with it); only a missing one is installed.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every Debian package needed is installed"
else
  echo "install-deps: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver (playwright-core, nothing else) exactly as its lock file says, again only
# when the lock file changed. It drives the Chromium above: it must never fetch a browser of its own.
# Its pin (1.61) is the last line whose engines field still takes Node.js 18, Debian 12's own.
node_major="$(node -p 'process.versions.node.split(".")[0]')"
if [ "$node_major" -lt 18 ]; then
  echo "install-deps: Node.js $(node --version) is too old for the browser tests (18 or newer)" >&2
  exit 1
fi
web_tests="$(dirname "$0")/../tests/web"
stamp="$web_tests/node_modules/.tolvane-installed-lock"
if ! cmp -s "$web_tests/package-lock.json" "$stamp"; then
  echo "install-deps: installing the browser tests' driver (npm ci in tests/web)"
  (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 \
    npm ci --no-audit --no-fund --loglevel=error)
  cp "$web_tests/package-lock.json" "$stamp"
fi
