// Lies in wait (orders 139, 141-143, 149): takes a posture, draws the weapon and watches with its
// own watch component, firing at the nearest enemy the character's vision reports, or at an
// attacker announced by message 247; without a target it keeps its guard heading. Out of
// ammunition it goes on with a pistol when one is carried. Ending holsters first, unless the new
// order fires the weapon in hand.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <memory>
#include <vector>

class ArmaEnMano;
class Vigilador;
struct EntradaPercibida;

class AUApostarse : public AccionUsuario {
public:
    enum : int32_t {
        GIRANDO = 0,
        CAMBIANDO_POSTURA = 1,
        VIGILANDO = 2,
        ENFUNDANDO_FIN = 3,
        DESENFUNDANDO = 4,
        ENFUNDANDO_SIN_BALAS = 5,
        ESPERANDO_ARMA = 6,
        REPOSO = 7,
        ENFUNDANDO_POSTURA = 8,
        POSTURA_TRAS_ENFUNDAR = 9,
    };
    static constexpr int32_t kCodigo = 83;
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_SET_AP_DEPIE = 139,
        V_SET_AP_TUMBADO = 141,
        V_VIGILA_ZONA = 142,
        V_VIGILA_COMO_ESTES = 143,
        V_VIGILA_EN_VENTANA = 149,
        V_DESAPOSTATE = 154,
    };
    // An attacking animal's notice to its victim; only one within 300 units counts.
    static constexpr int32_t kMensajeAtacante = 247;
    static constexpr float kDistanciaAtacante2 = 90000.0f;
    // 4 degrees as a binary angle: the drift from the guard heading that is corrected.
    static constexpr uint32_t kDerivaGuardia = 47721858;
    static constexpr uint32_t kApostado = 0x80000;
    // The kinds its vision looks for: soldiers and patrol soldiers; vehicles with the bazooka.
    static constexpr uint64_t kTiposVista = 0x10000019;
    static constexpr uint64_t kTiposVistaBazooka = 0x10000;
    static constexpr uint32_t kFlagsMirar = 73;

    AUApostarse();
    ~AUApostarse() override;
    void Release() override;
    // The base Init, then the watch component from the "VIGILADOR" node; 1 without memory.
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int ClearBicho() override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    void PostCargaPartida() override;
    // The base fields, state, target, dummy target (by owner), candidate, weapon item, both
    // positions, the turn byte, the guard heading and the watch component behind a presence word.
    // A missing reference, a state out of range, a presence word other than 0 or 1 or a watch
    // component that does not load fails the load (1), freeing the component and the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Ready to lie in wait: the pedestrian state allows it and a weapon of the asked kind, or a
    // pistol, is carried; the weapon is made current and the vision switched on.
    bool Prepara();
    // The nearest seen enemy not down, stunned or dead (a dummy only when strictly nearer), or the
    // announced attacker when nothing nearer is seen.
    void EligeBlanco();
    // The nearest seen character, unfiltered (the bazooka's choice).
    void EligeBlancoSimple();

    Bicho* GetBlanco() const { return static_cast<Bicho*>(blanco.objetivo); }
    Bicho* GetCandidato() const { return static_cast<Bicho*>(candidato.objetivo); }
    Bicho* GetArmaEnUso() const { return static_cast<Bicho*>(armaEnUso.objetivo); }
    Vigilador* GetVigilador() const { return vigilador.get(); }

    int32_t estado = REPOSO;
    RefSegura blanco, candidato, armaEnUso;
    Dummy* dummyBlanco = nullptr;
    PosMundo posBlanco;
    uint32_t rumboGuardia = 0;
    PosMundo posEncarar;
    uint8_t girarTrasPreparar = 0;

private:
    static void SetRef(RefSegura& r, Bicho* b);
    void Limpia();
    ArmaEnMano* Arma() const;
    bool ArmaLista() const;
    bool ArmaOcupada() const;
    void Prepara(int32_t e);
    void Desenfunda();
    void EmpiezaOrden();
    void DePie();
    void Tumbado();
    void VigilaZona(const Orden& o);
    void ComoEstes();
    void Rechaza();
    void Vigila();
    void Fin();
    void ApagaVista();
    void LiberaArma();
    bool EnVentana() const;
    float Distancia2(const float p[3]) const;
    uint32_t RumboHacia(const PosMundo& p) const;

    std::unique_ptr<Vigilador> vigilador;
};
