// Stand-in for the death component until it is built: it computes the starting life at attach,
// computes and applies an impact's damage from its template at once and reports the impact over.
#pragma once

#include "Juego/Bichos/PlantillaOrden.h"

#include <cstdint>

class Bicho;
class GestorMovimiento;
class NodoMsb;

class Muerte {
public:
    // 3: the impact is over.
    static constexpr int32_t kImpactoTerminado = 3;

    virtual ~Muerte() = default;
    virtual int Init(NodoMsb*, bool heridasGraves) {
        graves = heridasGraves;
        return 0;
    }
    virtual void Release() { bicho = nullptr; }
    // Attaches and computes the life from the data, the side and the difficulty.
    virtual int SetBicho(Bicho* b);
    virtual void QuitaBicho() { bicho = nullptr; }
    void SetGestorMovimiento(GestorMovimiento* g) { gestor = g; }
    // The life the impact would leave, without applying it; the death kind in reaccion. On a cable
    // an impact outside the fixed kinds kills whatever its damage.
    virtual int32_t CalculaDanio(const RegistroImpacto& impacto, int32_t* reaccion) const;
    virtual void RecibeImpacto(const RegistroImpacto& impacto);
    virtual int32_t GetEstado() const { return estado; }
    // 1: nothing new to report.
    virtual int ConsumeEstado() { return 1; }

    Bicho* bicho = nullptr;
    GestorMovimiento* gestor = nullptr;
    bool graves = true;
    int32_t estado = 0;
};
