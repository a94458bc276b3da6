// Destruction event scripts: reading, the seven kinds, the tick and the saved form.
#include "Juego/ObjetosMundo/GestorScriptsDestruccion.h"

#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cstring>
#include <new>

// Plays timed scripts of world events. Load builds the scripts and fills this shared shake table,
// Lanza activates those with a given key, and Update steps the active ones and deletes the
// finished. Each event routine works in two ways: given a node it reads its keys into the event,
// given null it carries the event out. CreaEvento uses the first way and EjecutaEvento the second,
// both through kTiposEvento.
int32_t TablaTembleque::valores[TablaTembleque::kNumValores] = {};

// The remainder by 9 is 0 to 8, and taking 4 away gives -4 to 4. The unsigned cast comes first
// because a negative draw would give a negative remainder.
void TablaTembleque::Llena(Aleatorio& aleatorio) {
    for (int32_t& v : valores) v = int32_t(uint32_t(aleatorio.Next()) % 9u) - 4;
}

namespace {

// The explosion's effects at a script's point are of the medium size.
constexpr int32_t kTamanoEfecto = 2;
constexpr float kVolumenExplosion = 0.8f;

// An index out of range, such as the -1 of a scenario not found, gives null, so callers need no
// check of their own.
Escenario* EscenarioScript(int32_t i) {
    return g_Mundo && i >= 0 && i < g_Mundo->GetNumEscenarios() ? g_Mundo->GetEscenario(i) : nullptr;
}

// Gives -1 without a world or a name. The name is looked up at read time, so the scenarios must
// already be in the world when a section is loaded.
int32_t LeeEscenarioScript(const NodoMsb* n) {
    char nombre[32] = {};
    n->GetCadenaTag("ESCENARIO", nombre, sizeof nombre, "");
    return nombre[0] && g_Mundo ? g_Mundo->FindIndiceEscenario(nombre) : -1;
}

// The first four characters packed first character highest; an empty text is 0.
int32_t ClaveTextoScript(const char* t) {
    // For example "EXB1" gives 0x45584231 and "AB" gives 0x41420000, the missing characters being
    // 0. The uint8_t cast keeps a character above 127 from spreading its sign over the earlier
    // ones.
    const size_t largo = t ? std::strlen(t) : 0;
    uint32_t c = 0;
    for (size_t i = 0; i < 4; i++) c = c << 8 | (i < largo ? uint8_t(t[i]) : 0u);
    return int32_t(c);
}

// Script blocks and events both take their key from FLI, packed the same way. Without the tag the
// key is 0.
int32_t LeeClaveScript(const NodoMsb* n) {
    char texto[32] = {};
    n->GetCadenaTag("FLI", texto, sizeof texto, "");
    return ClaveTextoScript(texto);
}

struct TipoEventoScript {
    const char* nombre;
    int32_t tipo;
    void (*rutina)(EventoDestruccion*, const NodoMsb*);
};

// Indexed directly by kind, so the rows must stay in the order of the enum.
const TipoEventoScript kTiposEvento[EV_NUM_TIPOS] = {
    {"DESTRUCCION_LOGICA", EV_DESTRUCCION_LOGICA, EvDestruccionLogica},
    {"DESTRUCCION_GRAFICA", EV_DESTRUCCION_GRAFICA, EvDestruccionGrafica},
    {"DESTRUCCION_MAPA", EV_DESTRUCCION_MAPA, EvDestruccionMapa},
    {"SUSTITUCION_YUV", EV_SUSTITUCION_YUV, EvSustitucionYuv},
    {"CREA_EXPLOSION", EV_CREA_EXPLOSION, EvCreaExplosion},
    {"LANZA_EVENTO_INTENDENCIA", EV_LANZA_EVENTO_INTENDENCIA, EvLanzaEventoIntendencia},
    {"FIJAR_CAMARA", EV_FIJAR_CAMARA, EvFijarCamara},
};

// The null node is what makes the routine act instead of read. The range check protects the table
// index.
void EjecutaEvento(EventoDestruccion* e) {
    if (e->tipo >= 0 && e->tipo < EV_NUM_TIPOS) kTiposEvento[e->tipo].rutina(e, nullptr);
}

} // namespace

