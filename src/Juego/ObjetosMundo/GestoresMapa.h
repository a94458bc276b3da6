// The map's managers the world holds.
#pragma once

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
#include "Juego/ObjetosMundo/ListaRastros.h"
#include "Juego/ObjetosMundo/PaseBichos.h"
#include "Juego/ObjetosMundo/PuntosHuidaDisimulo.h"
#include "Juego/ObjetosMundo/TablaEscenarios.h"
#include "Juego/Soldados/PaseVision.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"
#include "Juego/ObjetosMundo/ZonasPerdidas.h"

#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <memory>
#include <vector>

// The managers the world's mission reader creates, each null until its step runs.
struct GestoresMapa {
    // Members are destroyed in reverse order of declaration, so this manager goes last and
    // lineasVision first; moving a line changes which managers still exist while another one's
    // destructor runs. Each pointer is the sole owner, so the struct can be moved but not copied,
    // and resetting a field leaves dangling whatever plain pointer was taken from it with get().
    std::unique_ptr<GestorPuertas> puertas;
    std::unique_ptr<GestorActivaciones> activaciones;
    std::unique_ptr<ListaMundoA> listaA;
    std::unique_ptr<ListaMundoB> listaB;
    std::unique_ptr<ListaMundoC> listaC;
    std::unique_ptr<CreadorTramosPared> tramosPared;
    std::unique_ptr<GestorAtropellos> atropellos;
    std::unique_ptr<ListaCarceles> carceles;
    std::unique_ptr<GestorPuntosHuida> puntosHuida;
    std::unique_ptr<PuntosHuidaDisimulo> puntosDisimulo;
    std::unique_ptr<ZonasPerdidas> zonasPerdidas;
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
    // Keeps plain pointers to creatures, so one that leaves the world has to pass through Quita
    // before it is freed.
    std::unique_ptr<GestorTestigos> testigos;
    std::unique_ptr<PaseBichos> pase;
    // Holds no saved state: made by the mission reader and again by a restore.
    std::unique_ptr<PaseVision> paseVision;
    std::unique_ptr<ListasEscenario> listasEscenario;
    // The timed traces; the two per-scenario tables.
    std::unique_ptr<ListaRastros> rastros;
    // This table and ruidos have the same type, so the compiler accepts one in place of the other;
    // only the field name keeps them apart.
    std::unique_ptr<TablaEscenarios> mascaras;
    std::unique_ptr<TablaEscenarios> ruidos;
    // Its destructor looks up the scene through g_Mundo to take the drawn pieces out, so at that
    // moment g_Mundo must be null or still able to answer for its scenarios. It also reads the
    // watched character through a plain pointer, so SetBicho(nullptr) or another character has to
    // come before that one is freed.
    std::unique_ptr<IndicadorVista> indicadorVista;
    std::unique_ptr<ListaLineasVision> lineasVision;
};
