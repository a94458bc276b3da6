// Knocking on a wall (orders 214-217): soft or loud, after a walk and a turn to face the wall, or
// from the wall-hugging mode while the motor slides the character along it. At the animation's
// "GOLPE" point one noise is registered at the knock point.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AristaPoligono;

class AUGolpearPared : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, DESLIZANDO = 2, GIRANDO = 3, GOLPEANDO = 4, PARANDO = 5 };
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_GOLPEA_PARED = 214,
        V_GOLPEA_FUERTE_PARED = 215,
        V_GOLPEA_PARED_DESDE_PARED = 216,
        V_GOLPEA_FUERTE_PARED_DESDE_PARED = 217
    };

    ~AUGolpearPared() override {
        if (cargada) Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // A knock cut short during its animation still sounds, once.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 57; }
    // The base fields, estado, the knock point, the wall by sector and index, rumboPared and the
    // three bytes. A state or byte out of range, a bad place or wall fails the load (1) and
    // releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The knock animation for the posture and mode; -1 in a posture that has none.
    int32_t GetAnimGolpe() const;
    // The heading that faces the wall: atan2(-u, v) of its direction as a binary angle.
    static uint32_t RumboPared(const AristaPoligono* pared);

    int32_t estado = REPOSO;
    PosMundo posGolpe;
    AristaPoligono* pared = nullptr;
    uint32_t rumboPared = 0;
    uint8_t golpeado = 0;
    uint8_t fuerte = 0;
    uint8_t desdePared = 0;

private:
    void Limpia();
    bool Golpeable() const;
    void Ruido();
    void Golpe();
    void Empieza(const Orden& o);
};