int32_t GetTipoEvento(const char* nombre) {
    // A null name matches no row and falls through to -1.
    for (const TipoEventoScript& t : kTiposEvento)
        if (nombre && IgualTextoSinCaso(nombre, t.nombre)) return t.tipo;
    return -1;
}

std::unique_ptr<EventoDestruccion> CreaEvento(const NodoMsb* nodo) {
    if (!nodo) return nullptr;
    char nombre[32] = {};
    nodo->GetCadenaTag("TIPO", nombre, sizeof nombre, "");
    const int32_t tipo = GetTipoEvento(nombre);
    if (tipo < 0) return nullptr;
    std::unique_ptr<EventoDestruccion> e(new (std::nothrow) EventoDestruccion);
    if (!e) return nullptr;
    e->tipo = tipo;
    // Without TICK the event is due on the script's first tick.
    e->tick = uint32_t(nodo->GetIntTag("TICK", 0));
    kTiposEvento[tipo].rutina(e.get(), nodo);
    return e;
}

void EvDestruccionLogica(EventoDestruccion* e, const NodoMsb* nodo) {
    if (nodo) {
        e->clave = LeeClaveScript(nodo);
    } else if (g_Mundo) {
        g_Mundo->ActivaDestrozoLogico(e->clave);
    }
}

void EvDestruccionGrafica(EventoDestruccion* e, const NodoMsb* nodo) {
    if (nodo) {
        e->clave = LeeClaveScript(nodo);
    } else if (g_Mundo) {
        g_Mundo->ActivaDestrozoGrafico(e->clave);
    }
}

// The object's name is turned into an index once, on reading; -1 marks a scenario or name that was
// not found. Running the event uses just the stored index and the on/off flag.
void EvDestruccionMapa(EventoDestruccion* e, const NodoMsb* nodo) {
    if (nodo) {
        e->escenario = LeeEscenarioScript(nodo);
        char nombre[32] = {};
        nodo->GetCadenaTag("NOMBRE", nombre, sizeof nombre, "");
        const Escenario* esc = EscenarioScript(e->escenario);
        e->objeto = esc && nombre[0] ? esc->FindObjetoEscena(nombre) : -1;
        e->activar = nodo->GetBoolTag("ACTIVAR", false) ? 1 : 0;
    } else if (Escenario* esc = EscenarioScript(e->escenario)) {
        esc->SetBloqueEncendido(e->objeto, e->activar != 0);
    }
}

void EvSustitucionYuv(EventoDestruccion* e, const NodoMsb* nodo) {
    if (nodo) {
        e->escenario = LeeEscenarioScript(nodo);
        e->objeto = nodo->GetIntTag("ID", 0);
    } else if (g_Mundo && g_Mundo->gestorEscenarios && EscenarioScript(e->escenario)) {
        g_Mundo->gestorEscenarios->AplicaCambioColor(e->escenario, e->objeto);
    }
}

void EvCreaExplosion(EventoDestruccion* e, const NodoMsb* nodo) {
    if (nodo) {
        nodo->GetVector3Tag("POSICION", e->posicion[0], e->posicion[1], e->posicion[2], 0, 0, 0);
        e->escenario = LeeEscenarioScript(nodo);
        e->conSonido = nodo->GetBoolTag("CON_SONIDO", false) ? 1 : 0;
        // The polygon is found once on reading and kept for the explosion. FindPoligonoEncima is
        // tried when FindPoligonoZ finds none, and without a sector it stays null.
        const Sector* sec = g_Mundo && e->escenario >= 0 ? g_Mundo->GetSector(uint32_t(e->escenario)) : nullptr;
        if (sec) {
            const float* p = e->posicion;
            e->poligono = sec->FindPoligonoZ(p[0], p[1], p[2]);
            if (!e->poligono) e->poligono = sec->FindPoligonoEncima(p[0], p[1], p[2]);
        }
        return;
    }
    if (!g_Mundo) return;
    g_Mundo->AddEfectoExplosion(e->posicion, e->poligono, kTamanoEfecto);
    if (e->conSonido)
        PlaySonidoEnPos(IdCuatroLetras("EXB1"), Vec3{e->posicion[0], e->posicion[1], e->posicion[2]}, e->escenario,
                        "EXPLOSION_EVENTOS", kVolumenExplosion);
}

