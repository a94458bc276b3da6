// The sniper rifle raised out of a window the character looks through: raise, shots (interactions
// against the target, one round each), the sight put to another window with its dramatic view, and
// the holster. The animations play on the unit and on the dummy that leans out of the window.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUApuntarPorTransfer : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        APUNTANDO = 1,
        DESENFUNDANDO = 2,
        RESERVADO_3 = 3,
        MIRA = 4,
        ENFUNDANDO = 5,
        RESERVADO_6 = 6,
        DISPARANDO = 7,
    };
    enum : int32_t {
        V_METE_MIRA_EN_VENTANA = 14,
        V_SACA_MIRA_DE_VENTANA = 15,
        V_APUNTA_RIFLE_POR_VENTANA = 126,
        V_DEJA_DE_APUNTAR_POR_TRANSFER = 127,
        V_DISPVENTANA_A_POSICION = 128,
        V_DISPVENTANA_A_BICHO = 129,
        V_DISPVENTANA_A_DUMMY = 130,
    };
    static constexpr int32_t kCodigo = 29;
    static constexpr int32_t kDramaMira = 4;
    // Bit of the unit's flagsUnidad while aiming through a window.
    static constexpr uint32_t kFlagApuntando = 0x10;

    ~AUApuntarPorTransfer() override {
        if (cargada) ReleaseB();
    }
    void Release() override {
        if (cargada) ReleaseB();
    }
    int Init(NodoMsb* definicion) override;
    // Takes the shot's frame count.
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // A raised rifle is put away first (reason 0 excepted); the end closes the sight's view.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != DESENFUNDANDO && estado != RESERVADO_3; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the two references, then a 22-byte block: state, reserved wait, holster and
    // shot frame counts, view id, view byte, holster-after-shot byte. A name that finds nothing, a
    // state, a count or a byte out of range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* reservadoBicho = nullptr;
    Bicho* ventanaMira = nullptr;
    int32_t estado = REPOSO;
    int32_t esperaReservada = 0;
    int32_t framesEnfundar = 0;
    int32_t framesDisparo = 0;
    int32_t idVistaMira = -1;
    uint8_t vistaMiraAbierta = 0;
    uint8_t enfundarTrasDisparo = 0;

private:
    void Limpia();
    int32_t Frames(int32_t anim) const;
    void CierraVista();
    void Enfunda();
    void Dispara(const Orden& o);
};
