// Engages an enemy soldier in talk (order 78) so that he stops watching his post, then, while he is
// distracted, points him to a place to look at (82) or to go to (81), or walks on while keeping him
// busy (80). The distraction itself is kept by the unit; this action walks, turns and tells him.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AUDistraerAleman : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        HACIA_SOLDADO = 1,
        GIRANDO = 2,
        ANDANDO_DISTRAYENDO = 3,
        PARANDO_HACIA_SOLDADO = 4,
        PARANDO_DISTRAYENDO = 5,
        SENALANDO = 6,
    };
    // The orders taken.
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_DISTRAE_A_BICHO = 78,
        V_DEJA_DE_DISTRAER = 79,
        V_VETE_A_PUNTO_DISTRAYENDO = 80,
        V_ORDENA_IR_A_PUNTO = 81,
        V_ORDENA_MIRAR = 82,
    };
    // What Aplica tells the soldier.
    enum : int32_t { MODO_DISTRAER = 0, MODO_MIRAR = 1, MODO_IR = 2, MODO_NADA = 3 };
    // Near enough to talk (squared distance), and the facing tolerances toward him and a point.
    static constexpr float kCercaDistraer2 = 5000.0f;
    static constexpr float kGradosSoldado = 2.0f;
    static constexpr uint32_t kAnguloPunto = 23860929;
    // A soldier can be distracted while his flagsControl has this bit, or his use mask (flagsA, where
    // a soldier's behaviour keeps it).
    static constexpr uint32_t kBitDistraible = 0x8;
    // Events to the soldier.
    static constexpr int32_t kEventoDistrae = 85, kEventoIr = 90, kEventoMirar = 91;
    // Character indices of the two who may distract.
    static constexpr int32_t kIndiceEspia = 5, kIndiceRavevur = 7;

    ~AUDistraerAleman() override;
    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    // Preloads the soldier's answers, which the soldier plays.
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    // Messages 87 (the soldier ends the distraction) and 88 end the action in any state.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 16; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, modo, the soldier by name, the reserved and pointing bytes and the
    // order's point. A soldier that names nothing, a bad point or a state or mode out of range fails
    // the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetSoldado() const { return static_cast<Bicho*>(soldado.objetivo); }
    static bool IsDistraible(const Bicho* soldado);
    static int32_t AnimSenalar();

    int32_t estado = REPOSO;
    int32_t modo = MODO_NADA;
    RefSegura soldado;
    PosMundo posOrden;
    uint8_t reservado = 0;
    uint8_t senalando = 0;

private:
    void Limpia();
    void SetSoldado(Bicho* b);
    void Distrae(const Orden& o);
    // Look (modo 1) or go (modo 2) orders to the distracted soldier.
    void Ordena(const Orden& o, int32_t nuevoModo);
    void IrDistrayendo(const Orden& o);
    // Tells the soldier what modo says.
    void Aplica();
    void Rechaza();
    bool MiraAlSoldado() const;
    bool MiraAlPunto() const;
    void PasoHaciaSoldado(int32_t movimiento);
    void PasoGirando(int32_t movimiento);
};
