// pack: writes the program's asset archive and reads archives back through the program's own reader.

#include "archive_listing.h"
#include "archive_writer.h"
#include "crc32.h"

#include <archive_reader.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Goes to stdout with exit status 0 when help is asked for, and to stderr with status 2 when the
// command is missing or malformed. Failures inside a recognised command go through fail() and end
// with status 1 instead.
constexpr const char* usage =
    "usage: pack create ARCHIVE DIR [--solid] [--standard-marker] [--plain]\n"
    "       pack list ARCHIVE\n"
    "       pack extract ARCHIVE DIR [MEMBER...]\n"
    "\n"
    "create   packs every file under DIR, named by its path relative to DIR, with RAR 2.0\n"
    "         compression (or stored where that is not smaller), writes the marker \"zOr-ZiP\"\n"
    "         and scrambles the bytes\n"
    "  --solid            one compression state across all members\n"
    "  --standard-marker  the usual RAR marker, so that other archivers read the archive\n"
    "  --plain            leave the bytes unscrambled\n"
    "list     one line per member: name, packed size, unpacked size, method (or folder)\n"
    "extract  every member, or the ones named, into DIR, each checked against its CRC-32;\n"
    "         folder entries become folders\n"
    "\n"
    "Archives may carry either marker and be scrambled or not.\n";

// Prints the message and hands back exit status 1, so a caller can report and leave in one
// statement, as in `return fail(...)`.
int fail(const std::string& message) {
    std::fprintf(stderr, "pack: %s\n", message.c_str());
    return 1;
}

// Replaces whatever `bytes` held. An empty file succeeds with an empty vector; a file that cannot
// be opened returns false and leaves the vector as it was.
bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // On a stream that failed to open this write does nothing and the failure state stays set, so
    // the one test below covers opening as well.
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// An empty member counts as 1.0, which avoids dividing by zero and prints as 100.00%. Otherwise 25
// packed bytes for 100 unpacked give 0.25, shown as 25.00%.
double ratio(std::uint32_t packed, std::uint32_t unpacked) {
    return unpacked == 0 ? 1.0 : static_cast<double>(packed) / unpacked;
}

int create(const std::string& archive, const fs::path& dir, const PackOptions& options) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return fail(archive + ": " + dir.string() + " is not a folder");
    std::vector<fs::path> files;
    // Only regular files become members, so a folder with no files in it leaves no trace in the
    // archive. Paths are kept relative to `dir`, which is why reading a file below joins them to
    // `dir` again.
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), dir));
    if (ec)
        return fail(archive + ": cannot read " + dir.string() + ": " + ec.message());
    std::sort(files.begin(), files.end()); // the same archive every build
    std::vector<PackInput> members;
    for (const fs::path& file : files) {
        PackInput member;
        member.name = file.generic_string();
        // Member names use backslashes whatever the host's separator: generic_string() first gives
        // "gfx/a.bmp", which becomes "gfx\a.bmp".
        std::replace(member.name.begin(), member.name.end(), '/', '\\');
        // A name of 259 bytes passes and one of 260 stops the run before anything is written. The
        // count is in bytes, not characters, and includes the folders.
        if (member.name.size() > 259)
            return fail(archive + ": member " + member.name + ": name longer than 259 bytes");
        if (!readFile(dir / file, member.data))
            return fail(archive + ": member " + member.name + ": cannot read " + (dir / file).string());
        members.push_back(std::move(member));
    }
    std::vector<PackReport> reports;
    const std::vector<std::uint8_t> bytes = writeArchive(members, options, reports);
    // Member sizes are 32-bit, but their sum can pass 4 GiB, hence the wider total.
    std::uint64_t unpackedTotal = 0;
    for (const PackReport& r : reports) {
        std::printf("%-40s %10u -> %10u  %6.2f%%  %s\n", r.name.c_str(), r.unpackedSize, r.packedSize,
                    100.0 * ratio(r.packedSize, r.unpackedSize), r.method.c_str());
        unpackedTotal += r.unpackedSize;
    }
    if (!writeFile(archive, bytes.data(), bytes.size()))
        return fail(archive + ": cannot write the archive");
    std::printf("%s: %zu members, %llu bytes -> %zu bytes\n", archive.c_str(), reports.size(),
                static_cast<unsigned long long>(unpackedTotal), bytes.size());
    return 0;
}

// Reads, normalises and lists, in that order, because listing works on the bytes normaliseArchive
// has changed in place. On failure `error` holds the full message, while `members` keeps whatever
// listMembers had put there.
bool openArchive(const std::string& archive, std::vector<std::uint8_t>& bytes,
                 std::vector<ListedMember>& members, std::string& error) {
    if (!readFile(archive, bytes)) {
        error = archive + ": cannot read the archive";
        return false;
    }
    if (!normaliseArchive(bytes)) {
        error = archive + ": not a RAR archive (no known marker, scrambled or not)";
        return false;
    }
    std::string why;
    if (!listMembers(bytes, members, why)) {
        error = archive + ": " + why;
        return false;
    }
    return true;
}

// The folder flag is tested first, so a folder entry is reported as such whatever its method says.
// Of the rest, 0x30 means stored and every other value is shown as "rar20".
const char* kindOf(const ListedMember& m) {
    if (m.folder)
        return "folder";
    return m.method == 0x30 ? "stored" : "rar20";
}

