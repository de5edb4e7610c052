#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing need on Debian (run as root).
# Packages that are already there are left alone. dpkg-dev (dpkg-shlibdeps),
# file and lintian make and check the Debian package; openssh-server, sshfs
# and faketime serve the test of a user folder on a network share; tzdata
# gives the tests of the goal of the day their time zones; samba and
# smbnetfs serve its Samba variant, which starts a server of its own (the
# package's daemons are not started by the install).
set -e
packages="cmake g++ make pkg-config qt6-base-dev libsodium-dev libpwquality-dev cracklib-runtime fonts-ipafont fonts-noto-cjk fontconfig qt6-translations-l10n appstream desktop-file-utils groff-base poppler-utils libcups2-dev dpkg-dev file lintian kanjidic-xml openssh-server openssh-client sshfs fuse3 faketime tzdata samba smbnetfs"
# The school server: libpq to build against, PostgreSQL for the tests'
# own clusters and the benchmarks.
packages="$packages postgresql libpq-dev"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  apt-get update -qq
  # No daemon starts at its install (Debian's policy-rc.d), unless a policy is there already.
  own_policy=
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d && chmod 755 /usr/sbin/policy-rc.d && own_policy=1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq $missing || { [ -n "$own_policy" ] && rm -f /usr/sbin/policy-rc.d; exit 1; }
  [ -n "$own_policy" ] && rm -f /usr/sbin/policy-rc.d
fi
# The sources of the data set, so that the data check can build it again and
# compare it with the committed one (data/README).
kanji_dir=/usr/local/share/hotaru-mkdata
if [ ! -f "$kanji_dir/node_modules/kanji/package.json" ]; then
  command -v npm >/dev/null 2>&1 || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq npm
  mkdir -p "$kanji_dir"
  (cd "$kanji_dir" && npm install --no-audit --no-fund --silent kanji@0.19.3)
fi
