// What a player sees from the moment the game is launched: screen captures every 50 ms on a display of the
// test's own, from launch until the table has been up a while. No frame may show a half-made table (a bare
// white cloth, or a sign of the clock before its time).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Capture {
    int width = 0, height = 0, bytesPerLine = 0, bitsPerPixel = 0;
    std::vector<std::uint8_t> pixels;
    bool valid() const { return width > 0 && bitsPerPixel == 32 && !pixels.empty(); }
    // Red, green and blue of one pixel of a 24-bit-deep, 32-bit-per-pixel capture.
    void rgb(int x, int y, int& r, int& g, int& b) const {
        std::size_t i = std::size_t(y) * std::size_t(bytesPerLine) + std::size_t(x) * 4;
        b = pixels[i], g = pixels[i + 1], r = pixels[i + 2];
    }
};

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The X window dump format: a header of big-endian words, a colour map, then the rows.
Capture readXwd(const std::string& path) {
    Capture c;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 100)
        return c;
    std::uint32_t headerSize = be32(&d[0]), colours = be32(&d[76]);
    c.width = int(be32(&d[16]));
    c.height = int(be32(&d[20]));
    c.bitsPerPixel = int(be32(&d[44]));
    c.bytesPerLine = int(be32(&d[48]));
    std::size_t offset = headerSize + colours * 12;
    if (d.size() < offset + std::size_t(c.bytesPerLine) * std::size_t(c.height))
        return Capture{};
    c.pixels.assign(d.begin() + long(offset), d.end());
    return c;
}

bool haveTools() {
    return std::system("command -v xvfb-run >/dev/null && command -v xwd >/dev/null") == 0;
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

TEST(FirstFramesEndToEnd, NoFrameFromLaunchShowsAHalfMadeTable) {
    if (!haveTools())
        GTEST_SKIP() << "needs xvfb-run and xwd";
    fs::path home = fs::temp_directory_path() / ("zembro-e2e-frames-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "shots");
    // A cold start: a new home, so every picture is drawn for the first time. The game quits two seconds
    // after the table is ready, however long a slow machine takes to get there.
    std::ofstream(home / "ready.txt") << "ready 200\nwait 2\nquit\n";
    std::ofstream(home / "run.sh")
        << "cd " << quote(home.string()) << "\n"
        << "export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}\n"
        << "XDG_CONFIG_HOME=$PWD/config XDG_DATA_HOME=$PWD/data XDG_STATE_HOME=$PWD/state "
           "XDG_CACHE_HOME=$PWD/cache SDL_AUDIODRIVER=dummy ZEMBRO_FIRST_START_HELP=0 "
        << quote(ZEMBRO_BINARY)
        << " --scene 3.Solo --no-backend --software --run-for 240 --script ready.txt > game.log 2>&1 &\n"
           "game=$!\n"
           "i=0\n"
           "while kill -0 $game 2>/dev/null && [ $i -lt 4000 ]; do\n"
           "  xwd -root -silent > shots/$(printf %04d $i).xwd 2>/dev/null\n"
           "  i=$((i+1)); sleep 0.05\n"
           "done\n"
           "wait $game\n";
    std::string cmd =
        "xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' sh " + quote((home / "run.sh").string());
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // Cloth away from the balls, the cue and its guides: green once the table shows, black before it.
    const int samples[][2] = {{640, 300}, {300, 560}, {820, 610}};
    int captures = 0, blank = 0, table = 0;
    std::vector<std::string> bad;
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(home / "shots"))
        shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    for (const auto& shot : shots) {
        Capture c = readXwd(shot.string());
        if (!c.valid() || c.width < 1280 || c.height < 720)
            continue;
        ++captures;
        int green = 0, black = 0;
        for (const auto& s : samples) {
            int r, g, b;
            c.rgb(s[0], s[1], r, g, b);
            if (r < 8 && g < 8 && b < 8)
                ++black;
            else if (g > r + 40 && g > b + 20)
                ++green;
        }
        if (black == 3)
            ++blank;
        else if (green == 3)
            ++table;
        else
            bad.push_back(shot.filename().string());
        // A capture is 3.5 MB and a slow start makes thousands: keep only the first few that show a fault.
        if (black == 3 || green == 3 || bad.size() > 5)
            fs::remove(shot);
    }
    EXPECT_GT(captures, 20) << "the capture loop ran";
    EXPECT_GT(table, 0) << "the table came up";
    EXPECT_TRUE(bad.empty()) << bad.size()
                             << " captures show neither a blank window nor the finished table, first "
                             << (bad.empty() ? "" : bad.front()) << " in " << home;
    if (bad.empty() && !HasFailure())
        fs::remove_all(home);
}
