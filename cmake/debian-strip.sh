#!/bin/sh
# strip as dh_strip calls it for a program.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
