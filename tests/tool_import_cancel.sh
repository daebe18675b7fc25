#!/bin/sh
# Ctrl+C during duomix-tool import: the run ends with 1 after the current file, and what it
# leaves loads cleanly. Usage: tool_import_cancel.sh TOOL DIR (DIR holds data/ from earlier runs).
tool=$1
dir=$2
music=$dir/many
rm -rf "$music" && mkdir -p "$music"
i=0
while [ $i -lt 4000 ]; do
  echo "kein Ton" > "$music/datei$i.mp3"
  i=$((i + 1))
done
out=$dir/cancel.out
: > "$out"
"$tool" import "$music" --data "$dir/data" > "$out" 2>&1 &
pid=$!
# Ctrl+C as soon as the tag reading reports its first file.
n=0
while ! grep -q "Tags werden Importiert" "$out"; do
  n=$((n + 1))
  if [ $n -gt 3000 ] || ! kill -0 $pid 2>/dev/null; then break; fi
  sleep 0.01
done
kill -INT $pid 2>/dev/null
wait $pid
rc=$?
cat "$out"
if [ $rc -ne 1 ]; then
  echo "FEHLER: ein abgebrochener Import muss mit 1 enden, nicht mit $rc" >&2
  exit 1
fi
"$tool" check "$dir/data" > "$dir/check.out" 2>&1
rc=$?
cat "$dir/check.out"
if [ $rc -ne 0 ]; then
  echo "FEHLER: die Datenbank nach dem Abbruch ist nicht sauber ($rc)" >&2
  exit 1
fi
titles=$(sed -n 's/^  Titel: //p' "$dir/check.out")
if [ -z "$titles" ] || [ "$titles" -ge 4002 ]; then
  echo "FEHLER: nach dem Abbruch $titles Titel, weniger als 4002 erwartet" >&2
  exit 1
fi
