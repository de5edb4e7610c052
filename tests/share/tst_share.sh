#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A classroom's user folder on a real network share: an sshd started here on
# loopback (its own configuration, host key, user key and port) serves a
# folder that two seats mount with sshfs (default options), each seat in a
# UTS and mount namespace of its own with its own host name (pc1, pc2) and
# /etc/machine-id. One learner finishes a set at both seats at the same
# moment, ROUNDS times (HOTARU_SHARE_ROUNDS, default 50): every result and
# every answer made must be kept, each exactly once. Variants: distinct
# machine ids; pc2's clock 10 minutes fast (faketime); both seats with one
# machine id (PCs cloned from one image).
#   tst_share.sh SHARE_SEAT
set -uo pipefail
seat_program=$1
rounds=${HOTARU_SHARE_ROUNDS:-50}

skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "mounting a share in namespaces needs root"
[ -c /dev/fuse ] || skip "no /dev/fuse: this kernel cannot mount FUSE file systems"
unshare --uts --mount true 2>/dev/null || skip "this kernel does not let unshare make UTS and mount namespaces"
for tool in /usr/sbin/sshd sshfs fusermount3 ssh-keygen faketime; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

tmp=$(mktemp -d)
sshd_pid=
cleanup() {
  for m in "$tmp"/mnt-*; do fusermount3 -uz "$m" 2>/dev/null; done
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

ssh-keygen -q -t ed25519 -N '' -f "$tmp/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$tmp/user_key"
cp "$tmp/user_key.pub" "$tmp/authorized_keys"
chmod 600 "$tmp/authorized_keys"
mkdir -p /run/sshd

# A free port: sshd is tried on random ones until it listens.
for attempt in $(seq 1 20); do
  port=$((20000 + RANDOM % 40000))
  cat >"$tmp/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $tmp/host_key
AuthorizedKeysFile $tmp/authorized_keys
PidFile $tmp/sshd.pid
UsePAM no
StrictModes no
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
Subsystem sftp internal-sftp
LogLevel ERROR
CONF
  /usr/sbin/sshd -D -f "$tmp/sshd_config" -E "$tmp/sshd.log" &
  sshd_pid=$!
  for wait in $(seq 1 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break 2
    kill -0 "$sshd_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$sshd_pid" 2>/dev/null; wait "$sshd_pid" 2>/dev/null; sshd_pid=
done
[ -n "$sshd_pid" ] || { echo "FAIL: sshd did not start"; cat "$tmp/sshd.log"; exit 1; }

sshfs_options="port=$port,IdentityFile=$tmp/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes"

# Starts a seat: NAME MACHINE_ID_FILE CLOCK_OFFSET (empty: the real clock),
# reading its orders from the fifo $tmp/in-NAME.
start_seat() {
  local name=$1 id=$2 offset=$3
  mkdir -p "$tmp/mnt-$name"
  mkfifo "$tmp/in-$name"
  unshare --uts --mount bash -c '
    name=$1; id=$2; offset=$3; share=$4; mnt=$5; options=$6; program=$7
    hostname "$name" || exit 3
    if [ -e /etc/machine-id ]; then mount --bind "$id" /etc/machine-id || exit 3; fi
    sshfs "$share" "$mnt" -o "$options" || exit 4
    if [ -n "$offset" ]; then
      # faketime is preloaded: a sanitized build must not insist on coming first.
      ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        faketime -f "$offset" "$program" seat "$mnt/" "$name"
    else
      "$program" seat "$mnt/" "$name"
    fi
    rc=$?
    fusermount3 -u "$mnt"
    exit $rc' _ "$name" "$id" "$offset" "root@127.0.0.1:$tmp/share" "$tmp/mnt-$name" "$sshfs_options" \
    "$seat_program" <"$tmp/in-$name" >"$tmp/out-$name" 2>"$tmp/err-$name" &
}

# Waits until seat NAME has said "ack N"; false after 120 s or when it ended.
wait_ack() {
  local name=$1 n=$2 pid=$3
  for wait in $(seq 1 1200); do
    grep -qx "ack $n" "$tmp/out-$name" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

failed=0
run_variant() {
  local variant=$1 id1=$2 id2=$3 offset2=$4
  rm -rf "$tmp/share" "$tmp"/in-* "$tmp"/out-* "$tmp"/err-*
  mkdir -p "$tmp/share"
  "$seat_program" create "$tmp/share/" || { echo "FAIL: cannot register the learner"; failed=1; return; }
  start_seat pc1 "$id1" ""; pid1=$!
  start_seat pc2 "$id2" "$offset2"; pid2=$!
  exec 5>"$tmp/in-pc1" 6>"$tmp/in-pc2"
  local made=0 start=$SECONDS
  for n in $(seq 1 "$rounds"); do
    echo "go $n" >&5; echo "go $n" >&6
    wait_ack pc1 "$n" "$pid1" || break
    wait_ack pc2 "$n" "$pid2" || break
    made=$((made + 2))
  done
  exec 5>&- 6>&-
  wait "$pid1"; rc1=$?
  wait "$pid2"; rc2=$?
  local took=$((SECONDS - start))
  local counted
  counted=$("$seat_program" count "$tmp/share/")
  local records answers unreadable missing doubled
  records=$(echo "$counted" | sed -n 's/^records //p')
  answers=$(echo "$counted" | sed -n 's/^answers //p')
  unreadable=$(echo "$counted" | sed -n 's/^unreadable //p')
  expected=$( (for n in $(seq 1 "$rounds"); do echo "pc1-$n"; echo "pc2-$n"; done) | sort)
  kept=$(echo "$counted" | sed -n 's/^record //p' | sort)
  missing=$(comm -23 <(echo "$expected") <(echo "$kept") | wc -l)
  doubled=$(echo "$kept" | uniq -d | wc -l)
  echo "$variant: $rounds rounds in ${took} s; records made $made, kept $records ($missing missing, $doubled twice);" \
       "answers made $((made * 10)), kept $answers, unreadable lines $unreadable"
  for name in pc1 pc2; do
    echo "  $name: $(grep '^figures:' "$tmp/out-$name" | sed 's/^figures: //'); $(grep -c '^told:' "$tmp/out-$name") messages"
    grep '^told:' "$tmp/out-$name" | sort | uniq -c | head -5 | sed 's/^/    /'
  done
  if [ "$rc1" != 0 ] || [ "$rc2" != 0 ] || [ "$made" != $((2 * rounds)) ] || [ "$records" != "$made" ] \
     || [ "$missing" != 0 ] || [ "$doubled" != 0 ] || [ "$answers" != $((made * 10)) ] || [ "$unreadable" != 0 ]; then
    echo "FAIL: $variant (seats ended with $rc1 and $rc2)"
    tail -n 5 "$tmp/err-pc1" "$tmp/err-pc2"
    failed=1
  fi
}

printf '%s\n' 0123456789abcdef0123456789abcdef >"$tmp/machine-id-1"
printf '%s\n' fedcba9876543210fedcba9876543210 >"$tmp/machine-id-2"
run_variant "distinct machine ids" "$tmp/machine-id-1" "$tmp/machine-id-2" ""
run_variant "pc2's clock 10 minutes fast" "$tmp/machine-id-1" "$tmp/machine-id-2" "+10m"
run_variant "one machine id (cloned PCs)" "$tmp/machine-id-1" "$tmp/machine-id-1" ""
if [ "$failed" = 0 ]; then
  echo "3 passed, 0 failed"
else
  echo "0 passed, 1 failed"
fi
exit "$failed"
