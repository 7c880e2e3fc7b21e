#!/usr/bin/env bash
# Makes every sound of the game in assets/sounds/: the spoken prompts in every language the game
# speaks (Festival's voices where Debian has one for the language, espeak-ng's elsewhere: VOICE
# below), effects and the menu tune synthesised with sox. sox -R seeds its random numbers and the
# voices are deterministic, so a re-run writes the same files. Needs festival, festvox-us-slt-hts,
# festvox-ru, espeak-ng, sox, libsox-fmt-all, gettext (msgfmt) and python3.
#
#   bash tools/make_sounds.sh
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=assets/sounds
RATE=22050
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT"

SOX=(sox -R -V1)
WAV=(-r "$RATE" -c 1 -b 16)

calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# ---------------------------------------------------------------- spoken prompts

# Each prompt's file and its English words (the captions in VOICE_CAPTIONS of scenegen/screens.py).
PROMPTS="voice_stop	Stop!
voice_lets_go	Let's go!
voice_no_u_turn	No U-turn.
voice_no_left_turn	No left turn.
voice_no_right_turn	No right turn.
voice_light_ahead	Traffic light ahead.
voice_do_not_enter	Do not enter!
voice_wrong_side	Wrong side! Keep to your lane.
voice_slow_down	Slow down and give way.
voice_lane_change	Road bends ahead. Stay in your lane.
voice_roundabout	Roundabout ahead. Give way to the left.
voice_roundabout_left	Roundabout ahead. Give way to the right.
voice_good_job	Good job!
voice_turn_left	Turn left.
voice_turn_right	Turn right.
voice_zebra	Zebra crossing ahead.
voice_signal	Signal before you turn.
voice_test_left	Take the next road on the left.
voice_test_right	Take the next road on the right.
voice_test_ahead	Follow the road ahead.
voice_test_exit_1	At the roundabout, take the first exit.
voice_test_exit_2	At the roundabout, take the second exit.
voice_test_exit_3	At the roundabout, take the third exit.
voice_limit	Lower speed limit ahead.
voice_reverse_bay	Now reverse into the marked bay.
voice_kerb	Now park at the kerb, behind the parked car.
voice_cyclist	Cyclist ahead. Pass only with room."
# voice_roundabout_left is the ring driven clockwise, on the left: the mirror plays it in place of
# voice_roundabout; it plays voice_test_right for voice_test_left and the other way round.

# The voice of each language the game speaks (po/LINGUAS and English): the best Debian 12 has.
# Festival's where it has one that reads the language's own script: the US English HTS voice (a
# statistical model of a recorded speaker) and the Russian unit-selection voice (recordings of a
# speaker); espeak-ng's for the rest (Debian has no mbrola voice packages). "festival VOICE" or
# "espeak VOICE SPEED" (words a minute).
declare -A VOICE=(
  [en]="festival cmu_us_slt_arctic_hts"
  [ru]="festival msu_ru_nsh_clunits"
  [pt_BR]="espeak pt-br 160"
  [hi]="espeak hi 150"
  [id]="espeak id 155"
  [ja]="espeak ja 165"
  [ar]="espeak ar 150"
  [fr]="espeak fr-fr 160"
  [ur]="espeak ur 150"
  [tr]="espeak tr 155"
  [af]="espeak af 150"
)

speak() { # speak LANGUAGE "TEXT" RAW.wav
  local how
  read -r -a how <<<"${VOICE[$1]}"
  case ${how[0]} in
    festival) printf '%s\n' "$2" | text2wave -eval "(voice_${how[1]})" -o "$3" ;;
    espeak) espeak-ng -v "${how[1]}" -s "${how[2]}" -p 45 -a 150 -w "$3" "$2" ;;
  esac
  if [ ! -s "$3" ]; then
    echo "the $1 voice (${VOICE[$1]}) said nothing for \"$2\"" >&2
    exit 1
  fi
}

