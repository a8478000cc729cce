# shellcheck shell=bash
# npm for the suites, sourced: its cache under build/ (nothing left in HOME), no update notice,
# and the system's certificates where the system has them (a proxy it trusts included: npm's
# own list knows no such proxy).
npm_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export npm_config_cache="$npm_root/build/npm-cache" npm_config_update_notifier=false
unset npm_root
if [ -f /etc/ssl/certs/ca-certificates.crt ]; then
  export npm_config_cafile=/etc/ssl/certs/ca-certificates.crt
fi

# npm_install_locked: the packages of package-lock.json into node_modules/ (npm ci, from the
# repository's root), unless they are there from these very package.json and lock file: the
# suites of one run (lint, web) share one install. A stamp beside the packages names the files
# they came from; npm ci removes it with the rest before it installs again.
npm_install_locked() {
  local stamp=node_modules/.installed-from-lock installed_from
  installed_from="$(sha256sum package.json package-lock.json)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$installed_from" ]; then
    return 0
  fi
  npm ci --no-audit --no-fund --loglevel=error
  echo "$installed_from" >"$stamp"
}
