// Stand-in for the network game runner until that subsystem is built.
#pragma once

class PartidaRed {
public:
    int StartDesdeOpciones() { return 0; }
};
