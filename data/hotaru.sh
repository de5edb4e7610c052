#!/bin/sh
# Starts ほたる君 from its own folder: the program finds its data, user
# files and settings files relative to the current directory.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../lib/hotaru" || exit 1
exec ./hotaru "$@"
