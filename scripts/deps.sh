#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing (sourced by the other scripts).
zep_packages=(cmake g++ make libgtest-dev libbenchmark-dev libtbb-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-data-exchange-dev libocct-ocaf-dev libocct-visualization-dev libocct-draw-dev)
zep_missing=()
for pkg in "${zep_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    zep_missing+=("$pkg")
  fi
done
if [ ${#zep_missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${zep_missing[*]}"
  zep_sudo=""
  if [ "$(id -u)" -ne 0 ]; then zep_sudo="sudo"; fi
  $zep_sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $zep_sudo apt-get install -y --no-install-recommends "${zep_missing[@]}"
fi
