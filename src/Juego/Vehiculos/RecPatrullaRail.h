// A vehicle's patrol by a script of orders: run along a segment of the route network, wait, turn
// the turret, fire at a point, fire a mission event, wait for one. The named routes of orders
// (RECPATRULLA_RAIL) are read once; the current order runs each tick through the driver's network
// route and turret helper, and the vehicle hears of it through its events.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class NodoMsb;
class RutaNodos;
class StreamGrabacion;
class TorretaRail;
class TramoRed;

// One order of a route.
class EscalaRail {
public:
    enum : int32_t {
        INVALIDA = 0,
        SIGUE_ARISTA = 1,
        ESPERA = 2,
        ENCARA_TORRETA = 3,
        DISPARA = 4,
        LANZA_EVENTO = 5,
        ESPERA_EVENTO = 6,
    };
    enum : int32_t { VEL_NORMAL = 1, VEL_RAPIDA = 2, VEL_TURBO = 3 };
    enum : int32_t { APUNTA_LOCAL = 1, APUNTA_MUNDO = 2, APUNTA_POSICION = 3 };
    static constexpr int32_t kLargoEvento = 32;

    // An entry of ESCALAS: its name, then its parameters. An unknown name, missing parameters or
    // a segment not in the scenario's network leave the order invalid.
    void Load(const NodoMsb* entrada, int32_t escenarioRuta, int32_t velDefecto);
    bool TestAndClearNueva();
    // The segment in the network of the order's scenario, or null.
    TramoRed* GetTramo() const;
    // Loaded byte, then kind, parameter, speed kind, aim-too byte, angle, position, ticks, aim
    // kind, scenario, event and the segment's id.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t tipo = INVALIDA;
    int32_t idTramo = -1;
    float lambda = 1.0f;
    int32_t tipoVel = VEL_NORMAL;
    uint8_t encaraTorreta = 0;
    uint32_t angulo = 0;
    float pos[3] = {};
    int32_t ticks = 0;
    int32_t tipoApuntado = APUNTA_LOCAL;
    int32_t evento = 0;
    uint8_t nueva = 0;
    int32_t escenario = 0;

private:
    // The aim of an ENCARA_TORRETA parameter node.
    void LeeApuntado(const NodoMsb* p);
};

// One named route of orders.
class RutaRail {
public:
    static constexpr int32_t kLargoNombre = 32;
    static constexpr uint32_t kFlagLoop = 1;

    // NOMBRE (a made-up one when empty), ESCENARIO, VEL_NORMAL, VEL_RAPIDA, VEL_TURBO,
    // TIPO_VEL_DEFECTO, ESCALAS and LOOP.
    void Load(const NodoMsb* nodo);
    bool IsLoop() const { return (flags & kFlagLoop) != 0; }
    int32_t GetNumEscalas() const { return int32_t(escalas.size()); }
    // The speed of a speed kind; the route's default kind for any other.
    float GetVelocidad(int32_t tipoVel) const;
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    char nombre[kLargoNombre] = {};
    int32_t escenario = 0;
    float velocidades[3] = {1.0f, 2.0f, 3.0f};
    int32_t tipoVelDefecto = EscalaRail::VEL_NORMAL;
    std::vector<EscalaRail> escalas;
    uint32_t flags = 0;
};

// The routes, the default one and where the current one stands.
class RutasRail {
public:
    // RUTAS (at least one entry) and RUTA_DEFECTO; 0, or 1 without routes.
    int Load(const NodoMsb* nodo);
    void Release();
    RutaRail* GetActual() const { return Ruta(rutaActual); }
    // The current order, or null once the route is over (or before it starts).
    EscalaRail* GetEscala() const;
    // On to the next valid order; past the end a looping route starts again, any other stays
    // finished. A route without a valid order finishes.
    void Siguiente();
    // Current route by name (without case), from its first order; 0, or 1 when unknown.
    int SetRuta(const char* nombre);
    int32_t GetNumRutas() const { return int32_t(rutas.size()); }
    RutaRail* Ruta(int32_t indice) const;
    int32_t FindRuta(const char* nombre) const;
    // Loaded byte, then the count, the routes, the order index and the current and default
    // routes by name. A name that is not among the routes fails the load.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<std::unique_ptr<RutaRail>> rutas;
    int32_t rutaDefecto = -1;
    int32_t indice = -1;
    int32_t rutaActual = -1;
};

