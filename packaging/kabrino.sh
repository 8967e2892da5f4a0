#!/bin/sh
# Starts the demo in its own folder, where its music lies.
cd "$(dirname "$0")" || exit 1
exec ./kabrino "$@"
