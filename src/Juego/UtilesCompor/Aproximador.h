// Stand-in for the approach planner until it is built: it is never active and refuses every
// request, so the orders that need an approach point fail at their request step. Its fields and
// saved part are already those of the planner.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class Bicho;
class PathTool;
class PoligonoSuelo;
class StreamGrabacion;

class Aproximador {
public:
    enum : int32_t { TRABAJANDO = 0, LLEGADO = 2, FALLIDO = 3 };

    Aproximador() = default;
    Aproximador(const Aproximador&) = delete;
    Aproximador& operator=(const Aproximador&) = delete;

    int Init(Bicho* b) {
        dueno = b;
        return 0;
    }
    void SetPathTool(PathTool* p) { pathTool = p; }
    void Desactiva() { activo = 0; }
    // References unlinked, every field cleared.
    void Reset();
    void Release() { dueno = nullptr; }
    void Update() {}
    // 0 accepted, else refused.
    int Pide(Bicho*, int32_t, float, int32_t, uint8_t, int32_t, uint8_t, int32_t, int32_t) { return 1; }
    void Para() { activo = 0; }
    void Frena() { activo = 0; }
    int32_t GetEstado() const { return estado; }

    // The saved part: the active byte, and when set the fields; its path tool is saved by its
    // slot, which on load must be the owner's tool "propio". A failure leaves it inactive.
    int Serializa(int grabar, StreamGrabacion* s, PathTool* propio);
    // After a load the requested target is the loaded one; nothing when saving.
    void PostLoad(int grabar);

    Bicho* dueno = nullptr;
    RefSegura objetivo;
    Bicho* objetivoPedido = nullptr;
    uint8_t tienePuntoManejo = 0;
    uint8_t revisado = 0;
    uint8_t recalculo = 0;
    float fotoObjetivo[3] = {};
    uint32_t fotoAngulo = 0;
    int32_t tipoMovimiento = 0;
    int32_t sello = 0;
    uint32_t anguloCalculado = 0;
    PathTool* pathTool = nullptr;
    int32_t tipoAproximacion = 0;
    float velocidad = 0;
    int32_t tipoMovimientoPedido = 0;
    uint8_t corriendo = 0;
    uint8_t frenando = 0;
    int32_t flagsMovimiento = 0;
    int32_t opcionesRuta = 0;
    uint8_t opcionCamino = 0;
    uint8_t girarAlLlegar = 0;
    uint32_t anguloLlegada = 0;
    uint8_t girando = 0;
    PoligonoSuelo* poligonoObjetivo = nullptr;
    PoligonoSuelo* poligonoDueno = nullptr;
    RefSegura portador;
    uint8_t byteReservado = 0;
    uint8_t activo = 0;
    int32_t estado = FALLIDO;
};
