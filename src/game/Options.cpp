/*
 * Turns the command line into an Options value and holds the help text. parseOptions walks argv
 * once from left to right and writes each recognised option straight into the caller's struct, so
 * whatever is not given keeps the value it came with, and a repeated option ends with its last
 * value. The first bad argument stops the walk with a message in the error string, while options
 * stored before it stay stored. Nothing is acted on here: help and version only set flags, and
 * paths are kept as given without being opened.
 */
#include "game/Options.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "driving/LevelState.h"

namespace kovel {

// The text is one raw string literal, so quotes and line breaks print as typed, but a closing
// parenthesis directly followed by a double quote would end it early. Nothing ties it to
// parseOptions: a new or changed option has to be edited in both places.
const char* usageText() {
  return R"(Usage: kovel [options]

Kovel Driving School. With no options the game opens a window and plays.

Game options:
  --fullscreen             start fullscreen (F11 toggles while playing)
  --size WxH               window size, default 1280x720
  --screenshot PATH        write a PNG of the window...
  --after SECONDS          ...after this many seconds of play, then quit (default 0)
  --quit-after SECONDS     quit after this many seconds (for timed runs)
  --timedemo LEVEL         the autopilot drives level LEVEL (as --level) from START ENGINE
                           to its completion panel (free drive: 5 minutes of game time) at 1/60 s
                           of game time a frame, drawn as fast as it can be; prints the frames and
                           the mean and 99th-percentile frame time, then quits (status 1 if the
                           level fails or does not end)

Shared options:
  --scenes DIR             folder of scene files (default: the game's)
  --scene NAME             first scene (default: splash), by its name ("Kovel gamePlay 1")
                           or its file's name ("kovel-gameplay-1")
  --level N                the level number before the first scene opens: 0-9 are lessons
                           1-10 (0 is the first tile), 10-19 the second series, 20 free drive,
                           21 and up the third series, each in a scene of its own
                           (21 the signalling: "kovel-signalling", 22 the village:
                           "kovel-village", 23 the crossings: "kovel-crossings", 24 passing:
                           "kovel-passing", 25 the parking: "kovel-parking", 26 the
                           emergency stop: "kovel-emergency-stop"); 30 the driving test
                           ("kovel-driving-test")
  --seed N                 the driving test's choice of route (default: a fresh one each test)
  --settings PATH          stored settings file; ":memory:" for a store that is not kept
                           (default: the per-user data folder; headless: ":memory:"); a
                           folder or a file that is no settings store is refused (status 2)
  --trace FILE             trace of every observable effect, "-" for standard output
                           (the game writes the same lines: what each click or key did); a
                           line that cannot be written ends the run (status 1)
  -h, --help               this text
  --version                the game's version

Headless runner:
  --headless               run the frame loop with no window and no sound
  --step SECONDS           frame time, default 1/60
  --script FILE            commands to run, "-" for standard input
  --physics none|bullet    the physics the frame loop steps: none (contacts come only from
                           the script) or bullet (the window's physics and car, no drawing)

Script commands (one per line, '#' starts a comment):
  run SECONDS | frames N | press PATH | slide PATH VALUE | type PATH TEXT
  call PATH SCRIPT.OPERATION [ARG] | enter PATH OTHER | exit PATH OTHER | collide PATH OTHER
  pointer down | pointer up | pointer move DX | set KEY int|float|string VALUE
  key NAME down|up|tap | pad BUTTON down|up|tap | axis NAME VALUE | touch X Y down|move|up
  drive THROTTLE BRAKE STEER (held until changed) | autopilot on|off   (need --physics bullet)
)";
}

namespace {
// Succeeds only when strtod consumed the whole string: "12x" leaves end at the x and fails. An
// empty string leaves end on the terminator, which looks like success, hence the separate empty
// test. Exponents are read too, so "1e1" is 10. The output is overwritten even on failure.
bool toNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}
// The levels the game has, as the refusal of another names them: "0 to 20, 21 or 23".
std::string levelsText() {
  // This range is fixed text, while the levels after it come from the kThirdSeries table, so a new
  // row there shows in the message without an edit here.
  std::string text = "0 to 20";
  std::vector<std::int32_t> more;
  for (const ThirdSeriesLesson& row : kThirdSeries) more.push_back(row.level);
  more.push_back(kDrivingTestLevel);
  // The last number is joined with "or" and the others with a comma: 21, 23 and 30 would give "0
  // to 20, 21, 23 or 30".
  for (std::size_t i = 0; i < more.size(); ++i)
    text += (i + 1 == more.size() ? " or " : ", ") + std::to_string(more[i]);
  return text;
}
}  // namespace

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
  // Starts at 1 because argv[0] is by convention the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Fetches the value of the current option by advancing the loop's own index, so the loop does
    // not then read that value as an option. The next argument is taken whatever it looks like,
    // which lets "-" through for the script and the trace.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    double d = 0;
    if (a == "-h" || a == "--help") {
      // Parsing goes on after this flag, so a bad argument further along still makes the call
      // return false.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--scenes") {
      if (!value(o.scenesDir)) return false;
    } else if (a == "--scene") {
      if (!value(o.firstScene)) return false;
    } else if (a == "--settings") {
      if (!value(o.settingsPath)) return false;
    } else if (a == "--script") {
      if (!value(o.scriptPath)) return false;
    } else if (a == "--trace") {
      if (!value(o.tracePath)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return false;
    } else if (a == "--physics") {
      if (!value(o.physics)) return false;
      // The text is already in the struct when it is checked, so after a refusal the field holds
      // the rejected word.
      if (o.physics != "none" && o.physics != "bullet") {
        error = "--physics takes none or bullet, not \"" + o.physics + "\"";
        return false;
      }
    } else if (a == "--level") {
      if (!value(v)) return false;
      // The range test stands before the casts because converting a double that does not fit an
      // int is undefined. Comparing with the truncated value refuses fractions: 2.5 becomes 2 and
      // differs. levelExists then has the last word on numbers in range.
      if (!toNumber(v, d) || d < 0 || d > 100 || d != static_cast<int>(d) || !levelExists(static_cast<int>(d))) {
        error = "--level takes a level, " + levelsText() + ", not \"" + v + "\"";
        return false;
      }
      o.level = static_cast<int>(d);
    } else if (a == "--seed") {
      if (!value(v)) return false;
      // The upper bound is the largest 32-bit unsigned value, which a double holds exactly. The
      // whole-number test goes through long long because the upper half of the range would not fit
      // a 32-bit int.
      if (!toNumber(v, d) || d < 0 || d > 4294967295.0 || d != static_cast<double>(static_cast<long long>(d))) {
        error = "--seed takes a whole number, 0 to 4294967295, not \"" + v + "\"";
        return false;
      }
      o.seed = static_cast<unsigned>(d);
    } else if (a == "--timedemo") {
      if (!value(v)) return false;
      // Same test as for --level, but the result goes to its own field and leaves the level option
      // untouched.
      if (!toNumber(v, d) || d < 0 || d > 100 || d != static_cast<int>(d) || !levelExists(static_cast<int>(d))) {
        error = "--timedemo takes a level, " + levelsText() + ", not \"" + v + "\"";
        return false;
      }
      o.timedemo = static_cast<int>(d);
    } else if (a == "--step" || a == "--after" || a == "--quit-after") {
      if (!value(v)) return false;
      // Zero passes for --after and --quit-after, whose default it is, but not for --step, since
      // frames of zero length would never add up to any running time.
      if (!toNumber(v, d) || d < 0 || (a == "--step" && d <= 0)) {
        error = std::string(a) + " takes a positive number of seconds, not \"" + v + "\"";
        return false;
      }
      (a == "--step" ? o.step : a == "--after" ? o.screenshotAfter : o.quitAfter) = d;
    } else if (a == "--size") {
      if (!value(v)) return false;
      int w = 0, h = 0;
      // sscanf counts the numbers it stored, so "1280" alone gives 1 and is refused, as is
      // "100x720", whose width is under the minimum.
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 160 || h < 120) {
        error = "--size takes WIDTHxHEIGHT, at least 160x120, not \"" + v + "\"";
        return false;
      }
      // Both fields are set together after the checks, so a refused size leaves the earlier one
      // whole.
      o.width = w;
      o.height = h;
    } else {
      // A bare word without dashes ends up here as well, as there are no positional arguments.
      error = "unknown option " + std::string(a) + " (see --help)";
      return false;
    }
  }
  return true;
}

}  // namespace kovel
