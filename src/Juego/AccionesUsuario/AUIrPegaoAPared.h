// Walking flat against a wall: the walk to the wall (order 98), edging along it (99), moving to
// another wall (100) and stepping away (101). Being flat against the wall is the motor's activity
// 7; the action ends as soon as each motor phase settles and the wall stays shown to the interface.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AristaPoligono;

class AUIrPegaoAPared : public AccionUsuario {
public:
    // estado: idle, walking to the wall, edging along, pressing against it, stepping off in place,
    // stepping off then walking away, stepping off then walking to another wall, walking away.
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        DESLIZANDO = 2,
        PEGANDOSE = 3,
        DESPEGANDOSE = 4,
        DESPEGANDOSE_Y_ANDANDO = 5,
        CAMBIANDO = 6,
        ALEJANDOSE = 7
    };
    static constexpr uint32_t kAgachado = 11;

    ~AUIrPegaoAPared() override {
        if (cargada) Limpia();
    }
    void Release() override {
        ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado == ANDANDO || estado == ALEJANDOSE; }
    int32_t GetCodigo() override { return 23; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the wall edge by sector and index, the position, estado and the run byte.
    // An edge or position that names nothing, or a state outside 0-7, fails the load (1) and
    // releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    AristaPoligono* pared = nullptr;
    PosMundo posicion;
    int32_t estado = REPOSO;
    uint8_t correr = 0;

private:
    void Limpia();
    bool Empieza(const Orden& o);
    bool Desliza(const Orden& o);
    bool CambiaDePared(const Orden& o);
    bool Despega(const Orden& o);
    // The edge and the position of orders 98-100.
    void TomaPared(const Orden& o);
    // Walks to posicion; false when the walk fails at once.
    bool Anda();
};
