#!/usr/bin/env bash
# Runs test cases against a folder on one of the kernel's own file systems, which this machine's kernel
# may lack: Debian's kernel boots under qemu with this machine's files as its read-only root (a
# writable layer in memory over them), mounts the file system there and runs the test programs of
# this machine against it.
#   under-kernel.sh fat32|nfs|smb <test program> <gtest filter>... [--temporaries-there <test program> <gtest filter>...]
# After --temporaries-there the programs make their temporary folders (TMPDIR) on the drive too, so
# any test that works in a temporary folder runs on that file system.
# fat32: an image mounted as a desktop mounts a stick. nfs: the kernel's nfsd exports a folder, and the
# kernel's NFS 4.2 client mounts it through the loopback. smb: Samba's smbd serves a share, and the
# kernel's SMB 3.1.1 client mounts it through the loopback. The guest has no network but its loopback.
# The folder is handed to the tests in TOLVANAR_KERNEL_DRIVE, its kind in TOLVANAR_KERNEL_FS.
# Ends with the tests' status, or with 77 (skipped) and the reason printed when the kernel cannot run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
skip() { echo "skipped: $*"; exit 77; }

if [ "${1:-}" = --guest ]; then
  # The first process of the guest, from its own root: $2 is the folder of this run.
  work=$2
  export PATH=/usr/sbin:/usr/bin:/sbin:/bin
  mount -t devpts devpts /dev/pts 2>/dev/null
  mkdir -p /dev/shm && mount -t tmpfs tmpfs /dev/shm
  mount -t tmpfs tmpfs /run
  mkdir -p /run/lock
  ip link set lo up
  # shellcheck source=/dev/null
  . "$work/guest.env"
  drive=/run/drive
  mkdir -p $drive /srv/drive
  setup() {
    case $kind in
    fat32)
      modprobe -a loop vfat nls_cp437 nls_iso8859-1 nls_utf8 || return 1
      truncate -s 64M /srv/stick.img && mkfs.vfat -F 32 /srv/stick.img >/dev/null || return 1
      # As a desktop mounts a stick.
      mount -t vfat -o loop,shortname=mixed,utf8=1,showexec,flush /srv/stick.img $drive
      ;;
    nfs)
      modprobe -a nfsd nfsv4 || return 1
      mount -t tmpfs -o size=256m tmpfs /srv/drive
      mount -t nfsd nfsd /proc/fs/nfsd || return 1
      # No client can hold state from before the start: a short grace, so the first opens wait little.
      echo 10 >/proc/fs/nfsd/nfsv4leasetime
      echo 10 >/proc/fs/nfsd/nfsv4gracetime
      echo '/srv/drive 127.0.0.1(rw,sync,no_subtree_check,no_root_squash,insecure,fsid=0)' >/etc/exports
      mkdir -p /var/lib/nfs/v4recovery
      exportfs -ra || return 1
      rpc.mountd --no-nfs-version 3 --no-udp || return 1
      rpc.nfsd --no-nfs-version 3 --no-udp 4 || return 1
      mount -t nfs4 -o vers=4.2 127.0.0.1:/ $drive
      ;;
    smb)
      modprobe cifs || return 1
      mount -t tmpfs -o size=256m tmpfs /srv/drive
      local state=/run/samba-test
      mkdir -p $state/private $state/lock $state/cache $state/pid /run/samba
      cat >/etc/samba/smb.conf <<EOF
[global]
  interfaces = lo
  bind interfaces only = yes
  smb ports = 445
  disable netbios = yes
  server min protocol = SMB3_11
  server role = standalone server
  load printers = no
  printcap name = /dev/null
  private dir = $state/private
  lock directory = $state/lock
  state directory = $state/lock
  cache directory = $state/cache
  pid directory = $state/pid
  log file = $state/smbd.log
  store dos attributes = no
[drive]
  path = /srv/drive
  read only = no
EOF
      printf 'tolvanar\ntolvanar\n' | smbpasswd -s -a root >/dev/null || return 1
      smbd --daemon --no-process-group || return 1
      local tries=0
      # The client's first connection may come before smbd listens.
      until mount -t cifs -o vers=3.1.1,username=root,password=tolvanar,uid=0,gid=0 //127.0.0.1/drive $drive >/run/cifs.err 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 50 ] || { cat /run/cifs.err $state/smbd.log 2>/dev/null; return 1; }
        sleep 0.2
      done
      ;;
    esac
  }
  echo 'tolvanar-guest: running'
  if ! setup; then
    echo "tolvanar-guest: no $kind"
  else
    findmnt -n -o FSTYPE,OPTIONS $drive | sed 's/^/tolvanar-guest: mounted /'
    status=0
    set -- "${tests[@]}"
    while [ $# -ge 4 ]; do
      temporaries=${TMPDIR:-/tmp}
      if [ "$3" = yes ]; then
        temporaries=$drive/temporaries
        mkdir -p "$temporaries"
      fi
      (cd "$2" && TMPDIR=$temporaries TOLVANAR_KERNEL_DRIVE=$drive TOLVANAR_KERNEL_FS=$kind "$1" --gtest_filter="$4")
      s=$?
      [ $s -eq 0 ] || status=$s
      shift 4
    done
    echo "tolvanar-guest: ended $status"
    cd /
    umount $drive
  fi
  sync
  echo o >/proc/sysrq-trigger
  sleep 10 2>/dev/null
  exit 0
fi

kind=${1:-}
shift
case $kind in fat32 | nfs | smb) ;; *) echo "no file system '$kind' here: fat32, nfs or smb"; exit 2 ;; esac
[ $# -ge 2 ] || { echo "give test programs with their gtest filters"; exit 2; }
qemu=$(command -v qemu-system-x86_64) || skip "qemu is not installed (qemu-system-x86)"
busybox=$(command -v busybox) || skip "busybox is not installed (busybox-static)"
version=
for image in /boot/vmlinuz-*; do
  [ -d "/lib/modules/${image#/boot/vmlinuz-}" ] && version=${image#/boot/vmlinuz-}
done
[ -n "$version" ] || skip "no kernel with its modules in /boot (linux-image-amd64)"
case $kind in
fat32) need=(mkfs.vfat) ;;
nfs) need=(exportfs rpc.nfsd rpc.mountd) ;;
smb) need=(smbd smbpasswd mount.cifs) ;;
esac
for tool in "${need[@]}"; do
  PATH=$PATH:/usr/sbin:/sbin command -v "$tool" >/dev/null || skip "$tool is not installed"
