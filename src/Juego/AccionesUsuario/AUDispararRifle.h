// The sniper rifle: its own draw, fire and holster animations (standing, down on the ground and on a
// pole), each shot an interaction against the target with one round spent, and the telescopic sight
// put to a window, which opens a dramatic view of what lies beyond it.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUDispararRifle : public AccionUsuario {
public:
    enum : int32_t {
        GIRO_VENTANA = 0,
        MIRA = 1,
        DESENFUNDANDO = 2,
        GIRO_BICHO = 3,
        GIRO_DUMMY = 4,
        GIRO_POS = 5,
        DISPARANDO = 6,
        PREPARADO = 7,
        ENFUNDANDO = 8,
        GIRO_APUNTA = 9,
        SIN_AGARRE = 10,
        REPOSO = 11,
    };
    enum : int32_t {
        V_DESENFUNDA_RIFLE = 3,
        V_ENFUNDA_ARMA = 4,
        V_DISPARA_RIFLE_A_BICHO = 7,
        V_DISPARA_RIFLE_A_POSICION = 10,
        V_DISPARA_RIFLE_A_DUMMY = 13,
        V_METE_MIRA_EN_VENTANA = 14,
        V_SACA_MIRA_DE_VENTANA = 15,
        V_APUNTA_A_DIRECCION = 16,
        V_DISPARA_A_BICHO_RAW = 17,
        V_DISPARA_A_POSICION_RAW = 18,
        V_DEJA_DE_IR = 21,
        V_PAUSA_ESCALADA_POSTE = 295,
    };
    static constexpr int32_t kCodigo = 42;
    // 2 degrees as a binary angle.
    static constexpr uint32_t kToleranciaGiro = 23860929;
    static constexpr float kToleranciaGrados = 2.0f;
    static constexpr float kAlturaDesenfundado = 23.0f;
    static constexpr float kAlturaAgachado = 10.0f;
    static constexpr uint32_t kFisicoAgachado = 11;
    static constexpr uint32_t kFisicoEscalando = 2;
    static constexpr uint32_t kFisicoPoste = 20;
    // Drama event kind of the sight's view.
    static constexpr int32_t kDramaMira = 4;
    // The unit's grip reserve is empty.
    static constexpr int32_t kMensajeSinAgarre = 177;
    // What the draw leads to: nothing, or the sight to ventanaMira.
    static constexpr int32_t kPendienteMira = 4;

    ~AUDispararRifle() override;
    void Release() override {
        if (cargada) ReleaseB();
    }
    int Init(NodoMsb* definicion) override;
    // Hides the rifle on a marksman's model that starts without one.
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, a 21-byte block (state, pending aim, volume height, reserved byte, three zero
    // bytes, view id, view byte), the window, the character, the dummy and the point. A name that
    // finds nothing, a state or a byte out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The animation of a kind for the physical state: on a pole, down on the ground or standing.
    int32_t GetAnim(int32_t tipo) const;
    Bicho* GetObjetivoBicho() const { return static_cast<Bicho*>(objetivoBicho.objetivo); }
    Dummy* GetObjetivoDummy() const { return static_cast<Dummy*>(objetivoDummy.objetivo); }

    int32_t estado = REPOSO;
    int32_t objetivoPendiente = 0;
    float alturaVolumenInicial = 0;
    uint8_t reservado = 0;
    int32_t idVistaMira = -1;
    uint8_t vistaMiraAbierta = 0;
    Bicho* ventanaMira = nullptr;
    RefSegura objetivoBicho;
    RefSegura objetivoDummy;
    PosMundo posObjetivo;

private:
    void Limpia();
    void LimpiaObjetivos();
    bool EnPoste() const;
    bool Girando() const;
    void GiraHacia(float x, float y);
    void AbreVista();
    void CierraVista();
    void Desenfunda();
    void Enfunda();
    void OrdenMira(Bicho* ventana);
    void OrdenDisparo(int32_t blanco, Bicho* b, Dummy* d, const PosMundo& p);
    // The permission test, the interaction, the round and the fire animation; false when refused.
    bool Dispara(int32_t blanco);
    bool EnAngulo(int32_t blanco) const;
    void SetAltura(float altura);
};
