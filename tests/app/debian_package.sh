#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it: its documents are where
# Debian wants them, and lintian finds no error and no warning in it.
set -u
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/kelvaro_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no kelvaro_*.deb"

dpkg-deb -c "$deb" >"$work/contents" || fail "dpkg-deb -c"
for file in ./usr/share/doc/kelvaro/copyright ./usr/share/doc/kelvaro/changelog.gz \
  ./usr/share/man/man6/kelvaro.6.gz ./usr/games/kelvaro; do
  grep -q " $file\$" "$work/contents" || fail "the package has no $file"
done
# The copyright names the game's licence and the bundled font's.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kelvaro/copyright >"$work/copyright"
grep -q "Kelvaro developers" "$work/copyright" || fail "copyright: no notice of the game's"
grep -q "Bitstream Vera" "$work/copyright" || fail "copyright: no licence of the DejaVu font"

# Tags of the default profile; information and pedantic notes are not asked for.
lintian --no-cfg "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
if grep -qE '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi
echo "package $(basename "$deb"): lintian clean"
