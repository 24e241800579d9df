#!/usr/bin/env bash
# o2t's bash completion as bash runs it: loaded through bash-completion,
# registered for o2t, and the words it offers for command lines, in a folder
# with files and folders of each kind.
#
#   Completion.sh COMPLETION_FILE
set -uo pipefail
completion=$1
bash_completion=/usr/share/bash-completion/bash_completion
if [[ ! -f $bash_completion ]]; then
  echo "no $bash_completion: install bash-completion (scripts/install-deps.sh)"
  exit 1
fi
# shellcheck source=/dev/null
source "$bash_completion"
# shellcheck source=/dev/null
source "$completion"
registered=$(complete -p o2t)
if [[ $registered != "complete -F _o2t o2t" ]]; then
  echo "o2t's completion is registered as: $registered"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir out skins
touch a.ini B.ZIP c.lzh d.png e.BMP f.txt g.ssf

failed=0
# expect LINE WORDS: completing at the end of LINE offers WORDS (sorted,
# one blank between them, folders included where files are asked for).
expect() {
  local line=$1 expected=$2
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _o2t o2t "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local offered
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs)
  if [[ $offered != "$expected" ]]; then
    echo "FAIL: '$line' offers '$offered', expected '$expected'"
    failed=$((failed + 1))
  fi
}

expect "o2t " "batch check compose convert image inspect list"
expect "o2t con" "convert"
expect "o2t --" "--data-dir --help --version"
expect "o2t --data-dir " "out skins"
expect "o2t --data-dir out c" "check compose convert"
# Each command's own options, o2t's --data-dir among them.
expect "o2t batch --" "--all-captions --bmp --data-dir --gallery --help --jobs --no-alpha-priority --output --report --show-analyzer --show-bars"
expect "o2t convert --g" ""
# Values by kind: skins (.ini and archives, any letter case), images, the
# target skin file, folders.
expect "o2t convert " "B.ZIP a.ini c.lzh out skins"
expect "o2t check --json " "B.ZIP a.ini c.lzh out skins"
expect "o2t list " "B.ZIP a.ini c.lzh out skins"
expect "o2t image " "d.png e.BMP out skins"
expect "o2t convert a.ini -o " "g.ssf out skins"
expect "o2t convert a.ini --output=" "g.ssf out skins"
expect "o2t batch skins -o " "out skins"
expect "o2t batch skins -j " ""
expect "o2t convert B.ZIP --skin " ""

[[ $failed -eq 0 ]]
