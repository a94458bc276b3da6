// The squad dog's actions. AUSilbato blows the whistle (order 174): the dog gets event 130 once per
// whistle, at the event point, at the end of the animation or when cut short. AUVolverDueno runs
// the dog back to a character (order 318, or message 130 from a whistle). AULlevarTarvok walks to
// the dog and picks it up into the carrier's towed list (order 334) and puts it down (order 335).
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUSilbato : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, SILBANDO = 1 };
    static constexpr int32_t kCodigo = 46;
    static constexpr int32_t V_USA_SILBATO = 174;
    static constexpr int32_t kEventoSilbido = 130;
    static constexpr uint32_t kTipoSilbato = 44;
    static constexpr const char* kNombrePerro = "VAZIRI";
    static constexpr float kVolumen = 0.75f;

    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the dog and the sounded byte. A missing dog or a state out of
    // range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint8_t silbado = 0;

private:
    void Limpia() override;
    void Silba();
    int32_t GetAnim() const;
};

class AUVolverDueno : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, CORRIENDO = 1 };
    static constexpr int32_t kCodigo = 94;
    static constexpr int32_t V_VUELVE_CON_DUENO = 318;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    // Message 130: a whistle; the parameter is the whistler.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    // The dog's owner for the interface; no portrait gesture.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields and the state; a state out of range fails the load (1).
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;

private:
    void Limpia() override { estado = REPOSO; }
    // Runs to a character standing on a floor polygon; anything else ends the action at once.
    void Vuelve(Bicho* dueno);
};

class AULlevarTarvok : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, ACTIVA = 1 };
    static constexpr int32_t kCodigo = 96;
    static constexpr int32_t V_COGE_A_TARVOK = 334, V_SUELTA_A_TARVOK = 335;
    static constexpr int32_t kEventoCogido = 197, kEventoSoltado = 198;
    // flagsExtra of a dog that has a controlling character.
    static constexpr uint32_t kConControlador = 0x200000;
    static constexpr const char* kParteModelo = "tarvok";

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Reason 0 (death, a hit) puts a carried dog down; other reasons leave it carried.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state and the dog. A missing dog or a state out of range fails the
    // load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // Exists, towed by nothing and has a controlling character.
    static bool PuedeLlevarse(const Bicho* perro);
    // The character's towed list holds the dog.
    bool Llevado() const;
    // Beside the carrier, or on its own position when no free place is found.
    void Suelta();

    int32_t estado = REPOSO;

private:
    void Limpia() override {
        AccionCuerpoACuerpo::Limpia();
        estado = REPOSO;
    }
};
