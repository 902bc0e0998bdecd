// The capture program run as a user runs it: PNGs at beats, a short video with the soundtrack, one
// clear line for each failure, and what Ctrl-C or SIGTERM leaves behind.

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The code is the exit status, or -1 when the shell could not be started or the command was ended
// by a signal.
struct Finished {
    int code;
    std::string output; // standard output and error together
};

Finished run(const std::string& command) {
    Finished result{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> chunk{};
    // A line longer than the chunk arrives in pieces and is joined again by the appending.
    while (std::fgets(chunk.data(), int(chunk.size()), pipe) != nullptr)
        result.output += chunk.data();
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// False when the file cannot be opened or decoded. The size may already be filled in by then, so
// the picture counts only on true.
bool readPng(const std::string& path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    // Asking for RGBA makes libpng convert whatever the file stores to four bytes per pixel. It
    // has to be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the pixel index in the bar check relies
    // on.
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

struct CaptureTool : testing::Test {
    CaptureTool() {
        // Process id and test name together keep tests that run at the same time in separate
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("capture_test_" + std::to_string(getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    ~CaptureTool() override { std::filesystem::remove_all(folder); }
    std::string capture(const std::string& arguments) const {
        return std::string(CAPTURE_PATH) + " " + arguments;
    }
    std::filesystem::path folder;
};

// 1280 × 1024 puts the 16:9 picture, 1280 × 720, between bars of 152 rows above and below.
TEST_F(CaptureTool, FramesAtBeatsArePngsOfTheModeWithBlackBars) {
    // The beats are given in falling order on purpose: both pictures must come out whatever the
    // order on the command line.
    const Finished result = run(capture("frames " + folder.string() + " --beats 20,8 --size 1280x1024"));
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_NE(result.output.find("beat_8.png (beat 8.000)"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("beat_20.png (beat 20.000)"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("frames"), std::string::npos) << "no progress shown";
    for (const char* name : {"beat_8.png", "beat_20.png"}) {
        Picture picture;
        ASSERT_TRUE(readPng((folder / name).string(), picture)) << name;
        EXPECT_EQ(picture.width, 1280u);
        EXPECT_EQ(picture.height, 1024u);
        std::size_t lit = 0;
        for (std::uint32_t y = 0; y < picture.height; ++y) {
            if (y >= 152 && y < 152 + 720)
                continue;
            for (std::uint32_t x = 0; x < picture.width; ++x) {
                const std::uint8_t* p = &picture.rgba[(std::size_t(y) * picture.width + x) * 4];
                // Counts pixels with any colour at all; alpha is left out because an opaque black
                // pixel is still black.
                lit += (p[0] | p[1] | p[2]) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(lit, 0u) << name << ": the bars outside the picture are not black";
    }
}

// Returns one comma-separated line with its newline. -count_frames decodes the stream, so
// nb_read_frames is a real count and not a header value. Error text lands in the same string and
// makes the comparison fail.
std::string probe(const std::string& path, const std::string& stream, const std::string& entries) {
    return run("ffprobe -v error -count_frames -select_streams " + stream +
               " -show_entries stream=" + entries + " -of csv=p=0 " + path)
        .output;
}

std::string psnr(const std::string& a, const std::string& b) {
    return run("ffmpeg -hide_banner -nostdin -i " + a + " -i " + b +
               " -lavfi psnr -f null - 2>&1 | grep -o 'average:[0-9.a-z]*'")
        .output;
}

// Four beats at 128 per minute are 1.875 s: 56.25 frames at 30 fps, so 57 frames. Three jobs render
// twelve pieces of four or five frames: the joined video has the same frames at the same times as the
// one one process renders, and pictures that differ only by the encoding of the pieces apart.
TEST_F(CaptureTool, VideoInJobsIsFrameForFrameTheVideoOfOneProcess) {
    const std::string range = " --from 8 --to 12 --size 640x480 --fps 30";
    const std::string one = (folder / "one.mp4").string(), three = (folder / "three.mp4").string();
    const Finished single = run(capture("video " + one + range + " --jobs 1"));
    ASSERT_EQ(single.code, 0) << single.output;
    const Finished jobs = run(capture("video " + three + range + " --jobs 3"));
    ASSERT_EQ(jobs.code, 0) << jobs.output;
    EXPECT_NE(jobs.output.find("57/57 frames"), std::string::npos) << "the bar shows the whole\n"
                                                                   << jobs.output;
    for (const std::string& video : {one, three}) {
        EXPECT_EQ(probe(video, "v:0", "width,height,nb_read_frames"), "640,480,57\n") << video;
        EXPECT_EQ(probe(video, "a:0", "codec_type"), "audio\n") << video;
    }
    const std::string times = " -v error -select_streams v:0 -show_entries packet=pts_time -of csv=p=0 ";
    EXPECT_EQ(run("ffprobe" + times + one + " | sort -n").output,
              run("ffprobe" + times + three + " | sort -n").output);
    const std::string quality = psnr(one, three);
    ASSERT_EQ(quality.find("average:"), 0u) << quality;
    const double decibels = quality.find("inf") != std::string::npos ? 100.0 : std::stod(quality.substr(8));
    EXPECT_GE(decibels, 40.0) << quality;
    const auto entries = std::distance(std::filesystem::directory_iterator(folder), {});
    EXPECT_EQ(entries, 2) << "pieces left beside the videos";
}

// Without --jobs the machine's default count renders the video: 52 beats at 10 fps are 244 frames,
// two jobs' worth where there are four cores or more.
TEST_F(CaptureTool, VideoWithTheDefaultJobCountIsWhole) {
    const std::string video = (folder / "default.mp4").string();
    const Finished result = run(capture("video " + video + " --from 8 --to 60 --size 320x240 --fps 10"));
    ASSERT_EQ(result.code, 0) << result.output;
    EXPECT_EQ(probe(video, "v:0", "width,height,nb_read_frames"), "320,240,244\n");
}

// The processes whose parent is one of these, found in /proc; only those running the named program
// when a name is given.
std::vector<pid_t> childrenOf(const std::vector<pid_t>& parents, const std::string& name = "") {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        if (!name.empty() && line.find("(" + name + ")") == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (std::find(parents.begin(), parents.end(), parent) != parents.end())
            children.push_back(pid_t(std::stol(entry.path().filename().string())));
    }
    return children;
}

// Ctrl-C reaches the capture alone (its jobs run in a process group of their own): it ends the jobs
// and their encoders, removes the pieces and says so.
TEST_F(CaptureTool, AnInterruptEndsEveryJobAndEncoder) {
    const std::string video = (folder / "long.mp4").string(), log = (folder / "log.txt").string();
    std::vector<std::string> words{CAPTURE_PATH, "video",  video,     "--from", "8", "--to",
                                   "200",        "--size", "640x480", "--jobs", "2"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT, 0644);
    pid_t capture = -1;
    ASSERT_EQ(posix_spawn(&capture, CAPTURE_PATH, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Wait until both jobs encode: each has an ffmpeg child.
    std::vector<pid_t> jobs, encoders;
    for (int tries = 0; tries < 600 && encoders.size() < 2; ++tries) {
        usleep(100'000);
        jobs = childrenOf({capture});
        encoders = childrenOf(jobs, "ffmpeg");
    }
    ASSERT_EQ(jobs.size(), 2u);
    ASSERT_EQ(encoders.size(), 2u) << "the jobs never started encoding";
    kill(capture, SIGINT);
    // Half a minute is ample for an interrupt; without it the jobs would render for minutes.
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 300 && ended == 0; ++tries) {
        usleep(100'000);
        ended = waitpid(capture, &status, WNOHANG);
    }
    if (ended != capture) {
        for (pid_t process : encoders)
            kill(process, SIGKILL);
        for (pid_t process : jobs)
            kill(process, SIGKILL);
        kill(capture, SIGKILL);
        waitpid(capture, &status, 0);
        FAIL() << "the capture did not end after the interrupt";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    for (pid_t left : jobs)
        EXPECT_NE(kill(left, 0), 0) << "job " << left << " still runs";
    for (pid_t left : encoders)
        EXPECT_NE(kill(left, 0), 0) << "encoder " << left << " still runs";
    std::ifstream messages(log);
    const std::string said((std::istreambuf_iterator<char>(messages)), {});
    EXPECT_NE(said.find("capture: interrupted"), std::string::npos) << said;
    const auto entries = std::distance(std::filesystem::directory_iterator(folder), {});
    EXPECT_EQ(entries, 1) << "only the log should be left";
}

// Seeking runs the frames before a kept one without drawing them; the pictures are those of the run
// that draws every frame. Beat 170 is Part52 showing the environment cube the last frame of Part51
// drew, 221 the one of Part54's first flash; 60 lies inside Part55. One frame per second keeps the
// full run short.
TEST_F(CaptureTool, SeekingGivesThePicturesOfTheRunThatDrawsEveryFrame) {
    const std::string beats = " --beats 60,170,221 --size 640x480 --fps 1";
    const Finished full =
        run(capture("frames " + (folder / "full").string() + beats + " --draw-every-frame"));
    ASSERT_EQ(full.code, 0) << full.output;
    const Finished seek = run(capture("frames " + (folder / "seek").string() + beats));
    ASSERT_EQ(seek.code, 0) << seek.output;
    for (const char* name : {"beat_60.png", "beat_170.png", "beat_221.png"}) {
        Picture drawn, sought;
        ASSERT_TRUE(readPng((folder / "full" / name).string(), drawn)) << name;
        ASSERT_TRUE(readPng((folder / "seek" / name).string(), sought)) << name;
        ASSERT_EQ(drawn.rgba.size(), sought.rgba.size()) << name;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < drawn.rgba.size(); ++i)
            differing += drawn.rgba[i] != sought.rgba[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << name << ": channels that differ from the full run";
    }
}

TEST_F(CaptureTool, FailuresExitNonZeroWithOneLine) {
    const std::string out = folder.string();
    const struct {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"frames " + out + " --beats 8 --size 1000x1000",
         "capture: 1000x1000 is not a mode of the virtual monitor"},
        {"frames " + out + " --beats 2", "capture: beat 2"},
        {"frames " + out + " --beats 8,x", "capture: --beats wants numbers"},
        {"frames " + out, "capture: frames needs --beats"},
        {"video " + out + "/v.mp4 --from 8 --to 9 --audio " + out + "/missing.mp3",
         "capture: no soundtrack at"},
        {"video " + out + "/v.mp4 --to 500", "capture: --to must lie after --from"},
        {"video " + out + "/v.mp4 --speed 2", "capture: unknown option --speed"},
        {"video " + out + "/v.mp4 --jobs 0", "capture: --jobs wants"},
        {"video " + out + " --frames 9-3", "capture: --frames wants"},
        {"video " + out + " --frames 0-100000 --from 420",
         "capture: --frames goes past the video's last frame"},
        {"join " + out + "/v.mp4 " + out + "/clip.mp4",
         "capture: " + out + "/clip.mp4 is not named as a piece"},
        {"join " + out + "/v.mp4 " + out + "/frames_000000-000010.mp4 " + out + "/frames_000020-000030.mp4",
         "capture: the pieces do not join: frame 10 is missing"},
        {"join " + out + "/v.mp4", "capture: join needs the piece files"},
        {"dance", "capture: unknown mode dance"},
    };
    for (const auto& c : cases) {
        const Finished result = run(capture(c.arguments));
        EXPECT_NE(result.code, 0) << c.arguments;
        EXPECT_EQ(result.output.find(c.message), 0u) << c.arguments << "\n" << result.output;
        EXPECT_EQ(result.output.find('\n'), result.output.size() - 1)
            << "more than one line: " << result.output;
    }
    const Finished noFfmpeg = run("PATH=/nonexistent " + capture("video " + out + "/v.mp4"));
    EXPECT_NE(noFfmpeg.code, 0);
    EXPECT_NE(noFfmpeg.output.find("capture: the ffmpeg program is needed"), std::string::npos)
        << noFfmpeg.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "v.mp4"));
}

// Runs the capture in the background, in a process group of its own as a terminal's job, and sends
// the signal to that group as the terminal's Ctrl-C does, once its progress shows on standard error
// twice (a line at every tenth of the work when not on a terminal, the first tenth perhaps all seeking);
// the result is its own exit and output.
Finished interrupted(const std::string& command, const std::string& signal,
                     const std::filesystem::path& log) {
    return run("setsid " + command + " 2>" + log.string() + " & pid=$!; until [ $(grep -c frames " +
               log.string() + ") -ge 2 ] || ! kill -0 $pid 2>/dev/null; do sleep 0.1; done; /bin/kill -s " +
               signal + " -- -$pid; wait $pid; code=$?; cat " + log.string() + "; exit $code");
}

bool ffmpegWritingTo(const std::string& path) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream file(entry.path() / "cmdline");
        const std::string commandLine((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
        if (commandLine.find(path) != std::string::npos && commandLine.find("ffmpeg") != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(CaptureTool, CtrlCLeavesAPlayablePartialVideoOfTheFramesRendered) {
    const std::string video = (folder / "long.mp4").string();
    const std::string partial = (folder / "long.partial.mp4").string();
    const Finished result = interrupted(
        capture("video " + video + " --from 8 --to 40 --size 640x480 --fps 10"), "INT", folder / "log.txt");
    EXPECT_EQ(result.code, 1) << result.output;
    std::smatch said;
    const std::regex message("capture: interrupted after ([0-9]+) of 150 frames; the video so far \\(beats "
                             "8\\.00 to [0-9.]+\\) is in (.*)\n");
    ASSERT_TRUE(std::regex_search(result.output, said, message)) << result.output;
    EXPECT_EQ(said[2].str(), partial);
    EXPECT_FALSE(std::filesystem::exists(video));
    EXPECT_FALSE(ffmpegWritingTo(partial));
    EXPECT_EQ(probe(partial, "v:0", "width,height,nb_read_frames"), "640,480," + said[1].str() + "\n");
    EXPECT_EQ(probe(partial, "a:0", "codec_type"), "audio\n");
}

TEST_F(CaptureTool, SigtermStopsTheFramesAndSaysHowManyWereWritten) {
    std::string beats = "8";
    for (int beat = 9; beat < 100; ++beat) {
        beats += ',';
        beats += std::to_string(beat);
    }
    const Finished result =
        interrupted(capture("frames " + folder.string() + "/png --size 640x480 --beats " + beats), "TERM",
                    folder / "log.txt");
    EXPECT_EQ(result.code, 1) << result.output;
    std::smatch said;
    ASSERT_TRUE(std::regex_search(
        result.output, said, std::regex("capture: interrupted: ([0-9]+) of 92 PNGs written to .*/png\n")))
        << result.output;
    const auto written = std::distance(std::filesystem::directory_iterator(folder / "png"), {});
    EXPECT_EQ(std::to_string(written), said[1].str());
}

TEST_F(CaptureTool, HelpNamesBothModes) {
    const Finished result = run(capture("--help"));
    EXPECT_EQ(result.code, 0);
    EXPECT_NE(result.output.find("capture frames OUTDIR --beats"), std::string::npos);
    EXPECT_NE(result.output.find("capture video OUT.mp4"), std::string::npos);
}

} // namespace
