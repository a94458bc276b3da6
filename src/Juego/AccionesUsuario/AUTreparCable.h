// Takes a player character up a pole and along the cable strung from it: the walk to the pole,
// the climb up and down, moving hand over hand to the cable's ends, another pole, a window (to
// look in or slip through) or under the pad, letting go and pausing. While climbing the character
// is out of the world's visible list unless it was flagged when it started.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class Cable;
class ComporVentana;

class AUTreparCable : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        LEVANTANDO = 2,
        SUBIENDO = 3,
        CABLE_A_POSTE = 4,
        SOLTANDO = 5,
        EN_AGUA = 6,
        GOLPEADO = 7,
        SALIENDO = 8,
        EN_CABLE = 9,
        QUIETO_CABLE = 10,
        EN_VENTANA = 11,
        PARANDO = 12,
        BAJANDO = 13,
        COGIENDO = 14,
        EN_POSTE = 15,
        HACIA_POSTE = 16,
        A_VENTANA_MIRAR = 17,
        A_VENTANA_PASAR = 18,
        PASANDO_VENTANA = 19,
    };
    // Orders taken.
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_AVANZA_SEGUN_PAD = 22,
        V_USA_POSTE_CON_CABLE = 105,
        V_GOTO_INICIO_CABLE = 106,
        V_GOTO_FIN_CABLE = 107,
        V_DEJA_CABLE = 108,
        V_ASOMATE_A_TRANSFER_EN_CABLE = 109,
        V_CUELATE_POR_TRANSFER_DESDE_CABLE = 110,
        V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_CABLE = 111,
        V_CUELATE_POR_TRANSFER_ASOMADO_EN_CABLE = 112,
        V_SUBE_POSTE = 114,
        V_BAJA_POSTE = 115,
        V_PAUSA_ESCALADA_POSTE = 295,
    };
    static constexpr int32_t kMensajeImpacto = 5;
    // The unit's grip endurance ran out.
    static constexpr int32_t kMensajeAgarre = 177;
    // The world list the climber leaves.
    static constexpr uint32_t kListaClimber = 0x4;
    // Bit of the character's flag word that keeps it in that list.
    static constexpr uint32_t kFlagConservaLista = 0x4;
    // Ticks before the view follows a character fallen into water.
    static constexpr int32_t kTicksEnfoqueAgua = 10;

    ~AUTreparCable() override {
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
    // Closes an open look, stops the walk or the motor and puts the character back in the list.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override {
        return estado == REPOSO || estado == ANDANDO || estado == SUBIENDO || estado == BAJANDO || estado == EN_POSTE;
    }
    int32_t GetCodigo() override { return 61; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, looking, the pole and the window, the kept flag, the cable
    // setting, the counter, the cable scenario and the event id. A missing entity, a state
    // outside 0-19 or a flag byte above 1 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint8_t mirando = 0;
    Bicho* poste = nullptr;
    Bicho* ventana = nullptr;
    uint8_t conservaLista = 0;
    uint8_t usoCables = 1;
    int32_t contador = 0;
    int32_t escenarioCable = -1;
    int32_t idEvento = -1;

private:
    void Limpia();
    bool PosteUsable() const;
    bool Colgado() const;
    Cable* GetCable() const;
    void CogePoste();
    void SubePoste();
    void RecogeFlag();
    void QuitaDeLista();
    void RestauraLista();
    void CierraMirada();
    void Suelta();
    void UsaPoste(const Orden& o);
    void VaAVentana(const Orden& o);
    void ParaMotor();
    ComporVentana* GetComporVentana() const;
    bool VentanaAbierta() const;
    bool VentanaInterior() const;
    void MotorHecho(int32_t m);
    int32_t GetEstadoMotor() const;
};
