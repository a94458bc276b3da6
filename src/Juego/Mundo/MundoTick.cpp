// The world's logic tick in its fixed order, the visibility re-check and the per-frame draw hooks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/TablaTrazasHuesos.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sonidos/AmbientesEscenarios.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "Sonido/GestorEventosInput.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// The state flag of a dead character.
constexpr uint32_t kFlagOcupanteMuerto = 0x1;

// Stamps of the second grids' refills, never given twice in a run.
std::atomic<uint64_t> g_SelloRejillas{0};

// Re-test requests of the FLAS and FLAE groups; they outlive a mission.
uint8_t recomprobarFlas = 0;
uint8_t recomprobarFlae = 0;

// Walks the members of a queued list under its locks: additions and removals asked meanwhile wait
// in its queue.
template <class T, class F> void Recorre(ListaDiferida<T*>& lista, F f) {
    lista.recorridos++;
    for (IteradorLista<T*> it(lista.miembros); !it.IsFin(); it.Next()) f(it.Get());
    lista.recorridos--;
}

constexpr const char* kNombresAliados[9] = {
    nullptr,
    "IdAliado::ID_COMANDO",
    "IdAliado::ID_FRANCOTIRADOR",
    "IdAliado::ID_CONDUCTOR",
    "IdAliado::ID_ARTIFICIERO",
    "IdAliado::ID_ESPIA",
    "IdAliado::ID_LANCHERO",
    "IdAliado::ID_RAVEVUR",
    "IdAliado::ID_RATERO",
};

} // namespace

void Mundo::Actualiza() {
    GestoresMapa* g = gestoresMapa;
    tickJuego++;
    if (g && g->mascaras) g->mascaras->Update(categorias[2].miembros); // VISI
    MarcaEscenariosEnVisores(escenariosMostrados);
    if (gestorEscenarios) gestorEscenarios->ActualizaVisibles();
    if (g && g->zonasAlarma) g->zonasAlarma->Update();
    if (g && g->granadas) g->granadas->Actualiza();
    if (gestorEscenarios) gestorEscenarios->Actualiza();
    if (gestorRuidos) gestorRuidos->Update();
    ActualizaRuidosEscenarios();
    if (gestorSndFis) {
        gestorSndFis->SetTick(tickJuego);
        gestorSndFis->Update();
    }
    if (g && g->rastros) g->rastros->Update();
    for (Cable* c : cables) c->Actualiza();
    ActualizaZonasOcupadas();
    for (LuzDinamica* l : luces) l->Actualiza();
    if (g_VistaCompartida.IsActiva()) g_VistaCompartida.Update();
    RellenaRejillasBichos();
    RecogeIluminados();
    Recorre(categorias[6], [](Bicho* b) { b->Actualiza(); }); // EJEC
    g_VistaCompartida.UpdateVisibles();
    if (g && g->listasEscenario) g->listasEscenario->Actualiza();
    for (IteradorLista<Ente*> it(entes); !it.IsFin(); it.Next())
        if (it.Get()->flags & FL_ENTE_ACTIVO) it.Get()->Actualiza();
    ActualizaEfectos();
    ActualizaProyectiles();
    ActualizaSalpicaduras();
    if (g && g->gruposScript) g->gruposScript->Actualiza();
    if (g && g->particulas) g->particulas->Update();
    if (mision) mision->Update();
    if (ambientes) ambientes->Update();
    VaciaZonasPuerta();
    if (g && g->paredesRompibles) g->paredesRompibles->Actualiza();
    if (g && g->eventosDestruccion) g->eventosDestruccion->Actualiza();
    // The run-over pass applies the pending polygon changes; without it they are applied here.
    if (g && g->atropellos)
        g->atropellos->Update();
    else
        AplicaCambiosPoligono();
    // The door zones' part of the run-over pass.
    LlenaZonasPuerta();
    ActualizaExplosiones();
    eventos.Swap();
    if (g && g->indicadorVista) {
        if (g->testigos) g->testigos->Actualiza();
        if (g->testigos && g->testigos->GetActual() && g->pase) g->pase->Init(g->testigos->GetActual(), 1);
        if (g_Opciones && g_Opciones->permiteVistasAlemanes) {
            g->indicadorVista->SetBicho(g->pase ? g->pase->GetBicho() : nullptr);
            g->indicadorVista->Update();
        }
    }
    InsertaDummiesEnMundo();
    ActualizaDetectoresExplosion();
    if (mapaInvasion) mapaInvasion->Actualiza();
    ActualizaChuminadas();
    if (g) ActualizaVistasAlemanes(g->paseVision.get(), alemanes, g->lineasVision.get());
    if (g && g->lineasVision) g->lineasVision->Actualiza();
    BorraBichosPendientes();
    BorraEntesPendientes();
    AplicaColas();
    // After the tick's list changes, so that the occupancy left for the next tick is the one a
    // restored game rebuilds from scratch.
    ActualizaTramosPared();
    ActualizaVisibilidad(false);

    if (g_GestorEventosInput && g_GestorEventosInput->IsLogActivo()) {
        for (int32_t i = 1; i <= 8; i++) {
            const Bicho* b = GetBichoComando(i);
            if (!b) continue;
            char linea[128];
            std::snprintf(linea, sizeof linea, "%25s %5.2f %5.2f %5.2f\r\n", kNombresAliados[i], double(b->pos[0]),
                          double(b->pos[1]), double(b->pos[2]));
            g_GestorEventosInput->EscribeLog(linea);
        }
    }
}