done

# Not under /tmp, which the tests in the guest use as theirs.
work=$(mktemp -d "${TMPDIR:-/var/tmp}/tolvanar-kernel.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 143' TERM INT

# The first steps, in memory: the modules that mount this machine's root, then the guest's own init.
modules=/lib/modules/$version
mkdir -p "$work/initramfs"/{bin,dev,proc,sys,lower,upper,root,modules}
cp "$busybox" "$work/initramfs/bin/busybox"
loaded=" "
load() { # appends a module after those it needs
  local line dep
  line=$(grep -m1 "^kernel/.*/$1\.ko:" "$modules/modules.dep") || return 0
  for dep in ${line#*:}; do
    load "$(basename "$dep" .ko)"
  done
  case $loaded in *" $1 "*) return 0 ;; esac
  loaded="$loaded$1 "
  cp "$modules/${line%%:*}" "$work/initramfs/modules/"
  echo "insmod /modules/$1.ko" >>"$work/initramfs/load"
}
for module in virtio_pci 9pnet_virtio 9p overlay; do load $module; done
cat >"$work/initramfs/init" <<EOF
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t devtmpfs dev /dev
mount -t proc proc /proc
mount -t sysfs sys /sys
. /load
mount -t 9p -o ro,trans=virtio,version=9p2000.L,msize=512000,cache=loose root /lower &&
  mount -t tmpfs -o mode=755 tmpfs /upper &&
  mkdir /upper/data /upper/work &&
  mount -t overlay -o lowerdir=/lower,upperdir=/upper/data,workdir=/upper/work overlay /root ||
  { echo 'tolvanar-guest: no root'; poweroff -f; }
for point in dev proc sys; do mount --move /\$point /root/\$point; done
exec switch_root /root /bin/bash $(printf %q "$here") --guest $(printf %q "$work")
EOF
chmod +x "$work/initramfs/init"
(cd "$work/initramfs" && find . | "$busybox" cpio -o -H newc 2>/dev/null) >"$work/initramfs.cpio"

# What the tests need of this environment goes with them, and so does the folder they run in.
{
  printf 'kind=%q\n' "$kind"
  for name in QT_QPA_PLATFORM FONTCONFIG_FILE QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS HOME LANG LC_ALL; do
    [ -n "${!name:-}" ] && printf 'export %s=%q\n' "$name" "${!name}"
  done
  echo 'export XDG_RUNTIME_DIR=/run/user'
  echo 'mkdir -p -m 700 /run/user'
  printf 'tests=('
  there=no
  while [ $# -ge 1 ]; do
    if [ "$1" = --temporaries-there ]; then
      there=yes
      shift
      continue
    fi
    printf '%q %q %q %q ' "$1" "$PWD" "$there" "$2"
    shift 2
  done
  echo ')'
} >"$work/guest.env"

accel=(-accel kvm -cpu host)
limit=300
# Without KVM, or where the processor shows no virtualisation (a KVM there does not get past the
# kernel's first steps), the processor is emulated: slower, still the real kernel.
if ! [ -r /dev/kvm ] || ! [ -w /dev/kvm ] || ! grep -q -w -E 'vmx|svm' /proc/cpuinfo; then
  accel=(-accel tcg,thread=multi -cpu max)
  limit=900
fi
timeout -k 10 $limit "$qemu" "${accel[@]}" -m 2048 -smp 2 -nodefaults -no-user-config -display none -no-reboot \
  -nic none -serial stdio -monitor none \
  -kernel "/boot/vmlinuz-$version" -initrd "$work/initramfs.cpio" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1" \
  -fsdev local,id=root,path=/,security_model=none,readonly=on,multidevs=remap \
  -device virtio-9p-pci,fsdev=root,mount_tag=root \
  </dev/null 2>&1 | tee "$work/console"
if ! grep -q '^tolvanar-guest: running' "$work/console"; then
  skip "the kernel did not boot under qemu: $(tail -n 5 "$work/console" | tr '\n' ' ')"
fi
grep -q "^tolvanar-guest: no $kind" "$work/console" && skip "the kernel could not mount $kind"
status=$(sed -n 's/^tolvanar-guest: ended \([0-9]*\).*/\1/p' "$work/console")
[ -n "$status" ] || { echo "the tests did not end inside the kernel"; exit 1; }
exit "$status"
