// Stand-in for the structured-text reader until that subsystem is built.
#pragma once

class ParserMsb {
public:
    int Init() { return 0; }
    void Free() {}
};

extern ParserMsb* g_ParserMsb;
