// The world's part of a saved game: its tags and counts, the names pass that lets references be
// found again by name, the characters with their list memberships, the dummies, the entes, the
// crowd tables with the shared vision, and the pending grenades with the destruction managers.
#include "EngineGrafico/AzarEfectos.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Comportamientos/ComporFogata.h"
#include "Juego/Efectos/EfectosEscenario.h"
#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Criaturas/TablasChusma.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/MundoGrabacionComun.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/Mundo/TablasNombres.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/ObjetosMundo/GestorParticulas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ParedGolpeableDesc.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "Juego/Volumenes/Area.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

using namespace grabacion_mundo;

namespace {

// The product is taken in 64 bits so that a large index times 100 cannot overflow, and the
// division truncates: 1 of 3 gives 33. A count of zero or less gives 100 instead of dividing by
// zero. The loops here pass an index from 0 to n - 1, so they stop short of 100: the last of four
// items reports 75.
int32_t Porcentaje(int32_t i, int32_t n) { return n > 0 ? int32_t(int64_t(i) * 100 / n) : 100; }

// Takes the character out of every list of the world (each occurrence).
void QuitaDeListas(Mundo& m, Bicho* b) {
    // The queue is applied before the search, so an addition still waiting cannot put the
    // character back after it has been taken out. The loop repeats because a list may hold the
    // same pointer more than once.
    auto quita = [b](ListaDiferida<Bicho*>& l) {
        l.Aplica();
        while (l.miembros.Contiene(b)) l.miembros.RemoveElemento(b);
    };
    quita(m.bichos);
    for (auto& l : m.categorias) quita(l);
    quita(m.flash);
    quita(m.animados);
    quita(m.alemanes);
    quita(m.aliados);
    while (m.bichosABorrar.Contiene(b)) m.bichosABorrar.RemoveElemento(b);
}

// The queued lists of the block, in their saved order.
ListaDiferida<Bicho*>* ListaGuardada(Mundo& m, int i) {
    // The position in this table is the position in the saved game, so reordering or inserting an
    // entry makes existing saves fill the wrong lists.
    static constexpr uint32_t kBits[] = {LISTA_CHOC, LISTA_OCLU, LISTA_VISI, LISTA_SELE,
                                         LISTA_SELP, LISTA_ESQU, LISTA_EJEC, LISTA_FLAS};
    if (i < 8) return m.GetListaCategoria(kBits[i]);
    switch (i) {
        case 8: return &m.flash;
        case 9: return m.GetListaCategoria(LISTA_FLAE);
        case 10: return &m.aliados;
        case 11: return &m.alemanes;
        // Reached by index 12, the last saved list. A larger index would also land here, so the
        // switch and kNumListasGuardadas have to change together.
        default: return &m.animados;
    }
}
// Eight category lists from the table plus the five cases of the switch.
constexpr int kNumListasGuardadas = 13;

// The start bits of the animators of a list's members, a byte per member in the list's order.
template <class T> int SerializaArranques(int grabar, ListaEnlazada<T*>& lista, StreamGrabacion* s) {
    // The members are not named in the block: bytes and members are paired by position alone. The
    // list must therefore already be restored, in its saved order, before this is called for a
    // load.
    int32_t n = lista.GetNumElementos();
    // On a load this replaces n with the saved count, which is why the next line compares it with
    // the list again.
    if (!Cuenta(grabar, s, n, 1)) return 1;
    if (!grabar && n != lista.GetNumElementos()) return Falla(s, "animator start bits for another world");
    // A member without an animator keeps a zero byte, so the positions of those after it do not
    // shift. On a load its byte is read and range-checked, then ignored.
    std::vector<uint8_t> bits(size_t(n), 0);
    size_t i = 0;
    if (grabar)
        for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo), i++)
            if (Animador* a = ListaEnlazada<T*>::GetElemento(nodo)->animador) bits[i] = a->GetArranque();
    if (n) s->Serializa(grabar, bits.data(), n);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    i = 0;
    for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo), i++) {
        // Only 0 to 3 are accepted, which is two bits. The check runs member by member, so a bad
        // byte in the middle fails the load after the earlier members have already been set.
        if (bits[i] > 3) return Falla(s, "animator start bits out of range");
        if (Animador* a = ListaEnlazada<T*>::GetElemento(nodo)->animador) a->SetArranque(bits[i]);
    }
    return 0;
}

// The model blends of the animators of a list's members, in the list's order.
template <class T> int SerializaMezclas(int grabar, ListaEnlazada<T*>& lista, StreamGrabacion* s) {
    // As with the start bits, the count must match the list as it stands, since each blend is
    // matched to its member by position.
    int32_t n = lista.GetNumElementos();
    if (!Cuenta(grabar, s, n, 1)) return 1;
    if (!grabar && n != lista.GetNumElementos()) return Falla(s, "animator blends for another world");
    for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo)) {
        if (Animador* a = ListaEnlazada<T*>::GetElemento(nodo)->animador) {
            if (a->SerializaMezcla(grabar, s)) return 1;
            continue;
        }
        // A member without an animator takes up one zero byte in the stream. On a load any other
        // value means the save had a blend at this position, so the two lists no longer
        // correspond.
        uint8_t hay = 0;
        s->SerializaUint8(grabar, hay);
        if (s->HayError()) return 1;
        if (hay) return Falla(s, "a blend for a member without an animator");
    }
    return s->HayError() ? 1 : 0;
}

