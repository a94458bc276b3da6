// Takes a player character to a mounted weapon (order 92), puts it at the weapon and has the
// weapon fire at characters (93) or points (94) that the interaction table allows, until the
// character is told to stop (21) or to leave (30).
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUUsarArmaEstatica : public AccionUsuario {
public:
    // estado: idle, walking to the weapon, at the weapon, standing up first, halted on the way.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, EN_ARMA = 2, LEVANTANDO = 3, PARADO = 4 };
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_SAL_DE_VEHICULO = 30,
        V_USA_ARMA_ESTATICA = 92,
        V_ARMA_ESTATICA_DISPARA_BICHO = 93,
        V_ARMA_ESTATICA_DISPARA_POSICION = 94,
    };
    // Events to the weapon: fire at a point, cease fire.
    enum : int32_t { EV_DISPARA = 24, EV_ALTO_EL_FUEGO = 26 };
    // The message that reports the fire over.
    static constexpr int32_t kMensajeFinFuego = 196;

    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return !(estado == EN_ARMA && disparando); }
    int32_t GetCodigo() override { return 21; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the weapon by name and the firing byte. A name that names nothing or
    // a state out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Whether the weapon may fire at the point, by its kind and the character's column.
    bool TestObjetivo(const float punto[3]) const;

    int32_t estado = REPOSO;
    Bicho* armaEstatica = nullptr;
    uint8_t disparando = 0;

private:
    void Limpia();
    void Usa(const Orden& o);
    void OcupaPuesto();
    void Dispara(const float punto[3]);
};
