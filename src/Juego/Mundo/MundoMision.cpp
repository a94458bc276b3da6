// The world's reading of a mission: the MUNDO sections of the mission and base files in their fixed
// order, the map header (sector files, cables, facades, hittable walls, rails), the characters and
// the entes.
#include "EngineGrafico/AzarEfectos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorAccion.h"
#include "Juego/Caminos/EstadoAccionCamino.h"
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Comportamientos/ComporCopilotoAleman.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Criaturas/TablasChusma.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Mision/FicheroOpcional.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Mision/Mision.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/ObjetosMundo/ParedGolpeableDesc.h"
#include "Juego/ObjetosMundo/TransfersHermanos.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/AmbientesEscenarios.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Juego/Volumenes/ParedGolpeable.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Builds the world from a mission document and an optional base document. LoadMision drives the
// other loaders in a fixed order, because later sections look up what earlier ones made: scenarios
// mark the walls of sectors, entities draw on path tables, and passages name entities and
// positions. Loaders report failure with a non-zero result; LoadMision then records the section's
// name, empties the world and returns 1. Managers are mostly owned by gestoresMapa, while
// characters, entes, cables, facades and areas go into the world's own lists.
constexpr int32_t kMaxNombreFichero = 255;

// A data-named file below a folder: refused when the name is empty, too long, climbs with "..",
// names a drive or starts at the root; false also when the path would not fit.
bool FormaRuta(char* ruta, size_t tamano, const char* dir, const char* nombre) {
    if (!nombre || !*nombre || std::strlen(nombre) > size_t(kMaxNombreFichero)) return false;
    if (std::strstr(nombre, "..") || std::strchr(nombre, ':') || nombre[0] == '\\' || nombre[0] == '/') return false;
    const int n = std::snprintf(ruta, tamano, "%s%s", dir ? dir : "", nombre);
    // snprintf returns the length it wanted to write, so tamano or more means the path was cut and
    // must not be opened.
    return n > 0 && size_t(n) < tamano;
}

// Progress is optional: without the services the load runs on silently.
void Progreso(int32_t paso, int32_t porcentaje) {
    if (ServiciosPartida* s = GetServiciosPartida()) s->Progreso(PROGRESO_MISION, paso, porcentaje);
}

// Accepts a null document, which is what lets LoadMision run without a base.
const NodoMsb* Hijo(const NodoMsb* n, const char* clave) { return n ? n->FindTag(clave) : nullptr; }

// B first: the base's section when it has one, else the mission's.
const NodoMsb* Preferente(const NodoMsb* m, const NodoMsb* b, const char* clave) {
    if (const NodoMsb* h = Hijo(b, clave)) return h;
    return Hijo(m, clave);
}

// B whole: the base's section whenever there is a base.
const NodoMsb* Entera(const NodoMsb* m, const NodoMsb* b, const char* clave) {
    // When a base exists but lacks the section this gives null, even if the mission has one;
    // Preferente would fall back to the mission's.
    return b ? Hijo(b, clave) : Hijo(m, clave);
}

// Packs three 0-255 components into 5, 6 and 5 bits by dropping the low bits. For example 255,
// 128, 64 becomes 0xF800 | 0x0400 | 0x0008 = 0xFC08. A missing component counts as 0; c itself
// must not be null.
uint32_t Color565(const NodoMsb* c) {
    auto comp = [c](int i) {
        const NodoMsb* e = c->GetElemento(i);
        return e ? uint32_t(uint8_t(e->GetInt())) : 0u;
    };
    return ((comp(0) & 0xF8u) << 8) | ((comp(1) & 0xFCu) << 3) | (comp(2) >> 3);
}

// A nested character's place in its holder: a compartment seats it on its first tick; otherwise
// the holder's contents carry it, in the backpack when it has a backpack size. 1 when the holder
// has neither.
int GuardaEnContenedor(Bicho* contenedor, Bicho* b) {
    // Only the link to the holder is recorded in this case; nothing is put into its contents.
    if (contenedor->habitaculo) {
        if (b->interaccion) b->interaccion->SetBicho(contenedor);
        return 0;
    }
    if (!contenedor->contenido) return 1;
    // A non-zero result from either call makes LoadBichos discard the character and fail the
    // section.
    return b->GetDimCuad() ? contenedor->AddContenido(b) : contenedor->contenido->Add(b);
}

// Ties a code from a character's LISTAS section to the bit of the list it joins.
struct CodigoLista {
    const char* codigo;
    uint32_t bit;
};
// LoadListasBicho compares whole codes, case included, against this table.
constexpr CodigoLista kCodigosListas[] = {
    {"SELE", LISTA_SELE}, {"SELP", LISTA_SELP}, {"VISI", LISTA_VISI}, {"CHOC", LISTA_CHOC}, {"OCLU", LISTA_OCLU},
    {"ESQU", LISTA_ESQU}, {"EJEC", LISTA_EJEC}, {"FLAS", LISTA_FLAS}, {"FLAE", LISTA_FLAE},
};

} // namespace