// The effect emitters of the animators of a list's members, in the list's order.
template <class T> int SerializaEmisoresLista(int grabar, ListaEnlazada<T*>& lista, StreamGrabacion* s) {
    int32_t n = lista.GetNumElementos();
    if (!Cuenta(grabar, s, n, 1)) return 1;
    if (!grabar && n != lista.GetNumElementos()) return Falla(s, "animator emitters for another world");
    for (NodoLista* nodo = lista.GetPrimerNodo(); nodo; nodo = lista.GetSiguiente(nodo)) {
        uint8_t hay = ListaEnlazada<T*>::GetElemento(nodo)->animador ? 1 : 0;
        // Reading overwrites hay, so the member's present state is kept apart for the comparison.
        // A saved byte other than exactly 0 or 1 fails here too, because propio can only be one of
        // those.
        const uint8_t propio = hay;
        s->SerializaUint8(grabar, hay);
        if (s->HayError()) return 1;
        if (!grabar && hay != propio) return Falla(s, "emitters for a member without an animator");
        if (hay && ListaEnlazada<T*>::GetElemento(nodo)->animador->SerializaEmisores(grabar, s)) return 1;
    }
    return s->HayError() ? 1 : 0;
}

} // namespace

// SerializaPartida calls this once the opening tag and both counts have been read, so a stream
// that fails on those leaves the running world as it was. From here on the old world is gone, and
// a later failure cannot bring it back.
void Mundo::PreparaCargaPartida() {
    // The effects are not saved: a restored game's start afresh from the first numbers.
    SiembraAzarEfectos();
    // The restore makes every scene anew: what holds their objects lets go first, in the order
    // a teardown uses (decorative effects and their emitters, effects, projectiles).
    VaciaChuminadas();
    BorraEfectos();
    // The cables' sparks are objects of the scenes too; the save brings the cables again.
    VaciaCables();
    // The polygons, which a restore may keep, forget the occupants about to go.
    if (gestoresMapa && gestoresMapa->tramosPared) gestoresMapa->tramosPared->Release();
    VaciaListasBichos();
    ninos.clear();
    ninosPendientes.clear();
    // The scenarios' lists of windows, doors and fences fill again as the behaviours come back.
    for (int32_t i = 0; i < GetNumEscenarios(); i++)
        if (Escenario* e = GetEscenario(i)) {
            e->ventanas.Vacia();
            e->vallas.Vacia();
            e->puertas.Vacia();
        }
    BorraDummies();
    dummiesSeleccionables.Vacia();
    BorraDetectoresExplosion();
    BorraFarolas();
    BorraZonasPuerta();
    // What the mission's doors asked for as they were made again belongs to the state the save
    // replaces; the save brings the changes that were waiting, and the records of coming explosions.
    cambiosPoligono.clear();
    eventosMundo.clear();
    siguienteEventoMundo = 0;
    // The door registers and the stimulus registry let go of the characters before they go.
    if (GestoresMapa* g = gestoresMapa) {
        if (g->listaC) g->listaC->Release();
        if (g->listaA) g->listaA->Release();
        if (g->listaB) g->listaB->Release();
        if (g->listasEscenario) g->listasEscenario->Release();
        // The map's emitters hold objects of the scenes the save replaces; the restore makes them
        // again.
        if (g->particulas) g->particulas->SueltaEmisores();
    }
    BorraBichos();
    // The lights' beams live in the scenes too; the save holds the lights again.
    BorraLuces();
    // Each ente leaves the list before it is destroyed, so the list at no time holds a pointer to
    // a dead one. Entes are made by class name through RegistroEntes and have to be given back
    // through it.
    while (Ente* e = entes.GetPrimero()) {
        entes.PopPrimero();
        RegistroEntes::Destruye(e);
    }
    // It may still name entes destroyed by the loop above.
    entesABorrar.Vacia();
    eventos.Clear();
    g_VistaCompartida.Release();
    VaciaAreas();
    VaciaFachadas();
    VaciaParedesGolpeables();
    // The world owns these objects and the sector lists below, so they are deleted first and their
    // containers cleared afterwards.
    for (ObjetoMundo* o : objetos) delete o;
    objetos.clear();
    zonasAviso.Vacia();
    for (auto* l : listasSector) delete l;
    listasSector.clear();
    // Both managers must end up null: SerializaListaBichos creates new ones when the save has them
    // and assigns over the pointer without deleting what was there. When the save has none, the
    // null simply stays.
    delete gestorRuidos;
    gestorRuidos = nullptr;
    delete gestorSndFis;
    gestorSndFis = nullptr;
}

// The node and the value are held in members only while the load runs, and are cleared whether it
// succeeds or fails, so the node pointer does not outlive the call. They are reset to null and
// zero rather than to earlier values, so calls cannot be nested.
int Mundo::CargaPartidaConContexto(const NodoMsb* nodo, intptr_t valor, StreamGrabacion* s) {
    contextoCarga = nodo;
    valorContextoCarga = valor;
    const int r = SerializaPartida(0, s);
    contextoCarga = nullptr;
    valorContextoCarga = 0;
    return r;
}

