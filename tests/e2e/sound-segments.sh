#!/usr/bin/env bash
# The sounds in a mono recording: one line "START END HZ" (seconds from the
# recording's start, and the frequency from the zero crossings) per stretch
# louder than the threshold; gaps under 50 ms do not split a sound.
#   sound-segments.sh WAV [RMS-THRESHOLD]
set -u
sox "$1" -t dat - | awk -v rate="$(soxi -r "$1")" -v limit="${2:-0.05}" '
  /^;/ { next }
  {
    v = $2
    sum += v * v
    # Crossings count with a margin, so that noise about zero adds none.
    if (v > 0.02 && side < 0 || v < -0.02 && side > 0) crossings++
    if (v > 0.02) side = 1
    else if (v < -0.02) side = -1
    if (++n < win) next
    loud = sqrt(sum / n) > limit
    t = w * win / rate
    if (loud) {
      if (!on) { on = 1; start = t; zc = 0 }
      zc += crossings
      end = t + win / rate
      quiet = 0
    } else if (on && ++quiet > 5) {
      flush()
    }
    w++; n = 0; sum = 0; crossings = 0
  }
  function flush() {
    printf "%.3f %.3f %.0f\n", start, end, zc / 2 / (end - start)
    on = 0
  }
  BEGIN { win = int(rate / 100) }
  END { if (on) flush() }
'