// Returns 0 with cargado set, or 1 with the world emptied and seccionFallida naming the first
// section that failed. m is required, b may be null. Up to the end of the position bank and the
// allies' registry a failure is only noted and the guarded steps after it are skipped; beyond that
// point a failing step empties the world and returns at once.
int Mundo::LoadMision(const NodoMsb* m, const NodoMsb* b, const char* rutaBase) {
    Reset();
    generadorNombres.Reinicia();
    // The effects' own numbers start again too: a mission's pictures hang on its ticks alone, not
    // on what an earlier mission of the same process showed.
    SiembraAzarEfectos();
    // The co-pilots' shared pace starts again, so that a replay sends the same vehicle messages.
    ComporCopilotoAleman::ReiniciaCuentaCompartida();
    margenRadio = -10000.0f;
    bool fallo = false;
    auto Falla = [&](const char* seccion) {
        // Only the first failure is named, so a later call cannot hide the cause.
        if (!fallo) std::snprintf(seccionFallida, sizeof seccionFallida, "%s", seccion);
        fallo = true;
    };
    // Returns 1 so that a failing step can hand the result straight back to the caller.
    auto Vaciado = [&](const char* seccion) {
        Falla(seccion);
        Vacia();
        return 1;
    };
    if (!m) {
        std::snprintf(rutaMision, sizeof rutaMision, "%s", rutaBase ? rutaBase : "");
        return Vaciado("MUNDO");
    }
    gestorSndFis = new GestorSndFis;
    // This pointer refers to the position bank owned by gestoresMapa, so it is cleared before that
    // owner is deleted.
    gestorNombres = nullptr;
    delete gestoresMapa;
    gestoresMapa = new GestoresMapa;
    // g stands for the object just made and is valid only while gestoresMapa is neither replaced
    // nor freed, so nothing may use it after the world is emptied.
    GestoresMapa& g = *gestoresMapa;
    g.listaC = std::make_unique<ListaMundoC>();
    g.listaB = std::make_unique<ListaMundoB>();
    g.listaA = std::make_unique<ListaMundoA>();
    g.activaciones = std::make_unique<GestorActivaciones>();
    g.puertas = std::make_unique<GestorPuertas>();
    ClearRegistroAliados();

    // Crowd tables: a missing or unusable file leaves the crowd without parameters.
    char chusma[32] = {};
    m->GetCadenaTag("PARAMETRICA_CHUSMA", chusma, sizeof chusma, "CHUSMA.DAT");
    char ruta[600];
    // The branches differ in weight: a name FormaRuta refuses fails the mission, while a file that
    // is absent or does not parse only leaves the crowd tables unread.
    if (!FormaRuta(ruta, sizeof ruta, "DATA\\PARAMETRICA\\", chusma)) {
        Falla("PARAMETRICA_CHUSMA");
    } else if (m->FindTag("PARAMETRICA_CHUSMA") && !CompruebaFicheroOpcional("PARAMETRICA_CHUSMA", ruta)) {
        // Named but not there: said, and the crowd goes without parameters.
    } else if (DocumentoMsb* doc = g_ParserMsb ? g_ParserMsb->LoadFichero(ruta, nullptr) : nullptr) {
        g_TablasChusma.Load(doc->GetRaiz());
        g_ParserMsb->FreeDocumento(doc);
    }
    g_VistaCompartida.Init();

    // Runs before the door states are copied below, so the copy is taken from a manager that has
    // already read this section.
    if (!fallo && g.puertas->LoadPostInit(Hijo(m, "MODIF_DAT_POST_INIT")) != 0) Falla("MODIF_DAT_POST_INIT");
    if (!fallo) CopiaEstadosPuertas(*g.puertas);
    if (!fallo) {
        if (g_ParametrosGlobales) {
            // Looked up on every load: the table may have been read again since the last one.
            const char* nombre = "ANGULO_BICHOS_INTERESANTES_CERCANOS";
            const ParametroNombrado* p =
                g_ParametrosGlobales->GetParametro(g_ParametrosGlobales->FindParametro(nombre));
            if (p && (p->tipo == PARAM_FLOAT || p->tipo == PARAM_INT)) {
                const double grados = p->tipo == PARAM_FLOAT ? p->valorFloat : p->valorInt;
                // Half the angle in units where 180 degrees is 2^31, so a full turn spans the 32
                // bits. A parameter of 90 gives 45 degrees, or 536870912. The step through int64_t
                // keeps values above 2^31, and negative ones, well defined when they are narrowed
                // to uint32_t.
                anguloInteresantes = uint32_t(int64_t(grados * 0.5 * 2147483648.0 / 180.0));
            } else {
                // A parameter that is missing or not a number is reported, and anguloInteresantes
                // is not touched.
                g_ParametrosGlobales->AvisaAusente(nombre, "0");
            }
        }
        g.tramosPared = std::make_unique<CreadorTramosPared>();
        if (g.tramosPared->Reset() != 0) Falla("TRAMOS_PARED");
    }
    // Set before the later loaders need it: the script groups build their file path from it, and
    // the INTENDENCIA section is loaded with it.
    std::snprintf(rutaMision, sizeof rutaMision, "%s", rutaBase ? rutaBase : "");
    // The model library with its two folders, ready before any figure asks for a model.
    if (!fallo && !GetBibliotecaModelos()) Falla("BIBLIOTECA_MODELOS");
    // The chain stops at the first Init that fails, so the lists after it stay uninitialised; the
    // world is emptied in that case.
    if (!fallo && (g.listaC->Init() || g.listaB->Init() || g.listaA->Init() || g.activaciones->Init()))
        Falla("LISTAS_MUNDO");
    // Must come before the scenarios, because LoadEscenarios passes modoLuz on to their loader.
    if (!fallo && Hijo(m, "DATOS_LUZAMBIENTE") && LoadLuzAmbiente(Hijo(m, "DATOS_LUZAMBIENTE")))
        Falla("DATOS_LUZAMBIENTE");
    if (!fallo) enCombate = uint8_t(m->GetBoolTag("ENCOMBATE", false) ? 1 : 0);

    const NodoMsb* especiales = Hijo(m, "ESPECIAL_ESCENARIOS");
    if (!fallo) {
        // Sectors go before scenarios, whose loader marks the sectors' walls. With no entry in
        // either document this returns non-zero, so a mission needs at least one scenario.
        const int r = LoadSectores(Hijo(m, "ESCENARIOS"), Hijo(b, "ESCENARIOS"), rutaBase, especiales);
        Progreso(2, 100);
        if (r) Falla("ESCENARIOS");
    }
    if (!fallo) {
        const int r = LoadEscenarios(Hijo(m, "ESCENARIOS"), Hijo(b, "ESCENARIOS"), rutaBase, especiales);
        Progreso(3, 100);
        if (r) Falla("ESCENARIOS");
    }
    if (!fallo && Hijo(m, "ZONASFLOTANTES") && LoadZonasFlotantes(Hijo(m, "ZONASFLOTANTES"))) Falla("ZONASFLOTANTES");
    // Rails name their scenarios, and the names are resolved to indices while loading, so the
    // scenarios must already be there.
    if (!fallo && Hijo(m, "RAILES_NUEVOS") && LoadRailes(Hijo(m, "RAILES_NUEVOS"))) Falla("RAILES_NUEVOS");
    if (!fallo && LoadExitPoints(Preferente(m, b, "EXIT_POINTS"))) Falla("EXIT_POINTS");
    if (!fallo && Preferente(m, b, "CABLES") && LoadCables(Preferente(m, b, "CABLES"))) Falla("CABLES");
    if (!fallo && Hijo(m, "PAREDES_GOLPEABLES")) {
        // The loader only appends, so the old walls are dropped first.
        VaciaParedesGolpeables();
        if (LoadParedesGolpeables(Hijo(m, "PAREDES_GOLPEABLES"))) Falla("PAREDES_GOLPEABLES");
    }
    if (!fallo) {
        const char* claves[6] = {"COLORVISTAALEMANCERCA", "COLORVISTAALEMANLEJOS", "COLORVISTAALEMANRANGOFOCO",
                                 "COLORVISTAALIADOCERCA", "COLORVISTAALIADOLEJOS", "COLORVISTAALIADORANGOFOCO"};
        // A colour the mission does not name keeps its present value, except entries 2 and 5, the
        // two RANGOFOCO ones, which are given a fixed fallback.
        for (int i = 0; i < 6; i++) {
            if (const NodoMsb* c = m->FindTag(claves[i]))
                coloresVista[i] = Color565(c);
            else if (i == 2 || i == 5)
                coloresVista[i] = 63519;
        }
    }
    if (!fallo && Hijo(m, "GESTOR_CARCELES")) {
        g.carceles = std::make_unique<ListaCarceles>();
        if (g.carceles->Load(Hijo(m, "GESTOR_CARCELES"))) Falla("GESTOR_CARCELES");
    }
    if (!fallo) {
        // Cleared even when the section is absent, so a null pointer afterwards means the mission
        // has none.
        g.puntosDisimulo.reset();
        if (const NodoMsb* n = Hijo(m, "PUNTOS_HUIDA_DISIMULO")) {
            g.puntosDisimulo = std::make_unique<PuntosHuidaDisimulo>();
            if (g.puntosDisimulo->Load(n)) Falla("PUNTOS_HUIDA_DISIMULO");
        }
    }
    if (!fallo && Hijo(m, "GESTOR_PUNTOS_HUIDA_DENTRO_DEL_MAPA")) {
        g.puntosHuida = std::make_unique<GestorPuntosHuida>();
        if (g.puntosHuida->Load(Hijo(m, "GESTOR_PUNTOS_HUIDA_DENTRO_DEL_MAPA"))) Falla("GESTOR_PUNTOS_HUIDA");
    }
    if (!fallo) {
        gestorRuidos = new GestorRuidos;
        gestorRuidos->Init();
        if (gestorSndFis->Carga() != 0) Falla("SONIDOS");
    }
    if (!fallo) {
        g.atropellos = std::make_unique<GestorAtropellos>();
        if (g.atropellos->Reset()) Falla("ATROPELLOS");
    }
    // The movement managers of the entities take their path tools from this table.
    if (!fallo && PathTool::InitTabla(PathTool::kCapacidadMision)) Falla("PATHTOOLS");
    if (!fallo && RutaNodos::InitTabla(RutaNodos::kCapacidadMision)) Falla("RUTAS_NODOS");
    if (!fallo && EstadoAccionCamino::InitTabla(EstadoAccionCamino::kCapacidadMision)) Falla("CAMINOS_FACHADA");
    // The mission's characters are read before the base's. LoadBichos drops a character whose name
    // is already taken, so where both documents define the same name the mission's one stays.
    if (!fallo && Hijo(m, "BICHOS") && LoadBichos(Hijo(m, "BICHOS"), nullptr)) Falla("BICHOS");
    if (!fallo && Hijo(b, "BICHOS") && LoadBichos(Hijo(b, "BICHOS"), nullptr)) Falla("BICHOS");
    if (!fallo && Entera(m, b, "TRANSFERS_HERMANOS")) {
        TransfersHermanos transfers;
        // The loader lives only for this block. Besides a failed load, one that ends up inactive
        // also counts as a failure.
        if (transfers.Load(Entera(m, b, "TRANSFERS_HERMANOS")) || !transfers.IsActivo()) Falla("TRANSFERS_HERMANOS");
    }
    if (!fallo && Hijo(m, "ENTES") && LoadEntes(Hijo(m, "ENTES"))) Falla("ENTES");
    if (!fallo && Hijo(m, "INTENDENCIA")) {
        delete mision;
        mision = new Mision;
        // Takes rutaMision, filled in above, as its folder.
        mision->Load(Hijo(m, "INTENDENCIA"), rutaMision);
    }
    if (!fallo && Hijo(m, "ZONAS_PERDIDAS_ALEMANES") && LoadZonasPerdidas(Hijo(m, "ZONAS_PERDIDAS_ALEMANES")))
        Falla("ZONAS_PERDIDAS_ALEMANES");
    if (!fallo && Hijo(m, "SONIDOSAMBIENTE")) {
        delete ambientes;
        ambientes = new AmbientesEscenarios;
        ambientes->Carga(Hijo(m, "SONIDOSAMBIENTE"));
    }
    if (!fallo && Entera(m, b, "FACHADAS")) {
        // The facades' areas go with them; the hittable walls' areas read before stay.
        std::erase_if(areas, [](Area* a) {
            // The list holds both kinds of area, so the real type tells them apart. The area is
            // destroyed inside the predicate, which runs once per entry, and returning true takes
            // the dead pointer out in the same pass.
            if (!dynamic_cast<AreaFachada*>(a)) return false;
            RegistroAreas::Destruye(a);
            return true;
        });
        VaciaFachadas();
        if (LoadFachadas(Entera(m, b, "FACHADAS"))) Falla("FACHADAS");
    }
    marcaFachadas = marcaBichos = 1;
    if (!fallo && Hijo(m, "MAPA_INVASION")) {
        delete mapaInvasion;
        mapaInvasion = new MapaInvasion;
        if (mapaInvasion->Load(Hijo(m, "MAPA_INVASION"))) Falla("MAPA_INVASION");
    }
    g.bancoPosiciones = std::make_unique<BancoPosiciones>();
    // A plain pointer into the bank that g owns; it must be cleared whenever the bank goes.
    gestorNombres = g.bancoPosiciones.get();
    if (!fallo && g.bancoPosiciones->Load(Hijo(m, "BANCOPOSICIONES"))) Falla("BANCOPOSICIONES");
    // The passages name entities and entries of the position bank.
    if (!fallo && mapaInvasion) mapaInvasion->LoadAristas(Hijo(m, "MAPA_INVASION"));
    // Comes after both character sections, having been cleared at the start of the load.
    InitRegistroAliados();
    Progreso(6, 100);
    // The noted failures are settled here, so the steps below can run without testing fallo.
    if (fallo) {
        Vacia();
        return 1;
    }

    g.indicadorVista = std::make_unique<IndicadorVista>();
    g.indicadorVista->Reset();
    g.paseVision = std::make_unique<PaseVision>();
    g.paseVision->Init();
    g.lineasVision = std::make_unique<ListaLineasVision>();
    g.lineasVision->Init();
    g.testigos = std::make_unique<GestorTestigos>();
    g.testigos->Init();
    g.testigos->Load();
    g.pase = std::make_unique<PaseBichos>();
    g.pase->Reset();
    g.listasEscenario = std::make_unique<ListasEscenario>();
    if (g.listasEscenario->Init()) return Vaciado("LISTAS_ESCENARIO");
    if (LoadGruposScript(m)) return Vaciado("GRUPOS_SCRIPT");
    g.particulas = std::make_unique<GestorParticulas>();
    if (Hijo(m, "PARTICULAS")) g.particulas->Load(Hijo(m, "PARTICULAS"));
    if (LoadDetectoresExplosion(Hijo(m, "DETECTORES_EXPLOSION"))) return Vaciado("DETECTORES_EXPLOSION");
    // The loader writes the name of the failing section into farola, which lives until the end of
    // this statement, long enough for the name to be copied into seccionFallida.
    if (std::string farola; LoadFarolas(Preferente(m, b, "FAROLAS"), &farola)) return Vaciado(farola.c_str());
    if (LoadChuminadas(Hijo(m, "CHUMINADAS"))) return Vaciado("CHUMINADAS");
    if (LoadHuellas(Hijo(m, "HUELLAS"))) return Vaciado("HUELLAS");
    alias = uint8_t(m->GetBoolTag("PINTAR_ALIAS_PIES_BICHOS_EN_ORILLA", true) ? 1 : 0);
    infiltracion = uint8_t(m->GetBoolTag("INFILTRACION", true) ? 1 : 0);
    // Without the global parameters the noise radii are left as they are.
    if (g_ParametrosGlobales) GestorRuidos::AplicaRadios(g_ParametrosGlobales->GetRadiosRuido());
    g.autoTransfers = std::make_unique<GestorAutoTransfers>();
    if (g.autoTransfers->Load(Preferente(m, b, "AUTOTRANSFERS"), this)) return Vaciado("AUTOTRANSFERS");
    // The path search's pool: twice the polygons of the largest sector.
    int32_t maxPoligonos = 0;
    // The pool is sized for the worst single sector, not for the sum. Sectors of 300 + 50 and 200
    // + 400 polygons give 600, hence 1200 nodes.
    for (int32_t i = 0; tablaSectores && i < tablaSectores->GetNumSectores(); i++)
        if (const Sector* s = tablaSectores->GetSector(i))
            maxPoligonos = std::max(maxPoligonos, s->GetNumPoligonos1() + s->GetNumPoligonos2());
    if (BuscadorCaminos::InitNodos(2 * maxPoligonos)) return Vaciado("BUSCADOR_CAMINOS");
    PathTool::ReservaNodosTodos();
    if (tablaSectores) CreadorTramosPared::ReservaOcupantes(*tablaSectores);
    // The manoeuvre-graph search's pool: twice the edges of the largest network.
    int32_t maxTramos = 0;
    // Without rails there is no graph list and the maximum stays 0.
    for (int32_t i = 0; grafosManiobras && i < grafosManiobras->GetNumGrafos(); i++)
        maxTramos = std::max(maxTramos, grafosManiobras->GetGrafo(i)->GetNumTramos());
    BuscadorRed::InitNodos(2 * maxTramos);
    // Sized by the number of facades, so it has to follow LoadFachadas.
    BuscadorAccion::InitNodos(2 * int32_t(fachadas.size()));
    g.rastros = std::make_unique<ListaRastros>();
    if (g.rastros->Init()) return Vaciado("EFECTOS");
    g.zonasAlarma = std::make_unique<ZonasAlarmaDinamicas>();
    g.granadas = std::make_unique<ListaGranadas>();
    g.zonasAlarma->Init();
    if (g.zonasAlarma->Start() || g.granadas->Init()) return Vaciado("GRANADAS");
    // This manager and the three after it exist only when the mission has their section, so code
    // that uses them must expect null.
    if (const NodoMsb* n = Hijo(m, "DESTROZOS_LOGICOS")) {
        g.destrozosLogicos = std::make_unique<GestorDestrozosLogicos>();
        if (g.destrozosLogicos->Load(n)) return Vaciado("DESTROZOS_LOGICOS");
    }
    if (const NodoMsb* n = Hijo(m, "DESTROZOS_GRAFICOS")) {
        g.destrozosGraficos = std::make_unique<GestorDestrozosGraficos>();
        if (g.destrozosGraficos->Load(n)) return Vaciado("DESTROZOS_GRAFICOS");
    }
    if (const NodoMsb* n = Hijo(m, "LINEAS_PAREDES_ROMPIBLES")) {
        g.paredesRompibles = std::make_unique<GestorParedesRompibles>();
        if (g.paredesRompibles->Load(n)) return Vaciado("LINEAS_PAREDES_ROMPIBLES");
    }
    if (const NodoMsb* n = Hijo(m, "SCRIPTS_EVENTOS_DESTRUCCION")) {
        g.eventosDestruccion = std::make_unique<GestorScriptsDestruccion>();
        if (g.eventosDestruccion->Load(n)) return Vaciado("SCRIPTS_EVENTOS_DESTRUCCION");
    }
    // Left until late because it changes what earlier steps made: sector polygons, through the
    // activations manager, and facade descriptions.
    LoadFueraDeJuego(Hijo(m, "FUERA_DE_JUEGO"));

    const size_t n = size_t(GetNumEscenarios());
    // The slots are set to null before being filled, so the vector never holds an uninitialised
    // pointer.
    listasSector.assign(n, nullptr);
    for (auto& l : listasSector) l = new ListaEnlazada<Bicho*>;
    g.mascaras = std::make_unique<TablaEscenarios>(TablaEscenarios::MASCARAS);
    g.ruidos = std::make_unique<TablaEscenarios>(TablaEscenarios::RUIDOS);
    // Both tables have one entry per scenario and must succeed before the world counts as loaded.
    if (g.mascaras->InitMascaras(int32_t(n)) || g.ruidos->InitRuidos(int32_t(n))) return Vaciado("TABLAS_ESCENARIOS");
    escenariosMostrados.assign(n, 0);
    // Reached only once the steps that can fail have succeeded; PreparaMapa then runs on a world
    // already marked as loaded.
    seccionFallida[0] = '\0';
    cargado = 1;
    PreparaMapa();
    return 0;
}

