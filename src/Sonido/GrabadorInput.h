// Stand-in for the input recorder until that subsystem is built.
#pragma once

class GrabadorInput {
public:
    void FinFrame() {}
};

extern GrabadorInput* g_GrabadorInput;