void EvLanzaEventoIntendencia(EventoDestruccion* e, const NodoMsb* nodo) {
    if (nodo) {
        e->clave = LeeClaveScript(nodo);
    } else if (g_Mundo && g_Mundo->mision) {
        g_Mundo->mision->LanzaEvento(e->clave);
    }
}

void EvFijarCamara(EventoDestruccion* e, const NodoMsb* nodo) {
    if (nodo) {
        e->escenario = LeeEscenarioScript(nodo);
        e->duracion = uint32_t(nodo->GetIntTag("DURACION", 0));
        e->tembleque = nodo->GetBoolTag("TEMBLEQUE", false) ? 1 : 0;
        e->zoom = nodo->GetFloatTag("ZOOM_FIJAR_CAMARA", 1.0f);
        e->indiceCamara = nodo->GetIntTag("INDICE_CAMARA_FIJADA", 0);
        nodo->GetVector3Tag("POS_FIJAR_CAMARA", e->posCamara[0], e->posCamara[1], e->posCamara[2], 0, 0, 0);
        return;
    }
    ServiciosPartida* s = GetServiciosPartida();
    if (!s) return;
    float movido[3] = {e->posCamara[0], e->posCamara[1], e->posCamara[2]};
    // The two axes read the table half its length apart, so they don't move together. At tick 10
    // the x index is 10 - 128, which wraps as unsigned and lands on entry 138, while y uses entry
    // 10. The wrap does no harm because 256 divides the unsigned range exactly.
    if (e->tembleque) {
        const uint32_t n = g_Mundo ? g_Mundo->tickJuego : 0;
        movido[0] += float(TablaTembleque::Get(n - 128u));
        movido[1] += float(TablaTembleque::Get(n));
    }
    // Both the fixed position and the shaken one are passed; posCamara itself is not changed, so
    // the shake does not build up from tick to tick.
    s->FijaCamara(e->escenario, e->posCamara, movido, e->indiceCamara, e->zoom);
}

// The order and widths of these fields are the saved format, so reading and writing share one
// sequence. A change here makes earlier saves unreadable.
int EventoDestruccion::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t relleno[3] = {};
    s->SerializaInt32(grabar, tipo);
    s->SerializaUint32(grabar, tick);
    s->SerializaUint32(grabar, duracion);
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, clave);
    s->SerializaInt32(grabar, objeto);
    s->SerializaUint8(grabar, activar);
    // Three filler bytes after activar, written as 0 and ignored on reading.
    for (uint8_t& r : relleno) s->SerializaUint8(grabar, r);
    SerializaFloats(grabar, s, posicion, 3);
    s->SerializaUint8(grabar, conSonido);
    if (s->HayError() || SerializaRefSector(grabar, poligono, s)) return 1;
    SerializaFloats(grabar, s, posCamara, 3);
    s->SerializaInt32(grabar, indiceCamara);
    s->SerializaFloat(grabar, zoom);
    s->SerializaUint8(grabar, tembleque);
    if (s->HayError()) return 1;
    // The kind is later used as a table index, so a loaded value outside 0 to 6 is refused here.
    if (!grabar && (tipo < 0 || tipo >= EV_NUM_TIPOS)) {
        s->MarcaError("destruction event of an unknown kind");
        return 1;
    }
    return 0;
}

void ScriptDestruccion::Ejecuta() {
    for (size_t i = 0; i < eventos.size();) {
        EventoDestruccion* e = eventos[i].get();
        // An event not yet due stays in the list and keeps the script alive.
        if (ticks < e->tick) {
            i++;
            continue;
        }
        EjecutaEvento(e);
        // Only the camera kind reads DURACION. The others keep 0, so this test holds at once and
        // they run a single time. After an erase the index stays put, because the next event has
        // moved into its place.
        if (ticks + e->tick >= e->duracion)
            eventos.erase(eventos.begin() + std::ptrdiff_t(i));
        else
            i++;
    }
    // A script with no events is finished on its first tick. The count moves on after the events,
    // so the first pass sees tick 0.
    terminado = eventos.empty() ? 1 : 0;
    ticks++;
}

