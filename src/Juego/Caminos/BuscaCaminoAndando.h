// Stand-in for the walk search until path finding is built: it always answers that no walk is
// needed or found.
#pragma once

class Bicho;
class PoligonoSuelo;

// A walk search's result; the stand-in fills nothing.
struct ResultadoCamino {
    bool alcanzado = false;
    void Reset() { alcanzado = false; }
    void Libera() {}
};

// 1 when no walk is needed or none is found.
inline int BuscaCaminoAndando(Bicho*, const float[3], PoligonoSuelo*, ResultadoCamino& r) {
    r.Reset();
    return 1;
}