// The same code writes when grabar is nonzero and reads when it is zero, so the order of the calls
// is the file format. Returns 0 on success and 1 on failure.
int Mundo::SerializaPartida(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (SerializaEtiqueta(grabar, "MUND", s)) return 1;
    // The counts and walks below look only at the members of the lists, so queued additions and
    // removals have to take effect first.
    if (grabar) AplicaColas();
    // The counts come before everything else because a load needs them to size the name tables.
    // SerializaNombres writes its own counts again and refuses to load when they differ from the
    // capacities set here.
    int32_t numBichos = bichos.miembros.GetNumElementos();
    int32_t numEntes = entes.GetNumElementos();
    // Each name is at least its 4-byte length; each ente two of them.
    if (!Cuenta(grabar, s, numBichos, 4) || !Cuenta(grabar, s, numEntes, 8)) return 1;
    if (!grabar) {
        PreparaCargaPartida();
        delete tablaBichos;
        delete tablaEntes;
        tablaBichos = new (std::nothrow) TablaBichos;
        tablaEntes = new (std::nothrow) TablaEntes;
        if (!tablaBichos || !tablaEntes || tablaBichos->Init(numBichos) || tablaEntes->Init(numEntes))
            return Falla(s, "no memory for the named tables");
    }
    // The body is a lambda so that a failure at any step returns to the clean-up below instead of
    // leaving the function with half-read objects and live tables.
    auto partes = [&]() -> int {
        // On a load this makes every character and ente before any of their blocks is read, so a
        // reference can point at one that is still blank. The dummies need this: they name their
        // characters and are read ahead of the characters' own blocks.
        if (SerializaNombres(grabar, s)) return 1;
        s->SerializaUint8(grabar, enCombate);
        s->SerializaInt32(grabar, modoLuz);
        s->Serializa(grabar, colorColorize, 3);
        s->SerializaInt32(grabar, marcaBusquedaBichos);
        s->SerializaInt32(grabar, marcaFachadas);
        s->SerializaInt32(grabar, marcaBichos);
        s->Serializa(grabar, tiposVistos, kNumTiposVistos);
        if (s->HayError()) return 1;
        if (Serializa(grabar, s)) return 1;
        if (SerializaListaBichos(grabar, s)) return 1;
        if (SerializaProyectiles(grabar, s) || SerializaListasEscenario(grabar, s)) return 1;
        if (SerializaListaEntes(grabar, s)) return 1;
        if (SerializaEtiqueta(grabar, "MUND", s)) return 1;
        if (SerializaEstado(grabar, s)) return 1;
        if (SerializaChusmaVista(grabar, s) || SerializaGranadasDestrozos(grabar, s)) return 1;
        return s->HayError() ? 1 : 0;
    };
    const int r = partes();
    // Runs only after a complete read without errors, and while the name tables still exist.
    if (!grabar && r == 0 && !s->HayError()) PreparaRestauracion();
    if (!grabar) {
        // What the names pass made and no list took goes now; the lists answer the look-ups again.
        AplicaColas();
        // After a good load each character is in the list and nothing is deleted here. If the
        // block of the fourth of ten fails, the first three had been queued for the list and stay,
        // while the other seven exist only in the table and are deleted.
        for (int32_t i = 0; tablaBichos && i < tablaBichos->GetCuenta(); i++) {
            Bicho* b = tablaBichos->GetEntrada(i)->objeto;
            if (b && !bichos.miembros.Contiene(b)) {
                // Whatever was read before a failure may name it: those links go first.
                QuitaDeListas(*this, b);
                for (NodoLista* n = bichos.miembros.GetPrimerNodo(); n; n = bichos.miembros.GetSiguiente(n))
                    ListaEnlazada<Bicho*>::GetElemento(n)->OlvidaEnlaces(b);
                for (NodoLista* n = dummies.miembros.GetPrimerNodo(); n; n = dummies.miembros.GetSiguiente(n))
                    if (ListaEnlazada<Dummy*>::GetElemento(n)->bicho == b)
                        ListaEnlazada<Dummy*>::GetElemento(n)->bicho = nullptr;
                delete b;
            }
        }
        // Entes follow the same rule: one that reached the list belongs to the world, and one that
        // only the table knows is destroyed here, after any mention of it among those waiting for
        // removal is dropped.
        for (int32_t i = 0; tablaEntes && i < tablaEntes->GetCuenta(); i++) {
            Ente* e = tablaEntes->GetEntrada(i)->objeto;
            if (e && !entes.Contiene(e)) {
                while (entesABorrar.Contiene(e)) entesABorrar.RemoveElemento(e);
                RegistroEntes::Destruye(e);
            }
        }
        // The tables go last because both loops above reach the objects through them.
        delete tablaBichos;
        tablaBichos = nullptr;
        delete tablaEntes;
        tablaEntes = nullptr;
        // The walker grid is not saved: the first tick finds the walkers where the last pass left them.
        if (r == 0 && !s->HayError()) GestorAtropellos::LlenaRejillas(*this);
    }
    // The conditional applies to the whole test, so either a failed step or a stream error gives
    // 1.
    return r || s->HayError() ? 1 : 0;
}

// The characters' block comes first, then the dummies', each with its own count. A failure in the
// first skips the second.
int Mundo::SerializaArranquesAnimadores(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (grabar) AplicaColas();
    return SerializaArranques(grabar, bichos.miembros, s) || SerializaArranques(grabar, dummies.miembros, s) ? 1 : 0;
}

int Mundo::SerializaMezclasAnimadores(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (grabar) AplicaColas();
    return SerializaMezclas(grabar, bichos.miembros, s) || SerializaMezclas(grabar, dummies.miembros, s) ? 1 : 0;
}

