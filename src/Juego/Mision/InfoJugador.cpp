// The player's objectives, hints and zones.
#include "Juego/Mision/InfoJugador.h"

#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "utils/NodoMsb.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

using namespace grabacion_mision;

namespace {

// Keeps the player's objectives, hints and zone marks up to date as events arrive. Load reads the
// entries first, then the sequences, whose actions refer to entries by index. An entry may also
// have a link, a set of event codes that change its visible and achieved marks directly. OnEvento
// runs the matching sequences and then applies the links, so both work on the same entries.
// Serializa writes the whole state, definitions included, and a load rebuilds the lists from the
// save.
constexpr int32_t kMaxEntradas = 65536;
// In both tables the position of a name is the number Busca returns, and the code compares it with
// constants such as OBJETIVO or VIS_ZONA. The order must therefore keep step with those constants.
const char* const kTiposEntrada[] = {"PISTA", "OBJETIVO", "OBJETIVO_SEC", "ZONA"};
const char* const kTiposAccion[] = {"OCULTAR_TODO", "CONSEGUIDO", "NO_CONSEGUIDO", "VISUALIZAR",
                                    "OCULTAR",      "VIS_ZONA",   "OCULTAR_ZONA"};

int32_t Busca(const char* nombre, const char* const* tabla, int32_t n) {
    for (int32_t i = 0; i < n; i++)
        if (IgualTextoSinCaso(nombre, tabla[i])) return i;
    // An unknown name gives -1, which the loaders store as the type without failing.
    return -1;
}

int32_t CodigoTag(const NodoMsb* e, const char* tag) {
    char texto[256];
    e->GetCadenaTag(tag, texto, sizeof texto, "");
    return EmpaquetaIdTexto(texto);
}

} // namespace

// The row count is written by hand here and in GetTipoAccion, so a new row in a table needs its
// count changed too.
int32_t InfoJugador::GetTipoEntrada(const char* nombre) { return Busca(nombre, kTiposEntrada, 4); }

int32_t InfoJugador::GetTipoAccion(const char* nombre) { return Busca(nombre, kTiposAccion, 7); }

void InfoJugador::Libera() {
    entradas.clear();
    secuencias.clear();
    enlaces.clear();
    numEnlaces = 0;
    cargado = 0;
}

int InfoJugador::LoadEntrada(const NodoMsb* e, int32_t tipo) {
    if (!e) return 1;
    Entrada entrada;
    // Only the INFOS list passes -2, so that each of its entries names its own type; the other
    // lists fix the type and need no TIPO.
    if (tipo < -1) {
        const NodoMsb* t = e->FindTag("TIPO");
        if (!t) return 1;
        char texto[256];
        t->CopyCadena(texto, sizeof texto);
        tipo = GetTipoEntrada(texto);
    }
    entrada.tipo = tipo;
    const NodoMsb* nombre = e->FindTag("NOMBRE");
    if (!nombre) return 1;
    nombre->CopyCadena(entrada.nombre, 32);
    entrada.visible = e->GetBoolTag("VISINI", false) ? 1 : 0;
    Enlace enlace;
    // The index the entry is about to take, which is right only because the push_back comes after
    // it.
    enlace.entrada = int32_t(entradas.size());
    enlace.visiblePor = CodigoTag(e, "EVVIS");
    enlace.ocultoPor = CodigoTag(e, "EVINV");
    enlace.conseguidoPor = CodigoTag(e, "EVCON");
    enlace.pendientePor = CodigoTag(e, "EVPEN");
    // Links are packed at the front and an entry with no event code takes no slot. Load has sized
    // the vector to one slot per listed entry, so the index stays inside it.
    if (enlace.visiblePor || enlace.ocultoPor || enlace.conseguidoPor || enlace.pendientePor)
        enlaces[numEnlaces++] = enlace;
    entradas.push_back(entrada);
    return 0;
}

