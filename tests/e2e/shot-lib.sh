#!/usr/bin/env bash
# Sourced by the tests that compare screenshots of a run with saver-render's frames.
# The caller defines check (saver-lib.sh has it), sets $work (screenshots go to
# $work/shots), $size (the screen's width x height) and $t0 (when the window appeared,
# from now).
raw() { convert "$1" -depth 8 rgb:-; }
now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds
sleep_until() { local wait=$(($1 * 1000000 + t0 - $(now))); [ "$wait" -gt 0 ] && sleep "$((wait / 1000000)).$(printf %06d $((wait % 1000000)))"; }
# shot_equals SECONDS FRAME LABEL: the screen at SECONDS after the window equals FRAME.
shot_equals() {
    sleep_until "$1"
    mkdir -p "$work/shots"
    local shot="$work/shots/$3.rgb"
    import -window root -depth 8 "rgb:$shot"
    raw "$2" | cmp -s - "$shot"
    local same=$?
    if [ "$same" -ne 0 ]; then
        convert -size "$size" -depth 8 "rgb:$shot" "$work/shots/$3.png"
        echo "  $work/shots/$3.png differs from $2 in" \
            "$(compare -metric AE "$work/shots/$3.png" "$2" null: 2>&1) pixels"
    fi
    check "the screen at $1 s ($3) equals saver-render's frame" "$same"
}
