#include "tests/app/staged_shots.h"

#include <cstdio>
#include <sstream>

std::map<int, TablePoint> ballsOf(const std::string& text) {
    std::map<int, TablePoint> out;
    std::istringstream in(text);
    std::string entry;
    while (std::getline(in, entry, ';')) {
        int n = 0;
        TablePoint p;
        if (std::sscanf(entry.c_str(), "%d:%f:%f", &n, &p.x, &p.y) == 3)
            out[n] = p;
    }
    return out;
}

namespace {
std::string at(TablePoint p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}
} // namespace

std::string stagedShot(TablePoint from, TablePoint spot, float pullY) {
    // The aiming tap is given three times: a busy machine may stretch one beyond a tap's length, and a
    // tap at the same point keeps the aim it gave.
    std::string tap = "downw " + at(spot) + "\nwait 0.2\nupw " + at(spot) + "\nwait 1.2\n";
    return "dragw " + at(from) + " " + at(spot) + " 0.6\n" + "wait 0.6\n" + tap + tap + tap +
           "dragw -7.45 0.6 -7.45 " + std::to_string(pullY) + " 0.6\n";
}
