// Takes a player character onto a building's facade and moves it there: onto the facade from the
// ground, from above, over a fence or out of the water; along it to a point; up and down; a step
// at a time from the pad; to a window to look through it or slip through it; and off it again.
// Moves along the facade follow the action's own path state.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class ComporVentana;
class DescFachada;
class EstadoAccionCamino;

class AUTreparPared : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        NADANDO = 2,
        HACIA_VALLA = 3,
        LEVANTANDO = 4,
        SUBIENDO_DESDE_ABAJO = 5,
        SALTANDO_VALLA = 6,
        MOVIENDO = 7,
        PARANDO = 8,
        SOLTANDO = 9,
        EN_FACHADA = 10,
        A_VENTANA_PASAR = 11,
        PASANDO_VENTANA = 12,
        A_VENTANA_MIRAR = 13,
        ANIM_MIRAR = 14,
        MIRANDO = 15,
        SALIENDO = 16,
        SUBIENDO = 17,
        BAJANDO = 18,
        PASO_PAD = 19,
        HACIA_ARRIBA = 20,
        ENTRANDO_ARRIBA = 21,
        EN_AGUA = 22,
    };
    // Orders taken.
    enum : int32_t {
        V_TREPA_PARED_CON_CABLE = 199,
        V_TREPA_PARED_CON_VALLA = 200,
        V_TREPA_PARED = 201,
        V_DEJA_DE_TREPAR = 202,
        V_MUEVETE_POR_PARED = 203,
        V_ASOMATE_A_TRANSFER_EN_PARED = 204,
        V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED = 205,
        V_CUELATE_POR_TRANSFER_EN_PARED = 207,
        V_SAL_DE_FACHADA = 208,
        V_CUELATE_POR_TRANSFER_ASOMADO_EN_PARED = 209,
        V_SUBE_POR_PARED = 210,
        V_BAJA_POR_PARED = 211,
        V_TREPA_SEGUN_PAD = 212,
        V_TREPA_PARED_DESDE_AGUA = 304,
    };
    // The unit's grip endurance ran out.
    static constexpr int32_t kMensajeAgarre = 177;
    // Ticks before the view follows a character fallen into water.
    static constexpr int32_t kTicksEnfoqueAgua = 10;

    ~AUTreparPared() override;
    void Release() override;
    // Reads "CRAMPEA" and "ESCALA" and creates the path state; 1 when the table of path states is
    // full.
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    // Closes a look through a window and stops the walk.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override {
        return estado != MOVIENDO && estado != SOLTANDO && estado != EN_FACHADA && estado != A_VENTANA_PASAR &&
               estado != A_VENTANA_MIRAR && estado != SALIENDO;
    }
    int32_t GetCodigo() override { return 55; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, facade, window, scenario, fence, the four flag bytes, the event
    // id, the counter and the path state's record behind a presence word. A missing entity or
    // facade, a state outside 0-22, a flag byte above 1 or a bad path record fails the load (1),
    // releases the action and destroys its path state.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    DescFachada* fachada = nullptr;
    EstadoAccionCamino* camino = nullptr;
    Bicho* ventana = nullptr;
    int32_t escenario = -1;
    Bicho* valla = nullptr;
    uint8_t crampones = 0;
    uint8_t escala = 0;
    uint8_t ventanaAbierta = 0;
    uint8_t saltaTick = 0;
    int32_t idEvento = -1;
    int32_t contador = 0;

private:
    void LimpiaCampos();
    void DestruyeCamino();
    ComporVentana* GetComporVentana() const;
    int32_t EscenarioVentana(const Bicho* v) const;
    bool Interior(const Bicho* v) const;
    int32_t EstadoMotor() const;
    int32_t EstadoCamino() const;
    bool SinAgarre() const;
    void CierraMirada();
    void SueltaFachada();
    void Sube(const Orden& o);
    void SubeDesdeAgua(const Orden& o);
    void VaAVentana(const Orden& o);
    void CuelaMirando(const Orden& o);
    void PasoPad(const Orden& o);
    void Para();
    void DejaDeMirar();
    void MotorTrasSubir();
    void MarcaTexto(Bicho* v);
};
