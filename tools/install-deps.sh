#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing, and says which.
# Safe to run again and again; needs root (or sudo) when something is missing.
# When another install holds the package manager's lock, waits for it: up to
# ZEPH_APT_LOCK_TIMEOUT seconds (default 600), saying so, then gives up with a clear message.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev zlib1g-dev libssl-dev libcurl4-openssl-dev libpng-dev
  libcpp-httplib-dev libsqlite3-dev
  locales
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core xvfb xauth
  clang-14 libclang-rt-14-dev
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# A decimal-comma locale lets the tests prove that stored numbers stay invariant.
ensure_test_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  [ -f /etc/locale.gen ] || return 0
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null || true
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_locale
  exit 0
fi

lock_timeout="${ZEPH_APT_LOCK_TIMEOUT:-600}"
lock_poll="${ZEPH_APT_LOCK_POLL:-5}"
case "$lock_timeout" in (''|*[!0-9]*) echo "install-deps.sh: ZEPH_APT_LOCK_TIMEOUT must be a whole number of seconds" >&2; exit 2 ;; esac
lock_deadline=$(( SECONDS + lock_timeout ))

# Runs apt-get with the arguments; while it fails because another process holds the package
# manager's lock, waits and tries again until the deadline. Other failures end the script.
apt_get() {
  local output status waited=0
  while :; do
    set +e
    output="$($sudo apt-get "$@" 2>&1)"
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
      [ -n "$output" ] && printf '%s\n' "$output"
      return 0
    fi
    if ! grep -qiE 'could not get lock|unable to acquire the dpkg frontend lock|is held by process' <<<"$output"; then
      printf '%s\n' "$output" >&2
      echo "install-deps.sh: apt-get $1 failed (exit $status)" >&2
      exit "$status"
    fi
    if [ "$SECONDS" -ge "$lock_deadline" ]; then
      printf '%s\n' "$output" >&2
      echo "install-deps.sh: another install still holds the package manager's lock after ${lock_timeout} s;" \
           "let it finish (or set ZEPH_APT_LOCK_TIMEOUT to wait longer), then run this again" >&2
      exit 100
    fi
    if [ "$waited" -eq 0 ]; then
      local holder
      holder="$(grep -oiE 'held by process [0-9]+( \([^)]*\))?' <<<"$output" | head -n 1 || true)"
      echo "install-deps.sh: the package manager is busy${holder:+ (lock $holder)}; waiting up to ${lock_timeout} s for it"
      waited=1
    fi
    sleep "$lock_poll"
  done
}

echo "Installing ${#missing[@]} missing package(s): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
echo "Installed: ${missing[*]}"
ensure_test_locale
