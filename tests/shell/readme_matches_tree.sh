#!/usr/bin/env bash
# The README's page stays true to the tree: its Layout names every folder of src/ and of
# src/platform/ and no folder that is gone; it links every page under docs/; and every
# relative link of the README and of docs/ leads to a file that is there.
set -euo pipefail
root="$1"
cd "$root"
status=0

listed="$(awk '/^## Layout/ {layout = 1} layout && /^```/ {block++; next}
               layout && block == 1 && /^src\// {print $1}' README.md | sed 's|/$||' | sort)"
present="$(find src -mindepth 1 -maxdepth 1 -type d; find src/platform -mindepth 1 -maxdepth 1 -type d)"
present="$(sort <<<"$present")"
if [[ "$listed" != "$present" ]]; then
  echo "README's Layout and the folders of src/ differ (< README, > tree):" >&2
  diff <(echo "$listed") <(echo "$present") | grep '^[<>]' >&2 || true
  status=1
fi

for page in docs/*.md; do
  if ! grep -qF "]($page" README.md; then
    echo "README links no $page" >&2
    status=1
  fi
done

for file in README.md docs/*.md; do
  while IFS= read -r target; do
    target="${target%%#*}"
    [[ -z "$target" ]] && continue
    if [[ ! -e "$(dirname "$file")/$target" ]]; then
      echo "$file links $target, which is not there" >&2
      status=1
    fi
  done < <(grep -oE '\]\([^)]+\)' "$file" | sed -E 's/^\]\((.*)\)$/\1/' | grep -vE '^(https?:|mailto:|#)' || true)
done
exit "$status"
