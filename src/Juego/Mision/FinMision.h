// The end of the mission (section FINMISION): watches the VIP creatures, the targets that must
// die, the escape vehicle and zone and the abort and success flags, and resolves thirteen endings
// through a pending slot so that a more important ending may replace a less important one.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class Mision;
class NodoMsb;
class StreamGrabacion;

class FinMision {
public:
    enum : int32_t { ACTIVO = 0, APAGADO = 1, ESPERANDO_RED = 2 };
    static constexpr int32_t kNumFinales = 13;
    static constexpr int32_t kMaxAbortos = 10;
    static constexpr int32_t kLargoNombre = 40;

    struct Final { // 24 bytes, saved as they lie
        int32_t id;
        int32_t texto;
        int32_t prioridad;
        int32_t tipo;
        int32_t retardo;
        uint8_t encolable;
        uint8_t unaVez;
        uint8_t textoMision;
        uint8_t usado;
    };
    struct Objetivo {
        Bicho* bicho = nullptr;
        char nombre[kLargoNombre] = {};
    };
    struct Vip {
        Bicho* bicho = nullptr;
        char nombre[kLargoNombre] = {};
        uint8_t debeHuir = 0;
    };

    // Always 0; without a node the end of mission is off.
    int Load(const NodoMsb* nodo);
    void Libera();
    // Binds the vehicle, the VIPs and the targets by name; the first not found switches the end of
    // mission off. 1 then, else 0.
    int Resolve();
    // The same after a saved game is loaded; a name not found also switches it off.
    void ResolveNombres();
    void Update();
    void OnBichoMuerto(const Bicho* b);
    // A creature leaving the world: the end reads it no more (a VIP gone counts as lost, a vehicle
    // gone is neither destroyed nor in the zone).
    void OlvidaBicho(const Bicho* b);
    void Evalua();
    void Decide();
    void Dispara(int32_t id);
    void Ejecuta(int32_t fila);
    const Final& GetFinal(int32_t fila) const { return finales[fila]; }

    int Serializa(int grabar, StreamGrabacion* s);

    // The head block, in saved order.
    uint8_t cargado = 1;
    uint8_t misionVehiculo = 0;
    uint8_t objetivosHechos = 0;
    uint8_t pendiente = 0;
    int32_t prioridadPendiente = 0;
    int32_t retardoPendiente = 0;
    int32_t zonaHuida = -1;
    int32_t filaPendiente = 0;
    uint32_t numVips = 0;
    uint32_t numObjetivos = 0;
    uint32_t objetivosMuertos = 0;
    uint32_t filasEncoladas = 0;
    int32_t numFilas = kNumFinales;
    int32_t flagConseguido = -1;
    int32_t flagsAbortados[kMaxAbortos] = {};
    int32_t textosAbortados[kMaxAbortos] = {};
    uint32_t numAbortos = 0;
    int32_t estado = APAGADO;
    int32_t filaEsperaRed = 0;
    uint8_t reanudarRedPedido = 0;
    uint8_t perdidaVehiculoRetenida = 0;
    uint8_t muerteVipNotificada = 0;
    uint8_t avisoZonaArmado = 1;
    uint8_t todosVipsPerdidos = 0;
    uint8_t vipMuerto = 0;
    uint8_t vehiculoDestruido = 0;
    uint8_t algunVipHuido = 0;
    uint8_t todosVipsHuidos = 0;
    uint8_t algunVipEnVehiculo = 0;
    uint8_t todosVipsEnVehiculo = 0;
    uint8_t vehiculoEnZona = 0;
    uint8_t todosAPieEnZona = 0;
    uint8_t conseguidoCumplido = 0;
    uint8_t abortado = 0;
    uint8_t valorConseguido = 0;
    uint8_t fallando = 0;

    std::vector<Objetivo> objetivos;
    std::vector<Vip> vips;
    Bicho* vehiculo = nullptr;
    char nombreVehiculo[kLargoNombre] = {};
    int32_t cola[kNumFinales] = {};
    Final finales[kNumFinales] = {};
    // The mission whose flags, zones, statistics and demo mode it reads (not owned).
    Mision* mision = nullptr;

private:
    void Encola(int32_t fila);
    bool EnZona(const Bicho* b) const;
};