// Needs gestoresMapa and a non-null m. With desdePartida the groups are loaded but not started,
// and the flag is passed on to their loader.
int Mundo::LoadGruposScript(const NodoMsb* m, bool desdePartida) {
    gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
    // A named file replaces the section; a file that cannot be read leaves the section.
    const NodoMsb* seccion = m->FindTag("GRUPOS_SCRIPT");
    DocumentoMsb* doc = nullptr;
    if (const NodoMsb* f = m->FindTag("FILE_GRUPOS_SCRIPT")) {
        char nombre[kMaxNombreFichero + 1] = {};
        f->CopyCadena(nombre, sizeof nombre);
        char ruta[600];
        // A refused name is an error, whereas a file that cannot be opened falls back to the
        // section found above.
        if (!FormaRuta(ruta, sizeof ruta, rutaMision, nombre)) return 1;
        doc = g_ParserMsb ? g_ParserMsb->LoadFichero(ruta, nullptr) : nullptr;
        if (doc) seccion = doc->GetRaiz();
    }
    int r = gestoresMapa->gruposScript->Load(seccion, desdePartida);
    // Freed only after Load, because seccion may point into this document's tree.
    if (doc) g_ParserMsb->FreeDocumento(doc);
    // A fresh mission starts its groups here; a failed load is never started.
    if (r == 0 && !desdePartida) r = gestoresMapa->gruposScript->Start();
    return r;
}

