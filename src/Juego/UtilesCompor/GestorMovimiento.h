// The movement manager: runs one order at a time as a sequence of named steps (PasosMovimiento)
// that ask the path tool, the motor and the logical posture to do one thing each and wait for it.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/UtilesCompor/Aproximador.h"

#include <cstdint>
#include <vector>

class Bicho;
class Disparador;
class MovimientoPatrullaje;
class NodoMsb;
class PathTool;
class PoligonoSuelo;
class Ruta;
class StreamGrabacion;
class Transfer;
struct PasosMovimiento;
struct Ruido;

class GestorMovimiento {
public:
    // Status values of GetEstado: 1 running, 2 done, 3 idle, 4 failed, 5 waiting.
    enum Estado : int32_t { EN_CURSO = 1, HECHO = 2, PARADO = 3, FALLIDO = 4, ESPERANDO = 5 };

    // Bits of the status word; the low byte is the step index.
    static constexpr uint32_t kMascaraPaso = 0xff;
    static constexpr uint32_t kAnimacionPropia = 0x200000;
    static constexpr uint32_t kPatrullando = 0x400000;
    static constexpr uint32_t kSaliendoFST = 0x800000;
    static constexpr uint32_t kEsperando = 0x10000000;
    static constexpr uint32_t kFallido = 0x20000000;
    static constexpr uint32_t kHecho = 0x40000000;
    static constexpr uint32_t kEnCurso = 0x80000000;

    // Order kinds.
    enum : int32_t {
        ORDEN_NULA = 0,
        ORDEN_STOP = 1,
        ORDEN_IR_A_POS = 2,
        ORDEN_IR_A_POS_Y_GIRAR = 3,
        ORDEN_SALIR_DEL_AGUA = 4,
        ORDEN_ENTRAR_EN_AGUA = 5,
        ORDEN_IR_A_BICHO = 6,
        ORDEN_SEGUIR_RUTA = 7,
        ORDEN_IR_A_POSICION = 8,
        ORDEN_USAR_POSICION = 9,
        ORDEN_USAR_POSICION_YA = 10,
        ORDEN_DEJAR_POSICION = 11,
        ORDEN_GIRAR = 12,
        ORDEN_GIRAR_RELATIVO = 13,
        ORDEN_GIRAR_EN_HABITACULO = 14,
        ORDEN_POSTURA = 15,
        ORDEN_POSTURA_YA = 16,
        ORDEN_IR_Y_ENCARAR = 17,
        ORDEN_FRENAR_CAMINO = 18,
        ORDEN_FRENAR_APROXIMACION = 19,
        ORDEN_ESPERAR = 20,
        ORDEN_SEGUIR_BICHO = 21,
        ORDEN_SUMERGIRSE = 22,
        ORDEN_EMERGER = 23,
        kNumOrdenes = 24,
    };

    // The movement kind and capability flags most callers pass.
    static constexpr int32_t kTipoMovimientoDefecto = 7;
    static constexpr int32_t kFlagsMovimientoDefecto = 75;

    // An order as the player's unit computes it; Ordena turns it into one of the orders below.
    struct OrdenMovimiento {
        int32_t tipo = 0; // 0 none; else the request's number below
        PosMundo destino;
        Bicho* bicho = nullptr;
        uint8_t corriendo = 0;
        int32_t postura = 0;
        int32_t modo = 0;
        uint32_t mascara = 0;
        float distancia = 0;
        uint32_t angulo = 0;
        // The approach kind of a go-to-character request.
        int32_t aproximacion = 0;
        // Above 0 it replaces the walking or running speed of a go-to-point request.
        float velocidad = 0;
        // The map position of a go-to-object request; when null, the one bound to bicho.
        Transfer* posicion = nullptr;
        // A go-to-point-directly request ends facing angulo.
        uint8_t encara = 0;
    };
    enum : int32_t {
        GO_POS = 1,
        GO_POS_DIRECTO,
        GO_BICHO,
        GO_OBJETO,
        GO_BICHO_B,
        GIRA_POS,
        GIRA_ANGULO,
        CAMBIA_POSTURA,
        GIRA_DELTA,
        GIRA_B,
        GIRA_RELATIVO,
        // Through a passage as a waypoint of the route (o.bicho).
        GO_RUTA,
    };

