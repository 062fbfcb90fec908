#!/usr/bin/env bash
# Runs, as written, every ctest command that docs/RELIABILITY.md gives as the way to try a condition
# again; each must find tests and pass. Run it from the repository after building the debug preset.
# DOC_COMMANDS_JOBS (default 4) commands run at a time; each is a whole ctest run of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
doc=docs/RELIABILITY.md
form='ctest --preset debug --no-tests=error -R '
# A ctest command in another form could pass without running anything (no --no-tests=error), or
# could not run as written (a table's escaped bar): refuse it instead of skipping it.
if other=$(grep -o '`ctest [^`]*`' "$doc" | grep -v "^\`$form"); then
  echo "doc-commands: ctest commands in $doc that do not run as written or could find nothing:" >&2
  echo "$other" >&2
  exit 1
fi
if grep -o "\`$form[^\`]*\`" "$doc" | grep -qF '\|'; then
  echo "doc-commands: a command in $doc holds a table's escaped bar, which would reach ctest as written" >&2
  exit 1
fi
mapfile -t commands < <(grep -o "\`$form[^\`]*\`" "$doc" | tr -d '`' | sort -u)
if [ "${#commands[@]}" -eq 0 ]; then
  echo "doc-commands: no commands found in $doc" >&2
  exit 1
fi
jobs="${DOC_COMMANDS_JOBS:-4}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
started=$(date +%s)
# Each command in a shell of its own, as a reader would paste it; its output kept for a failure.
printf '%s\n' "${commands[@]}" > "$out/commands"
for i in "${!commands[@]}"; do printf '%s\0' "$i"; done |
  xargs -0 -P "$jobs" -I{} bash -c '
    command=$(sed -n "$(( $1 + 1 ))p" "$2/commands")
    if bash -c "$command" > "$2/$1.log" 2>&1; then echo ok > "$2/$1.status"; else echo failed > "$2/$1.status"; fi
  ' _ {} "$out" || true
failed=0
for i in "${!commands[@]}"; do
  if [ "$(cat "$out/$i.status" 2>/dev/null)" = ok ]; then
    echo "doc-commands: ok: ${commands[$i]}"
  else
    failed=1
    echo "doc-commands: FAILED: ${commands[$i]}" >&2
    tail -n 30 "$out/$i.log" >&2 || true
  fi
done
echo "doc-commands: ${#commands[@]} commands run in $(( $(date +%s) - started )) s"
exit "$failed"
