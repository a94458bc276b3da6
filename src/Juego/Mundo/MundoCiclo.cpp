// The life of a mission's world: its fields before a read, the map's preparation after it, the
// preparation after a restore and the release of everything it owns.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorAccion.h"
#include "Juego/Caminos/EstadoAccionCamino.h"
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Criaturas/TablasChusma.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/AliadosEscenario.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/Mundo/TablasNombres.h"
#include "Juego/ObjetosMundo/GestorParedesRompibles.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ParedGolpeableDesc.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/AmbientesEscenarios.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/AreaValla.h"

namespace {

template <class T> void Borra(T*& p) {
    delete p;
    p = nullptr;
}

template <class T> void BorraTodos(std::vector<T*>& v) {
    for (T* e : v) delete e;
    v.clear();
}

constexpr uint32_t kColoresDefecto[6] = {4547, 4353, 0, 20865, 14659, 0};

} // namespace

void Mundo::Reset() {
    tickJuego = 0;
    rejillasLlenas = false;
    estampaColision = 0;
    circulosHuida.clear();
    cargado = 0;
    rutaMision[0] = '\0';
    seccionFallida[0] = '\0';
    modoLuz = 0;
    tonoHuellas = TONO_NINGUNO;
    colorColorize[0] = colorColorize[1] = colorColorize[2] = 0;
    enCombate = 0;
    anguloInteresantes = 0;
    for (int i = 0; i < 6; i++) coloresVista[i] = kColoresDefecto[i];
    marcaFachadas = marcaBichos = 1;
}

void Mundo::PreparaMapa() {
    AplicaColas();
    CreaPasosVallas();
    CreaAreasVallas();
    CreaMurosEscalables();
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next()) it.Get()->Activa();
    // The highlight groups' flash graphics, now that the figures are made.
    for (uint32_t bit : {LISTA_FLAS, LISTA_FLAE})
        for (IteradorLista<Bicho*> it(GetListaCategoria(bit)->miembros); !it.IsFin(); it.Next())
            it.Get()->UpdateFlash();
    // Facades: pending openings, connections, angles and groups under a new stamp.
    DescFachada::PreparaFachadas(fachadas, marcaFachadas);
    for (Cable* c : cables) c->ResuelveReferencias2();
    ActualizaTramosPared();
    if (gestoresMapa && gestoresMapa->puntosHuida)
        gestoresMapa->puntosHuida->Resuelve(gestoresMapa->bancoPosiciones.get());
    if (gestoresMapa && gestoresMapa->bancoPosiciones) gestoresMapa->bancoPosiciones->Prepara();
    for (int32_t i = 0; i < GetNumEscenarios(); i++)
        if (Escenario* e = GetEscenario(i)) e->ResuelveResonantes();
    if (gestoresMapa && gestoresMapa->carceles) gestoresMapa->carceles->Resuelve();
    for (IteradorLista<Ente*> it(entes); !it.IsFin(); it.Next()) it.Get()->PostInit();
    // Every carrier has its pose now: riders bind their joints to it.
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next())
        if (Animador* a = it.Get()->animador) a->PreparaEnganche();
    // The door changes are applied once, when the map is ready.
    if (gestoresMapa) gestoresMapa->puertas.reset();
    // What the steps above queued (a sleeper lying down leaves VISI and CHOC) takes effect now, as
    // a save made before the first tick applies it: the first tick walks the same lists either way.
    AplicaColas();
}

void Mundo::PreparaRestauracion() {
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next()) it.Get()->PostCargaPartida();
    for (IteradorLista<Ente*> it(entes); !it.IsFin(); it.Next()) it.Get()->PostInit();
    for (Cable* c : cables) c->ResuelveReferencias();
    for (IteradorLista<Dummy*> it(dummies.miembros); !it.IsFin(); it.Next()) it.Get()->UpdateAnimador();
    for (DescFachada* f : fachadas) f->ResuelveConexiones();
    CreaPasosVallas();
    ActualizaTramosPared();
    // The motors take up their owners' restored places once the wall segments stand.
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next())
        if (Motor* m = it.Get()->motor) m->ResincronizaCarga();
    for (IteradorLista<Bicho*> it(obstaculos); !it.IsFin(); it.Next()) AddObstaculoDinamicoGrid(it.Get());
    if (gestoresMapa && gestoresMapa->particulas) gestoresMapa->particulas->Recrea();
    // The groups and then the mission bind their names to the restored creatures; the mission's
    // first-tick pass does not run again.
    if (gestoresMapa && gestoresMapa->gruposScript) gestoresMapa->gruposScript->Start();
    if (mision) mision->Start();
}

