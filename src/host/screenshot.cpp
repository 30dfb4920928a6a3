/*
 * Saves the display's picture as a PNG and words the outcome for the window. SaveWindowScreenshot
 * tries the chosen folder first and the current one after a failure, each through SaveScreenshot,
 * which claims an unused name, renders the stretched picture and hands it to WritePng. Failures
 * travel back as text in the result rather than as exceptions: an empty problem means the file was
 * written. Both the notice and its title are built from the last attempt.
 */
#include "host/screenshot.hpp"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/window_picture.hpp"

namespace host {
namespace {

// More pictures than anyone takes in one second.
constexpr int kMostTakesPerSecond = 1000;

bool WritePng(const platform::Image& picture, int width, int height, FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png != nullptr && info != nullptr;
    // With no handlers given, libpng reports an error by jumping back here with a nonzero value,
    // which lands in the else branch. The structures are then freed below on either path.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color colours[16];
        for (int i = 0; i < 16; ++i) {
            const platform::Rgb& c = platform::kPalette[i];
            colours[i] = png_color{c.red, c.green, c.blue};
        }
        png_set_PLTE(png, info, colours, 16);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            // One byte per pixel with no padding, so row y starts at y * width: row 2 at 2560 for
            // a width of 1280.
            png_write_row(png, picture.data() + static_cast<std::size_t>(y) * width);
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

}  // namespace

std::string ScreenshotName(const std::tm& localTime, int take) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
    std::string name = std::string("zqgraph-") + stamp;
    if (take > 1) name += "-" + std::to_string(take);
    return name + ".png";
}

ScreenshotResult SaveScreenshot(const platform::DisplayAdapter& display, const std::string& folder,
                                std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // An empty folder stays empty, which makes the name relative to the current folder; "pics"
    // becomes "pics/".
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";

    // O_EXCL makes the name ours alone, even against another program.
    ScreenshotResult result;
    int descriptor = -1;
    int failure = 0;
    for (int take = 1; take <= kMostTakesPerSecond && descriptor < 0; ++take) {
        result.name = ScreenshotName(local, take);
        descriptor = ::open((prefix + result.name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            0644);
        failure = descriptor < 0 ? errno : 0;
        // Only a taken name is worth another take. Any other error, such as a missing folder,
        // would come back for each of them.
        if (failure != 0 && failure != EEXIST) break;
    }
    if (descriptor < 0) {
        result.reason = failure == EEXIST ? "too many pictures this second"
                                          : std::strerror(failure);
        // The name is still the last one tried here; it is cleared only after the message has used
        // it.
        result.problem = "cannot save the picture as " + prefix + result.name + ": " +
                         result.reason;
        result.name.clear();
        return result;
    }
    FILE* file = ::fdopen(descriptor, "wb");
    // A failed fdopen leaves the descriptor open and ours to close; after a successful one, fclose
    // closes it too.
    if (file == nullptr) ::close(descriptor);
    const platform::Image picture = StretchedPicture(WindowPicture(display), kScreenshotWidth,
                                                     kScreenshotHeight);
    // Cleared so that an error left over from earlier calls isn't given as the reason for a failed
    // write.
    errno = 0;
    const bool written = file != nullptr &&
                         WritePng(picture, kScreenshotWidth, kScreenshotHeight, file);
    // fclose writes out what is still buffered, so a full disk may show only now. It runs even
    // when the encoding failed, to release the file.
    const bool closed = file != nullptr && std::fclose(file) == 0;
    // Taken before unlink, which may set errno itself.
    const int writeError = errno;
    if (!written || !closed) {
        // No half-written picture left behind under a name that looks finished.
        ::unlink((prefix + result.name).c_str());
        result.reason = writeError != 0 ? std::strerror(writeError)
                                        : "the picture could not be written";
        result.problem = "cannot write the picture " + prefix + result.name;
        result.name.clear();
    }
    return result;
}

ScreenshotNotice SaveWindowScreenshot(const platform::DisplayAdapter& display,
                                      const std::string& picturesFolder, std::time_t when) {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    // This path is only for the messages: the save below goes to ".", which works even when the
    // current folder's name can't be found.
    const std::string programFolder = error ? std::string(".") : here.string();

    std::string folder = picturesFolder;
    std::string refusal;
    ScreenshotResult saved;
    if (!folder.empty()) {
        saved = SaveScreenshot(display, folder, when);
        if (!saved.problem.empty()) {
            std::fprintf(stderr, "zqgraph: %s; saving in %s instead\n", saved.problem.c_str(),
                         programFolder.c_str());
            refusal = "(" + folder + ": " + saved.reason + ")";
            // An empty folder is what sends the save to the fallback below, both after a refusal
            // and when none was chosen.
            folder.clear();
        }
    }
    if (folder.empty()) {
        folder = programFolder;
        saved = SaveScreenshot(display, ".", when);
    }

    ScreenshotNotice notice;
    if (saved.problem.empty()) {
        notice.lines = {"Saved " + saved.name, "in " + folder};
        if (!refusal.empty()) notice.lines.push_back(refusal);
        notice.title = "zqgraph - saved " + saved.name + " in " + folder;
    } else {
        std::fprintf(stderr, "zqgraph: %s\n", saved.problem.c_str());
        notice.lines = {"The picture could not be saved", "(" + folder + ": " + saved.reason + ")"};
        // Goes second, so the lines read in the order of events: the headline, the chosen folder's
        // refusal, then the fallback's.
        if (!refusal.empty()) notice.lines.insert(notice.lines.begin() + 1, refusal);
        notice.title = "zqgraph - the picture could not be saved";
    }
    return notice;
}

}  // namespace host
