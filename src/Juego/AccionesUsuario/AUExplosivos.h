// Actions against explosives that lie in the world: sweeping for mines with the detector out (orders
// 118-120), deactivating a sea mine (193) and disabling a detonator (347). Order 21 stops each.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUDetectarExplosivos : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        FUERA = 1,
        RASTREANDO = 2,
        LEVANTANDOSE = 3,
        SACANDO = 4,
        SACANDO_Y_ANDAR = 5,
        GUARDANDO = 6
    };
    enum : int32_t { V_SACA_DETECTOR = 118, V_RASTREA = 119, V_GUARDA_DETECTOR = 120, V_DEJA_DE_IR = 21 };
    static constexpr int32_t kEventoDetectado = 128;
    // The range when the detector's data hold none: 100 units, squared.
    static constexpr float kRadio2PorDefecto = 10000.0f;

    ~AUDetectarExplosivos() override {
        if (cargada) Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Any reason but 1 puts the detector away first; the action ends when that animation does.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return 27; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, radio2, corre and destino. A state out of range or a bad place
    // fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Event 128 to every mine and anti-tank mine within range of the unit.
    void Barrido();

    int32_t estado = REPOSO;
    float radio2 = 0;
    PosMundo destino;
    uint8_t corre = 0;

private:
    void Limpia();
    // The held detector, marked in use, gives radio2; null when the unit holds none.
    Bicho* TomaDetector();
    void ModoDetector(bool activo);
    void Sacar();
    void Rastrear(const Orden& o);
    void Anda(const PosMundo& p, bool corriendo);
};

class AUDesactivarMinaMarina : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2, DESACTIVANDO = 3 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_BUCEA = 88, V_EMERGE = 89, V_DESACTIVA_MINA_SUBMARINA = 193 };
    static constexpr int32_t kEventoDesactivada = 125;
    static constexpr int32_t kEventoAviso = 126;
    static constexpr int32_t kEventoAbandonada = 127;

    ~AUDesactivarMinaMarina() override {
        if (cargada) Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Any end during the animation deactivates the mine.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 52; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the mine by name and avisada; a state out of range or a cut block
    // fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    Bicho* objetivo = nullptr;
    uint8_t avisada = 0;

private:
    void Limpia();
    void Empieza(Bicho* mina, bool corriendo);
};

class AUDesactivarDetonador : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2, DESACTIVANDO = 3, PARANDO = 4 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_DESACTIVA_DETONADOR = 347 };
    static constexpr int32_t kEventoDesactivar = 46;
    static constexpr uint32_t kFlagDetonador = 0x8000;

    ~AUDesactivarDetonador() override {
        if (cargada) Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Any end during the animation disables the detonator.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 100; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, hecho and the detonator by name; a state out of range or a cut
    // block fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    static bool TestDetonador(const Bicho* b);

    int32_t estado = REPOSO;
    uint8_t hecho = 0;
    Bicho* objetivo = nullptr;

private:
    void Limpia();
    void Empieza(Bicho* detonador, bool corriendo);
    void Desactiva();
};