// Replaces any earlier zones, and fails when the managers have not been created yet.
int Mundo::LoadZonasPerdidas(const NodoMsb* seccion) {
    if (!gestoresMapa) return 1;
    gestoresMapa->zonasPerdidas = std::make_unique<ZonasPerdidas>();
    return gestoresMapa->zonasPerdidas->Load(seccion);
}

// Applies the entries that put parts of the map out of play: it blocks floor polygons by zone and
// clears a flag on listed facades. A null section does nothing, and unknown scenarios, zones or
// facade numbers are passed over.
void Mundo::LoadFueraDeJuego(const NodoMsb* fuera) {
    for (int32_t i = 0; fuera && i < fuera->GetNumElementos(); i++) {
        const NodoMsb* e = fuera->GetElemento(i);
        if (!e) continue;
        char esc[40] = {};
        e->GetCadenaTag("ESC", esc, sizeof esc, "");
        Sector* s = FindSector(esc);
        // Without the managers the polygon part is skipped, but the facades are still handled.
        GestorActivaciones* activaciones = gestoresMapa ? gestoresMapa->activaciones.get() : nullptr;
        if (const NodoMsb* z = e->FindTag("ZONA_SECTORES"); z && s && z->GetCadena() && activaciones) {
            // Blocked through the record of flag changes, so that saved games keep them.
            const int32_t zona = s->FindZona(z->GetCadena());
            // Both polygon sets of the sector are walked with one running index, which is what
            // GetPoligonoGlobal takes.
            const int32_t n = s->GetNumPoligonos1() + s->GetNumPoligonos2();
            // A polygon's zones are a set of 128 bits, so an index outside 0 to 127, such as the
            // result for an unknown zone, makes the loop run zero times.
            for (int32_t k = 0; zona >= 0 && zona < 128 && k < n; k++) {
                PoligonoSuelo* p = s->GetPoligonoGlobal(uint32_t(k));
                // Picks the word, then the bit: zone 37 is bit 5 of word 1.
                if (p->zonas[zona / 32] >> (zona % 32) & 1u) activaciones->SetFlags(p, PoligonoSuelo::kBloqueado);
            }
        }
        // Facades are found by number alone, so this part works even when ESC names no known
        // sector.
        if (const NodoMsb* f = e->FindTag("FACHADAS"))
            for (int32_t k = 0; k < f->GetNumElementos(); k++)
                if (const NodoMsb* id = f->GetElemento(k))
                    if (DescFachada* d = FindDescFachada(id->GetInt())) d->flags &= ~0x10000u;
    }
}

