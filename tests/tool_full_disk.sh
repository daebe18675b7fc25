#!/bin/sh
# Runs a command on a "full disk": no file may grow beyond BLOCKS blocks of 512 bytes; a write
# beyond fails with EFBIG instead of killing the process. Usage: tool_full_disk.sh BLOCKS CMD...
blocks=$1
shift
trap '' XFSZ
ulimit -f "$blocks"
exec "$@"
