#!/bin/sh
# Runs a duomix-tool command while a stand-in for the program listens on the instance name of the
# settings (XDG_CONFIG_HOME of the environment). Prints the command's output; exits with its code.
# Usage: tool_while_running.sh HOLDER SETTINGS_FILE READY_FILE TOOL ARGS...
holder=$1
settings=$2
ready=$3
shift 3
rm -f "$ready"
"$holder" "$settings" "$ready" &
pid=$!
n=0
while [ ! -f "$ready" ]; do
  n=$((n + 1))
  if [ $n -gt 2000 ] || ! kill -0 $pid 2>/dev/null; then
    echo "FEHLER: der Stellvertreter des Programms startet nicht" >&2
    kill $pid 2>/dev/null
    exit 99
  fi
  sleep 0.01
done
"$@"
rc=$?
kill $pid 2>/dev/null
wait $pid 2>/dev/null
exit $rc
