// Stand-in for the head-icon table until the mission's icons are built: it loads no icon.
#pragma once

class TablaIconos {
public:
    int Load() { return 0; }
    void Update() {}
};