void Mundo::PostCarga() {}

// Builds the sector table from the mission's list followed by the base's. The loader is created
// for the combined count, and the world's present table is deleted only once the new one is
// complete. Returns non-zero when there are no entries, or when the loader cannot start or ends
// without a table.
int Mundo::LoadSectores(const NodoMsb* lista, const NodoMsb* lista2, const char* dir, const NodoMsb* especiales) {
    const int32_t n = (lista ? lista->GetNumElementos() : 0) + (lista2 ? lista2->GetNumElementos() : 0);
    if (n <= 0) return 1;
    CargadorSectores cargador;
    if (const int r = cargador.Init(n)) {
        cargador.Libera();
        return r;
    }
    // One counter runs through both lists, so the base's sectors follow the mission's. Three
    // mission entries with files take 0 to 2, and the base's first takes 3.
    int32_t indice = 0;
    if (lista) LoadCabecera(cargador, lista, indice, dir, especiales);
    if (lista2) LoadCabecera(cargador, lista2, indice, dir, especiales);
    int r = 0;
    // Success is judged by the table, since LoadCabecera returns 0 whatever happens to its files.
    if (!cargador.GetTabla()) {
        r = 1;
    } else {
        cargador.Finaliza(cargador.GetTabla());
        delete tablaSectores;
        // Ownership moves from the loader to the world, so the Libera below no longer covers this
        // table.
        tablaSectores = cargador.SacaTabla().release();
    }
    cargador.Libera();
    return r;
}