int GestorScriptsDestruccion::Load(const NodoMsb* seccion) {
    if (cargado) Vacia();
    // Seeding by a fixed name before filling the table gives the same shake values on every load.
    aleatorio.SetSemillaNombre("SCRIPTS");
    TablaTembleque::Llena(aleatorio);
    for (int32_t i = 0; seccion && i < seccion->GetNumElementos(); i++) {
        const NodoMsb* b = seccion->GetElemento(i);
        const NodoMsb* lista = b ? b->FindTag("LISTA_EVENTOS") : nullptr;
        // A block without LISTA_EVENTOS makes no script.
        if (!lista) continue;
        std::unique_ptr<ScriptDestruccion> sc(new (std::nothrow) ScriptDestruccion);
        if (!sc) continue;
        sc->clave = LeeClaveScript(b);
        // Events of unknown kind are left out and the rest of the script is kept.
        for (int32_t k = 0; k < lista->GetNumElementos(); k++)
            if (auto e = CreaEvento(lista->GetElemento(k))) sc->eventos.push_back(std::move(e));
        scripts.push_back(std::move(sc));
    }
    cargado = 1;
    return 0;
}

// Several scripts may share a key and start together. One that is already running goes back to
// tick 0, but the events it has erased do not come back.
void GestorScriptsDestruccion::Lanza(int32_t clave) {
    for (auto& s : scripts)
        if (s->clave == clave) s->activo = 1, s->terminado = 0, s->ticks = 0;
}

void GestorScriptsDestruccion::Update() {
    // Indexed: a running event may start scripts, which only changes their fields.
    for (size_t i = 0; i < scripts.size();) {
        ScriptDestruccion* s = scripts[i].get();
        if (!s->activo) {
            i++;
            continue;
        }
        s->Ejecuta();
        // A finished script is deleted, so launching its key later does not replay it.
        if (s->terminado)
            scripts.erase(scripts.begin() + std::ptrdiff_t(i));
        else
            i++;
    }
}

void GestorScriptsDestruccion::Vacia() {
    scripts.clear();
    cargado = 0;
}

int GestorScriptsDestruccion::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A failed load leaves the manager empty, while a failed save leaves the running scripts
    // alone.
    auto falla = [&] {
        if (!grabar) Vacia();
        return 1;
    };
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return falla();
    if (!cargado) {
        if (!grabar) scripts.clear();
        return 0;
    }
    int32_t n = int32_t(scripts.size());
    if (!SerializaCuenta(grabar, s, n, 14, kMaxScripts)) return falla();
    // Empty scripts are made first, so that the loop below can read into them or write from them
    // with the same code. The events are handled the same way.
    if (!grabar) {
        scripts.clear();
        for (int32_t i = 0; i < n; i++) {
            scripts.emplace_back(new (std::nothrow) ScriptDestruccion);
            if (!scripts.back()) return falla();
        }
    }
    for (auto& sc : scripts) {
        s->SerializaInt32(grabar, sc->clave);
        s->SerializaUint32(grabar, sc->ticks);
        s->SerializaUint8(grabar, sc->activo);
        s->SerializaUint8(grabar, sc->terminado);
        int32_t ne = int32_t(sc->eventos.size());
        if (!SerializaCuenta(grabar, s, ne, 70, kMaxEventos)) return falla();
        if (!grabar)
            for (int32_t i = 0; i < ne; i++) {
                sc->eventos.emplace_back(new (std::nothrow) EventoDestruccion);
                if (!sc->eventos.back()) return falla();
            }
        for (auto& e : sc->eventos)
            if (e->Serializa(grabar, s)) return falla();
    }
    // The generator's state is saved, but the shake table is not; it stays as Load filled it.
    if (aleatorio.Serializa(grabar, s)) return falla();
    return s->HayError() ? falla() : 0;
}
