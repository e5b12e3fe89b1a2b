# The server bed's machinery, sourced by tests/servers/run and bench/servers: a private network
# namespace with a bridge, Samba's smbd on the bridge's address, and user-mode Linux guests, one
# tap device each: "srv" serves NFS from its own disk, g1..g3 are the lab's computers, each with
# the lab's folder mounted from SMB 3.1.1 (/lab/smb), NFSv3 (/lab/nfs3) and NFSv4.2 (/lab/nfs4),
# and the build folder (read-only) as /build; with BED_SERVICE=1, each runs the results service
# (see guest), writing into the folders named in bed_served. Everything lives in one namespace
# and one folder, both of fixed names, so that whatever an aborted run left is found and ended by
# the next.
# Expects: root, build (the build folder).

bed_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bed_cache=${VOLMERA_SERVERS_CACHE:-/var/cache/volmera-servers}
# Its number goes up whenever make-image or guest-init changes what is in it.
bed_image=$bed_cache/guest-2.ext4
bed_state=/var/tmp/volmera-servers
bed_ns=volmera-servers
bed=$bed_state/bed
host_address=10.77.0.1
declare -A bed_address=([srv]=10.77.0.2 [g1]=10.77.0.11 [g2]=10.77.0.12 [g3]=10.77.0.13)
declare -A bed_sent=()
# nfsd's lease and grace times, in seconds.
nfs_lease=15
nfs_grace=10

bed_say() { echo "servers: $*"; }
bed_fail() {
  echo "servers: FAIL: $*" >&2
  exit 1
}
ns() { ip netns exec "$bed_ns" "$@"; }
now_ms() { date +%s%3N; }

# Every process of the bed: those of the namespace (the guests, smbd), and any guest's process
# left in a namespace of an earlier run that is gone.
bed_pids() {
  {
    ip netns pids "$bed_ns" 2>/dev/null || true
    pgrep -f "uml_dir=$bed_state/uml" || true
  } | sort -u
}

# Ends every process of the bed, then the namespace and the folder. A guest's kernel may still be
# starting processes as it is killed, so its processes are ended until none is left.
bed_cleanup() {
  local pids
  for _ in $(seq 100); do
    pids=$(bed_pids)
    [ -n "$pids" ] || break
    # shellcheck disable=SC2086
    kill -KILL $pids 2>/dev/null || true
    sleep 0.1
  done
  [ -z "$(bed_pids)" ] || echo "servers: processes of the bed still running: $(bed_pids | tr '\n' ' ')" >&2
  if ip netns list 2>/dev/null | grep -qw "$bed_ns"; then ip netns del "$bed_ns" 2>/dev/null || true; fi
  rm -rf "$bed_state"
}

# The guest image, made once per machine.
bed_image() {
  if [ ! -f "$bed_image" ]; then
    bed_say "making the guests' disk image in $bed_cache (once per machine)"
    local started
    started=$(date +%s)
    rm -f "$bed_cache"/guest*.ext4
    "$bed_here/make-image" "$bed_cache" "$bed_image"
    bed_say "image made in $(($(date +%s) - started)) s"
  fi
}

bed_network() {
  ip netns add "$bed_ns"
  ns ip link set lo up
  ns ip link add br0 type bridge
  ns ip addr add "$host_address/24" dev br0
  ns ip link set br0 up
  local g
  for g in srv g1 g2 g3; do
    ns ip tuntap add dev "tap-$g" mode tap
    ns ip link set "tap-$g" master br0 up
  done
}

bed_samba() {
  local s=$bed_state/samba
  mkdir -p "$s"/{lock,state,cache,pid,private,ncalrpc} "$bed_state/smb"
  chmod 777 "$bed_state/smb"
  cat >"$s/smb.conf" <<EOF
[global]
  server role = standalone server
  interfaces = $host_address/24
  bind interfaces only = yes
  smb ports = 445
  disable netbios = yes
  server min protocol = SMB3
  map to guest = bad user
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  lock directory = $s/lock
  state directory = $s/state
  cache directory = $s/cache
  pid directory = $s/pid
  private dir = $s/private
  ncalrpc dir = $s/ncalrpc
  log file = $s/log.%m
  log level = 1
[lab]
  path = $bed_state/smb
  read only = no
  guest ok = yes
  create mask = 0666
  directory mask = 0777
${BED_SMB_SHARE:-}
EOF
  ns smbd --foreground --no-process-group -s "$s/smb.conf" </dev/null >"$s/smbd.out" 2>&1 &
}

