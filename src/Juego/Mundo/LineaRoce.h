// Stand-in for a scenario's friction line until the scenario record is built: its segment.
#pragma once

struct LineaRoce {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
