// Throws grenades, fire bottles and gas bombs from the backpack at a point (116, 219, 336) or
// through a passage (117, 220, 337), and sets smoke pots down where the thrower stands (331) or
// inside a window (332).
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AULanzarGranada : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        LANZANDO = 1,
        SOLTADO = 2,
        MIRANDO_VENTANA = 3,
        HACIA_VENTANA = 4,
        LEVANTANDO = 5,
        PONIENDO_HUMO = 6,
        PARANDO = 7,
    };
    // The orders taken.
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_LANZA_GRANADA = 116,
        V_LANZA_GRANADA_POR_TRANSFER = 117,
        V_LANZA_MOLOTOV = 219,
        V_LANZA_MOLOTOV_POR_TRANSFER = 220,
        V_USA_BOMBA_HUMO = 331,
        V_USA_BOMBA_HUMO_EN_VENTANA = 332,
        V_LANZA_BOMBA_GAS = 336,
        V_LANZA_BOMBA_GAS_POR_TRANSFER = 337,
    };
    // The character's physical state while crouched.
    static constexpr uint32_t kAgachadoFisico = 11;
    // A target within this binary angle (5 degrees) of the facing gives no turn.
    static constexpr uint32_t kAnguloSinGiro = 59652323;
    // The thrown item hears this event with the throw's record.
    static constexpr int32_t kEventoLanzado = 129;

    ~AULanzarGranada() override {
        if (cargada) Release();
    }
    void Release() override;
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Completes a throw caught before its release: the item still flies.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 26; }
    // The counts and bits of the four kinds held, every tick.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, tipoObjeto, the target point, the three bytes and the passage by
    // name. A passage that names nothing, a bad point or a state or kind out of range fails the
    // load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The throw animation for the item kind and the character's posture; -1 for none.
    int32_t GetAnimLanzar() const;
    // The point 1000 / d beyond the passage, seen from the character d away.
    static PosMundo PuntoTrasPaso(const Bicho* lanzador, const Bicho* paso);

    int32_t estado = REPOSO;
    uint32_t tipoObjeto = 37;
    PosMundo posObjetivo;
    uint8_t reservado = 0;
    uint8_t soltado = 0;
    uint8_t camaraPendiente = 0;
    Bicho* objetivoBicho = nullptr;

private:
    void Limpia();
    // The refused gesture and the end.
    void Rechaza();
    void LanzarAPos(const Orden& o);
    void LanzarPorPaso(const Orden& o);
    void PonerHumoEnVentana(const Orden& o);
    // Turns toward the point unless it lies in another scenario or within 5 degrees.
    void Orientar(const float punto[3], int32_t escenario, const PosMundo& hacia);
    void Soltar();
    // The camera shot of the landing point of a throw through a passage.
    void PideCamaraCaida();
    void PonerBoteHumo(bool enVentana);
    void Espera(int32_t anim);
    void PasoLanzando();
    void PasoPonerHumo();
};
