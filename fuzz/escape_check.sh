#!/usr/bin/env bash
# The sample compiled by GCC with -fexec-charset=CP932 and its escaped copy compiled without it
# print the same bytes.  escape_check.sh ESCAPE_LITERALS SAMPLE WORK_DIR
set -euo pipefail
tool=$1 sample=$2 work=$3
mkdir -p "$work"
"$tool" "$sample" "$work/escaped.cpp"
g++ -std=c++20 -finput-charset=UTF-8 -fexec-charset=CP932 -o "$work/gcc_cp932" "$sample"
g++ -std=c++20 -o "$work/escaped" "$work/escaped.cpp"
"$work/gcc_cp932" > "$work/gcc_cp932.txt"
"$work/escaped" > "$work/escaped.txt"
if ! diff -u "$work/gcc_cp932.txt" "$work/escaped.txt"; then
  echo "escaped copy differs from GCC's CP932 text" >&2
  exit 1
fi
echo "escaped literals match GCC's CP932 bytes ($(wc -l < "$work/escaped.txt") lines)"