// Loads one list's sector files, advancing indice for the caller. An entry that names no file is
// skipped without using up an index.
int Mundo::LoadCabecera(CargadorSectores& cargador, const NodoMsb* lista, int32_t& indice, const char* dir,
                        const NodoMsb* especiales) {
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e) continue;
        char nombre[256] = {};
        e->GetCadenaTag("NOMBRE", nombre, sizeof nombre, "");
        bool noche = false;
        // The special entry with the same scenario name decides whether the night file is wanted;
        // the first match ends the search.
        for (int32_t k = 0; especiales && k < especiales->GetNumElementos(); k++) {
            const NodoMsb* s = especiales->GetElemento(k);
            char nm[256] = {};
            if (s) s->GetCadenaTag("NOMBRE", nm, sizeof nm, "");
            if (s && std::strcmp(nm, nombre) == 0) {
                noche = s->GetBoolTag("NOCTURNO", false);
                break;
            }
        }
        char fichero[kMaxNombreFichero + 1] = {};
        if (noche) e->GetCadenaTag("SECTORES_NOCHE", fichero, sizeof fichero, "");
        // Also the fallback for a night scenario that names no night file.
        if (!fichero[0]) e->GetCadenaTag("SECTORES", fichero, sizeof fichero, "");
        if (!fichero[0]) continue;
        // A refused name takes its index without a file, so the table stays incomplete.
        char ruta[600];
        if (FormaRuta(ruta, sizeof ruta, dir, fichero)) cargador.LoadSEC(ruta, indice);
        indice++;
    }
    return 0;
}

