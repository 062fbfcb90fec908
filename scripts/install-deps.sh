#!/usr/bin/env bash
# Installs, with apt, exactly the Debian packages that building, testing and playing Tolvane need.
# Safe to run again: it installs only what is missing and says what that is.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries the engine links
  libsqlite3-dev libcurl4-openssl-dev libxml2-dev nlohmann-json3-dev libglm-dev
  # the local time service (tools/time-service)
  libcpp-httplib-dev
  # the window backend: window, GL loader, text, sound, PNG writing, a font with Chinese glyphs
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libstb-dev fonts-wqy-microhei fontconfig libfontconfig-dev
  # drawing without a screen (CI's window smoke test)
  xvfb xauth
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing (scripts/fuzz.sh): clang 14 with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything needed is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
