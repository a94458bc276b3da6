// Puts down a carried roll-up ladder or sheet rope: walks to a wall spot or a window, turns to it,
// plays the drop animation and at its event point hands the ladder to the world, then waits for
// the ladder to report that it has unrolled.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AristaPoligono;

class AUSoltarEscalaEnrollable : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        GIRANDO = 1,
        ANDANDO = 2,
        SOLTANDO = 3,
        PARANDO = 4,
        COLOCADA = 5,
    };
    // Orders taken.
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_DEJA_ESCALA = 242,
        V_SACA_ESCALA_POR_VENTANA = 243,
        V_DEJA_ESCALA_SABANA = 244,
        V_SACA_ESCALA_SABANA_POR_VENTANA = 245,
    };
    // The ladder has unrolled.
    static constexpr int32_t kMensajeEscalaLista = 67;

    ~AUSoltarEscalaEnrollable() override {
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
    // Cut short during the drop animation, the ladder is put down at once.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    int32_t GetCodigo() override { return 71; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, ladder, wall edge, window, spot, placed, ready and ladder type.
    // A missing entity or edge, a state outside 0-5 or a ladder type other than 70 and 122 fails
    // the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The drop animation for the logical posture; -1 when neither standing nor crouched.
    int32_t GetAnimSoltar() const;

    int32_t estado = REPOSO;
    AristaPoligono* pared = nullptr;
    Bicho* escala = nullptr;
    Bicho* ventana = nullptr;
    PosMundo sitio;
    uint8_t colocada = 0;
    uint8_t lista = 0;
    uint32_t tipoEscala = 0;

private:
    void Limpia();
    bool Montado() const;
    bool EnMano() const;
    void DejaEnPared(const Orden& o);
    void SacaPorVentana(const Orden& o);
    void Rechaza();
    void Suelta();
};
