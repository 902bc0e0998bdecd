/*
 * Turns the argument words into a CaptureOptions in one pass from left to right. The first word
 * picks the mode and the second is the output; after them come name and value pairs, the lone flag
 * --draw-every-frame and, for join, piece paths. The mode is set before any option is read,
 * because parseOption uses it to decide which names it knows. Values are stored as they are read,
 * so after an error the options may be half filled and should not be used. Whether a beat lies
 * inside the show is left to the code that runs the mode.
 */
#include "capture_options.h"

#include <charconv>
#include <cmath>

// The defaults and limits in this text are typed by hand, so a change to the defaults in
// CaptureOptions, such as 30 frames per second or 1280x720, has to be repeated here.
const char* const captureUsage =
    "Usage:\n"
    "  capture frames OUTDIR --beats B1,B2,... [--size WxH] [--fps N] [--draw-every-frame]\n"
    "      one PNG per beat, OUTDIR/beat_B.png; every frame from the show's start is run at N frames\n"
    "      per second (default 30) so that each picture has the state the show would have, but only\n"
    "      the frames a picture needs are drawn (all of them with --draw-every-frame)\n"
    "  capture video OUT.mp4 [--fps N] [--size WxH] [--from BEAT] [--to BEAT] [--audio PATH] [--jobs N]\n"
    "      the show from BEAT (default its start, beat 4) to BEAT (default its end, beat 432) through\n"
    "      ffmpeg, with the soundtrack (default vostra.mp3 beside the vostra program) playing at the\n"
    "      show's time: the first frame is show time FROM, and audio starts at FROM seconds; the\n"
    "      frames before FROM are run without drawing, as for frames. N processes (default half the\n"
    "      cores, fewer for short videos) render pieces of it side by side, joined into one video;\n"
    "      --jobs 1 renders it in this process\n"
    "  capture video OUTDIR --frames F1-E1[,F2-E2...] [--fps N] [--size WxH] [--from BEAT] [--to BEAT]\n"
    "      only the video's frames F1 to E1 - 1 (counted from its first frame, 0), ... as piece files\n"
    "      OUTDIR/frames_F-E.mp4 without sound, for rendering a video's pieces on several machines\n"
    "  capture join OUT.mp4 PIECE... [--fps N] [--from BEAT] [--audio PATH]\n"
    "      joins piece files that cover a video's frames from 0 on into one video with the soundtrack\n"
    "      (--fps and --from as given to the pieces)\n"
    "  capture --help\n"
    "Sizes are the virtual monitor's modes: 320x240 640x480 800x600 1024x768 1280x720 1280x1024\n"
    "1366x768 1600x900 1680x1050 1920x1080 2560x1080 2560x1440 3840x2160 (default 1280x720).\n";

namespace {

// from_chars stops at the first character it cannot use, so comparing rest with the end refuses
// "8x". It does accept "inf" and "nan", which isfinite then turns away. The value may already be
// overwritten when the result is false.
bool parseNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end && std::isfinite(value);
}

// Empty text, trailing characters and numbers too large for an int all give false.
bool parseInteger(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end;
}

// "1280x720" is split at the first x into 1280 and 720; "1280x720x2" fails because "720x2" is not
// a whole number. Any positive size passes here, including ones the usage text does not list.
bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t cross = text.find('x');
    return cross != std::string::npos && parseInteger(text.substr(0, cross), width) &&
           parseInteger(text.substr(cross + 1), height) && width > 0 && height > 0;
}

bool parseBeats(const std::string& text, std::vector<double>& beats) {
    std::size_t begin = 0;
    // The comparison includes the text's end so that an empty last item is still seen: "8,56,"
    // reaches begin 5 with size 5, reads "" and is refused. Without a trailing comma, "8,56" ends
    // with begin at 5 and size 4, which stops the loop.
    while (begin <= text.size()) {
        std::size_t comma = text.find(',', begin);
        if (comma == std::string::npos)
            comma = text.size();
        double beat = 0.0;
        if (!parseNumber(text.substr(begin, comma - begin), beat))
            return false;
        beats.push_back(beat);
        begin = comma + 1;
    }
    return !beats.empty();
}