    GestorMovimiento() = default;
    GestorMovimiento(const GestorMovimiento&) = delete;
    GestorMovimiento& operator=(const GestorMovimiento&) = delete;
    // The caller-facing operations stay virtual so that a behaviour's tests can put a double in.
    virtual ~GestorMovimiento();

    // Life cycle.
    int Init(NodoMsb* nodo);
    int SetBicho(Bicho* b);
    int SetDisparador(Disparador* d);
    void ClearBicho();
    void Reset();
    void LiberaPartes();
    virtual void Release();

    void Update();

    // The saved block, its path tool and patrol record inside. A manager never set up saves one
    // byte 0. A load that does not hold (passage count, order kind, step index, path tool, patrol)
    // returns 1 and leaves the manager without parts and not set up. 0 or 1.
    int Serializa(int grabar, StreamGrabacion* s);

    // Orders: 1 when the order failed within the call, else 0 (the turns and postures give the
    // status word).
    virtual int GoToPos(const PosMundo& p, float velocidad, uint8_t corriendo, int32_t estadoLogico,
                        uint8_t opcionCamino, int32_t tipoMovimiento, int32_t flagsMovimiento);
    virtual int GoToPosYGirar(const PosMundo& p, float velocidad, uint8_t corriendo, int32_t estadoLogico,
                              uint8_t opcionCamino, int32_t tipoMovimiento, int32_t flagsMovimiento);
    int GoToPosYEncarar(const PosMundo& p, uint32_t angulo, float velocidad, uint8_t corriendo, int32_t estadoLogico,
                        uint8_t opcionCamino, int32_t tipoMovimiento, int32_t flagsMovimiento);
    // Swims to a place to stand, climbs out, then goes to the point (kind 4); goes to a water entry,
    // dives in, then goes to the point (kind 5).
    int GoToPosSaliendoDelAgua(const PosMundo& p, float velocidad, uint8_t corriendo, int32_t estadoLogico,
                               uint8_t opcionCamino, int32_t tipoMovimiento, int32_t flagsMovimiento);
    int GoToPosEntrandoEnAgua(const PosMundo& p, float velocidad, uint8_t corriendo, int32_t estadoLogico,
                              uint8_t opcionCamino, int32_t tipoMovimiento, int32_t flagsMovimiento);
    // Goes through the passages of the list one after the other (approach kind 2); the list starts
    // with the given one.
    int SeguirRuta(Bicho* paso, float velocidad, uint8_t corriendo, int32_t estadoLogico, uint8_t opcionCamino,
                   int32_t tipoMovimiento, int32_t flagsMovimiento);
    // Appends a passage to a running order 7; 1 when the current order has failed, else 0.
    int AddWaypoint(Bicho* paso);
    // Follows 25 units behind the target's back; never ends by itself.
    int SeguirBicho(Bicho* objetivo, int32_t tipoMovimiento, int32_t flagsMovimiento);
    virtual int GoToBicho(Bicho* objetivo, float velocidad, uint8_t corriendo, int32_t estadoLogico,
                          int32_t aproximacion, int32_t tipoMovimiento, int32_t flagsMovimiento);
    // Map positions: taken up after walking there (kind 8, or 9 when the owner already stands
    // exactly on its point), where the owner stands (9), or at once without an animation (10).
    // The position's heading is kept within 35 degrees of its window's or door's back.
    virtual int GoToObjeto(Transfer* p, float velocidad, uint8_t corriendo, int32_t estadoLogico,
                           int32_t tipoMovimiento, int32_t flagsMovimiento);
    int UsarObjeto(Transfer* p);
    int UsarObjetoB(Transfer* p);
    virtual uint32_t GirarA(uint32_t angulo, int32_t modo = 0);
    // The turns relative to the facing (on foot, inside a compartment, leaving a window) go
    // through Ordena, like the unit's requests.
    uint32_t GirarDelta(uint32_t angulo);
    void GirarRelativo(uint32_t angulo);
    void GirarB(uint32_t angulo);
    virtual uint32_t GirarHaciaPos(const float punto[3], int32_t modo = 0);
    virtual uint32_t CambiarPostura(int32_t estadoLogico, Bicho* objeto);
    uint32_t CambiarPosturaB(int32_t estadoLogico, Bicho* objeto);
    int Esperar(int32_t ticks);
    int Sumergirse();
    int Emerger();

