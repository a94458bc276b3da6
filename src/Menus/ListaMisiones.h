// Stand-in for the campaign mission list until that subsystem is built.
#pragma once

class ListaMisiones {
public:
    int LoadFichero(const char*) { return 0; }
};
