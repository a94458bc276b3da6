// Stand-in for the map's managers that the world creates, reads and ticks until they are built:
// each reads nothing, answers success and does nothing on its tick.
#pragma once

#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <vector>

class NodoMsb;

class GestorMapaProvisional {
public:
    virtual ~GestorMapaProvisional() = default;
    int Load(const NodoMsb*) { return 0; }
    int Init() { return 0; }
    int Reset() { return 0; }
    void Actualiza() {}
    // The block in the world's saved game: the active byte, always clear while the manager holds
    // nothing; a set one cannot be restored and fails the load.
    int SerializaEnMundo(int grabar, StreamGrabacion* s) {
        uint8_t activo = 0;
        s->SerializaUint8(grabar, activo);
        if (!grabar && !s->HayError() && activo) s->MarcaError("saved manager state that cannot be restored");
        return s->HayError() ? 1 : 0;
    }
};

class TransfersHermanos : public GestorMapaProvisional {}; // sibling transfers
// Per-scenario masks, noises and effects. Stand-in: every scenario's kind mask holds every kind and
// its hearing flag is set, so the tests answer from the entity's own masks and senses.
class Bicho;
class TablaEscenarios : public GestorMapaProvisional {
public:
    // The entity's vision is on and its kinds meet those of its scenario.
    static bool TestMascaraBicho(const Bicho* b);
    // The listener (the entity on a floor polygon, else what it occupies) has a polygon and its
    // hearing on: the listener's scenario's hearing flag; else 0.
    static uint8_t TestEscenarioBicho(const Bicho* b, const Bicho** oyente);
};

#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/ObjetosMundo/CreadorTramosPared.h"
#include "Juego/Criaturas/ListaCarceles.h"
#include "Juego/Criaturas/ListaLineasVision.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/ObjetosMundo/GestorDestrozos.h"
#include "Juego/ObjetosMundo/GestorScriptsDestruccion.h"
#include "Juego/ObjetosMundo/GestorGruposScript.h"
#include "Juego/ObjetosMundo/GestorParedesRompibles.h"
#include "Juego/ObjetosMundo/GestorParticulas.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/ListasEscenario.h"
#include "Juego/ObjetosMundo/ListasMundo.h"
#include "Juego/ObjetosMundo/GestorPuntosHuida.h"
#include "Juego/ObjetosMundo/GestorTestigos.h"
#include "Juego/ObjetosMundo/IndicadorVista.h"
#include "Juego/ObjetosMundo/ListaGranadas.h"
#include "Juego/ObjetosMundo/PaseBichos.h"
#include "Juego/Soldados/PaseVision.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"

#include <memory>

// The managers the world's mission reader creates, each null until its step runs.
struct GestoresMapa {
    std::unique_ptr<GestorPuertas> puertas;
    std::unique_ptr<GestorActivaciones> activaciones;
    std::unique_ptr<ListaMundoA> listaA;
    std::unique_ptr<ListaMundoB> listaB;
    std::unique_ptr<ListaMundoC> listaC;
    std::unique_ptr<CreadorTramosPared> tramosPared;
    std::unique_ptr<GestorAtropellos> atropellos;
    std::unique_ptr<ListaCarceles> carceles;
    std::unique_ptr<GestorPuntosHuida> puntosHuida;
    std::unique_ptr<BancoPosiciones> bancoPosiciones;
    std::unique_ptr<GestorGruposScript> gruposScript;
    std::unique_ptr<GestorParticulas> particulas;
    std::unique_ptr<ZonasAlarmaDinamicas> zonasAlarma;
    std::unique_ptr<ListaGranadas> granadas;
    std::unique_ptr<GestorDestrozosLogicos> destrozosLogicos;
    std::unique_ptr<GestorDestrozosGraficos> destrozosGraficos;
    std::unique_ptr<GestorParedesRompibles> paredesRompibles;
    std::unique_ptr<GestorScriptsDestruccion> eventosDestruccion;
    std::unique_ptr<GestorAutoTransfers> autoTransfers;
    std::unique_ptr<GestorTestigos> testigos;
    std::unique_ptr<PaseBichos> pase;
    // Holds no saved state: made by the mission reader and again by a restore.
    std::unique_ptr<PaseVision> paseVision;
    std::unique_ptr<ListasEscenario> listasEscenario;
    std::unique_ptr<TablaEscenarios> tablaEscenarios;
    std::unique_ptr<IndicadorVista> indicadorVista;
    std::unique_ptr<ListaLineasVision> lineasVision;
};