    // Stopping and interrupting.
    virtual void Stop();
    // The same, but a patrol stays the manager's, suspended where the owner stands: the next
    // Reanuda takes it up again from there.
    virtual void StopConPatrulla();
    virtual void AbortaOrden();
    void Pausa();
    void Reanuda();
    // The player's unit interrupts with a pause.
    virtual void Interrumpir() { Pausa(); }

    // The patrol: started on the default route (0, or 1 without a route), its cursor put back at
    // the default route's start, a route chosen, resumed through its return point, and the
    // capability flags and movement kind of its orders.
    int IniciaPatrulla();
    int ResetPatrulla();
    int SetRutaPatrulla(Ruta* ruta);
    // The patrol bank's route bound to the entity; 0 found, 1 without a patrol or such a route.
    int SetRutaPatrullaDe(const Bicho* b);
    // The route for the patrol record, paused where the owner stands (no return point): resuming
    // starts it from there. 1 without a patrol record or when the route has no marked step.
    int SetPatrullaDestinoYPausa(Ruta* ruta);
    // A patrol record with an empty bank of its own, for an owner whose definition gives none;
    // 0 when it has one after the call.
    int CreaPatrulla();
    virtual void ReanudaPatrulla();
    // A route event for the patrol record: its route of that name; when the manager is patrolling,
    // the new route starts at once. 1 when the record has no such route.
    int EventoRutaPatrulla(int32_t codigo);
    void SetParamsPatrulla(int32_t flags, int32_t tipoMovimiento);
    bool IsPatrullando() const { return (estado & kPatrullando) != 0; }

    // Path queries without an order.
    virtual float GetDistanciaA(const PosMundo& p, int32_t tipoMovimiento, uint32_t flags) const;
    float GetDistanciaRuta() const;
    // Of "n" positions, the index of the one with the shortest path (the first of equal ones);
    // 1 when none is reachable or there is nothing to choose from, else 0.
    int TestMejorPos(const PosMundo* posiciones, int32_t n, int32_t* indice, float velocidad, uint8_t corriendo,
                     int32_t tipoMovimiento, uint32_t flags);
    // Order GO_POS toward the candidate with the shortest path (o.destino ignored), its index in
    // "elegido" when given; 1 when none is reachable, else the order's result.
    virtual int GoToMejorPos(const PosMundo* posiciones, int32_t n, const OrdenMovimiento& o, int32_t* elegido);
    // The same over a list of at most kMaxMejorPosLista positions; a longer or empty list is refused (1).
    static constexpr int32_t kMaxMejorPosLista = 8;
    int GoToMejorPosLista(const PosMundo* posiciones, int32_t n, const OrdenMovimiento& o, int32_t* elegido);
    // Order GO_POS toward the nearer of two positions, or the other when the nearer has no path
    // (o.destino ignored), its index (0 or 1) in "elegido" when given; 1 when neither has one.
    int GoToMejorDeDosPos(const PosMundo& a, const PosMundo& b, const OrdenMovimiento& o, int32_t* elegido);
    void SetOpcionesRuta(int32_t o) { opcionesRuta = o; }

    // Queries.
    virtual int32_t GetEstado() const;
    int32_t GetEstadoB() const { return GetEstado(); }
    uint32_t GetPalabraEstado() const { return estado; }
    int32_t GetTipoOrden() const { return tipoOrden; }
    int32_t GetTipoMovimiento() const { return tipoMovimiento; }
    int32_t GetFlagsMovimiento() const { return flagsMovimiento; }
    const PosMundo& GetDestino() const { return destino; }
    int32_t GetIndicePaso() const { return int32_t(estado & kMascaraPaso); }
    // The catalogue number of the current step; 0 (Nula) past the table.
    int32_t GetPasoActual() const;
    virtual bool IsEsperandoPostura() const;
    virtual bool IsEsperandoMotor() const;
    bool IsInterrumpible() const;
    bool IsListo() const { return listo != 0; }
    PathTool* GetPathTool() const { return pathTool; }
    MovimientoPatrullaje* GetPatrulla() const { return patrulla; }
    // A patrol record whose bank holds a route.
    bool TienePatrulla() const;
    const Aproximador& GetAproximador() const { return aproximador; }
    const std::vector<Bicho*>& GetPasosRuta() const { return pasosRuta; }
    // The target of orders 6 and 21, the passage of order 7.
    static Bicho* ObjetivoDe(const GestorMovimiento& g);

