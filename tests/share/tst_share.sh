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
# machine id (PCs cloned from one image). Then the same folder served by a
# Samba server started here on loopback (its own smb.conf, port and user)
# and mounted at each seat with smbnetfs, a FUSE SMB client whose exclusive
# create is not exclusive between two computers: the program must keep
# everything there too, or say so; it never loses a record or an answer
# without a word.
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
smbd_pid=
cleanup() {
  for m in "$tmp"/mnt-*; do fusermount3 -uz "$m" 2>/dev/null; fusermount -uz "$m" 2>/dev/null; done
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null
  [ -n "$smbd_pid" ] && kill "$smbd_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

ssh-keygen -q -t ed25519 -N '' -f "$tmp/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$tmp/user_key"
cp "$tmp/user_key.pub" "$tmp/authorized_keys"
chmod 600 "$tmp/authorized_keys"
mkdir -p /run/sshd

# Whether the server PID listens on PORT within 5 s; when it does not, it is
# ended.
listening() {
  local port=$1 pid=$2
  for wait in $(seq 1 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  return 1
}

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
  listening "$port" "$sshd_pid" && break
  sshd_pid=
done
[ -n "$sshd_pid" ] || { echo "FAIL: sshd did not start"; cat "$tmp/sshd.log"; exit 1; }

sshfs_options="port=$port,IdentityFile=$tmp/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes"

# The client the seats mount the share with: sshfs, or smbnetfs (below).
client=sshfs
smb_port=

# Starts a seat: NAME MACHINE_ID_FILE CLOCK_OFFSET (empty: the real clock),
# reading its orders from the fifo $tmp/in-NAME.
start_seat() {
  local name=$1 id=$2 offset=$3
  mkdir -p "$tmp/mnt-$name"
  mkfifo "$tmp/in-$name"
  unshare --uts --mount bash -c '
    name=$1; id=$2; offset=$3; share=$4; mnt=$5; options=$6; program=$7; client=$8; tmp=$9; smb_port=${10}
    hostname "$name" || exit 3
    if [ -e /etc/machine-id ]; then mount --bind "$id" /etc/machine-id || exit 3; fi
    if [ "$client" = smbnetfs ]; then
      HOME="$tmp/smb-client" smbnetfs "$mnt" -o smb_query_browsers=false || exit 4
      folder="$mnt/127.0.0.1:$smb_port/share/"
      for try in $(seq 1 20); do ls "$folder" >/dev/null 2>&1 && break; sleep 0.5; done
      ls "$folder" >/dev/null || exit 4
    else
      sshfs "$share" "$mnt" -o "$options" || exit 4
      folder="$mnt/"
    fi
    if [ -n "$offset" ]; then
      # faketime is preloaded: a sanitized build must not insist on coming first.
      ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        faketime -f "$offset" "$program" seat "$folder" "$name"
    else
      "$program" seat "$folder" "$name"
    fi
    rc=$?
    fusermount3 -u "$mnt" 2>/dev/null || fusermount -u "$mnt"
    exit $rc' _ "$name" "$id" "$offset" "root@127.0.0.1:$tmp/share" "$tmp/mnt-$name" "$sshfs_options" \
    "$seat_program" "$client" "$tmp" "$smb_port" <"$tmp/in-$name" >"$tmp/out-$name" 2>"$tmp/err-$name" &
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
  # On a client that does not keep locks, a seat that saw a lock not kept
  # says so; a loss is a failure only where no seat said so.
  local told_unkept
  told_unkept=$(cat "$tmp/out-pc1" "$tmp/out-pc2" | grep -c "^told: $unkept_text")
  local lost=no
  if [ "$records" != "$made" ] || [ "$missing" != 0 ] || [ "$doubled" != 0 ] || [ "$answers" != $((made * 10)) ] \
     || [ "$unreadable" != 0 ]; then
    lost=yes
  fi
  for name in pc1 pc2; do
    if grep -q '^figures:.* [1-9][0-9]* locks not kept' "$tmp/out-$name" && ! grep -q "^told: $unkept_text" "$tmp/out-$name"; then
      echo "FAIL: $variant: $name saw locks not kept and did not say so"
      failed=1
    fi
  done
  if [ "$rc1" != 0 ] || [ "$rc2" != 0 ] || [ "$made" != $((2 * rounds)) ] \
     || { [ "$lost" = yes ] && { [ "$client" = sshfs ] || [ "$told_unkept" = 0 ]; }; }; then
    echo "FAIL: $variant (seats ended with $rc1 and $rc2)"
    tail -n 5 "$tmp/err-pc1" "$tmp/err-pc2"
    failed=1
  fi
}

# The message a seat gives once it saw a lock not kept (users/UserFile.cpp).
unkept_text="ほかの席のほたる君と同じときに保存しました。"

# Starts smbd on loopback serving $tmp/share as [share] to root with a
# password of its own; false when Samba cannot run here.
start_samba() {
  command -v smbd >/dev/null && command -v smbpasswd >/dev/null && command -v smbnetfs >/dev/null || return 1
  local conf=$tmp/samba
  mkdir -p "$conf"/{private,lock,state,cache,pid,ncalrpc} "$tmp/smb-client/.smb"
  local password
  password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
  for attempt in $(seq 1 20); do
    smb_port=$((20000 + RANDOM % 40000))
    cat >"$conf/smb.conf" <<CONF
[global]
  workgroup = HOTARU
  netbios name = HOTARUTEST
  server role = standalone server
  smb ports = $smb_port
  interfaces = 127.0.0.1
  bind interfaces only = yes
  disable netbios = yes
  server min protocol = SMB2
  private dir = $conf/private
  lock directory = $conf/lock
  state directory = $conf/state
  cache directory = $conf/cache
  pid directory = $conf/pid
  ncalrpc dir = $conf/ncalrpc
  log file = $conf/log.%m
  passdb backend = tdbsam:$conf/private/passdb.tdb
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes
[share]
  path = $tmp/share
  read only = no
  create mask = 0600
  force create mode = 0600
CONF
    (echo "$password"; echo "$password") | smbpasswd -c "$conf/smb.conf" -a -s root >/dev/null || return 1
    # A process group of its own: smbd ends its group when it ends.
    smbd --foreground -s "$conf/smb.conf" >"$conf/smbd.log" 2>&1 &
    smbd_pid=$!
    listening "$smb_port" "$smbd_pid" && break
    smbd_pid=
  done
  [ -n "$smbd_pid" ] || return 1
  printf '[global]\n  workgroup = HOTARU\n  client min protocol = SMB2\n' >"$tmp/smb-client/.smb/smb.conf"
  printf 'auth "root" "%s"\nsmb_query_browsers false\n' "$password" >"$tmp/smb-client/.smb/smbnetfs.conf"
  chmod 600 "$tmp/smb-client/.smb/"*
}

printf '%s\n' 0123456789abcdef0123456789abcdef >"$tmp/machine-id-1"
printf '%s\n' fedcba9876543210fedcba9876543210 >"$tmp/machine-id-2"
run_variant "distinct machine ids" "$tmp/machine-id-1" "$tmp/machine-id-2" ""
run_variant "pc2's clock 10 minutes fast" "$tmp/machine-id-1" "$tmp/machine-id-2" "+10m"
run_variant "one machine id (cloned PCs)" "$tmp/machine-id-1" "$tmp/machine-id-1" ""
variants=3
mkdir -p "$tmp/share"
if start_samba; then
  client=smbnetfs
  run_variant "Samba through smbnetfs, distinct machine ids" "$tmp/machine-id-1" "$tmp/machine-id-2" ""
  variants=4
else
  echo "Samba through smbnetfs: not run (smbd, smbpasswd or smbnetfs missing, or smbd did not start)"
  tail -n 5 "$tmp/samba/smbd.log" 2>/dev/null
fi
if [ "$failed" = 0 ]; then
  echo "$variants passed, 0 failed"
else
  echo "0 passed, 1 failed"
fi
exit "$failed"
