// A view's or camera's background buffer. For now an empty holder with its changed mark.
#pragma once

class GEBufferFondo {
public:
    void Libera() { valido = false; }

    bool valido = false;
};
