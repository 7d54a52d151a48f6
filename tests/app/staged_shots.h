#pragma once
// Scripts for staging solo shots with the tester's ball drag (--test-mode): where the report says the balls
// lie, and a shot that puts a ball down on a line, aims at it and pulls the power bar.
#include <map>
#include <string>

struct TablePoint {
    float x = 0, y = 0;
};

// "n:x:y;" entries of a report's balls= value, by ball number.
std::map<int, TablePoint> ballsOf(const std::string& text);
// One staged shot: the tester drags ball `from` to `spot`, taps it to aim, and pulls the power bar down
// to `pullY` (the bar runs from y 0.8 at rest to -3.9 at full power).
std::string stagedShot(TablePoint from, TablePoint spot, float pullY);
