// Stand-in for the approach planner until it is built: it is never active and refuses every
// request, so the orders that need an approach point fail at their request step.
#pragma once

#include <cstdint>

class Bicho;
class PathTool;

class Aproximador {
public:
    enum : int32_t { TRABAJANDO = 0, LLEGADO = 2, FALLIDO = 3 };

    int Init(Bicho* b) {
        dueno = b;
        return 0;
    }
    void SetPathTool(PathTool* p) { pathTool = p; }
    void Desactiva() { activo = 0; }
    void Reset() { *this = Aproximador{}; }
    void Release() { dueno = nullptr; }
    void Update() {}
    // 0 accepted, else refused.
    int Pide(Bicho*, int32_t, float, int32_t, uint8_t, int32_t, uint8_t, int32_t, int32_t) { return 1; }
    void Para() { activo = 0; }
    void Frena() { activo = 0; }
    int32_t GetEstado() const { return estado; }

    Bicho* dueno = nullptr;
    PathTool* pathTool = nullptr;
    uint8_t activo = 0;
    int32_t estado = FALLIDO;
};
