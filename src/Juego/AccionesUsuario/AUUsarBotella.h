// Throws a bottle, plain (order 300) or drugged (301), onto a point: the held bottle is put down
// there hidden at the release frame and told of the throw (event 129); at a window the dummy then
// looks out. A new order restarts the throw with its own kind; 21 ends it.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUUsarBotella : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, LANZANDO = 4, MIRANDO = 5 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_PON_BOTELLA_EN_POSICION = 300, V_PON_BOTELLA_NARCOTIZADA_EN_POSICION = 301 };
    static constexpr int32_t kCodigo = 88;
    // 5 degrees as a binary angle.
    static constexpr uint32_t kToleranciaGiro = 59652323;
    // Word 11: bits while bottles and drugged bottles are held; words 46 and 47: their counts.
    static constexpr int32_t kPalabraBits = 11, kPalabraBotellas = 46, kPalabraDrogadas = 47;
    static constexpr uint32_t kBitBotella = 0x2000, kBitBotellaNarcotizada = 0x4000;

    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // A throw cut short before its release still goes.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the bottle, the reserved, drugged and released bytes and the
    // point. A name that finds nothing, a state other than 0, 4 or 5 or a byte above 1 fails the
    // load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t GetAnimLanzar() const;

    int32_t estado = REPOSO;
    uint8_t reservado = 0;
    Bicho* objeto = nullptr;
    uint8_t narcotizada = 0;
    uint8_t soltado = 0;
    PosMundo posObjetivo;

private:
    void Limpia();
    uint32_t TipoObjeto() const;
    // The bottle of the running throw while still held, else the first held of its kind.
    Bicho* GetObjeto() const;
    bool EnSuelta(int32_t anim) const;
    void Suelta();
};
