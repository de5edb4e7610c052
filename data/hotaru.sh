#!/bin/sh
# Starts ほたる君. The program reads its data relative to the current
# directory and keeps user files and settings files in its own folder. A
# portable install (a folder the user can write to) runs in place; a
# system-wide one gives each user a folder of their own holding a copy of the
# program and links to the shared data set.
here=$(dirname "$(readlink -f "$0")")
lib=$(readlink -f "$here/../lib/hotaru")
if [ -w "$lib" ]; then
  cd "$lib" || exit 1
  exec ./hotaru "$@"
fi
own="${XDG_DATA_HOME:-$HOME/.local/share}/hotaru"
mkdir -p "$own" || exit 1
for f in mondai busyu readme.txt hotaru-install.ini; do
  if [ -e "$lib/$f" ]; then ln -sfn "$lib/$f" "$own/$f" || exit 1; fi
done
cmp -s "$lib/hotaru" "$own/hotaru" || cp -f "$lib/hotaru" "$own/hotaru" || exit 1
cd "$own" || exit 1
exec ./hotaru "$@"