int InfoJugador::LoadSecuencia(const NodoMsb* e, Secuencia& s, const ListaZonasMapa* zonas) {
    if (!e) return 1;
    const NodoMsb* nombre = e->FindTag("NOMBRE");
    if (!nombre) return 1;
    nombre->CopyCadena(s.nombre, 32);
    char texto[256];
    e->GetCadenaTag("EVENTO", texto, sizeof texto, "");
    // A sequence without an event name gets -1 in place of a packed code.
    s.evento = texto[0] ? EmpaquetaIdTexto(texto) : -1;
    s.soloUnaVez = e->GetBoolTag("SOLO_UNA_VEZ", true) ? 1 : 0;
    s.ejecutada = 0;
    // A sequence without actions does nothing when it runs.
    const NodoMsb* acciones = e->FindTag("ACCIONES");
    const int32_t n = acciones ? acciones->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* a = acciones->GetElemento(i);
        // A null action element counts as having no parts, so its name stays empty and nothing is
        // read from it.
        const int32_t partes = a ? a->GetNumElementos() : 0;
        Accion accion;
        char nombreAccion[256] = {};
        if (partes > 0) a->GetElemento(0)->CopyCadena(nombreAccion, sizeof nombreAccion);
        accion.tipo = GetTipoAccion(nombreAccion);
        char argumento[256] = {};
        if (partes > 1) a->GetElemento(1)->CopyCadena(argumento, sizeof argumento);
        if (accion.tipo >= CONSEGUIDO && accion.tipo <= OCULTAR) {
            // The name becomes an index now, so the entries must already be loaded. An unknown
            // name gives -1, which AplicaAccion ignores.
            accion.entrada = entradas.empty() ? -1 : GetIndice(argumento);
        } else if (accion.tipo == VIS_ZONA || accion.tipo == OCULTAR_ZONA) {
            // A zone action names its zone and the zone-list kind.
            if (partes < 3) return 1;
            accion.zona = zonas ? zonas->FindZona(argumento) : -1;
            char tipoLista[256] = {};
            a->GetElemento(2)->CopyCadena(tipoLista, sizeof tipoLista);
            bool desconocido = false;
            accion.tipoLista = GetTipoListaZona(tipoLista, &desconocido);
            // An unknown list kind fails the whole load, while an unknown zone or entry name does
            // not.
            if (desconocido) return 1;
        }
        s.acciones.push_back(accion);
    }
    return 0;
}

int InfoJugador::Load(const NodoMsb* nodo, const ListaZonasMapa* zonas) {
    // Emptying everything first also resets numEnlaces, so a second Load starts filling the links
    // from slot 0.
    Libera();
    if (!nodo) {
        // A mission without this node counts as loaded, with empty lists.
        cargado = 1;
        return 0;
    }
    struct Lista {
        const char* tag;
        int32_t tipo; // -2: read from TIPO
    };
    // The order of the lists sets the entry indices: with 2 INFOS and 3 OBJETIVOS, the first
    // OBJETIVOS entry has index 2.
    const Lista listas[] = {{"INFOS", -2}, {"OBJETIVOS", OBJETIVO}, {"OBJETIVOS_SEC", OBJETIVO_SEC}, {"PISTAS", PISTA}};
    int32_t total = 0;
    for (const Lista& l : listas)
        if (const NodoMsb* n = nodo->FindTag(l.tag)) total += n->GetNumElementos();
    entradas.reserve(size_t(total));
    // LoadEntrada writes links by index and does not grow the vector, so the slots must exist
    // before the first entry is read.
    enlaces.assign(size_t(total), Enlace{});
    for (const Lista& l : listas) {
        const NodoMsb* n = nodo->FindTag(l.tag);
        for (int32_t i = 0; n && i < n->GetNumElementos(); i++)
            if (LoadEntrada(n->GetElemento(i), l.tipo)) {
                cargado = 0;
                return 1;
            }
    }
    const NodoMsb* secs = nodo->FindTag("SECUENCIAS");
    const int32_t ns = secs ? secs->GetNumElementos() : 0;
    secuencias.assign(size_t(ns > 0 ? ns : 0), Secuencia{});
    for (int32_t i = 0; i < ns; i++)
        if (LoadSecuencia(secs->GetElemento(i), secuencias[size_t(i)], zonas)) {
            cargado = 0;
            return 1;
        }
    cargado = 1;
    return 0;
}

