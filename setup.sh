#!/usr/bin/env bash
# Set-up, build and start of the shop system on Debian 12.
#   ./setup.sh run [pdv]   install what is missing, build, create the embedded
#                          database on first run and start the back office
#                          (with "pdv", the point of sale)
#   ./setup.sh test        install what is missing, start a local Firebird
#                          server for the multi-terminal tests, build and run
#                          every test through CTest
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
mode=${1:-run}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

packages=(cmake ninja-build ccache g++ mold pkg-config
  qt6-base-dev qt6-serialport-dev qt6-translations-l10n libgl-dev fonts-liberation2
  firebird-dev firebird3.0-server-core firebird3.0-utils
  libssl-dev zlib1g-dev libcurl4-openssl-dev libxml2-dev libxmlsec1-dev libzint-dev
  libgtest-dev libgmock-dev libbenchmark-dev)
if [ "$mode" = test ]; then packages+=(firebird3.0-server procps socat poppler-utils python3-pyftpdlib python3-aiosmtpd valgrind openssl zbar-tools xmlsec1 libxml2-utils); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build=${DOLVERO_BUILD_DIR:-$top/build}
jobs=$(nproc)

configure_and_build() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
}

start_firebird_server() {
  # No init system here: the guardian is started by hand, as the init script does.
  if ! pgrep -x fbguard >/dev/null; then
    "${sudo_cmd[@]}" /etc/init.d/firebird3.0 start >/dev/null || true
  fi
  for _ in $(seq 1 50); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then break; fi
    sleep 0.2
  done
  local pwfile=/etc/firebird/3.0/SYSDBA.password
  if "${sudo_cmd[@]}" test -r "$pwfile"; then
    export DOLVERO_TEST_SERVER=127.0.0.1
    DOLVERO_TEST_SYSDBA_PASSWORD=$("${sudo_cmd[@]}" sh -c ". $pwfile; printf %s \"\$ISC_PASSWORD\"")
    export DOLVERO_TEST_SYSDBA_PASSWORD
    # Database files made through the server belong to its user.
    export DOLVERO_TEST_SERVER_DIR=/tmp/dolvero-server-tests
    "${sudo_cmd[@]}" mkdir -p "$DOLVERO_TEST_SERVER_DIR"
    "${sudo_cmd[@]}" chmod 1777 "$DOLVERO_TEST_SERVER_DIR"
    # What earlier runs left there (backups the server wrote belong to its
    # user); an hour's margin spares a run going on beside this one.
    "${sudo_cmd[@]}" find "$DOLVERO_TEST_SERVER_DIR" -mindepth 1 -mmin +60 ! -name .usuario.lock -delete 2>/dev/null || true
  else
    echo "No Firebird server password found: the server tests will be skipped."
  fi
}

case "$mode" in
  run)
    configure_and_build -DDOLVERO_BUILD_TESTS=OFF -DDOLVERO_BUILD_BENCH=OFF
    export DOLVERO_DIR=${DOLVERO_DIR:-$HOME/.local/share/dolvero}
    mkdir -p "$DOLVERO_DIR"
    # The embedded engine keeps its lock files in /tmp/firebird, the folder
    # of every Firebird engine of this machine: engines that open one
    # database file must see each other's locks. Once a Firebird server has
    # run here that folder belongs to the group firebird, so a user outside
    # it is let in before anything opens a database (criabanco included),
    # for this run and the next logins.
    in_group=()
    if [ -d /tmp/firebird ] && [ ! -w /tmp/firebird ] && [ "$(id -u)" -ne 0 ]; then
      me=$(id -un)
      if ! id -nG "$me" | tr ' ' '\n' | grep -qx firebird; then
        echo "Adding $me to the group firebird (the engine's lock folder /tmp/firebird is theirs)."
        "${sudo_cmd[@]}" usermod -aG firebird "$me"
      fi
      # This login started before the user joined the group.
      in_group=(sg firebird -c)
    fi
    # Runs a command of the engine, within the group firebird when needed.
    engine() {
      if [ ${#in_group[@]} -gt 0 ]; then
        "${in_group[@]}" "$(printf '%q ' "$@")"
      else
        "$@"
      fi
    }
    # First run: an embedded database made from the structure scripts, and a
    # dolvero.ini that points both programs at it.
    db="$DOLVERO_DIR/DOLVERO.FDB"
    if [ ! -f "$db" ]; then
      engine "$build/database/criabanco" "$db"
    fi
    if [ ! -f "$DOLVERO_DIR/dolvero.ini" ]; then
      printf '[Dolvero]\r\nProtocolo=LOCAL\r\nCaminho=%s\r\nPing=0\r\n' "$db" > "$DOLVERO_DIR/dolvero.ini"
    fi
    # The checkout's installation data, which its identification files need:
    # this installation has no conformity report of its own.
    if [ ! -f "$DOLVERO_DIR/DADOSKELMO.CRY" ]; then
      "$build/pos/fiscal/instalafiscal" --pasta "$DOLVERO_DIR" dadoskelmo "SEM LAUDO" >/dev/null
    fi
    # The Sintegra library, which the back office loads from its folder:
    # a new file each time, so that a program that holds the old one keeps it.
    install -m 755 "$build/backoffice/libSIntegra32Dll.so" "$DOLVERO_DIR/"
    # The NF-e schemas the back office validates against, in its folder `Schemas`.
    mkdir -p "$DOLVERO_DIR/Schemas"
    cp -r "$top/backoffice/nfe/Schemas/PL_010b_V1.30" "$DOLVERO_DIR/Schemas/"
    program="$build/backoffice/Ortiven"
    if [ "${2:-}" = pdv ]; then program="$build/pos/KelmoPDV"; fi
    if [ ${#in_group[@]} -gt 0 ]; then
      exec "${in_group[@]}" "exec $(printf '%q' "$program")"
    fi
    exec "$program"
    ;;
  test)
    start_firebird_server
    # A build made by "run" has the tests switched off in its cache.
    configure_and_build -DDOLVERO_BUILD_TESTS=ON -DDOLVERO_BUILD_BENCH=ON
    export QT_QPA_PLATFORM=offscreen
    # The tests' embedded engine keeps its lock files apart from the server's
    # /tmp/firebird, which a user outside the group firebird cannot write.
    # Every test database is private to the run, so nothing else shares them.
    export FIREBIRD_LOCK="$build/fblock"
    mkdir -p "$FIREBIRD_LOCK"
    cd "$build"
    ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600
    ;;
  *)
    echo "usage: $0 run [pdv] | test" >&2
    exit 2
    ;;
esac