void Mundo::ActualizaTramosPared() {
    if (!gestoresMapa || !gestoresMapa->tramosPared) return;
    std::vector<Bicho*>& lista = gestoresMapa->tramosPared->GetListaBichos();
    lista.clear();
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next())
        if (!(it.Get()->listasMundo & LISTA_ESQU) && !(it.Get()->flagsEstado & kFlagOcupanteMuerto))
            lista.push_back(it.Get());
    // The special volumes built as fixed wall segments, in the list's order: a sector door's
    // leaves, and a sliding door's while they slide.
    std::vector<VolumenEspecial*>& volumenes = gestoresMapa->tramosPared->GetListaObjetos();
    volumenes.clear();
    for (IteradorLista<VolumenEspecial*> it(volumenesEspeciales); !it.IsFin(); it.Next())
        if (it.Get() && (it.Get()->flags & VolumenEspecial::kEnEventos)) volumenes.push_back(it.Get());
    gestoresMapa->tramosPared->Update(lista, volumenes);
}

void Mundo::CambiaOcupanteMuerto(Bicho* b) {
    if (!b || !gestoresMapa || !gestoresMapa->tramosPared || (b->listasMundo & LISTA_ESQU)) return;
    if (b->flagsEstado & kFlagOcupanteMuerto)
        gestoresMapa->tramosPared->QuitaBicho(b);
    else
        gestoresMapa->tramosPared->AddBicho(b);
}

// Every sector's second character grid holds this tick's characters standing on a polygon and
// its active dummies.
void Mundo::RellenaRejillasBichos() {
    const int32_t n = tablaSectores ? tablaSectores->GetNumSectores() : 0;
    for (int32_t i = 0; i < n; i++)
        if (Sector* s = GetSector(uint32_t(i))) s->rejillasBichos[1].Vacia();
    // Two stamps: listed by the grid, then listed by the grid and by the world's list.
    const uint64_t listado = g_SelloRejillas += 2;
    Recorre(categorias[2], [listado](Bicho* b) { // VISI
        Sector* s = b->poligono ? b->poligono->GetSector() : nullptr;
        if (s && s->rejillasBichos[1].AddBicho(b)) b->selloRejilla = listado - 1;
    });
    Recorre(dummiesActivos, [this](Dummy* d) {
        Sector* s = d->poligono ? d->poligono->GetSector() : nullptr;
        if (s) d->EntraEnRejilla(s->rejillasBichos[1], tickJuego);
    });
    fueraDeRejillas.clear();
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        // Only those with a collision volume: a volume comes with a character's reading, and a
        // character read anew changes the world's list.
        if (b->selloRejilla == listado - 1 || b->selloRejilla == listado)
            b->selloRejilla = listado;
        else if (b->volumen)
            fueraDeRejillas.push_back(b);
    }
    selloRejillas = listado;
    cambiosRejillas = bichos.miembros.GetCambios();
    rejillasLlenas = true;
}

