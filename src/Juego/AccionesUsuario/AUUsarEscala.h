// Takes a player character to a ladder, onto it through the motor, up and down it on orders,
// holds it, lets it look through the window at the top and takes it off again.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class RegistroEscala;

class AUUsarEscala : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        LEVANTANDO = 2,
        MONTANDO = 3,
        EN_ESCALA = 4,
        BAJANDO = 5,
        A_VENTANA = 6,
        MIRANDO = 7,
        ANIM_MIRAR = 8,
        PARANDO = 9,
        QUIETO = 10,
    };
    // Orders taken.
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_USA_ESCALA = 63,
        V_USA_ACCESO_A_ESCALA = 64,
        V_PAUSA_ESCALADA = 65,
        V_SUBE_ESCALA = 66,
        V_BAJA_ESCALA = 67,
        V_ASOMATE_A_ESCALA = 68,
        V_DEJA_DE_ASOMARTE = 122,
        V_CUELATE_POR_TRANSFER_ASOMADO = 124,
        V_MIRAR_POR_VENTANA_DESDE_ESCALA = 296,
    };
    // The unit's grip endurance ran out.
    static constexpr int32_t kMensajeAgarre = 177;
    // The size of the plain part of the saved block.
    static constexpr int32_t kBytesPlanos = 20;

    ~AUUsarEscala() override {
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
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != MONTANDO && estado != EN_ESCALA; }
    int32_t GetCodigo() override { return 13; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the ladder and the access, then 20 plain bytes: scenario, event id,
    // the three flag bytes, a zero byte and the two camera angles. A missing entity or a state
    // outside 0-10 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    Bicho* escala = nullptr;
    Bicho* acceso = nullptr;
    int32_t escenario = -1;
    int32_t idEvento = -1;
    uint8_t porAcceso = 0;
    uint8_t mirarPedido = 0;
    uint8_t eventoEnCola = 0;
    uint32_t inclinacionCamara = 0;
    uint32_t giroCamara = 0;

private:
    void Limpia();
    void UsarEscala(const Orden& o);
    void UsarAccesoEscala(const Orden& o);
    bool EstaLista() const;
    void Monta();
    void IniciaMirada();
    void CierraMirada();
    void QuitaEvento();
    // Walks to the reachable end nearest to the character; 0 when the walk was taken.
    int IrAMejorExtremo(const RegistroEscala& r, bool corriendo, int32_t postura);
    bool EnEscala() const;
    void TomaEscalaDelMotor();
};