# Every language's prompts: English in $OUT, each other in $OUT/LANGUAGE/ (the game speaks a
# language's folder where it has the clip, English otherwise). The words of each clip are the
# caption the game shows in that language, from po/LANGUAGE.po; voice_words.tsv beside the clips
# lists them, one "FILE<TAB>WORDS" a line, and a test checks them against the captions on both
# sides of the road. Each clip: silence trimmed at both ends, normalised to -1 dBFS, padded.
for lang in en $(cat po/LINGUAS); do
  [ -n "${VOICE[$lang]:-}" ] || { echo "no voice chosen for $lang: add it to VOICE" >&2; exit 1; }
  rate=16000  # the other languages' voices: espeak-ng's carry little above 8 kHz
  if [ "$lang" = en ]; then
    dir=$OUT
    rate=$RATE
    awk -F '\t' '{ print $1 "\t" $2 "\t" $2 }' <<<"$PROMPTS" >"$TMP/words.tsv"
  else
    dir=$OUT/$lang
    mkdir -p "$dir"
    /usr/bin/python3 tools/voice_words.py "$lang" <<<"$PROMPTS" >"$TMP/words.tsv"
  fi
  : >"$dir/voice_words.tsv"
  while IFS=$'\t' read -r name words spoken; do
    printf '%s.wav\t%s\n' "$name" "$words" >>"$dir/voice_words.tsv"
    speak "$lang" "$spoken" "$TMP/raw.wav"
    "${SOX[@]}" "$TMP/raw.wav" -r "$rate" -c 1 -b 16 "$dir/$name.wav" \
      silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse \
      highpass 70 norm -1 pad 0.03 0.08
  done <"$TMP/words.tsv"
done

# ---------------------------------------------------------------- effects

# click: a short high tick with a touch of noise
"${SOX[@]}" -n "${WAV[@]}" "$TMP/tick.wav" synth 0.03 sine 2400 fade l 0 0.03 0.028
"${SOX[@]}" -n "${WAV[@]}" "$TMP/snap.wav" synth 0.03 whitenoise highpass 3000 fade l 0 0.008 0.007 pad 0 0.022
"${SOX[@]}" -m "$TMP/tick.wav" "$TMP/snap.wav" "${WAV[@]}" "$OUT/click.wav" norm -3

# indicator: the relay's tick as the lamps come on and go out, lower and drier than the click
"${SOX[@]}" -n "${WAV[@]}" "$TMP/relay.wav" synth 0.025 square 1100 lowpass 3500 fade l 0 0.025 0.022
"${SOX[@]}" -n "${WAV[@]}" "$TMP/relay_snap.wav" synth 0.02 whitenoise bandpass 2500 800 fade l 0 0.006 0.005 pad 0 0.005
"${SOX[@]}" -m -v 0.7 "$TMP/relay.wav" -v 1.0 "$TMP/relay_snap.wav" "${WAV[@]}" "$OUT/indicator.wav" norm -6

# hit: a short dull knock for the car touching something while driven, under a third of a second
"${SOX[@]}" -n "${WAV[@]}" "$TMP/knock.wav" synth 0.22 sine 180-60 fade l 0 0.22 0.2
"${SOX[@]}" -n "${WAV[@]}" "$TMP/thud.wav" synth 0.12 brownnoise lowpass 900 fade l 0 0.12 0.11 pad 0 0.1
"${SOX[@]}" -m -v 1.0 "$TMP/knock.wav" -v 0.8 "$TMP/thud.wav" "${WAV[@]}" "$OUT/hit.wav" norm -3

# checkpoint: two bell-like notes a fifth apart (E6 then B6); %n = semitones from A4
bell() { # bell FILE SEMITONES LENGTH DELAY
  "${SOX[@]}" -n "${WAV[@]}" "$1" synth "$3" sine "%$2" sine mix "%$(($2 + 12))" sine mix "%$(($2 + 19))" \
    fade l 0.004 "$3" "$(calc "$3 - 0.01")" pad "$4"
}
bell "$TMP/b1.wav" 19 0.45 0
bell "$TMP/b2.wav" 26 0.75 0.13
"${SOX[@]}" -m "$TMP/b1.wav" "$TMP/b2.wav" "${WAV[@]}" "$OUT/checkpoint.wav" reverb 20 50 30 norm -1

# crash: a low falling thump, a rumble of filtered noise and a short crack
"${SOX[@]}" -n "${WAV[@]}" "$TMP/thump.wav" synth 0.4 sine 110-38 fade l 0 0.4 0.38
"${SOX[@]}" -n "${WAV[@]}" "$TMP/rumble.wav" synth 0.5 brownnoise lowpass 500 fade l 0 0.5 0.47
"${SOX[@]}" -n "${WAV[@]}" "$TMP/crack.wav" synth 0.08 whitenoise bandpass 1800 1200 fade l 0 0.08 0.075
"${SOX[@]}" -m -v 1.2 "$TMP/thump.wav" -v 1.0 "$TMP/rumble.wav" -v 0.5 "$TMP/crack.wav" "${WAV[@]}" \
  "$OUT/crash.wav" norm -1