void Mundo::InsertaDummiesEnMundo() {
    Recorre(dummiesActivos, [](Dummy* d) { d->InsertaEnMundo(); });
}

// Per scenario: 2 everywhere while a continuous noise runs, else 1 where a noise lies.
void Mundo::ActualizaRuidosEscenarios() {
    if (!gestoresMapa || !gestoresMapa->ruidos) return;
    static const std::vector<Ruido*> ninguno;
    gestoresMapa->ruidos->UpdateRuidos(gestorRuidos ? gestorRuidos->GetActivos() : ninguno);
}

void Mundo::ActualizaVisibilidad(bool forzar) {
    // The game screen's highlight bits keep their group re-tested while they are set.
    int32_t marcado = -1;
    const uint32_t estadoPantalla = GetEstadoPantalla(marcado);
    auto Grupo = [&](uint8_t& bandera, ListaDiferida<Bicho*>& lista, uint32_t bits) {
        if (!bandera && !(estadoPantalla & bits) && !forzar) return;
        bandera = 0;
        // A character with a flash running is stepped by the flashing list below.
        Recorre(lista, [&](Bicho* b) {
            if (b->flagsFlash == 0 && b->UpdateVisibilidad()) bandera = 1;
        });
    };
    Grupo(recomprobarFlas, categorias[7], 0x3);
    Grupo(recomprobarFlae, categorias[8], 0xC);
    // The flashing list keeps a character while its flash runs, shown or not.
    Recorre(flash, [&](Bicho* b) {
        if (!b->UpdateVisibilidad() && b->flagsFlash == 0) QuitaBichoFlash(b);
    });
}

void Mundo::PideRecomprobacionVisibilidad() { recomprobarFlas = recomprobarFlae = 1; }

int Mundo::SerializaRecomprobaciones(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    uint8_t flas = recomprobarFlas, flae = recomprobarFlae;
    s->SerializaUint8(grabar, flas);
    s->SerializaUint8(grabar, flae);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    if (flas > 1 || flae > 1) {
        s->MarcaError("saved highlight re-test request out of range");
        return 1;
    }
    recomprobarFlas = flas, recomprobarFlae = flae;
    return 0;
}

void Mundo::MarcaEscenariosEnVisores(std::vector<uint8_t>& marcas) const {
    std::fill(marcas.begin(), marcas.end(), uint8_t(0));
    if (gestorEscenarios && gestorEscenarios->fuenteVisibles)
        gestorEscenarios->fuenteVisibles->MarcaMostrados(*gestorEscenarios, marcas);
}

void Mundo::PreparaDibujo() {
    TablaTrazasHuesos::Clear();
    if (!gestorEscenarios) return;
    gestorEscenarios->InicioDibujo();
    // What the frame shows stands where the world last put it, ticked or not.
    auto Mostrado = [this](int32_t i) {
        const Escenario* e = gestorEscenarios->GetEscenario(i);
        return e && e->estadoGraficos[Escenario::GR_VISTO2];
    };
    Recorre(animados, [&](Bicho* b) {
        if (Mostrado(b->escenario)) b->UpdatePosGrafico();
    });
    Recorre(dummiesActivos, [&](Dummy* d) {
        if (Mostrado(d->GetEscenario())) d->UpdateGrafico();
    });
    if (gestoresMapa && gestoresMapa->paredesRompibles) gestoresMapa->paredesRompibles->Coloca();
    gestorEscenarios->PreparaDibujo();
}

void Mundo::TerminaDibujo() {
    if (gestorEscenarios) gestorEscenarios->TerminaDibujo();
}

void Mundo::SetModoGestorEscenarios(uint8_t modo) {
    modoGestorEscenarios = modo;
    if (gestorEscenarios) gestorEscenarios->SetRefrescoObjetos(modo);
}
