# Debian package helpers for scripts/setup and scripts/web (sourced, not run).
#   missing_packages NAME...   prints the names that are not installed
#   install_packages WHY NAME...  installs them, saying in one line what and why
# apt's own output goes to build/apt.log and is shown only when apt fails. When another process
# holds apt's or dpkg's lock (an unattended upgrade, another setup), they wait for it.

apt_log="${APT_LOG:-build/apt.log}"
apt_sudo=""
[ "$(id -u)" -eq 0 ] || apt_sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

# Runs apt-get with its arguments; while the lock is held elsewhere, waits (up to 30 minutes).
apt_get() {
  mkdir -p "$(dirname "$apt_log")"
  local waited=0
  while true; do
    if $apt_sudo apt-get -o DPkg::Lock::Timeout=60 "$@" >>"$apt_log" 2>&1; then return 0; fi
    if ! tail -n 5 "$apt_log" | grep -qi 'could not get lock\|unable to acquire\|is another process using it'; then
      echo "apt-get $1 failed; its output:" >&2
      tail -n 30 "$apt_log" >&2
      return 1
    fi
    if [ "$waited" -ge 1800 ]; then
      echo "apt's lock is still held by another process after 30 minutes; giving up" >&2
      return 1
    fi
    [ "$waited" -eq 0 ] && echo "  waiting for another package manager to finish (apt's lock is held)"
    sleep 10
    waited=$((waited + 10))
  done
}

# Package lists are fetched at most once per run of a script.
apt_lists_fresh=""
apt_update() {
  [ -n "$apt_lists_fresh" ] && return 0
  apt_get update -q && apt_lists_fresh=yes
}

install_packages() {
  local why="$1"
  shift
  [ $# -gt 0 ] || return 0
  echo "${0##*/}: installing $* from Debian ($why)"
  apt_update
  apt_get install -y -q --no-install-recommends "$@"
}
