#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts Duomix.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUOMIX_TESTS=OFF -DDUOMIX_BENCH=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-release -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MSG'
Duomix braucht einen Bildschirm, aber weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.
So läuft es trotzdem:
  xvfb-run -a ./run.sh                      (auf einem virtuellen Bildschirm)
  QT_QPA_PLATFORM=offscreen ./run.sh        (ganz ohne Bildschirm)
MSG
  exit 1
fi
exec ./build-release/duomix "$@"
