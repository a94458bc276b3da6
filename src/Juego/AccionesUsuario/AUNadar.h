// Swimming on the surface: to a point, out of the water at a point, or through a water passage.
// Also the steps the swimming and diving actions share: the floor polygon's transfer link and the
// water passage's destination.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class PoligonoSuelo;

// Through the transfer link of the character's floor polygon, when it has one: the motor moves it
// and the view follows from the point and heading it had. Whether there was a link.
bool TomaTransferPoligono(Bicho* b);
// Whether the passage has a door record that is neither blocked nor disabled.
bool PasoAcuaticoUsable(const Bicho* paso);
// The character goes to the passage's destination by its kind (on foot, diving, crouching,
// swimming) and the view follows it from the passage.
void UsaPasoAcuatico(Bicho* b, Bicho* paso);

class AUNadar : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        NADANDO = 1,
        NADANDO_EN_AGUA = 2,
        A_SALIDA = 3,
        PARANDO = 5,
        SALIENDO = 6,
        A_PASO = 8,
    };
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_NADA_A_PUNTO = 74,
        V_SAL_DEL_AGUA_EN_PUNTO = 75,
        V_PARA_NADAR = 76,
        V_USA_TRANSFER_ACUATICO = 77,
    };
    static constexpr int32_t kPalabrasTrabajo = 7;

    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    // Reads "SOLO_DE_BUZO".
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 15; }
    // The swimming bit, unless the character carries a bomb or lacks the suit it needs.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then 40 bytes (state, three working words, the exit point, three working
    // words), a working reference, the exit polygon, a working reference, a working word, the
    // only-with-suit byte and the passage. A state out of range, a missing polygon or entity
    // fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    float puntoSalida[3] = {};
    PoligonoSuelo* poligonoSalida = nullptr;
    Bicho* paso = nullptr;
    uint8_t soloDeBuzo = 0;
    int32_t trabajo[kPalabrasTrabajo] = {};
    Bicho* refTrabajo[2] = {};

private:
    // Everything but the only-with-suit byte.
    void Limpia();
    // The posture a character comes out of the water in: standing for a run order, else crouched.
    void PosturaSalida(bool corriendo);
    void NadaAPunto(const Orden& o);
    void SalDelAgua(const Orden& o);
    void UsaTransferAcuatico(const Orden& o);
    void FinSalida();
};