int32_t InfoJugador::GetIndice(const char* nombre) const {
    // Of two entries with the same name the first wins; a null name ends the loop at once and
    // gives -1.
    for (size_t i = 0; nombre && i < entradas.size(); i++)
        if (IgualTextoSinCaso(entradas[i].nombre, nombre)) return int32_t(i);
    return -1;
}

void InfoJugador::AplicaAccion(int32_t tipo, int32_t indice) {
    // Drops the -1 of an action whose entry was not found.
    if (indice < 0 || size_t(indice) >= entradas.size()) return;
    Entrada& e = entradas[size_t(indice)];
    switch (tipo) {
        case CONSEGUIDO: e.conseguido = 1; break;
        case NO_CONSEGUIDO: e.conseguido = 0; break;
        case VISUALIZAR: e.visible = 1; break;
        case OCULTAR: e.visible = 0; break;
        default: break;
    }
}

void InfoJugador::EjecutaSecuencia(int32_t indice) {
    if (indice < 0 || size_t(indice) >= secuencias.size()) return;
    Secuencia& s = secuencias[size_t(indice)];
    // A sequence with soloUnaVez set runs on its first event only. The ejecutada mark is saved, so
    // this still holds after loading a game.
    if (s.soloUnaVez && s.ejecutada) return;
    for (const Accion& a : s.acciones) {
        // Relies on the four entry actions having consecutive numbers, from CONSEGUIDO to OCULTAR.
        if (a.tipo >= CONSEGUIDO && a.tipo <= OCULTAR)
            AplicaAccion(a.tipo, a.entrada);
        else if (a.tipo == VIS_ZONA && marcadas)
            marcadas->AddPar(a.zona, a.tipoLista);
        else if (a.tipo == OCULTAR_ZONA && marcadas)
            marcadas->QuitaPar(a.zona);
    }
    s.ejecutada = 1;
}

void InfoJugador::OnEvento(int32_t codigo) {
    // Sequences run before links, so a link has the last word: if one event runs a sequence that
    // hides an entry and is also its EVVIS code, the entry ends visible.
    for (size_t i = 0; i < secuencias.size(); i++)
        if (secuencias[i].evento == codigo) EjecutaSecuencia(int32_t(i));
    for (uint32_t i = 0; i < numEnlaces && i < enlaces.size(); i++) {
        const Enlace& l = enlaces[i];
        if (l.entrada < 0 || size_t(l.entrada) >= entradas.size()) continue;
        Entrada& e = entradas[size_t(l.entrada)];
        // The order of these tests settles codes that are equal: with the same event in EVVIS and
        // EVINV the entry ends hidden, and in EVCON and EVPEN it ends not achieved.
        if (codigo == l.conseguidoPor) e.conseguido = 1;
        if (codigo == l.visiblePor) e.visible = 1;
        if (codigo == l.ocultoPor) e.visible = 0;
        if (codigo == l.pendientePor) e.conseguido = 0;
    }
}

uint32_t InfoJugador::CuentaTipo2() const {
    uint32_t n = 0;
    // The comparison adds 1 or 0.
    for (const Entrada& e : entradas) n += e.tipo == OBJETIVO_SEC;
    return n;
}

uint32_t InfoJugador::CuentaTipo2Marcados() const {
    uint32_t n = 0;
    for (const Entrada& e : entradas) n += e.tipo == OBJETIVO_SEC && e.conseguido;
    return n;
}