# engine: a steady idle hum. Every partial and the 15 Hz firing pulse repeat a whole number of
# times per second, so one second cut from the settled middle of a longer take loops seamlessly.
"${SOX[@]}" -n "${WAV[@]}" "$TMP/hum.wav" synth 3 sine 60 sine mix 90 sine mix 120 sine mix 180 sawtooth mix 30
"${SOX[@]}" "$TMP/hum.wav" "${WAV[@]}" "$OUT/engine.wav" lowpass 400 tremolo 15 35 trim 1 1 norm -3

# clap: fourteen clappers, each a short noise burst repeated at its own pace and pitch
"${SOX[@]}" -n "${WAV[@]}" "$TMP/clap.wav" synth 0.06 whitenoise bandpass 1400 1500 fade l 0.001 0.06 0.055
mix=()
i=0
# period(s) offset(s) speed volume
while read -r period offset speed vol; do
  "${SOX[@]}" "$TMP/clap.wav" "${WAV[@]}" "$TMP/c$i.wav" speed "$speed" rate "$RATE" \
    pad 0 "$(calc "$period - 0.06 / $speed")" repeat 14 pad "$offset" trim 0 2.6
  mix+=(-v "$vol" "$TMP/c$i.wav")
  i=$((i + 1))
done <<'EOF'
0.210 0.00 1.00 1.0
0.240 0.05 0.85 0.9
0.270 0.11 1.15 0.8
0.190 0.03 0.95 1.0
0.310 0.17 1.30 0.7
0.225 0.08 0.75 0.9
0.255 0.14 1.05 0.8
0.290 0.02 0.90 0.9
0.200 0.12 1.20 0.7
0.235 0.19 0.80 1.0
0.280 0.07 1.10 0.8
0.215 0.16 1.00 0.9
0.300 0.10 0.70 0.8
0.245 0.04 1.25 0.7
EOF
"${SOX[@]}" -m "${mix[@]}" "${WAV[@]}" "$OUT/clap.wav" fade q 0.05 2.6 0.9 reverb 30 50 60 norm -1

# ---------------------------------------------------------------- menu music
# Sixteen bars of C G Am F at 120 beats a minute (32 s). Rendered at 44.1 kHz so every eighth
# note is a whole number of samples; played twice through the reverb and the second pass kept,
# so the loop point carries the tail of the end into the start.

MR=44100
MW=(-r "$MR" -c 1 -b 16)
BEAT=0.5

semi() { # semi NOTE: semitones from A4 for a name like C5, F#4, Bb3
  local n=$1 name oct base
  name=${n%[0-9]}
  oct=${n: -1}
  case $name in
    C) base=-9 ;; C#|Db) base=-8 ;; D) base=-7 ;; D#|Eb) base=-6 ;; E) base=-5 ;; F) base=-4 ;;
    F#|Gb) base=-3 ;; G) base=-2 ;; G#|Ab) base=-1 ;; A) base=0 ;; A#|Bb) base=1 ;; B) base=2 ;;
    *) echo "bad note $n" >&2; exit 1 ;;
  esac
  echo $((base + 12 * (oct - 4)))
}

note() { # note FILE NOTE|R BEATS VOICE
  local len
  len=$(calc "$3 * $BEAT")
  if [ "$2" = R ]; then
    "${SOX[@]}" -n "${MW[@]}" "$1" trim 0 "$len"
    return
  fi
  local s
  s=$(semi "$2")
  case $4 in
    lead) "${SOX[@]}" -n "${MW[@]}" "$1" synth "$len" triangle "%$s" sine mix "%$((s + 12))" \
            lowpass 3500 fade q 0.01 "$len" 0.06 ;;
    arp)  "${SOX[@]}" -n "${MW[@]}" "$1" synth "$len" pluck "%$s" fade q 0.005 "$len" 0.03 ;;
    bass) "${SOX[@]}" -n "${MW[@]}" "$1" synth "$len" triangle "%$s" lowpass 600 fade q 0.01 "$len" 0.08 ;;
  esac
}