// Returns empty when the option was taken. Each test joins the name with the modes that allow it,
// so an option used in the wrong mode falls through to the last line and is reported as unknown.
std::string parseOption(const std::string& name, const std::string& value, CaptureOptions& options) {
    const bool video = options.mode == CaptureOptions::Mode::video;
    const bool join = options.mode == CaptureOptions::Mode::join;
    if (name == "--size")
        return parseSize(value, options.width, options.height) ? ""
                                                               : "--size wants WIDTHxHEIGHT, e.g. 1280x720";
    // The lower limit matters beyond tidiness: framesToNanoseconds divides by fps. The limits are
    // tested after the number has been parsed, since && works from left to right.
    if (name == "--fps")
        return parseInteger(value, options.fps) && options.fps > 0 && options.fps <= 240
                   ? ""
                   : "--fps wants a whole number from 1 to 240";
    if (name == "--beats" && !video)
        return parseBeats(value, options.beats) ? ""
                                                : "--beats wants numbers separated by commas, e.g. 8,56,100";
    // A negative number is accepted and means the same as leaving the option out, as with --to.
    if (name == "--from" && (video || join))
        return parseNumber(value, options.fromBeat) ? "" : "--from wants a beat number";
    if (name == "--to" && video)
        return parseNumber(value, options.toBeat) ? "" : "--to wants a beat number";
    if (name == "--audio" && (video || join)) {
        options.audio = value;
        return "";
    }
    // 0 is refused because it is the stored mark for "choose a default".
    if (name == "--jobs" && video)
        return parseInteger(value, options.jobs) && options.jobs > 0 && options.jobs <= 256
                   ? ""
                   : "--jobs wants a whole number from 1 to 256";
    if (name == "--frames" && video)
        return parseFrameRanges(value, options.frameRanges);
    // Descriptors 0 to 2 are the standard streams, so a report descriptor must lie above them.
    if (name == "--progress-fd" && video)
        return parseInteger(value, options.progressFd) && options.progressFd > 2
                   ? ""
                   : "--progress-fd wants a descriptor";
    return "unknown option " + name + " (see capture --help)";
}

} // namespace

std::string parseCaptureOptions(const std::vector<std::string>& arguments, CaptureOptions& options) {
    // With no arguments the mode is help but a message is returned too, so the caller can tell a
    // missing mode from a request for help.
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        options.mode = CaptureOptions::Mode::help;
        return arguments.empty() ? "no mode given (see capture --help)" : "";
    }
    if (arguments[0] == "frames")
        options.mode = CaptureOptions::Mode::frames;
    else if (arguments[0] == "video")
        options.mode = CaptureOptions::Mode::video;
    else if (arguments[0] == "join")
        options.mode = CaptureOptions::Mode::join;
    else
        return "unknown mode " + arguments[0] + " (frames, video or join; see capture --help)";
    // The output has to come directly after the mode. A word starting with "--" there is taken as
    // a sign that it was left out, so "frames --beats 8" reports the missing folder.
    if (arguments.size() < 2 || arguments[1].starts_with("--"))
        return arguments[0] == "frames" ? "frames needs an output folder"
                                        : arguments[0] + " needs an output file";
    options.output = arguments[1];
    // The step is made inside the loop, since a flag or a piece path takes one word and an option
    // takes two.
    for (std::size_t i = 2; i < arguments.size();) {
        // The flag is handled ahead of the check for a following value; otherwise it would be
        // refused as the last word.
        if (arguments[i] == "--draw-every-frame") {
            options.drawEveryFrame = true;
            ++i;
            continue;
        }
        // Pieces are kept in the order given and may stand between options. In the other modes a
        // stray word is treated as an option name and ends in an error.
        if (options.mode == CaptureOptions::Mode::join && !arguments[i].starts_with("--")) {
            options.pieces.push_back(arguments[i]);
            ++i;
            continue;
        }
        if (i + 1 >= arguments.size())
            return arguments[i] + " needs a value";
        // The next word is taken as the value whatever it looks like, which lets "--from -1"
        // through. A repeated option replaces the earlier value, except that --beats and --frames
        // add to their lists.
        if (std::string problem = parseOption(arguments[i], arguments[i + 1], options); !problem.empty())
            return problem;
        i += 2;
    }
    // Required parts are checked after the loop, because they may come anywhere among the options.
    if (options.mode == CaptureOptions::Mode::frames && options.beats.empty())
        return "frames needs --beats";
    if (options.mode == CaptureOptions::Mode::join && options.pieces.empty())
        return "join needs the piece files";
    return "";
}
