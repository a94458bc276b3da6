// Destruction event scripts: timed sequences of world changes (destructions, scene objects,
// background substitutions, explosions, mission events, a held camera) started by a four-character
// key and run once per world tick until their last event is gone.
#pragma once

#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>
#include <vector>

class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

// Camera-shake offsets in -4..4, filled from a generator seeded by name when a section is read.
class TablaTembleque {
public:
    static constexpr int32_t kNumValores = 256;
    static void Llena(Aleatorio& aleatorio);
    static int32_t Get(uint32_t i) { return valores[i % kNumValores]; }

private:
    static int32_t valores[kNumValores];
};

enum TipoEventoDestruccion : int32_t {
    EV_DESTRUCCION_LOGICA = 0,
    EV_DESTRUCCION_GRAFICA = 1,
    EV_DESTRUCCION_MAPA = 2,
    EV_SUSTITUCION_YUV = 3,
    EV_CREA_EXPLOSION = 4,
    EV_LANZA_EVENTO_INTENDENCIA = 5,
    EV_FIJAR_CAMARA = 6,
    EV_NUM_TIPOS = 7
};

// One event of any kind; the fields a kind does not use stay 0.
struct EventoDestruccion {
    int32_t tipo = 0;
    uint32_t tick = 0;
    uint32_t duracion = 0;
    int32_t escenario = 0;
    int32_t clave = 0;
    int32_t objeto = 0;
    uint8_t activar = 0;
    float posicion[3] = {};
    uint8_t conSonido = 0;
    PoligonoSuelo* poligono = nullptr;
    float posCamara[3] = {};
    int32_t indiceCamara = 0;
    float zoom = 0;
    uint8_t tembleque = 0;

    // The 41 bytes from the kind to the sound flag, the polygon, the 21 camera bytes. 0 or 1.
    int Serializa(int grabar, StreamGrabacion* s);
};

struct ScriptDestruccion {
    int32_t clave = 0;
    uint32_t ticks = 0;
    uint8_t activo = 0;
    uint8_t terminado = 0;
    std::vector<std::unique_ptr<EventoDestruccion>> eventos;

    // One tick: every due event runs, those past their duration go; then the tick count moves on.
    void Ejecuta();
};

// The kind of a TIPO name, without regard to case; -1 for none.
int32_t GetTipoEvento(const char* nombre);
// An event from its block; null for a missing or unknown TIPO.
std::unique_ptr<EventoDestruccion> CreaEvento(const NodoMsb* nodo);
// Reads the event's keys from the node, or carries the event out without one.
void EvDestruccionLogica(EventoDestruccion* e, const NodoMsb* nodo);
void EvDestruccionGrafica(EventoDestruccion* e, const NodoMsb* nodo);
void EvDestruccionMapa(EventoDestruccion* e, const NodoMsb* nodo);
void EvSustitucionYuv(EventoDestruccion* e, const NodoMsb* nodo);
void EvCreaExplosion(EventoDestruccion* e, const NodoMsb* nodo);
void EvLanzaEventoIntendencia(EventoDestruccion* e, const NodoMsb* nodo);
void EvFijarCamara(EventoDestruccion* e, const NodoMsb* nodo);

class GestorScriptsDestruccion {
public:
    static constexpr int32_t kMaxScripts = 4096;
    static constexpr int32_t kMaxEventos = 4096;

    // Reads the section (an earlier load is dropped), fills the shake table. 0.
    int Load(const NodoMsb* seccion);
    int Init() { return 0; }
    int Reset() { return 0; }
    // Starts every script with the key from its first tick.
    void Lanza(int32_t clave);
    // Runs the active scripts; a finished one is deleted.
    void Update();
    void Actualiza() { Update(); }
    // Deletes every script and clears cargado.
    void Vacia();
    void Libera() { scripts.clear(); }
    // cargado; when set the scripts with their events and the generator. 0, or 1 on failure (a
    // failed load empties the manager).
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    uint8_t cargado = 0;
    Aleatorio aleatorio;
    std::vector<std::unique_ptr<ScriptDestruccion>> scripts;
};
