#pragma once
// A point of two doubles: a place in the world, on the page or on the screen
// before rounding to pixels; whoever holds one says which.
namespace platform {

struct Point {
    double x = 0, y = 0;
};

}  // namespace platform