int Mundo::SerializaEmisoresAnimadores(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    return SerializaEmisoresLista(grabar, bichos.miembros, s) || SerializaEmisoresLista(grabar, dummies.miembros, s)
               ? 1
               : 0;
}

int Mundo::SerializaAguas(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Each scenario writes one byte, and the water's state follows only when that byte is 1. With
    // three scenarios and open water in the second alone, the stream holds 3, 0, 1, the state, 0.
    int32_t n = GetNumEscenarios();
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar && n != GetNumEscenarios()) return Falla(s, "water part of another scenario count");
    for (int32_t i = 0; i < n; i++) {
        const Escenario* e = GetEscenario(i);
        GEEscena* escena = e ? e->escena.get() : nullptr;
        const bool abierta = escena && escena->agua.IsAbierta();
        uint8_t hay = abierta ? 1 : 0;
        s->SerializaUint8(grabar, hay);
        if (s->HayError()) return 1;
        if (!grabar && hay > 1) return Falla(s, "water presence byte out of range");
        // Only one direction is an error, since saved state needs an open water to be read into. A
        // saved 0 for a scene that does have water reads nothing and leaves that water as it is.
        if (!grabar && hay && !abierta) return Falla(s, "saved water for a scene without water");
        if (hay && escena->agua.SerializaEstado(grabar, s)) return 1;
    }
    return s->HayError() ? 1 : 0;
}

int Mundo::SerializaQuemaduras(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    int32_t n = GetNumEscenarios();
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar && n != GetNumEscenarios()) return Falla(s, "scorch marks of another scenario count");
    // The bitmap is looked up once and only for a load: the save holds just the place and
    // remaining life of each mark, and every restored mark shares this picture.
    GELibreriaGrafica* lib = grabar ? nullptr : GetLibreriaEfectos();
    GEBitmap* marca = lib ? lib->GetBitmap("GrndDark72") : nullptr;
    for (int32_t i = 0; i < n; i++) {
        const Escenario* e = GetEscenario(i);
        // A scenario with no scene, or whose background objects are not initialised, counts as
        // having no marks.
        GEFondoObjetos* fondo = e && e->escena && e->escena->objetosFondo.iniciado ? &e->escena->objetosFondo : nullptr;
        int32_t m = fondo ? fondo->GetNumSprites() : 0;
        s->SerializaInt32(grabar, m);
        if (s->HayError()) return 1;
        // A mark takes 16 bytes, three floats and one integer of 4 bytes each, so a count of 100
        // needs at least 1600 bytes left in the stream. Without a background the only count
        // accepted is 0, which is what keeps the loop below from using a null pointer.
        if (!grabar && (m < 0 || m > (fondo ? GEFondoObjetos::kMaxSprites : 0) || m > s->GetRestante() / 16))
            return Falla(s, "scorch mark count out of range");
        for (int32_t k = 0; k < m; k++) {
            float p[3] = {};
            int32_t vida = 0;
            if (grabar) {
                const GESpriteFondo& q = *fondo->GetSprite(k);
                p[0] = q.pos.x, p[1] = q.pos.y, p[2] = q.pos.z;
                vida = q.vida;
            }
            for (float& v : p) s->SerializaFloat(grabar, v);
            s->SerializaInt32(grabar, vida);
            if (grabar) continue;
            if (s->HayError()) return 1;
            // Infinities and NaN are refused before they reach the scene. A mark with no life left
            // is refused as well, so the valid range runs from 1 to kVidaSprite inclusive.
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]) || vida < 1 ||
                vida > GEFondoObjetos::kVidaSprite)
                return Falla(s, "a scorch mark's place or life out of range");
            fondo->AddSprite(Vec3{p[0], p[1], p[2]}, marca, vida);
        }
    }
    return s->HayError() ? 1 : 0;
}

// Nothing is created here: emitters, showers, flames and clouds must already exist on a load, and
// the saved state is poured into them in list order. It therefore has to run after the world's
// objects have been made again, and a different count or presence is reported as a failure.
int Mundo::SerializaParticulas(int grabar, StreamGrabacion* s) {
    if (!s || SerializaAzarEfectos(grabar, s)) return 1;
    GestorParticulas* gestor = gestoresMapa ? gestoresMapa->particulas.get() : nullptr;
    uint8_t hay = gestor ? 1 : 0;
    s->SerializaUint8(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar && hay != (gestor ? 1 : 0)) return Falla(s, "particle emitters out of step");
    if (gestor && gestor->SerializaEstado(grabar, s)) return 1;
    // Showers without an emitter are left out of both the count and the states, so the same
    // showers must have one when saving and when loading.
    std::vector<EmisorParticulas*> duchas;
    for (AnimadorEscenario* a : chuminadas)
        if (auto* d = dynamic_cast<DUCHA*>(a); d && d->emisor) duchas.push_back(d->emisor.get());
    int32_t n = int32_t(duchas.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar && n != int32_t(duchas.size())) return Falla(s, "shower count out of step");
    for (EmisorParticulas* e : duchas)
        if (e->SerializaEstado(grabar, s)) return 1;
    // The campfires' flames, in the characters' order: per campfire the count of flames it built,
    // then each one's state. A world without campfires writes nothing here.
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next()) {
        auto* f = dynamic_cast<ComporFogata*>(it.Get()->GetComportamiento());
        if (!f) continue;
        // Empty flame slots are skipped and only the number of built ones is saved, not which they
        // are. Flames in slots 0 and 2 write the byte 2 followed by two states, and the load reads
        // those into its own built flames in slot order.
        uint8_t hechas = 0;
        for (const auto& l : f->llamas) hechas = uint8_t(hechas + (l ? 1 : 0));
        // The read goes into a copy so that the campfire's own number remains for the comparison.
        uint8_t leidas = hechas;
        s->SerializaUint8(grabar, leidas);
        if (s->HayError()) return 1;
        if (!grabar && leidas != hechas) return Falla(s, "campfire flames out of step");
        for (const auto& l : f->llamas)
            if (l && l->SerializaEstado(grabar, s)) return 1;
    }
    // The gas clouds' smoke, in the decorative list's order (its draws go on after a load as they
    // did).
    for (AnimadorEscenario* a : chuminadas)
        if (auto* g = dynamic_cast<HUMO_GAS*>(a); g && g->SerializaNube(grabar, s))
            return Falla(s, "gas cloud out of step");
    // The harpoon shots' bubbles, in the same order.
    for (AnimadorEscenario* a : chuminadas)
        if (auto* h = dynamic_cast<ARPON*>(a); h && h->SerializaBurbujas(grabar, s))
            return Falla(s, "harpoon bubbles out of step");
    return SerializaEfectosCuerpo(grabar, s);
}

