#pragma once

namespace pelik {

// A cell of the ocean by its column x and row y.
struct CellPlace {
    int x = 0;
    int y = 0;

    friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

}  // namespace pelik