// Expects the sectors and modoLuz to be set already. On failure the new manager stays in the
// member, and LoadMision then empties the world.
int Mundo::LoadEscenarios(const NodoMsb* lista, const NodoMsb* lista2, const char* dir, const NodoMsb* especiales) {
    delete gestorEscenarios;
    gestorEscenarios = new (std::nothrow) GestorEscenarios;
    if (!gestorEscenarios) return 1;
    if (gestorEscenarios->Load(lista, lista2, dir, modoLuz, especiales) != 0) return 1;
    // The sectors are read by now: mark their walls by each scenario's switches.
    gestorEscenarios->MarcaMuros();
    return 0;
}

// Returns true when the entry must be left out. An entry without the tag, or with an empty list,
// is kept at any difficulty. With names that resolve to 1 and 2 and a current difficulty of 2, the
// second matches and the entry is kept.
bool Mundo::FiltraDificultad(const NodoMsb* entrada) {
    const NodoMsb* l = entrada ? entrada->FindTag("SOLOENDIFICULTAD") : nullptr;
    if (!l || l->GetNumElementos() <= 0) return false;
    const int32_t actual = ParserMsb::GetDificultad();
    for (int32_t i = 0; i < l->GetNumElementos(); i++) {
        const NodoMsb* e = l->GetElemento(i);
        const char* t = e ? e->GetCadena() : nullptr;
        // An element without text counts as difficulty 0.
        if ((t ? GetDificultadNombre(t) : 0) == actual) return false;
    }
    return true;
}

// Adds the character to the lists its entry names. A missing section is fine and an unknown code
// is ignored, but an element without text fails.
int Mundo::LoadListasBicho(const NodoMsb* entrada, Bicho* b) {
    const NodoMsb* l = entrada ? entrada->FindTag("LISTAS") : nullptr;
    if (!l) return 0;
    for (int32_t i = 0; i < l->GetNumElementos(); i++) {
        const NodoMsb* e = l->GetElemento(i);
        const char* t = e ? e->GetCadena() : nullptr;
        if (!t) return 1;
        for (const CodigoLista& c : kCodigosListas)
            if (std::strcmp(t, c.codigo) == 0) AddBichoAListas(b, c.bit);
    }
    return 0;
}

// Loads a list of characters, either onto the map, with a null contenedor, or into a holder.
// Entries for other difficulties and repeated names are skipped without error; a missing entry or
// a failed load ends the section, and the characters added before it stay in the world.
int Mundo::LoadBichos(const NodoMsb* nodo, Bicho* contenedor) {
    if (!nodo) return 1;
    const int32_t n = nodo->GetNumElementos();
    for (int32_t i = 0; i < n; i++) {
        NodoMsb* e = nodo->GetElemento(i);
        // A null entry passes the filter on purpose of the order here: it is then caught below and
        // fails the load.
        if (!FiltraDificultad(e)) {
            auto* b = new (std::nothrow) Bicho;
            if (!b) return 1;
            if (!e || b->Load(e, contenedor) != 0) {
                // Discarded instead of simply deleted, because characters naming this one as their
                // holder may already be in the world and would keep a dead pointer.
                DescartaBicho(b);
                return 1;
            }
            if (FindBicho(b->GetNombreToken())) {
                DescartaBicho(b);
            } else {
                // The character is registered first; its lists and its holder come after, and if
                // either fails DescartaBicho takes it out of the world again.
                AddBicho(b);
                if (LoadListasBicho(e, b) != 0 || (contenedor && GuardaEnContenedor(contenedor, b) != 0)) {
                    DescartaBicho(b);
                    return 1;
                }
            }
        }
        // Characters fill the first half of the bar: the third of ten entries reports 50 * 2 / 10
        // = 10. Each section starts again from 0.
        Progreso(4, n > 0 ? 50 * i / n : 0);
    }
    return 0;
}

// Frees a character with what it holds. The contents go first, while their links to the holder are
// still valid. One not yet registered in the world skips the removal from the lists, so this also
// serves for a load that failed early.
void Mundo::DescartaBicho(Bicho* b) {
    if (!b) return;
    DescartaContenidos(b);
    // Out of its lists first, so that the wall segments and the highlight let it go too.
    if (b->marcasMundo & FL_BICHO_REGISTRADO) QuitaBichoDeListas(b, b->listasMundo);
    delete b;
}