// The whole members come out even when the archive is broken after them; the failure follows.
int list(const std::string& archive) {
    std::vector<std::uint8_t> bytes;
    std::vector<ListedMember> members;
    std::string error;
    const bool whole = openArchive(archive, bytes, members, error);
    for (const ListedMember& m : members)
        std::printf("%s\t%u\t%u\t%s\n", m.name.c_str(), m.packedSize, m.unpackedSize, kindOf(m));
    // Stdout may be buffered while stderr is not; flushing keeps the member lines ahead of the
    // error message when both go to the same place.
    std::fflush(stdout);
    return whole ? 0 : fail(error);
}

// A member name as a path below DIR; null for names that would leave it.
bool safeRelativePath(const std::string& name, fs::path& out) {
    std::string generic = name;
    std::replace(generic.begin(), generic.end(), '\\', '/');
    // Normalising first exposes names that climb out through the middle: "a\..\..\b" turns into
    // "../b", whose first component is then refused below.
    out = fs::path(generic).lexically_normal();
    return !generic.empty() && !out.is_absolute() && !out.empty() && *out.begin() != "..";
}

int extractOne(const std::string& archive, std::vector<std::uint8_t>& bytes, const ListedMember& member,
               const fs::path& dir) {
    fs::path relative;
    if (!safeRelativePath(member.name, relative))
        return fail(archive + ": member " + member.name + ": name leads outside the target folder");
    std::error_code ec;
    if (member.folder) {
        fs::create_directories(dir / relative, ec);
        // Judged by whether the folder is there now, since create_directories also returns false
        // for one that already existed.
        return fs::is_directory(dir / relative)
                   ? 0
                   : fail(archive + ": member " + member.name + ": cannot make " + (dir / relative).string());
    }
    ArchiveBuffer buffer{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    if (extractFile(&data, &size, member.name.c_str(), &buffer, nullptr) == 0)
        return fail(archive + ": member " + member.name + ": " + lookupOutcomeName(lastLookupOutcome()));
    // Takes ownership of the array the reader allocated, so that each return below frees it.
    const std::unique_ptr<std::uint8_t[]> owned(data);
    // Checked before the CRC so that a member cut short is reported with its byte counts, such as
    // "900 of 1000 bytes", and the decoder's outcome rather than as a bare mismatch.
    if (size != member.unpackedSize)
        return fail(archive + ": member " + member.name + ": " + std::to_string(size) + " of " +
                    std::to_string(member.unpackedSize) + " bytes (" + rar20OutcomeName(lastDecodeOutcome()) +
                    ")");
    if (crc32(data, size) != member.crc)
        return fail(archive + ": member " + member.name + ": CRC-32 mismatch");
    // Makes the folders a member's name implies, which may have no entries of their own. The error
    // code is not looked at here: if a folder is missing, the write below fails and reports it.
    fs::create_directories((dir / relative).parent_path(), ec);
    if (!writeFile(dir / relative, data, size))
        return fail(archive + ": member " + member.name + ": cannot write " + (dir / relative).string());
    return 0;
}

// Names as the reader compares them: ASCII case and the two folder separators do not count.
std::string folded(std::string name) {
    for (char& c : name) {
        if (c == '\\')
            c = '/';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

int extract(const std::string& archive, const fs::path& dir, const std::vector<std::string>& wanted) {
    std::vector<std::uint8_t> bytes;
    std::vector<ListedMember> members;
    std::string error;
    if (!openArchive(archive, bytes, members, error))
        return fail(error);
    // No names means every member in archive order; otherwise the list starts empty and fills in
    // the order the names were given.
    std::vector<ListedMember> chosen = wanted.empty() ? members : std::vector<ListedMember>{};
    for (const std::string& name : wanted) {
        const auto it = std::find_if(members.begin(), members.end(),
                                     [&](const ListedMember& m) { return folded(m.name) == folded(name); });
        // All names are resolved before the first extraction, so a misspelt one ends the run with
        // nothing written.
        if (it == members.end())
            return fail(archive + ": member " + name + ": not in the archive");
        chosen.push_back(*it);
    }
    // Stops at the first member that fails; those extracted before it stay on disk.
    for (const ListedMember& m : chosen)
        if (const int rc = extractOne(archive, bytes, m, dir); rc != 0)
            return rc;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the command, args[1] the archive and args[2] the
    // folder.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(usage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string& command = args[0];
    if (command == "create" && args.size() >= 3) {
        PackOptions options;
        // Options are accepted only after the archive and folder, in any order; an unknown one
        // ends the run before the folder is read.
        for (std::size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "--solid")
                options.solid = true;
            else if (args[i] == "--standard-marker")
                options.standardMarker = true;
            else if (args[i] == "--plain")
                options.plain = true;
            else
                return fail(args[1] + ": unknown option " + args[i]);
        }
        return create(args[1], args[2], options);
    }
    if (command == "list" && args.size() == 2)
        return list(args[1]);
    if (command == "extract" && args.size() >= 3)
        return extract(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    // Reached by an unknown command and by a known one with the wrong number of arguments.
    std::fputs(usage, stderr);
    return 2;
}