# The run's folder that every guest mounts as /bed.
bed_folder() {
  mkdir -p "$bed/out" "$bed_state/uml"
  install -m 755 "$bed_here/guest" "$bed/guest"
  cat >"$bed/settings" <<EOF
build=$build
network=10.77.0.0/24
host_address=$host_address
server_address=${bed_address[srv]}
address_srv=${bed_address[srv]}
address_g1=${bed_address[g1]}
address_g2=${bed_address[g2]}
address_g3=${bed_address[g3]}
nfs_lease=$nfs_lease
nfs_grace=$nfs_grace
smb_options=${SMB_OPTIONS:-cache=strict,nolease}
nfs_options=${NFS_OPTIONS:-hard}
service=${BED_SERVICE:-0}
service_limit=${BED_SERVICE_LIMIT:-100000}
EOF
  # The working folders the computers' results services write into.
  printf '%s\n' ${bed_served:-} >"$bed/append-folders"
  local g
  for g in srv g1 g2 g3; do
    mkdir -p "$bed/$g"
    : >"$bed/$g/commands"
  done
}

# Boots a guest on its own copy-on-write file, which it keeps across a reboot, as a computer
# keeps its disk; its first process is the UML kernel's, leader of a process group of its own.
bed_boot() { # NAME [MEMORY]
  local g=$1 memory=${2:-${bed_guest_memory:-384M}}
  rm -f "$bed/$g/state"
  ns setsid linux.uml "ubd0=$bed_state/$g.cow,$bed_image" root=/dev/ubda rw "mem=$memory" \
    init=/sbin/bed-init "eth0=tuntap,tap-$g" con=null con0=null,fd:1 ssl=null \
    "uml_dir=$bed_state/uml" "umid=$g" "bed=$bed" "guest=$g" \
    </dev/null >>"$bed_state/$g.console" 2>&1 &
  echo $! >"$bed_state/$g.pid"
}

# The process group of a guest's kernel (it names its own process in its folder).
bed_group() { # NAME
  local pid
  pid=$(cat "$bed_state/uml/$1/pid" 2>/dev/null) || return 1
  ps -o pgid= -p "$pid" | tr -d ' '
}

bed_wait_up() { # NAME...
  local g deadline=$(($(date +%s) + 240))
  for g in "$@"; do
    until [ "$(cat "$bed/$g/state" 2>/dev/null)" = up ]; do
      if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$(cat "$bed_state/$g.pid")" 2>/dev/null; then
        tail -n 30 "$bed/$g/boot.log" "$bed_state/$g.console" >&2 2>/dev/null || true
        bed_fail "computer $g did not come up"
      fi
      sleep 0.2
    done
  done
}

# Stops or continues a guest whole: its kernel's host processes, not the processes it runs
# its own programs in, which it traces itself and which stop when it does.
bed_signal() { # NAME STOP|CONT
  local group pid
  group=$(bed_group "$1") || bed_fail "no process group for $1"
  for pid in $(ps -e -o pid=,pgid= | awk -v g="$group" '$2 == g { print $1 }'); do
    [ "$(awk '/^TracerPid:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)" = 0 ] || continue
    kill "-$2" "$pid" 2>/dev/null || true
  done
}

bed_kill() { # NAME
  local group
  group=$(bed_group "$1") || bed_fail "no process group for $1"
  kill -KILL -- "-$group"
  while kill -0 -- "-$group" 2>/dev/null; do sleep 0.1; done
  wait "$(cat "$bed_state/$1.pid")" 2>/dev/null || true
}

# Runs a shell command line on a guest, in the background there; bed_last is its number.
bed_do() { # NAME COMMAND
  local g=$1
  bed_sent[$g]=$((${bed_sent[$g]:-0} + 1))
  bed_last=${bed_sent[$g]}
  printf '%s\n' "$2" >>"$bed/$g/commands"
}

# Waits for a guest's command to end; fails on a non-zero exit code.
bed_wait_done() { # NAME NUMBER [SECONDS]
  local g=$1 n=$2 deadline=$(($(date +%s) + ${3:-300}))
  until [ -f "$bed/$g/rc.$n" ]; do
    [ "$(date +%s)" -le "$deadline" ] || bed_fail "$g: command $n did not end: $(sed -n "${n}p" "$bed/$g/commands")"
    sleep 0.1
  done
  [ "$(cat "$bed/$g/rc.$n")" = 0 ] ||
    bed_fail "$g: command $n failed: $(sed -n "${n}p" "$bed/$g/commands"): $(tail -n 5 "$bed/$g/out.$n")"
}

bed_run() { # NAME COMMAND [SECONDS]
  bed_do "$1" "$2"
  bed_wait_done "$1" "$bed_last" "${3:-300}"
}

bed_start() {
  command -v linux.uml >/dev/null || bed_fail "linux.uml missing"
  [ -x "$build/tests/servers/bed_writer" ] || bed_fail "$build/tests/servers/bed_writer missing"
  if [ "${BED_SERVICE:-0}" = 1 ]; then
    [ -x "$build/helper/volmera-appendd" ] && [ -x "$build/helper/volmera-append" ] ||
      bed_fail "the results service or its messenger missing in $build/helper"
  fi
  bed_cleanup
  bed_image
  mkdir -p "$bed_state"
  bed_network
  bed_samba
  bed_folder
  bed_boot srv 256M
  local g
  for g in g1 g2 g3; do bed_boot "$g" "${bed_guest_memory:-384M}"; done
  bed_wait_up srv g1 g2 g3
}