void Mundo::VaciaCables() { BorraTodos(cables); }

void Mundo::VaciaFachadas() { BorraTodos(fachadas); }

void Mundo::VaciaAreas() {
    for (Area* a : areas) {
        if (auto* v = dynamic_cast<AreaValla*>(a)) v->LiberaContactos();
        RegistroAreas::Destruye(a);
    }
    areas.clear();
}

void Mundo::VaciaParedesGolpeables() {
    for (ParedGolpeableDesc* p : paredesGolpeables) p->Libera();
    BorraTodos(paredesGolpeables);
}

void Mundo::VaciaListasBichos() {
    for (auto& l : categorias) l.VaciaYAplica();
    flash.VaciaYAplica();
    animados.VaciaYAplica();
    alemanes.VaciaYAplica();
    aliados.VaciaYAplica();
    proximidad.Vacia();
    VaciaAliadosEscenario();
    volumenesEspeciales.Vacia();
    lineasColision.Vacia();
    objetosEventos.clear();
    obstaculos.Vacia();
    obstaculosGrid.Vacia();
    bichosABorrar.Vacia();
}

void Mundo::Vacia() {
    // Whatever holds a scene object (decorative effects and their emitters, effects, projectiles)
    // lets go of it first; characters' animators go with the characters, still before the scenes.
    VaciaChuminadas();
    siguienteIdChuminada = 1;
    BorraEfectos();
    // Broken-wall pieces keep effect objects in their scenario's scene.
    if (gestoresMapa && gestoresMapa->paredesRompibles) gestoresMapa->paredesRompibles->Libera();
    if (gestoresMapa) gestoresMapa->tramosPared.reset();
    if (gestoresMapa && gestoresMapa->particulas) gestoresMapa->particulas->Libera();
    if (gestoresMapa && gestoresMapa->indicadorVista) gestoresMapa->indicadorVista->Release();
    // The sight lines' pieces are objects of their scenarios' scenes.
    if (gestoresMapa && gestoresMapa->lineasVision) gestoresMapa->lineasVision->Destroy();
    if (gestoresMapa && gestoresMapa->testigos) gestoresMapa->testigos->Libera();
    // Every list that points at characters goes before the characters do.
    VaciaListasBichos();
    estadosPuertas.clear();
    cambiosPoligono.clear();
    eventosMundo.clear();
    siguienteEventoMundo = 0;
    lineas.clear();
    BorraBichos();
    generadorNombres.Libera();
    // The entes of a mission come from their registry.
    while (Ente* e = entes.GetPrimero()) {
        entes.PopPrimero();
        RegistroEntes::Destruye(e);
    }
    BorraEntesPendientes();
    eventos.Clear();
    g_VistaCompartida.Release();
    g_TablasChusma.Release();
    VaciaCables();
    VaciaAreas();
    VaciaFachadas();
    VaciaParedesGolpeables();
    BorraDummies();
    BorraDetectoresExplosion();
    BorraFarolas();
    BorraLuces();
    BorraZonasPuerta();
    puntosSalida.clear();
    BorraExplosiones();
    BuscadorCaminos::LiberaNodos();
    BuscadorRed::LiberaNodos();
    BuscadorAccion::LiberaNodos();
    PathTool::LiberaTabla();
    RutaNodos::LiberaTabla();
    EstadoAccionCamino::LiberaTabla();
    Borra(tablaSectores);
    Borra(grafosManiobras);
    Borra(gestorEscenarios);
    Borra(mision);
    Borra(ambientes);
    Borra(gestorRuidos);
    for (auto* l : listasSector) delete l;
    listasSector.clear();
    Borra(mapaInvasion);
    Borra(gestorSndFis);
    Borra(gestoresMapa);
    zonasAviso.Vacia();
    BorraTodos(objetos);
    objetosAliados.clear();
    escenariosMostrados.clear();
    Borra(tablaBichos);
    Borra(tablaEntes);
    cargado = 0;
}

void Mundo::LiberaSiCargado() {
    if (!cargado) return;
    Vacia();
    cargado = 0;
}
