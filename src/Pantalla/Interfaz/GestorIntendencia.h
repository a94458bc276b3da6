// Stand-in for the quartermaster's graphics until the in-game interface is built: nothing to load.
#pragma once

class GestorIntendencia {
public:
    int LoadGraficos() { return 0; }
};
