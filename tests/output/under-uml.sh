#!/usr/bin/env bash
# Runs test cases inside the user-mode Linux kernel, against a folder on a file system of that kernel's
# own that this machine's kernel may lack: under-uml.sh fat32 <test binary> <gtest filter>. The kernel
# sees this machine's files as its root and runs the binary there; the folder is handed over in
# TOLVANAR_KERNEL_DRIVE. Ends with 77 (skipped), the reason printed, when the kernel cannot run here.
set -uo pipefail
kind=$1 binary=$2 filter=$3
skip() { echo "skipped: $*"; exit 77; }
uml=$(command -v linux.uml) || skip "the user-mode kernel is not installed (user-mode-linux)"
modules=$(ls -d /usr/lib/uml/modules/* 2>/dev/null | head -n1)
[ -n "$modules" ] || skip "the user-mode kernel has no modules"
# Not under /tmp: the tests inside use the same /tmp as here.
work=$(mktemp -d "${TMPDIR:-/var/tmp}/tolvanar-uml.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/modroot/lib/modules" "$work/mounted"
ln -s "$modules" "$work/modroot/lib/modules/$(basename "$modules")"

case $kind in
fat32)
  command -v mkfs.vfat >/dev/null || skip "mkfs.vfat is not installed (dosfstools)"
  truncate -s 64M "$work/disk.img" && mkfs.vfat -F 32 "$work/disk.img" >/dev/null || skip "no FAT32 image"
  # Mounted as a desktop mounts a stick.
  setup="modprobe -d $work/modroot -a vfat nls_cp437 nls_iso8859-1 && mount -t vfat -o shortname=mixed,utf8=1,showexec,flush /dev/ubda $work/mounted"
  ;;
*) skip "no file system $kind here" ;;
esac

# The kernel runs this as its first process; what the tests need of the environment goes with it.
{
  echo '#!/bin/bash'
  echo 'mount -t proc proc /proc; mount -t sysfs sys /sys'
  echo 'echo tolvanar-uml: running'
  for name in QT_QPA_PLATFORM FONTCONFIG_FILE QTWEBENGINE_DISABLE_SANDBOX QTWEBENGINE_CHROMIUM_FLAGS XDG_RUNTIME_DIR HOME PATH; do
    [ -n "${!name:-}" ] && printf 'export %s=%q\n' "$name" "${!name}"
  done
  echo "if ! ( $setup ); then echo 'tolvanar-uml: no $kind'; /sbin/poweroff -f; fi"
  printf 'TOLVANAR_KERNEL_DRIVE=%q %q --gtest_filter=%q\n' "$work/mounted" "$binary" "$filter"
  echo 'echo "tolvanar-uml: ended $?"'
  echo 'umount '"$work/mounted"'; /sbin/poweroff -f'
} >"$work/init"
chmod +x "$work/init"

"$uml" mem=1G root=/dev/root rootfstype=hostfs rw "ubd0=$work/disk.img" "init=$work/init" con0=null,fd:1 con=null \
  >"$work/console" 2>&1 </dev/null
if ! grep -q '^tolvanar-uml: running' "$work/console"; then
  skip "the user-mode kernel cannot run programs here: $(grep -m1 -E 'userspace|panic' "$work/console")"
fi
if grep -q "^tolvanar-uml: no $kind" "$work/console"; then
  skip "the user-mode kernel could not mount $kind: $(grep -v '^\[' "$work/console" | tail -n 5 | tr '\n' ' ')"
fi
sed -n '/^tolvanar-uml: running/,$p' "$work/console"
status=$(sed -n 's/^tolvanar-uml: ended \([0-9]*\).*/\1/p' "$work/console")
[ -n "$status" ] || { echo "the tests did not end inside the user-mode kernel"; exit 1; }
exit "$status"