int Mundo::SerializaEfectosCuerpo(int grabar, StreamGrabacion* s) {
    // The characters' body fire and blood, in the characters' order: the count of characters with
    // either, then per one its index in the list, a byte (0x1 fire, 0x2 blood, 0x4 the blood's
    // second kind) and each one's state. Their ticks draw the effects' random numbers, so a loaded
    // game makes them again as they were.
    constexpr uint8_t kFuego = 0x1, kSangre = 0x2, kSangre1 = 0x4;
    // The save refers to characters by their place in the list, so the linked list is copied into
    // a vector that can be indexed.
    std::vector<Bicho*> lista;
    for (IteradorLista<Bicho*> it(bichos.miembros); !it.IsFin(); it.Next()) lista.push_back(it.Get());
    std::vector<int32_t> indices;
    if (grabar)
        for (size_t i = 0; i < lista.size(); i++)
            if (const Animador* a = lista[i]->animador; a && (a->GetFuego() || a->GetSangre()))
                indices.push_back(int32_t(i));
    // On a load indices is empty, so this starts at 0 and the stream supplies the real count.
    int32_t n = int32_t(indices.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (n < 0 || size_t(n) > lista.size()) return Falla(s, "body effect count out of range");
    for (int32_t k = 0; k < n; k++) {
        int32_t i = grabar ? indices[size_t(k)] : 0;
        s->SerializaInt32(grabar, i);
        if (s->HayError()) return 1;
        // The index comes from the stream on a load, so it is checked against the list, and the
        // character must have an animator, before the pointer is used.
        if (i < 0 || size_t(i) >= lista.size() || !lista[size_t(i)]->animador)
            return Falla(s, "body effects of a character without an animator");
        Animador* a = lista[size_t(i)]->animador;
        uint8_t marca = 0;
        // Fire together with blood of the second kind gives 0x1 + 0x2 + 0x4 = 0x7. The 0x4 bit is
        // written only along with 0x2.
        if (grabar)
            marca = uint8_t((a->GetFuego() ? kFuego : 0) | (a->GetSangre() ? kSangre : 0) |
                            (a->GetSangre() && a->GetTipoSangre() ? kSangre1 : 0));
        s->SerializaUint8(grabar, marca);
        if (s->HayError()) return 1;
        // Unknown bits are refused, and so is a byte with neither fire nor blood: 0x8 and 0x4 both
        // fail. A byte of 0x5 passes, but its 0x4 has no effect because it is looked at only when
        // blood is present.
        if (marca & ~(kFuego | kSangre | kSangre1) || !(marca & (kFuego | kSangre)))
            return Falla(s, "body effect byte out of range");
        // The effects must exist before their state can be read, as the reader is a method of each
        // effect. Blood that is already there is kept, and the last test makes sure that both
        // pointers used below are set.
        if (!grabar) {
            if (marca & kFuego) a->SetFuego(true);
            if ((marca & kSangre) && !a->GetSangre()) a->CreaSangre((marca & kSangre1) ? 1 : 0);
            if (((marca & kFuego) && !a->GetFuego()) || ((marca & kSangre) && !a->GetSangre()))
                return Falla(s, "a body effect cannot be made again");
        }
        if ((marca & kFuego) && a->GetFuego()->SerializaEstado(grabar, s)) return 1;
        if ((marca & kSangre) && a->GetSangre()->SerializaEstado(grabar, s)) return 1;
    }
    return s->HayError() ? 1 : 0;
}

int Mundo::SerializaNombres(int grabar, StreamGrabacion* s) {
    int32_t n = bichos.miembros.GetNumElementos();
    if (!Cuenta(grabar, s, n, 4)) return 1;
    // The table was sized from the count at the start of the save, so a different number here
    // means the stream is out of step.
    if (!grabar && (!tablaBichos || n != tablaBichos->GetCapacidad())) return Falla(s, "character count out of step");
    NodoLista* nodo = bichos.miembros.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        char nombre[32] = {};
        if (grabar) {
            const char* t = ListaEnlazada<Bicho*>::GetElemento(nodo)->GetNombreToken();
            // The buffer starts zeroed and takes at most 31 characters, so it stays terminated. A
            // longer name is cut, and two names that differ only after the 31st character are
            // saved as the same one.
            std::memcpy(nombre, t, strnlen(t, 31));
            nodo = bichos.miembros.GetSiguiente(nodo);
        }
        if (SerializaCadena(grabar, nombre, sizeof nombre, s)) return 1;
        // Entries are created in saved order, and SerializaListaBichos relies on that: it gives
        // the i-th block to the i-th entry.
        if (!grabar && !tablaBichos->CreaBicho(nombre)) return Falla(s, "no memory for a saved character");
    }
    int32_t m = entes.GetNumElementos();
    if (!Cuenta(grabar, s, m, 8)) return 1;
    if (!grabar && (!tablaEntes || m != tablaEntes->GetCapacidad())) return Falla(s, "ente count out of step");
    nodo = entes.GetPrimerNodo();
    for (int32_t i = 0; i < m; i++) {
        char nombre[32] = {}, clase[32] = {};
        if (grabar) {
            Ente* e = ListaEnlazada<Ente*>::GetElemento(nodo);
            std::memcpy(nombre, e->GetNombre(), strnlen(e->GetNombre(), 31));
            if (const char* c = RegistroEntes::GetNombreDe(e)) std::memcpy(clase, c, strnlen(c, 31));
            nodo = entes.GetSiguiente(nodo);
        }
        if (SerializaCadena(grabar, nombre, sizeof nombre, s) || SerializaCadena(grabar, clase, sizeof clase, s))
            return 1;
        // An unknown class leaves the entry empty, and the ente's block then fails the load.
        if (!grabar) tablaEntes->CreaEnte(nombre, clase);
    }
    return s->HayError() ? 1 : 0;
}

