#!/usr/bin/env bash
# Runs, as written, every ctest command that docs/RELIABILITY.md gives as the way to try a condition
# again; each must find tests and pass. Run it from the repository after building the debug preset.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t commands < <(grep -o '`ctest --preset debug --no-tests=error -R [^`]*`' docs/RELIABILITY.md | tr -d '`' | sort -u)
if [ "${#commands[@]}" -eq 0 ]; then
  echo "doc-commands: no commands found in docs/RELIABILITY.md" >&2
  exit 1
fi
failed=0
for command in "${commands[@]}"; do
  echo "doc-commands: $command"
  if ! bash -c "$command" > /dev/null; then
    echo "doc-commands: FAILED: $command" >&2
    failed=1
  fi
done
echo "doc-commands: ${#commands[@]} commands run"
exit "$failed"
