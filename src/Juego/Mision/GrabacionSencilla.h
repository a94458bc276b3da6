// Stand-in for the mission's simple save (a CRC-32 and raw DEFLATE data) until it is built: it
// writes nothing and loads nothing.
#pragma once

class GrabacionSencilla {
public:
    static int Save(const char*) { return 1; }
    // 0 when the mission was loaded, 1 when not.
    static int Load(const char*) { return 1; }
};