int Mundo::SerializaListaBichos(int grabar, StreamGrabacion* s) {
    // When saving, the flag records whether the manager exists. When loading, it decides whether
    // one is made, and a world saved without it goes on without it.
    if (Presencia(grabar, gestorSndFis != nullptr, s)) {
        if (!grabar && !(gestorSndFis = new (std::nothrow) GestorSndFis))
            return Falla(s, "no memory for the sound manager");
        if (gestorSndFis->Serializa(grabar, s)) return 1;
    }
    if (s->HayError() || SerializaEtiqueta(grabar, "LIST", s)) return 1;

    // PreparaCargaPartida left this vector, the walls and the areas empty, so appending rebuilds
    // each in its saved order. An item joins its vector only after it has been read whole, and one
    // that fails is destroyed on the spot because nothing else holds it yet.
    int32_t n = int32_t(fachadas.size());
    if (!Cuenta(grabar, s, n, 1)) return 1;
    for (int32_t i = 0; i < n; i++) {
        if (grabar) {
            if (fachadas[size_t(i)]->Serializa(1, s)) return 1;
            continue;
        }
        auto* f = new (std::nothrow) DescFachada;
        if (!f) return Falla(s, "no memory for a saved facade");
        if (f->Serializa(0, s)) {
            delete f;
            return 1;
        }
        fachadas.push_back(f);
    }
    // The hittable walls go before the areas that name them.
    n = int32_t(paredesGolpeables.size());
    if (!Cuenta(grabar, s, n, 1)) return 1;
    for (int32_t i = 0; i < n; i++) {
        if (grabar) {
            if (paredesGolpeables[size_t(i)]->Serializa(1, s)) return 1;
            continue;
        }
        auto* p = new (std::nothrow) ParedGolpeableDesc;
        if (!p) return Falla(s, "no memory for a saved hittable wall");
        if (p->Serializa(0, s)) {
            delete p;
            return 1;
        }
        paredesGolpeables.push_back(p);
    }
    // The class name opens every area, and its 4-byte length is the least an area can take.
    n = int32_t(areas.size());
    if (!Cuenta(grabar, s, n, 4)) return 1;
    for (int32_t i = 0; i < n; i++) {
        char clase[256] = {};
        Area* a = grabar ? areas[size_t(i)] : nullptr;
        if (a)
            if (const char* c = RegistroAreas::GetNombreDe(a)) std::memcpy(clase, c, strnlen(c, sizeof clase - 1));
        if (SerializaCadena(grabar, clase, sizeof clase, s)) return 1;
        if (grabar) {
            if (a->Serializa(1, s)) return 1;
            continue;
        }
        // The class name decides which type is made. The registry that created the area must also
        // destroy it, so the failure path does not use a plain delete.
        if (!(a = RegistroAreas::Create(clase))) return Falla(s, "unknown saved area class");
        if (a->Serializa(0, s)) {
            RegistroAreas::Destruye(a);
            return 1;
        }
        areas.push_back(a);
    }
    SerializaDummies(grabar, s);
    // SerializaDummies returns 0 whatever happens, so the stream's error state is the only sign of
    // failure.
    if (s->HayError()) return 1;

    if (Presencia(grabar, gestorRuidos != nullptr, s)) {
        if (!grabar && !(gestorRuidos = new (std::nothrow) GestorRuidos))
            return Falla(s, "no memory for the noise manager");
        if (gestorRuidos->Serializa(grabar, s)) return 1;
        // The counter is saved apart from the manager's own block, so numbering goes on after a
        // load from where it stood.
        s->SerializaInt32(grabar, gestorRuidos->siguienteId);
    }
    if (s->HayError()) return 1;

    n = bichos.miembros.GetNumElementos();
    if (!Cuenta(grabar, s, n, 1)) return 1;
    // This compares with the entries actually made in the names pass, so that every index used
    // below has one.
    if (!grabar && (!tablaBichos || n != tablaBichos->GetCuenta())) return Falla(s, "character count out of step");
    NodoLista* nodo = bichos.miembros.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        Progreso(grabar ? 2 : 1, grabar ? 2 : 4, Porcentaje(i, n));
        Bicho* b = nullptr;
        if (grabar) {
            b = ListaEnlazada<Bicho*>::GetElemento(nodo);
            nodo = bichos.miembros.GetSiguiente(nodo);
        } else {
            b = tablaBichos->GetEntrada(i)->objeto;
        }
        if (!b || SerializaBicho(b, grabar, s)) return 1;
        // A character is queued only after its block has been read. One that fails stays out of
        // the list, which is how SerializaPartida knows that it has to delete it.
        if (!grabar) bichos.Encola(CMD_LISTA_ALTA, b);
    }
    if (!grabar) {
        // The characters become members before the lists below refer to them.
        bichos.Aplica();
        // A character's restore joins its side and drawing lists; the saved lists give their order.
        aliados.VaciaYAplica();
        alemanes.VaciaYAplica();
        animados.VaciaYAplica();
    }

    // These lists hold references and not characters, so they can be read only now that the
    // characters are back. A list may be empty and still writes its count, which keeps the
    // thirteen blocks aligned.
    for (int l = 0; l < kNumListasGuardadas; l++) {
        ListaDiferida<Bicho*>& lista = *ListaGuardada(*this, l);
        int32_t cuenta = lista.miembros.GetNumElementos();
        if (!Cuenta(grabar, s, cuenta, 4)) return 1;
        nodo = lista.miembros.GetPrimerNodo();
        for (int32_t i = 0; i < cuenta; i++) {
            Bicho* b = nullptr;
            if (grabar) {
                b = ListaEnlazada<Bicho*>::GetElemento(nodo);
                nodo = lista.miembros.GetSiguiente(nodo);
            }
            if (SerializaRefBicho(grabar, b, s)) return 1;
            // A reference that gives no character is skipped, so a restored list can be shorter
            // than its saved count.
            if (!grabar && b) lista.Encola(CMD_LISTA_ALTA, b);
        }
        if (!grabar) lista.Aplica();
    }

    // This is a plain list with no queue, so characters are added to it directly and need no later
    // step to take effect.
    n = bichosABorrar.GetNumElementos();
    if (!Cuenta(grabar, s, n, 4)) return 1;
    nodo = bichosABorrar.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = nullptr;
        if (grabar) {
            b = ListaEnlazada<Bicho*>::GetElemento(nodo);
            nodo = bichosABorrar.GetSiguiente(nodo);
        }
        if (SerializaRefBicho(grabar, b, s)) return 1;
        if (!grabar && b) bichosABorrar.Add(b);
    }
    return SerializaEtiqueta(grabar, "LIST", s);
}

