#!/usr/bin/env bash
# Installs every Debian 12 package the build, the app and the tests need.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-tools-dev libqt6svg6
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qtqml-workerscript qml6-module-qtqml-models
  qml6-module-qttest qml6-module-qt-labs-qmlmodels qml6-module-qt-labs-lottieqt
  qml6-module-qt5compat-graphicaleffects qml6-module-qtqml qt6-declarative-dev-tools
  qml6-module-qt-labs-folderlistmodel
  qcoro-qt6-dev libsqlite3-dev sqlite3 libminizip-dev zlib1g-dev
  libbenchmark-dev fonts-noto-cjk fonts-noto-color-emoji dbus-daemon
  libx11-dev xvfb xdotool imagemagick desktop-file-utils appstream librsvg2-bin xdg-utils
  python3-pyatspi at-spi2-core dbus-x11
  qt6-translations-l10n clang-format-14 clang-tidy-14 codespell git python3
  syncthing
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