    // The map position of the world's bank bound to the entity (its window, door or object); null
    // when none.
    static Transfer* FindPosicionDe(const Bicho* b);
    // The heading kept within 35 degrees either side of the back of something facing "frente".
    static uint32_t LimitaAEspaldas(uint32_t rumbo, uint32_t frente);

    // The posture request; true when accepted.
    bool PideEstadoLogico(int32_t estadoNuevo, Bicho* objeto);

    Ruido* GetRuidoPasos() const { return ruidoPasos; }
    float GetRadioRuido() const { return radioRuido; }

    // The player's unit's requests, started once the manager is set up with an owner (else only
    // kept): a go-to-object walks to and takes up the map position bound to the object (refused
    // without one), the second go-to-character follows the character. 0 taken, 1 failed at once.
    virtual int Ordena(const OrdenMovimiento& o);

    Bicho* bicho = nullptr;
    OrdenMovimiento ultima;
    uint8_t silencioso = 0;

private:
    friend struct PasosMovimiento;
    friend struct PasosMovimientoImpl;

    int Gira(int32_t tipo, uint32_t angulo);
    uint32_t OrdenGiro(int32_t tipo, uint32_t angulo, int32_t modo);
    void PreparaOrden();
    void IniciaOrden(int32_t tipo);
    // Reset of the explicit animation, the object in use forgotten, passages emptied, kind started.
    void CambiaAOrden(int32_t tipo);
    void ResetAnimacionPropia();
    void OlvidaObjetoEnUso();
    uint32_t EjecutaPasos();
    // The footstep noise's radius for the owner as it moves now (-1 none, 0 a state without a
    // noise kind) and its kind.
    float RadioRuidoPasos(int32_t* clave) const;
    // Started, ended or moved with the owner, once per tick.
    void ActualizaRuidoPasos();
    void QuitaRuidoPasos();
    int ResultadoInicio() const;
    void GuardaDestino(const PosMundo& p, float velocidad, uint8_t corriendo, int32_t estado, uint8_t opcion,
                       int32_t tipoMov, int32_t flagsMov);
    // The go-to orders that differ only by their kind.
    // The map position's point, heading, posture and related object stored for orders 8 to 10.
    void GuardaPosicion(Transfer* p);
    int IrAPosicion(int32_t orden, Transfer* p);
    int IrAPosConOrden(int32_t orden, const PosMundo& p, float vel, uint8_t corre, int32_t est, uint8_t opcion,
                       int32_t tipoMov, int32_t flagsMov);

    PathTool* pathTool = nullptr;
    MovimientoPatrullaje* patrulla = nullptr;
    Disparador* disparador = nullptr;
    Aproximador aproximador;
    // The continuous footstep noise; radioRuido is its radius.
    Ruido* ruidoPasos = nullptr;
    std::vector<Bicho*> pasosRuta;
    uint32_t estado = 0;
    int32_t tipoOrden = 0;
    float radioRuido = 0;
    int32_t opcionesRuta = 0;
    uint8_t listo = 0;
    uint8_t reservado = 0;
    RefSegura objetivo;
    Bicho* objetoEstado = nullptr;
    // The map position of orders 8 to 10.
    Transfer* posicion = nullptr;
    int32_t tipoMovimiento = 0;
    int32_t flagsMovimiento = 0;
    int32_t modoGiro = 0;
    PosMundo destino;
    uint32_t angulo = 0;
    float velocidad = 0;
    int32_t estadoLogico = 0;
    uint8_t corriendo = 0;
    uint8_t opcionCamino = 0;
    int32_t modoAproximacion = 0;
    PoligonoSuelo* sectorReservado = nullptr;
    int32_t datoReservado = 0;
    int32_t contador = 0;
    int32_t animSecuencia = -1;
};