int Mundo::SerializaBicho(Bicho* b, int grabar, StreamGrabacion* s) { return b ? b->Serializa(grabar, s) : 1; }

// The return value is 0 even on failure. Errors are left in the stream, and the caller has to ask
// it.
int Mundo::SerializaDummies(int grabar, StreamGrabacion* s) {
    if (grabar) dummies.Aplica();
    int32_t n = dummies.miembros.GetNumElementos();
    if (!Cuenta(grabar, s, n, 1)) return 0;
    NodoLista* nodo = dummies.miembros.GetPrimerNodo();
    for (int32_t i = 0; i < n && !s->HayError(); i++) {
        if (grabar) {
            SerializaDummy(ListaEnlazada<Dummy*>::GetElemento(nodo), 1, s);
            nodo = dummies.miembros.GetSiguiente(nodo);
            continue;
        }
        auto* d = new (std::nothrow) Dummy;
        if (!d) {
            s->MarcaError("no memory for a saved dummy");
            break;
        }
        SerializaDummy(d, 0, s);
        // The dummy is queued even when its read failed, so the pointer is not lost. The loop
        // stops once the stream reports an error.
        dummies.Encola(CMD_LISTA_ALTA, d);
        // An active dummy is pickable again; its saved flags stay as they were (an owner may
        // have cleared its selectable flag after activating it).
        if (d->flags & Dummy::FL_DUMMY_ACTIVO) {
            dummiesActivos.Encola(CMD_LISTA_ALTA, d);
            // This list has no queue and may already hold the dummy, so membership is checked to
            // avoid a second entry.
            if (!dummiesSeleccionables.Contiene(d)) dummiesSeleccionables.Add(d);
        }
    }
    if (!grabar) {
        dummies.Aplica();
        dummiesActivos.Aplica();
    }
    return 0;
}