class RecPatrullaRail {
public:
    enum : int32_t {
        SIN_ESTADO = 0,
        FALLO_CARGA = 1,
        TERMINADA = 2,
        SIGUIENDO = 3,
        ESPERANDO = 4,
        GIRANDO_TORRETA = 5,
        DISPARANDO = 6,
        LISTA = 7,
        ESPERANDO_EVENTO = 8,
    };
    enum : int32_t { RESULTADO_ACABADA = 3, RESULTADO_DETENIDA = 4 };
    enum : int32_t { OCUPADO_RUTA = 1, OCUPADO_TORRETA = 2 };
    // The vehicle's events: fire at a point, stop firing, gear of the route, driver in.
    static constexpr int32_t kEventoDispara = 11;
    static constexpr int32_t kEventoSueltaDisparo = 12;
    static constexpr int32_t kEventoRuta = 19;
    static constexpr int32_t kEventoArranca = 20;
    static constexpr int32_t kMarchaParada = 3;
    static constexpr int32_t kMensajeEventoMision = 50;

    RecPatrullaRail() = default;
    ~RecPatrullaRail() { Release(); }
    RecPatrullaRail(const RecPatrullaRail&) = delete;
    RecPatrullaRail& operator=(const RecPatrullaRail&) = delete;

    // The RECPATRULLA_RAIL entry (found in the node, or the node itself): NO_MARCHA_ATRAS and
    // the routes. 0 and ready (stopped), or 1 and failed.
    int Init(const NodoMsb* nodo);
    void Release();
    // Also makes the vehicle's driver hear the mission events the routes wait for.
    void SetVehiculo(Bicho* v);
    void SetSeguidor(RutaNodos* r) { rutaRed = r; }
    void ClearSeguidor() { rutaRed = nullptr; }
    void SetTorreta(TorretaRail* t) { torreta = t; }
    void ClearTorreta() { torreta = nullptr; }

    void Arranca();
    void Update();
    void OnMensaje(int32_t mensaje, intptr_t valor);
    void Detener();
    void Reanudar();
    // The named route from its first order; 0, or 1 when unknown.
    int SetPosicion(const char* nombre);

    int32_t GetEstado() const { return estado; }
    RutasRail* GetRutas() const { return rutas.get(); }

    // Loaded byte; when loaded state, result, busy flags, vehicle, the routes behind a presence
    // word, stopped byte, wait counter, fire-pending byte, fire position, event-arrived byte,
    // reverse word and awaited event. The network route and the turret are the driver's.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t estado = SIN_ESTADO;
    int32_t resultado = 0;
    int32_t ocupado = 0;
    Bicho* vehiculo = nullptr;
    RutaNodos* rutaRed = nullptr;
    std::unique_ptr<RutasRail> rutas;
    uint8_t detenida = 0;
    int32_t espera = 0;
    TorretaRail* torreta = nullptr;
    uint8_t disparoPendiente = 0;
    float posDisparo[3] = {};
    uint8_t eventoLlegado = 0;
    int32_t marchaAtras = 1;
    int32_t eventoEsperado = 0;

private:
    // Starts the current order, going on while orders start nothing that lasts.
    void EjecutaOrden();
    void SiguienteOrden();
    void Termina();
    void AvisaRuta(int32_t marcha);
    void EnviaArranque();
    void Apunta(const EscalaRail& e);
    bool DisparoVehiculo() const;
};
