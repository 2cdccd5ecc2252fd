/*
 * Turns the argument list into an Options value in one left-to-right pass, then checks the
 * combinations that no single option can judge. The first problem stops parsing with a message in
 * the error text, leaving the options read so far in place. The closing checks also fill in what
 * some options imply, so callers should use the result only after a true return.
 */
#include "Options.h"

#include "engine/platform/WebAddress.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Headless runs count frames in an int at 60 per second.
constexpr double kMaxSeconds = std::numeric_limits<int>::max() / 60.0;

// Accepts the text only if the whole of it is one number that fits T. "12" passes; "12x" stops
// before the end, and an empty or overflowing text sets an error code. A leading plus sign or
// space is refused too, and so is a minus sign when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// When an option is repeated, the later value replaces the earlier one.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // again as an option. The argument is taken whatever it looks like: "--scene --dev" asks
        // for a scene named "--dev".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--dev")
            o.dev = true;
        else if (a == "--check-content")
            o.checkContent = true;
        else if (a == "--autopilot") {
            o.autopilot = true;
            // The mode word is optional, so the next argument is only looked at first and consumed
            // if it is one of the two words. In "--autopilot --dev" the second argument stays for
            // the next pass.
            if (i + 1 < args.size() && (args[i + 1] == "idle" || args[i + 1] == "steer"))
                o.autopilotIdle = args[++i] == "idle";
        } else if (a == "--take-offers")
            o.takeSpecialOffers = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            // An empty folder name elsewhere means that the option was not given, so it is refused
            // here rather than silently ignored.
            if (o.dataDir.empty()) {
                error = "--data-dir takes a folder, not an empty text";
                return false;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--api-base") {
            if (!value(o.apiBase)) return false;
            // The check returns a description of the problem, and an empty one means the address
            // is accepted.
            if (std::string problem = wisp::WebAddressProblem(o.apiBase); !problem.empty()) {
                error = "--api-base takes an http or https address with a host, not '" + o.apiBase + "': " + problem;
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--trace") {
            if (!value(o.trace)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--level" || a == "--special" || a == "--levels") {
            int n = 0;
            if (!value(v)) return false;
            // Special map IDs start at 0, while levels and level counts start at 1: "--special 0"
            // is valid and "--level 0" is an error.
            const int lowest = a == "--special" ? 0 : 1;
            if (!ParseNumber(v, n) || n < lowest) {
                error = a + " takes a whole number from " + std::to_string(lowest) + ", not '" + v + "'";
                return false;
            }
            (a == "--level" ? o.level : a == "--special" ? o.special : o.levels) = n;
        } else if (a == "--frames") {
            int n = 0;
            if (!value(v)) return false;
            // Zero is allowed and differs from leaving the option out: the run then ends before
            // its first frame.
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames takes a whole number of frames, not '" + v + "'";
                return false;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            // The number parser also reads "inf" and "nan", which the finite test rejects. The
            // upper bound, about 35791394 seconds, keeps the later conversion to a frame count
            // within an int.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s > kMaxSeconds) {
                error = "--seconds takes a number of seconds from 0 to " + std::to_string(int(kMaxSeconds)) +
                        ", not '" + v + "'";
                return false;
            }
            o.seconds = s;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, s)) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            o.seed = s;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Two unused options are both empty and therefore equal, so the test first makes sure a
    // recording was asked for.
    if (!o.record.empty() && o.record == o.replay) {
        error = "--record and --replay need different files";
        return false;
    }
    // This must come before the screenshot check, so that --replay with --screenshot is refused
    // just like --headless with it.
    if (!o.replay.empty()) o.headless = true;
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window: it cannot be used with --headless";
        return false;
    }
    // Gives a headless autopilot an end when no limit was named. With "--frames 600" the level
    // count stays unset, and a windowed autopilot gets no limit here.
    if (o.autopilot && o.headless && !o.levels && !o.frames && !o.seconds) o.levels = 3;
    return true;
}

const char* UsageText() {
    return R"(Usage: wisprun [options]

Wisp Run: steer a ghost down the track, possess heroes at portals, beat two rivals.

Options:
  --headless          run without a window on a virtual clock (also when no display is found)
  --autopilot [idle]  let the built-in player tap the buttons and steer along the racing line;
                      idle: tap the same buttons but never steer
  --take-offers       the autopilot takes each bonus the home screen offers once and plays
                      the special levels the win screen offers
  --level N           start on level N (writes the level counter)
  --special ID        start on the special map ID
  --levels N          quit after N levels (an autopilot without --frames or --seconds plays 3)
  --record FILE       write the player's inputs to FILE with their frame numbers
  --replay FILE       play the inputs of FILE instead of the player (headless, to its last frame)
  --frames N          run N frames, then quit
  --seconds S         run S virtual seconds, then quit (headless)
  --seed N            seed every random draw of the run
  --data-dir DIR      keep preferences and logs in DIR (also $WISPRUN_DATA_DIR)
  --dev               test build: debug screens, test ads, developer keys F5 to F7
  --api-base URL      post analytics to the publisher API at URL (also $WISPRUN_API_BASE);
                      without one, session documents are kept unsent
  --screenshot FILE   render the frames given with --frames and write a PNG
  --trace FILE        write the game's events to FILE, one JSON object per line
  --scene PATH        start another scene of content/ (developers)
  --check-content     check every file of content/; exit status 1 if anything is broken
  --version           print the version
  --help              print this help
)";
}