// Discards what contenedor holds, calling DescartaBicho, which in turn calls this method, so
// nested holders are emptied to any depth.
void Mundo::DescartaContenidos(Bicho* contenedor) {
    if (!contenedor) return;
    // A character is held either by its direct link or by a pending one still waiting in its
    // interaccion; checking just the first would miss those not yet seated.
    auto Sostiene = [contenedor](const Bicho* c) {
        return c != contenedor &&
               (c->contenedor == contenedor || (c->interaccion && c->interaccion->contenedorPendiente == contenedor));
    };
    // One at a time: discarding one also discards what that one holds.
    for (;;) {
        Bicho* h = nullptr;
        // The scan restarts from the beginning each time, because the discard below changes the
        // list being walked.
        for (Bicho* c : bichos.MiembrosTrasCola())
            if (Sostiene(c)) {
                h = c;
                break;
            }
        if (!h) return;
        // The holder's contents and grid let go of the character before it is freed, so neither is
        // left with a dead pointer.
        if (contenedor->contenido) contenedor->contenido->Remove(h);
        if (contenedor->cuadricula) contenedor->cuadricula->RemoveItem(h);
        // With both links cleared the character no longer counts as held.
        h->contenedor = nullptr;
        if (h->interaccion) h->interaccion->contenedorPendiente = nullptr;
        DescartaBicho(h);
    }
}

// An entry is a pair: class name, then body. A class the registry cannot create is skipped, while
// a known class with a missing or failing body ends the section with 1. nodo must not be null.
int Mundo::LoadEntes(const NodoMsb* nodo) {
    const int32_t n = nodo->GetNumElementos();
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        const NodoMsb* clase = e ? e->GetElemento(0) : nullptr;
        if (!clase) return 1;
        char nombreClase[256] = {};
        clase->CopyCadena(nombreClase, sizeof nombreClase);
        Ente* ente = RegistroEntes::Create(nombreClase);
        if (ente) {
            const NodoMsb* cuerpo = e->GetElemento(1);
            if (!cuerpo || ente->Load(cuerpo) != 0) {
                RegistroEntes::Destruye(ente);
                return 1;
            }
            // AddEnte is tried only when the name is free. A repeated name or a refused ente is
            // destroyed here, because the world has not taken it, and the load goes on.
            if (FindEnte(ente->GetNombre()) || AddEnte(ente) != 0) RegistroEntes::Destruye(ente);
        }
        Progreso(5, n > 0 ? 100 * i / n : 0);
    }
    return 0;
}

// Appends to the cables already present. A null entry or lack of memory fails the section, but a
// cable's own load result does not.
int Mundo::LoadCables(const NodoMsb* nodo) {
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e) return 1;
        auto* c = new (std::nothrow) Cable;
        if (!c) return 1;
        // An entry that fails stays in the list, unloaded.
        c->Load(e);
        cables.push_back(c);
    }
    return 0;
}

// Appends a description for each entry and, where possible, an area built from it. A description
// that fails to load ends the section, leaving the earlier ones in place.
int Mundo::LoadFachadas(const NodoMsb* nodo) {
    if (!nodo) return 1;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        const NodoMsb* e = nodo->GetElemento(i);
        if (!e) return 1;
        auto* d = new (std::nothrow) DescFachada;
        if (!d) return 1;
        if (d->Load(e)) {
            delete d;
            return 1;
        }
        // From here on the list owns the description, which is why the area's failure paths below
        // destroy only the area.
        fachadas.push_back(d);
        // A facade whose area cannot be made is kept without one.
        auto* a = static_cast<AreaFachada*>(RegistroAreas::Create("Fachada"));
        if (!a) continue;
        if (a->Load(d)) {
            RegistroAreas::Destruye(a);
            continue;
        }
        GetGeneradorNombres().Genera(a->nombre, sizeof a->nombre, "Fachada");
        areas.push_back(a);
    }
    return 0;
}

// Works like LoadFachadas: a description that loads is kept even when its area cannot be made or
// initialised.
int Mundo::LoadParedesGolpeables(const NodoMsb* nodo) {
    if (!nodo) return 1;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        auto* p = new (std::nothrow) ParedGolpeableDesc;
        if (!p) return 1;
        // A wall that does not load ends the section; the ones before it stay.
        if (p->Load(nodo->GetElemento(i))) {
            delete p;
            return 1;
        }
        // Pushed before the area is made, so the description stays in the world whatever happens
        // to the area.
        paredesGolpeables.push_back(p);
        auto* a = static_cast<ParedGolpeable*>(RegistroAreas::Create("ParedGolpeable"));
        if (!a) continue;
        if (a->InitDesdePared(p)) {
            RegistroAreas::Destruye(a);
            continue;
        }
        // These areas share the list with the facades' ones, and LoadMision tells them apart by
        // type when it replaces the facades.
        areas.push_back(a);
    }
    return 0;
}

// An absent or empty section succeeds and keeps the present graphs; otherwise the old list is
// deleted before the new one is read.
int Mundo::LoadRailes(const NodoMsb* nodo) {
    if (!nodo || nodo->GetNumElementos() <= 0) return 0;
    delete grafosManiobras;
    grafosManiobras = new (std::nothrow) ListaGrafosManiobras;
    if (!grafosManiobras) return 1;
    // The callback turns the scenario names found in the section into indices, the same kind of
    // number GetGrafoManiobras searches by.
    return grafosManiobras->Load(nodo, [this](const char* nombre) { return FindIndiceEscenario(nombre); });
}

// Gives null when the mission has no rails, so callers must check the result.
GrafoManiobras* Mundo::GetGrafoManiobras(int32_t escenario) const {
    return grafosManiobras ? grafosManiobras->FindPorSector(escenario) : nullptr;
}