// One sequence of calls serves both directions, so any change of order or width changes the save
// format. The three counts come first, because the lists are sized from them before their elements
// are read.
int InfoJugador::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    Relleno(grabar, 3, s);
    uint32_t nEntradas = uint32_t(entradas.size()), nEnlaces = numEnlaces, nSecuencias = uint32_t(secuencias.size());
    // 38 is what one entry writes: 4 + 1 + 1 + 32 bytes. The 42 of a sequence is its 32-byte name,
    // 4 for the action count, 4 for the event and two single bytes.
    if (!Cuenta(grabar, s, nEntradas, 38, kMaxEntradas) || !Cuenta(grabar, s, nEnlaces, 0, kMaxEntradas) ||
        !Cuenta(grabar, s, nSecuencias, 42, kMaxEntradas))
        return 1;
    // An entry has at most one link, so a higher count cannot belong to these entries.
    if (!grabar && nEnlaces > nEntradas) return Falla(s, "saved objective links beyond the entries");
    if (Presencia(grabar, !entradas.empty(), s)) {
        if (!grabar) entradas.assign(nEntradas, Entrada{});
        for (Entrada& e : entradas) {
            s->SerializaInt32(grabar, e.tipo);
            s->SerializaUint8(grabar, e.visible);
            s->SerializaUint8(grabar, e.conseguido);
            s->Serializa(grabar, e.nombre, 32);
            e.nombre[31] = 0;
        }
    } else if (!grabar) {
        entradas.clear();
    }
    if (s->HayError()) return 1;
    if (Presencia(grabar, !secuencias.empty(), s)) {
        if (!grabar) secuencias.assign(nSecuencias, Secuencia{});
        for (Secuencia& q : secuencias) {
            s->Serializa(grabar, q.nombre, 32);
            q.nombre[31] = 0;
            uint32_t nAcciones = uint32_t(q.acciones.size());
            // 16 is the four 4-byte fields of one action.
            if (!Cuenta(grabar, s, nAcciones, 16, kMaxEntradas)) return 1;
            s->SerializaInt32(grabar, q.evento);
            s->SerializaUint8(grabar, q.soloUnaVez);
            s->SerializaUint8(grabar, q.ejecutada);
            if (Presencia(grabar, !q.acciones.empty(), s)) {
                if (!grabar) q.acciones.assign(nAcciones, Accion{});
                for (Accion& a : q.acciones) {
                    s->SerializaInt32(grabar, a.tipo);
                    s->SerializaInt32(grabar, a.entrada);
                    s->SerializaInt32(grabar, a.zona);
                    s->SerializaInt32(grabar, a.tipoLista);
                }
            } else if (!grabar) {
                q.acciones.clear();
            }
            if (s->HayError()) return 1;
        }
    } else if (!grabar) {
        secuencias.clear();
    }
    if (s->HayError()) return 1;
    if (!grabar) {
        // Rebuilds the shape Load leaves, one slot per entry, so the entries must be read before
        // this point.
        enlaces.assign(entradas.size(), Enlace{});
        numEnlaces = nEnlaces;
    }
    if (Presencia(grabar, !enlaces.empty(), s)) {
        // Every slot, one per entry, used or not.
        if (!grabar && int64_t(enlaces.size()) * 20 > s->GetRestante())
            return Falla(s, "saved objective links cut short");
        for (Enlace& l : enlaces) {
            s->SerializaInt32(grabar, l.entrada);
            s->SerializaInt32(grabar, l.visiblePor);
            s->SerializaInt32(grabar, l.ocultoPor);
            s->SerializaInt32(grabar, l.conseguidoPor);
            s->SerializaInt32(grabar, l.pendientePor);
        }
    } else if (!grabar) {
        // With no slots saved, the count is cleared so that it does not promise links that were
        // not read.
        numEnlaces = 0;
    }
    return s->HayError() ? 1 : 0;
}
