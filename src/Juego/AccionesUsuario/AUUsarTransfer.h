// Takes a player character through a door (order 43) to the place on its other side: the approach,
// the crouch a small door asks for and the step on the far side.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class DatosPuerta;

class AUUsarTransfer : public AccionUsuario {
public:
    // estado: idle, approaching, crouched and crossing, standing up again, halted by a stop order.
    enum : int32_t { REPOSO = 0, APROXIMANDO = 1, CRUZANDO = 2, LEVANTANDO = 3, PARANDO = 4 };
    // MODO_AL_ENTRAR values.
    enum : int32_t { MODO_BUCEAR = 2, MODO_NADAR = 4 };
    static constexpr uint32_t kAgachado = 11;

    ~AUUsarTransfer() override {
        if (cargada) Limpia();
    }
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 5; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then estado, the crouch and crossed bytes and the door by name. A door name
    // that names nothing or a state outside 0-4 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint8_t agachadoPorAccion = 0;
    uint8_t cruzado = 0;
    Bicho* transfer = nullptr;

    static DatosPuerta* Datos(Bicho* puerta);
    // The door or its twin is welded, or the mission's door table holds it blocked, padlocked or
    // disabled.
    static bool IsBloqueada(const Bicho* puerta);
    // A diving or swimming door gives the character's motor its destination beyond the door
    // (kind 6 or 5) when the motor finds a polygon there; false for any other door.
    static bool DestinoEnAgua(Bicho* b, const DatosPuerta& d);

private:
    void Limpia();
    void Empieza(const Orden& o);
    // The far side's step: the motor's destination in water, the world list, the viewer. Once per
    // door.
    void Cruza(Bicho* puerta);
    void PasoAproximacion();
};