int Mundo::SerializaDummy(Dummy* d, int grabar, StreamGrabacion* s) {
    if (!d) return 1;
    // Fields the record does not cover start from their reset state, and an unloaded dummy stays
    // that way because its record ends after one byte.
    if (!grabar) d->Reset();
    s->SerializaUint8(grabar, d->cargado);
    if (s->HayError()) return 1;
    if (!d->cargado) return 0;
    s->SerializaInt32(grabar, d->tipoVolumen);
    s->SerializaUint32(grabar, d->sesgo);
    // The dummy keeps its coordinates and polygon in separate fields, so they travel through a
    // temporary PosMundo in the format shared with other positions and are copied back afterwards.
    PosMundo p;
    p.x = d->pos[0], p.y = d->pos[1], p.z = d->pos[2], p.poligono = d->poligono;
    int r = SerializaPosMundo(grabar, p, s);
    d->pos[0] = p.x, d->pos[1] = p.y, d->pos[2] = p.z, d->poligono = p.poligono;
    // Once r is set the remaining structured steps are skipped, but the plain fields below are
    // still passed through. The result is judged once, at the end.
    if (!r) r = SerializaRefBicho(grabar, d->bicho, s);
    if (!grabar) d->GetPuntoManejo();
    // Two words that are written as zero and ignored when read. They are part of the record, so
    // removing them would shift every field after them.
    uint32_t reservado[2] = {};
    s->SerializaUint32(grabar, d->angulo);
    s->SerializaUint32(grabar, reservado[0]);
    s->SerializaUint32(grabar, reservado[1]);
    s->SerializaUint32(grabar, d->flags);
    if (!r && !s->HayError()) r = d->SerializaVolumen(grabar, s);
    if (!r && !s->HayError()) r = d->Serializa(grabar, s);
    if (r || s->HayError()) {
        // A half-read dummy gives up what it had acquired and is marked as not loaded. When
        // saving, the live dummy is left alone.
        if (!grabar) {
            d->Release();
            d->cargado = 0;
        }
        return 1;
    }
    return 0;
}

int Mundo::SerializaListaEntes(int grabar, StreamGrabacion* s) {
    if (SerializaEtiqueta(grabar, "LIST", s)) return 1;
    int32_t n = entes.GetNumElementos();
    if (!Cuenta(grabar, s, n, 1)) return 1;
    if (!grabar && (!tablaEntes || n != tablaEntes->GetCuenta())) return Falla(s, "ente count out of step");
    NodoLista* nodo = entes.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        Progreso(grabar ? 2 : 1, grabar ? 4 : 6, Porcentaje(i, n));
        Ente* e = nullptr;
        if (grabar) {
            e = ListaEnlazada<Ente*>::GetElemento(nodo);
            nodo = entes.GetSiguiente(nodo);
        } else {
            // The object was made from its class name in the names pass, and an entry is paired
            // with its block by position.
            e = tablaEntes->GetEntrada(i)->objeto;
            if (!e) return Falla(s, "saved ente of an unknown class");
        }
        if (e->Serializa(grabar, s)) return 1;
        // The restored marks already say the ente is registered.
        if (!grabar && !entes.Add(e)) return Falla(s, "the entity list refused a saved ente");
        // Set whatever the saved marks contained, so that the bit agrees with the ente now being
        // in the list.
        if (!grabar) e->marcasMundo |= 0x1;
    }
    n = entesABorrar.GetNumElementos();
    if (!Cuenta(grabar, s, n, 4)) return 1;
    nodo = entesABorrar.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        Ente* e = nullptr;
        if (grabar) {
            e = ListaEnlazada<Ente*>::GetElemento(nodo);
            nodo = entesABorrar.GetSiguiente(nodo);
        }
        if (SerializaRefEnte(grabar, e, s)) return 1;
        // These entes also remain in the main list; this one only records which of them are
        // waiting to be removed, and references that give nothing are skipped.
        if (!grabar && e) entesABorrar.Add(e);
    }
    Progreso(2, 5, 100);
    Progreso(1, 7, 100);
    Progreso(1, 8, 100);
    return SerializaEtiqueta(grabar, "LIST", s);
}

int Mundo::SerializaChusmaVista(int grabar, StreamGrabacion* s) {
    if (g_TablasChusma.Serializa(grabar, s)) return 1;
    return g_VistaCompartida.Serializa(grabar, s) ? 1 : 0;
}

int Mundo::SerializaGranadasDestrozos(int grabar, StreamGrabacion* s) {
    // A load needs somewhere to put the three managers, so the holder is made even if the save
    // turns out to contain none of them.
    if (!grabar && !gestoresMapa && !(gestoresMapa = new (std::nothrow) GestoresMapa))
        return Falla(s, "no memory for the map's managers");
    // Used when saving a world without managers: its pointers are empty, so three absent marks are
    // written and the reader still finds its three blocks. On a load the line above has made sure
    // that the real holder exists.
    GestoresMapa ninguno;
    GestoresMapa& g = gestoresMapa ? *gestoresMapa : ninguno;
    auto bloque = [&](auto& gestor) -> int {
        // A false result on a load can mean either that the save has no such manager or that the
        // read failed. The present manager is dropped only in the first case.
        if (!Presencia(grabar, gestor != nullptr, s)) {
            if (!grabar && !s->HayError()) gestor.reset();
            return s->HayError() ? 1 : 0;
        }
        using T = typename std::remove_reference_t<decltype(gestor)>::element_type;
        // A manager that already exists is reused and read into; a new one is made only when the
        // slot is empty.
        if (!grabar && !gestor) gestor.reset(new (std::nothrow) T);
        if (!gestor) return Falla(s, "no memory for a saved manager");
        if (gestor->SerializaEnMundo(grabar, s)) {
            // A manager whose read failed is dropped, so no half-restored one stays in the world.
            if (!grabar) gestor.reset();
            return 1;
        }
        return 0;
    };
    // The order is fixed by the save, and the first failure keeps the later blocks from being
    // touched.
    if (bloque(g.granadas) || bloque(g.destrozosLogicos) || bloque(g.destrozosGraficos)) return 1;
    return 0;
}