voice() { # voice OUT VOICE "NOTE:BEATS ...": renders the notes one after the other
  local out=$1 kind=$2 parts=() k=0 tok
  for tok in $3; do
    note "$TMP/n_${kind}_$k.wav" "${tok%%:*}" "${tok##*:}" "$kind"
    parts+=("$TMP/n_${kind}_$k.wav")
    k=$((k + 1))
  done
  "${SOX[@]}" "${parts[@]}" "$out"
}

CHORDS="C G Am F C G F G C G Am F C G F G"
declare -A ARP=([C]="C4 E4 G4 C5" [G]="G3 B3 D4 G4" [Am]="A3 C4 E4 A4" [F]="F3 A3 C4 F4")
declare -A ROOT=([C]="C3 G2" [G]="G2 D3" [Am]="A2 E3" [F]="F2 C3")

arp="" bass=""
for c in $CHORDS; do
  read -r a b c5 d <<<"${ARP[$c]}"
  arp+="$a:0.5 $b:0.5 $c5:0.5 $d:0.5 $c5:0.5 $b:0.5 $a:0.5 $b:0.5 "
  read -r r f <<<"${ROOT[$c]}"
  bass+="$r:1.5 $r:0.5 $f:1.5 $r:0.5 "
done

MELODY="E5:1 G5:1 C6:1.5 G5:0.5  B5:1 D6:0.5 B5:0.5 G5:2  A5:1 C6:1 E6:1 C6:1  A5:1.5 G5:0.5 F5:1 A5:1
G5:1 E5:0.5 G5:0.5 C6:1 E6:1  D6:1.5 C6:0.5 B5:1 G5:1  A5:1 C6:1 F6:1 E6:0.5 D6:0.5  D6:2 B5:1 R:1
C6:0.5 D6:0.5 E6:1 G6:1 E6:1  D6:1 B5:1 G5:1 B5:1  C6:1.5 B5:0.5 A5:1 E5:1  F5:1 A5:1 C6:1 A5:1
G5:1 C6:1 E6:1.5 D6:0.5  D6:1 B5:0.5 C6:0.5 D6:2  C6:1 A5:1 F5:1 A5:1  G5:1 B5:1 D6:1 R:1"

voice "$TMP/lead.wav" lead "$MELODY"
voice "$TMP/arp.wav" arp "$arp"
voice "$TMP/bass.wav" bass "$bass"

# drums: one bar (kick on 1 and 3, snare on 2 and 4, hi-hat on every eighth), repeated
"${SOX[@]}" -n "${MW[@]}" "$TMP/kick.wav" synth 0.25 sine 130-45 fade l 0 0.25 0.22 pad 0 0.25
"${SOX[@]}" -n "${MW[@]}" "$TMP/snare.wav" synth 0.2 whitenoise bandpass 2000 2500 fade l 0 0.2 0.19 pad 0 0.3
"${SOX[@]}" -n "${MW[@]}" "$TMP/hat.wav" synth 0.05 whitenoise highpass 7000 fade l 0 0.05 0.045 pad 0 0.2
"${SOX[@]}" "$TMP/kick.wav" "$TMP/snare.wav" "$TMP/kick.wav" "$TMP/snare.wav" "$TMP/beat.wav"
"${SOX[@]}" "$TMP/hat.wav" "$TMP/hat.wav" "$TMP/hat.wav" "$TMP/hat.wav" \
  "$TMP/hat.wav" "$TMP/hat.wav" "$TMP/hat.wav" "$TMP/hat.wav" "$TMP/hats.wav"
"${SOX[@]}" -m -v 1.0 "$TMP/beat.wav" -v 0.35 "$TMP/hats.wav" "$TMP/bar.wav" repeat 15

"${SOX[@]}" -m -v 0.9 "$TMP/lead.wav" -v 0.5 "$TMP/arp.wav" -v 0.9 "$TMP/bass.wav" -v 0.45 "$TMP/bar.wav" \
  "$TMP/mix.wav"
"${SOX[@]}" "$TMP/mix.wav" "$TMP/mix.wav" "$TMP/twice.wav"
"${SOX[@]}" "$TMP/twice.wav" -r "$RATE" -c 1 -C 4 "$OUT/music_menu.ogg" \
  reverb 25 50 40 trim 32 32 norm -2

echo "wrote $(ls "$OUT"/*.wav "$OUT"/*.ogg "$OUT"/*/*.wav | wc -l) sounds and the voices' words to $OUT"
