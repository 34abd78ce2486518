#!/usr/bin/env bash
# The set-up scripts on a machine they cannot harm: the job count follows the cores, the free
# memory and the variables that set it; the package installer waits for a lock another install
# holds, gives up with a clear message when the lock stays, and stops on other failures.
# apt-get, dpkg-query and locale are stand-ins on PATH, so nothing is installed.
#   build-scripts-test.sh <repository root>
set -uo pipefail
root="$1"
failures=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- the job count -----------------------------------------------------------------------
meminfo() { printf 'MemTotal: 99999999 kB\nMemAvailable: %s kB\n' "$1" > "$work/meminfo"; }

# cores | available memory (kB) | ZEPH_JOBS | kind | expected
cases='
8|25165824||compile|8
8|3145728||compile|3
8|409600||compile|1
15|8388608||compile|9
8|3145728|6|compile|6
8|25165824||link|4
8|7340032||link|2
8|1048576||link|1
'
while IFS='|' read -r cores mem jobs kind expected; do
  [ -z "$cores" ] && continue
  meminfo "$mem"
  got="$(OMP_NUM_THREADS="$cores" ZEPH_MEMINFO="$work/meminfo" ZEPH_JOBS="$jobs" ZEPH_LINK_JOBS= bash "$root/tools/build-jobs.sh" "$kind")"
  [ "$got" = "$expected" ] || fail "$kind jobs with $cores cores, $mem kB free, ZEPH_JOBS='$jobs': got '$got', expected $expected"
done <<<"$cases"

meminfo 25165824
got="$(ZEPH_MEMINFO="$work/meminfo" ZEPH_LINK_JOBS=3 bash "$root/tools/build-jobs.sh" link)"
[ "$got" = 3 ] || fail "ZEPH_LINK_JOBS=3 gave '$got' link jobs"
for bad in 0 x -2; do
  if ZEPH_JOBS="$bad" bash "$root/tools/build-jobs.sh" compile >/dev/null 2>"$work/err"; then
    fail "ZEPH_JOBS=$bad was accepted"
  elif ! grep -q 'ZEPH_JOBS must be a whole number' "$work/err"; then
    fail "ZEPH_JOBS=$bad was refused without saying why"
  fi
done

# --- the package installer -----------------------------------------------------------------
stubs="$work/bin"
mkdir -p "$stubs"
cat > "$stubs/dpkg-query" <<'EOF'
#!/usr/bin/env bash
# Every package but g++ is installed.
for arg in "$@"; do last="$arg"; done
[ "$last" = "g++" ] && exit 1
echo "install ok installed"
EOF
cat > "$stubs/locale" <<'EOF'
#!/usr/bin/env bash
echo de_DE.utf8
EOF
# apt-get: fails with the lock message while the count file says so, then succeeds; every call
# is written to calls.
cat > "$stubs/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "$*" >> "$STUB_DIR/calls"
if [ -f "$STUB_DIR/broken" ]; then
  echo "E: Unable to locate package g++" >&2
  exit 100
fi
left="$(cat "$STUB_DIR/locked" 2>/dev/null || echo 0)"
if [ "$left" != forever ] && [ "$left" -le 0 ]; then exit 0; fi
[ "$left" != forever ] && echo $((left - 1)) > "$STUB_DIR/locked"
echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
exit 100
EOF
chmod +x "$stubs"/*
install() {   # install [ENV=VALUE...]: runs the installer with the stand-ins; its exit status
  rm -f "$work/calls"
  env PATH="$stubs:$PATH" STUB_DIR="$work" ZEPH_APT_LOCK_POLL=0.05 "$@" bash "$root/tools/install-deps.sh" >"$work/out" 2>&1
}

echo 2 > "$work/locked"
if ! install ZEPH_APT_LOCK_TIMEOUT=60; then
  fail "the installer did not wait out a lock that was freed"; cat "$work/out"
else
  grep -q 'Installing 1 missing package(s): g++' "$work/out" || fail "the installer did not say what it installs"
  grep -q 'package manager is busy (lock held by process 4242 (apt-get)); waiting up to 60 s' "$work/out" ||
    fail "the installer did not say it waits for the lock"
  [ "$(grep -c 'waiting up to' "$work/out")" = 1 ] || fail "the installer said it waits more than once"
  grep -q '^install .*g++' "$work/calls" || fail "the installer did not install g++ once the lock was free"
fi

echo forever > "$work/locked"
install ZEPH_APT_LOCK_TIMEOUT=0
status=$?
[ "$status" -eq 100 ] || fail "a lock that stays held ended with exit $status, not 100"
grep -q 'still holds the package manager.s lock after 0 s' "$work/out" || fail "a lock that stays held was not explained"
grep -q '^install' "$work/calls" 2>/dev/null && fail "the installer installed while the lock was held"

rm -f "$work/locked"
touch "$work/broken"
install ZEPH_APT_LOCK_TIMEOUT=60
status=$?
[ "$status" -eq 100 ] || fail "a failing apt-get ended with exit $status"
grep -q 'Unable to locate package g++' "$work/out" || fail "apt-get's own error was not shown"
[ "$(wc -l < "$work/calls")" = 1 ] || fail "a failure other than the lock was retried"
rm -f "$work/broken"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the job count and the package installer's lock wait behave"
