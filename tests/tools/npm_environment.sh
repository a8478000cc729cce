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
