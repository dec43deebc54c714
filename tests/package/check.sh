#!/usr/bin/env bash
# The desktop's own tools on what the package installs; each check fails on an error or a warning.
#   check.sh desktop FILE | appstream FILE | man PAGE... | tokens TARVIK_CLI PAGE | lintian BUILD_DIR
set -euo pipefail
what=$1
shift
case $what in
  desktop)
    out=$(desktop-file-validate "$1" 2>&1) || { echo "$out"; exit 1; }
    echo "$out"
    # Two main categories are only a hint to the tool, but put the program twice in menus.
    ! grep -qE "error:|warning:|more than one main category" <<<"$out"
    ;;
  appstream)
    appstreamcli validate --no-net "$1"
    ;;
  man)
    for page in "$@"; do
      err=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
      [ -z "$err" ] || { echo "$page: $err"; exit 1; }
      name=$(basename "$page" .1)
      # The whatis line: the page's name, a dash and what it does.
      lexgrog "$page" | grep -qE "\"$name - .+\"" || { lexgrog "$page"; exit 1; }
    done
    ;;
  tokens)
    # Every key token tarvik-cli knows is in its manual page.
    cli=$1 page=$2
    text=$(sed 's/\\-/-/g' "$page")
    missing=0
    for t in $(LANGUAGE= LC_ALL=en_US.UTF-8 "$cli" --help | awk '/^Tokens:/{on=1;next} /^  BS /{on=0} on' |
               grep -E '^  (keys|f functions|g functions)|^                 [^a]' |
               sed -E 's/^  (keys|f functions|g functions)//; s/also:.*//'); do
      [ "$t" = ".." ] && continue
      grep -qF -- " $t" <<<" ${text//$'\n'/ } " || { echo "not in $page: $t"; missing=1; }
    done
    exit $missing
    ;;
  lintian)
    tmp=$(mktemp -d)
    trap 'rm -rf "$tmp"' EXIT
    cpack -G DEB --config "$1/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; exit 1; }
    deb=$(ls "$tmp"/*.deb)
    # Errors fail; warnings are shown (and the hardening's notes). A private module needs no
    # ldconfig, and every program and library is hardened.
    out=$(lintian --fail-on error --display-info "$deb" 2>&1) || { echo "$out"; exit 1; }
    out=$(grep -v "root privileges" <<<"$out" || true)
    echo "$out"
    if grep -E "maintscript-calls-ldconfig|ldconfig-trigger|hardening-no-(relro|bindnow|fortify)" <<<"$out"; then exit 1; fi
    dpkg-deb -x "$deb" "$tmp/root"
    elves=0
    while IFS= read -r -d '' f; do
      file -b "$f" | grep -q '^ELF' || continue
      elves=$((elves + 1))
      readelf -d "$f" | grep -q 'BIND_NOW' || { echo "$f: no BIND_NOW"; exit 1; }
      readelf -lW "$f" | grep -q 'GNU_RELRO' || { echo "$f: no RELRO"; exit 1; }
    done < <(find "$tmp/root" -type f -print0)
    [ "$elves" -ge 3 ] || { echo "only $elves programs and libraries in the package"; exit 1; }
    ;;
  *)
    echo "unknown check $what" >&2
    exit 2
    ;;
esac
