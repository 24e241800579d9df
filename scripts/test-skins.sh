# shellcheck shell=bash
# Sourced by the scripts that compare another build's o2t with the Linux
# one (scripts/test-windows.sh, scripts/test-web.sh): the example skin as
# Japanese users hold it.

# make_test_skins DIR: into DIR/skins, the example skin in a Japanese folder
# (青空/青空.ini), a zip made on Japanese Windows (青空.zip: code page 932
# names, no UTF-8 flag, both skins of the example) and an LHA archive of the
# folder (夕焼け.lzh). Run from the checkout's top.
make_test_skins() {
  local out=$1
  mkdir -p "$out/skins"
  cp -R examples/skins/Aozora "$out/skins/青空"
  mv "$out/skins/青空/Aozora.ini" "$out/skins/青空/青空.ini"
  local sjis
  sjis=$(printf '\x90\xc2\x8b\xf3') # 青空
  mkdir -p "$out/zip-source/$sjis"
  cp -R examples/skins/Aozora/. "$out/zip-source/$sjis/"
  (cd "$out/zip-source" && zip -q -r -X ../skins/青空.zip "$sjis")
  # No LHA archiver ships with Debian: the fixture is a stored (-lh0-)
  # archive with level 0 headers, the example skin in a folder "青空" named
  # in code page 932 as Japanese Windows writes it (scripts/make-lzh.py).
  cp tests/fixtures/aozora-cp932.lzh "$out/skins/夕焼け.lzh"
}
