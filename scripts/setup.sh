#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking Quillon needs.
# Idempotent and non-interactive; when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev                 # libFuzzer and the sanitizer runtimes
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev                               # reference decoder/encoder in tests and benchmarks
  imagemagick                              # makes test GIFs and is the peer in benchmarks
  libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-liberation2
  libstb-dev                               # PNG writing in the tools and tests
  libpng-dev libjpeg62-turbo-dev           # background picture decoding (PNG, JPEG)
  libfribidi-dev                           # bidirectional order of right-to-left text
  libicu-dev                               # Unicode's segmentation: characters, line breaks, Thai dictionary
  unicode-data                             # the segmentation tests' conformance files
  time                                     # /usr/bin/time for peak-memory figures
  acl                                      # setfacl and getfacl for the output file's ACL tests
  fontconfig                               # fc-match, the reference for face matching
  man-db desktop-file-utils appstream      # check the manual page, desktop entry and metainfo
  dpkg-dev                                 # dpkg-shlibdeps for the Debian packages
  lintian                                  # checks the Debian packages as an archive would
  python3-debian                           # reads the machine-readable copyright file
  bash-completion zsh                      # the completion test types into both shells
  qt6-base-dev                             # the settings window and its controls
  qt6-tools-dev qt6-l10n-tools             # lrelease compiles the windows' translations
  qt6-translations-l10n                    # Qt's own dialogs (colour, file) in the user's language
  xvfb xauth                               # a display for the screenshots of the windows
  weston qt6-wayland                       # the window on a headless Wayland compositor
  xdotool                                  # drives the real windows for screenshots and timings
  gifsicle                                 # the size check of animated output (bench)
  python3-pil                              # PSNR of the packed-size bench; the hostile JPEG fixture
  fonts-noto-color-emoji                   # emoji drawn in colour
  pybind11-dev python3-dev                 # the Python module over the C library
  python3-pytest                           # runs the Python module's and the HTTP service's tests
  python3-flask                            # the example web app that answers with buttons
  libboost1.81-dev                         # the HTTP service: Beast on Asio, the INI configuration
  libssl-dev                               # the service's URL signatures (HMAC-SHA256) and entity tags
  libsystemd-dev                           # the service's socket activation
  curl                                     # the service's tests: a real client
  nginx-light chromium                     # the service's tests: behind nginx, in a browser
  wrk slowhttptest                         # the service's benchmarks
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
