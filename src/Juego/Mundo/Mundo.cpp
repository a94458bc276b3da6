// The world: queued lists, categories, deletion of scheduled characters and look-ups.
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/AliadosEscenario.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ParedGolpeableDesc.h"
#include "EngineGrafico/Animacion/GEBibliotecaModelos.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/Mundo/TablasNombres.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/AreaLinea.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <vector>
#include <cstring>

Mundo* g_Mundo = nullptr;

namespace {

// A null on either side is no match, even when both are null.
bool IgualSinCaso(const char* a, const char* b) { return a && b && IgualTextoSinCaso(a, b); }

// Returns the first match in list order. Null entries are skipped here, so the predicates may use
// their argument without testing it.
template <class T, class F> T* Busca(const std::vector<T*>& lista, F cumple) {
    for (T* e : lista)
        if (e && cumple(e)) return e;
    return nullptr;
}

// The order in which a mask's bits are visited.
constexpr uint16_t kOrdenBits[] = {LISTA_CHOC, LISTA_OCLU, LISTA_VISI, LISTA_SELE, LISTA_SELP,
                                   LISTA_ESQU, LISTA_EJEC, LISTA_FLAS, LISTA_FLAE};

// Accepts exactly one set bit: 0x4 gives 2, while 0 or a combination such as 0x6 gives -1.
int IndiceBit(uint32_t bit) {
    for (int i = 0; i < Mundo::kNumCategorias; i++)
        if (bit == (1u << i)) return i;
    return -1;
}

} // namespace

Mundo::Mundo() {
    // Models read while a world exists take its scenario colour transformations.
    GEDatosAnimacion3d::SetTransformacionesMundo(GetTransformacionOscurecer(), GetTransformacionModo(),
                                                 GetTransformacionTercera());
}

namespace {

// Stamps of the entity list numberings, never given twice in a run.
std::atomic<uint64_t> g_SelloNumeracion{0};

} // namespace

// Gives a character's place in the member list, counted from 0, so the third member gets 2. The
// whole list is renumbered only when its change counter has moved; otherwise the stored number is
// returned. Each numbering has a new stamp, so numbers left from an earlier one need no clearing:
// a character whose stamp differs isn't a member and gets INT32_MAX, which sorts it last.
int32_t Mundo::NumeroBicho(const Bicho* b) {
    if (!b) return INT32_MAX;
    const ListaEnlazada<Bicho*>& l = bichos.miembros;
    if (!numerados || cambiosNumerados != l.GetCambios()) {
        selloNumerados = ++g_SelloNumeracion;
        cambiosNumerados = l.GetCambios();
        numerados = true;
        int32_t i = 0;
        for (NodoLista* n = l.GetPrimerNodo(); n; n = l.GetSiguiente(n), i++) {
            Bicho* e = ListaEnlazada<Bicho*>::GetElemento(n);
            // A member listed twice keeps its first place.
            if (e && e->selloNumero != selloNumerados) e->numeroEnMundo = i, e->selloNumero = selloNumerados;
        }
    }
    return b->selloNumero == selloNumerados ? b->numeroEnMundo : INT32_MAX;
}

namespace {

// Shared by the whole program rather than held by a Mundo, and it doesn't own its characters.
// Whoever deletes a character must take it out first, as BorraBichosPendientes and OlvidaBicho do.
std::vector<Bicho*> aliadosEscenarioMundo;

} // namespace

// Null and repeated characters are ignored, so one erase is enough to take a character out. Order
// of entry is kept, and GetAliadoEscenario indexes by it.
void AddAliadoEscenario(Bicho* b) {
    if (b && !IsAliadoEscenario(b)) aliadosEscenarioMundo.push_back(b);
}

void QuitaAliadoEscenario(const Bicho* b) { std::erase(aliadosEscenarioMundo, b); }

bool IsAliadoEscenario(const Bicho* b) {
    return b && std::find(aliadosEscenarioMundo.begin(), aliadosEscenarioMundo.end(), b) != aliadosEscenarioMundo.end();
}

int32_t GetNumAliadosEscenario() { return int32_t(aliadosEscenarioMundo.size()); }

Bicho* GetAliadoEscenario(int32_t i) {
    return i >= 0 && i < GetNumAliadosEscenario() ? aliadosEscenarioMundo[size_t(i)] : nullptr;
}

void VaciaAliadosEscenario() { aliadosEscenarioMundo.clear(); }

Mundo::~Mundo() {
    // Undoes the constructor's registration, so that models read afterwards don't use the
    // transformations of a world that is gone.
    GEDatosAnimacion3d::SetTransformacionesMundo(nullptr, nullptr, nullptr);
    // What holds a scene object lets go before the scenes free theirs (also done by Vacia).
    VaciaChuminadas();
    BorraEfectos();
    LiberaSiCargado();
    BorraExplosiones();
    BorraZonasPuerta();
    // The world owns its dummies; a character that went first has cleared its dummy's link.
    dummies.Aplica();
    // The queue was applied just before, so dummies still waiting to enter are deleted too. The
    // character's link is cleared only if it still points at this dummy.
    while (Dummy* d = dummies.miembros.GetPrimero()) {
        dummies.miembros.PopPrimero();
        if (d->bicho && d->bicho->dummy == d) d->bicho->dummy = nullptr;
        delete d;
    }
    // Lists give their nodes back in the reverse order of construction.
    proximidad.Vacia();
    entesABorrar.Vacia();
    entes.Vacia();
    obstaculosGrid.Vacia();
    obstaculos.Vacia();
    dummiesSeleccionables.Vacia();
    dummiesActivos.Libera();
    dummies.Libera();
    bichosABorrar.Vacia();
    VaciaAliadosEscenario();
    aliados.Libera();
    alemanes.Libera();
    animados.Libera();
    flash.Libera();
    for (int i = kNumCategorias - 1; i >= 0; i--) categorias[i].Libera();
    bichos.Libera();
    if (bibliotecaModelos) bibliotecaModelos->Libera();
}

// Created and initialised on first use. If Init fails the result is null but the object remains,
// so the next call tries Init again.
GEBibliotecaModelos* Mundo::GetBibliotecaModelos() {
    if (!bibliotecaModelos) bibliotecaModelos = std::make_unique<GEBibliotecaModelos>();
    if (!bibliotecaModelos->IsIniciada() && bibliotecaModelos->Init("DATA\\ANIMS\\GRL\\", "DATA\\ANIMS\\ABI\\") != 0)
        return nullptr;
    return bibliotecaModelos.get();
}

// Only queues the entry; the character becomes a member when the list's Aplica runs. Returns 1 for
// null or for a character already present.
int Mundo::EncolaAlta(Bicho* b, ListaDiferida<Bicho*>& lista) {
    if (!b || lista.EstaPresente(b)) return 1;
    lista.Encola(CMD_LISTA_ALTA, b);
    return 0;
}

int Mundo::EncolaBaja(Bicho* b, ListaDiferida<Bicho*>& lista) {
    if (!b) return 1;
    return lista.Encola(CMD_LISTA_BAJA, b) ? 0 : 1;
}

// FL_BICHO_REGISTRADO mirrors membership of bichos, and the category lists and the deletion list
// refuse a character without it. If the list already has the character but the flag is missing,
// the flag is set again and the call still returns 1.
int Mundo::AddBicho(Bicho* b) {
    if (!b || (b->marcasMundo & FL_BICHO_REGISTRADO)) return 1;
    if (bichos.EstaPresente(b)) {
        b->marcasMundo |= FL_BICHO_REGISTRADO;
        return 1;
    }
    // A refused command leaves the flag as it was, so flag and list agree.
    if (!bichos.Encola(CMD_LISTA_ALTA, b)) return 1;
    b->marcasMundo |= FL_BICHO_REGISTRADO;
    return 0;
}

ListaDiferida<Bicho*>* Mundo::GetListaCategoria(uint32_t bit) {
    int i = IndiceBit(bit);
    return i < 0 ? nullptr : &categorias[i];
}

// Handles each requested bit on its own and returns 0 if at least one was taken. With LISTA_ESQU
// already set, asking for LISTA_ESQU and LISTA_VISI queues only LISTA_VISI and returns 0; asking
// for LISTA_ESQU alone returns 1. The character must be registered first.
int Mundo::AddBichoAListas(Bicho* b, uint32_t mascara, int) {
    if (!b || !(b->marcasMundo & FL_BICHO_REGISTRADO)) return 1;
    const uint16_t f = b->listasMundo;
    bool tomado = false;
    for (uint16_t bit : kOrdenBits) {
        if (!(mascara & bit) || (f & bit)) continue;
        // The two highlight groups exclude each other: a character that was in one when the call
        // began isn't entered in the other.
        if (bit == LISTA_FLAS && (f & LISTA_FLAE)) continue;
        if (bit == LISTA_FLAE && (f & (LISTA_FLAE | LISTA_FLAS))) continue;
        ListaDiferida<Bicho*>& lista = *GetListaCategoria(bit);
        // A character the list already holds just gets its bit back. A refused command skips the
        // bit, so listasMundo doesn't claim a list that never took the character.
        if (!lista.EstaPresente(b) && !lista.Encola(CMD_LISTA_ALTA, b)) continue;
        b->listasMundo |= bit;
        tomado = true;
        // A character in LISTA_ESQU is kept out of the wall stretches; QuitaBichoDeListas enters
        // it there again when it leaves that list.
        if (bit == LISTA_ESQU && gestoresMapa && gestoresMapa->tramosPared) gestoresMapa->tramosPared->QuitaBicho(b);
        // A highlight group needs the character's flash graphics ready.
        if (bit == LISTA_FLAS || bit == LISTA_FLAE) b->UpdateFlash();
    }
    return tomado ? 0 : 1;
}

// Mirror of AddBichoAListas. A character in no list returns 0, since nothing is left to do, but
// one that has lists and none of the requested ones returns 1. A bit is cleared only after its
// removal has been queued.
int Mundo::QuitaBichoDeListas(Bicho* b, uint32_t mascara, int) {
    if (!b || !(b->marcasMundo & FL_BICHO_REGISTRADO)) return 1;
    const uint16_t f = b->listasMundo;
    if (f == 0) return 0;
    bool quitado = false;
    for (uint16_t bit : kOrdenBits) {
        if (!(mascara & bit) || !(f & bit)) continue;
        if (!GetListaCategoria(bit)->Encola(CMD_LISTA_BAJA, b)) continue;
        b->listasMundo &= static_cast<uint16_t>(~bit);
        quitado = true;
        if (bit == LISTA_ESQU && gestoresMapa && gestoresMapa->tramosPared) gestoresMapa->tramosPared->AddBicho(b);
        // Out of a highlight group: its highlight goes off and what still shows is tested again.
        if (bit == LISTA_FLAS || bit == LISTA_FLAE) {
            b->SetFlashGrafico(0);
            b->UpdateVisibilidad();
        }
    }
    return quitado ? 0 : 1;
}

int Mundo::AddBichoFlash(Bicho* b) {
    EncolaAlta(b, flash);
    return 0;
}

// Queues one removal for each time CuentaMiembro counts the character, so repeated entries go too:
// a count of 3 queues three removals.
int Mundo::QuitaBichoFlash(Bicho* b) {
    if (!b) return 0;
    for (int32_t n = flash.CuentaMiembro(b); n > 0; n--) EncolaBaja(b, flash);
    return 0;
}

// Only schedules: the character stays alive and listed until BorraBichosPendientes runs.
// Scheduling it again returns 1 and keeps a single entry, so it is deleted once.
int Mundo::AddBichoABorrar(Bicho* b) {
    if (!b || !(b->marcasMundo & FL_BICHO_REGISTRADO)) return 1;
    if (bichosABorrar.Contiene(b)) {
        b->marcasMundo |= FL_BICHO_A_BORRAR;
        return 1;
    }
    bool puesto = bichosABorrar.Add(b);
    b->marcasMundo |= FL_BICHO_A_BORRAR;
    return puesto ? 0 : 1;
}

// Deletes the scheduled characters one at a time. Each is first taken from the lists, the mission,
// the map managers and the children, then its dummy is deleted, the queues are applied, the other
// characters drop their links to it and the wall stretches are rebuilt. The delete comes last
// because every earlier step still uses the pointer.
void Mundo::BorraBichosPendientes() {
    IteradorLista<Bicho*> it(bichosABorrar);
    while (!it.IsFin()) {
        Bicho* c = it.Get();
        // Must come before the registered flag is cleared, because QuitaBichoDeListas refuses a
        // character without it and the category lists would keep the pointer.
        if (c->listasMundo != 0) QuitaBichoDeListas(c, c->listasMundo);
        if ((c->marcasMundo & FL_BICHO_REGISTRADO) && EncolaBaja(c, bichos) == 0)
            c->marcasMundo &= static_cast<uint16_t>(~FL_BICHO_REGISTRADO);
        QuitaBichoFlash(c);
        if (mision) mision->OlvidaBicho(c);
        // The observed-creature records forget a creature that leaves.
        if (gestoresMapa) {
            if (gestoresMapa->testigos) gestoresMapa->testigos->Quita(c);
            if (gestoresMapa->pase) gestoresMapa->pase->Quita(c);
            if (gestoresMapa->indicadorVista && gestoresMapa->indicadorVista->GetBicho() == c)
                gestoresMapa->indicadorVista->SetBicho(nullptr);
        }
        // The nearness tests walk the children: a deleted one leaves at once.
        ninos.erase(std::remove(ninos.begin(), ninos.end(), c), ninos.end());
        ninosPendientes.erase(std::remove(ninosPendientes.begin(), ninosPendientes.end(), c), ninosPendientes.end());
        EncolaBaja(c, animados);
        EncolaBaja(c, alemanes);
        EncolaBaja(c, aliados);
        QuitaAliadoEscenario(c);
        // The dummy is deleted together with its character. Its flags tell which lists may hold
        // it: it can be active only after it has been inserted, so the active test sits inside the
        // other one.
        if (Dummy* d = c->dummy) {
            dummiesSeleccionables.RemoveElemento(d);
            if (d->flags & Dummy::FL_DUMMY_INSERTANDO_MUNDO) {
                dummies.Encola(CMD_LISTA_BAJA, d);
                d->flags &= ~Dummy::FL_DUMMY_INSERTANDO_MUNDO;
                if (d->flags & Dummy::FL_DUMMY_ACTIVO) {
                    dummiesActivos.Encola(CMD_LISTA_BAJA, d);
                    dummiesActivos.Aplica();
                    d->flags &= ~Dummy::FL_DUMMY_ACTIVO;
                }
            }
            // Applied before the dummy goes, so that no list keeps it.
            dummies.Aplica();
            c->dummy = nullptr;
            delete d;
        }
        // Applied now rather than at the next tick step, so that no list and no other
        // character holds the deleted character.
        it.BorraActual();
        AplicaColas();
        // By now the queues have been applied and c is no longer a member, so only the remaining
        // characters are visited.
        for (NodoLista* n = bichos.miembros.GetPrimerNodo(); n; n = bichos.miembros.GetSiguiente(n))
            ListaEnlazada<Bicho*>::GetElemento(n)->OlvidaEnlaces(c);
        // The polygons it stood on are rebuilt without it before it goes.
        if (gestoresMapa && gestoresMapa->tramosPared) {
            // Leaving LISTA_ESQU at the start of this pass may have entered c in the wall
            // stretches again, so it has to be taken out here, after the category lists.
            gestoresMapa->tramosPared->QuitaBicho(c);
            ActualizaTramosPared();
        }
        delete c;
    }
}

// Deletes every character without scheduling. The queue is applied first, so characters still
// waiting to enter are deleted as well. Each deletion walks all the remaining characters, so the
// cost grows with the square of their number.
void Mundo::BorraBichos() {
    bichos.Aplica();
    // Links between characters are plain pointers: each goes from the list before it is deleted.
    while (Bicho* b = bichos.miembros.GetPrimero()) {
        bichos.miembros.PopPrimero();
        b->marcasMundo &= static_cast<uint16_t>(~FL_BICHO_REGISTRADO);
        for (NodoLista* n = bichos.miembros.GetPrimerNodo(); n; n = bichos.miembros.GetSiguiente(n))
            ListaEnlazada<Bicho*>::GetElemento(n)->OlvidaEnlaces(b);
        delete b;
    }
    bichos.VaciaYAplica();
}

// Takes the character out of the world's lists without deleting it; the caller still holds it.
// Both world flags and the category bits are cleared, so it can be registered again with AddBicho.
void Mundo::OlvidaBicho(Bicho* b) {
    if (!b) return;
    for (ListaDiferida<Bicho*>* l : {&bichos, &flash, &animados, &alemanes, &aliados}) l->Olvida(b);
    QuitaAliadoEscenario(b);
    for (ListaDiferida<Bicho*>& l : categorias) l.Olvida(b);
    // RemoveElemento is repeated until it finds nothing, so a character listed more than once
    // leaves no entry behind.
    for (ListaEnlazada<Bicho*>* l : {&bichosABorrar, &obstaculos, &obstaculosGrid, &proximidad})
        while (l->RemoveElemento(b)) {
        }
    b->marcasMundo &= static_cast<uint16_t>(~(FL_BICHO_REGISTRADO | FL_BICHO_A_BORRAR));
    b->listasMundo = 0;
    for (NodoLista* n = bichos.miembros.GetPrimerNodo(); n; n = bichos.miembros.GetSiguiente(n))
        ListaEnlazada<Bicho*>::GetElemento(n)->OlvidaEnlaces(b);
}

// Unlike characters, an ente enters its list at once, without a queue. Bit 0x1 of marcasMundo
// mirrors that membership; when the list has the ente but the bit is missing, the bit is set and
// the call returns 1.
int Mundo::AddEnte(Ente* e) {
    if (!e || (e->marcasMundo & 0x1)) return 1;
    if (entes.Contiene(e)) {
        e->marcasMundo |= 0x1;
        return 1;
    }
    bool puesto = entes.Add(e);
    e->marcasMundo |= 0x1;
    return puesto ? 0 : 1;
}

// Bit 0x1 tells whether the ente is still in entes and must leave it. Each one is popped before it
// is deleted, so neither list is left with a dead pointer.
void Mundo::BorraEntesPendientes() {
    while (Ente* e = entesABorrar.GetPrimero()) {
        if (e->marcasMundo & 0x1) {
            entes.RemoveElemento(e);
            e->marcasMundo &= static_cast<uint16_t>(~0x1);
        }
        entesABorrar.PopPrimero();
        delete e;
    }
}

int Mundo::AddBichoProximidad(Bicho* b) {
    if (!b || proximidad.Contiene(b)) return 1;
    return proximidad.Add(b) ? 0 : 1;
}

// Turns the queued entries and removals into real membership. Until it runs, walks over miembros
// still see the old state, which is why FindBicho and BuscaDummy also read the queue.
void Mundo::AplicaColas() {
    bichos.Aplica();
    // Steps from one category to the next by doubling the bit, so each power of two from
    // LISTA_SELE to LISTA_FLAE must have a list: GetListaCategoria returns null for others, and
    // the result is used untested.
    for (uint32_t bit = LISTA_SELE; bit <= LISTA_FLAE; bit <<= 1) GetListaCategoria(bit)->Aplica();
    flash.Aplica();
    aliados.Aplica();
    alemanes.Aplica();
    animados.Aplica();
    dummies.Aplica();
    dummiesActivos.Aplica();
}

// Mark 0 stands for "not visited yet": with the counter back at 1, no character looks as if the
// current search had already reached it.
void Mundo::ResetMarcasBichos() {
    marcaBusquedaBichos = 1;
    for (NodoLista* n = bichos.miembros.GetPrimerNodo(); n; n = bichos.miembros.GetSiguiente(n))
        ListaEnlazada<Bicho*>::GetElemento(n)->marcaBusqueda = 0;
}

// Rebuilds from nothing which sector zones each side occupies. It clears every sector's sets, adds
// the zone bits of the polygons under the characters and active dummies, then copies the result
// into bits 0x1 and 0x2 of each zone's contador2. A German on a polygon of zone 37 sets bit 5 of
// word 1 for side 1, and zone 37 then gets 0x2, which ListaZonasMapa::TieneMarcaB reads.
void Mundo::ActualizaZonasOcupadas() {
    if (!tablaSectores) return;
    const int32_t n = tablaSectores->GetNumSectores();
    for (int32_t i = 0; i < n; i++)
        std::memset(tablaSectores->GetSector(i)->zonasOcupadas, 0, sizeof(Sector::zonasOcupadas));
    // Side 0 ALIADO, 1 ALEMAN; an ally counts only while its current side is still ALIADO.
    auto marca = [](ListaDiferida<Bicho*>& lista, int lado) {
        for (NodoLista* m = lista.miembros.GetPrimerNodo(); m; m = lista.miembros.GetSiguiente(m)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
            // Characters with bit 0x1 of flagsEstado, or without a polygon or sector, occupy
            // nothing.
            if ((b->flagsEstado & 0x1) || !b->poligono || !b->poligono->GetSector()) continue;
            if (lado == 0 && b->bando != BANDO_ALIADO) continue;
            uint32_t* ocupadas = b->poligono->GetSector()->zonasOcupadas[lado];
            for (int k = 0; k < 4; k++) ocupadas[k] |= b->poligono->zonas[k];
        }
    };
    marca(alemanes, 1);
    marca(aliados, 0);
    for (NodoLista* m = dummiesActivos.miembros.GetPrimerNodo(); m; m = dummiesActivos.miembros.GetSiguiente(m)) {
        Dummy* d = ListaEnlazada<Dummy*>::GetElemento(m);
        if (!d || !d->poligono || !d->poligono->GetSector() || !d->bicho) continue;
        // An active dummy counts where it stands itself, for the side its character has now;
        // dummies of any other side are skipped.
        int lado = d->bicho->bando == BANDO_ALIADO ? 0 : d->bicho->bando == BANDO_ALEMAN ? 1 : -1;
        if (lado < 0) continue;
        uint32_t* ocupadas = d->poligono->GetSector()->zonasOcupadas[lado];
        for (int k = 0; k < 4; k++) ocupadas[k] |= d->poligono->zonas[k];
    }
    for (int32_t i = 0; i < n; i++) {
        Sector* s = tablaSectores->GetSector(i);
        // Zones past bit 127 have no place in the sets and are marked free.
        for (int32_t z = 0; z < s->capacidadZonas; z++) {
            uint32_t& flags = s->zonas[size_t(z)].contador2;
            // Zone 70 is bit 6 of word 2. The test z < 128 comes first, so the four words are
            // never read past their end.
            auto ocupada = [&](int lado) { return z < 128 && (s->zonasOcupadas[lado][z / 32] >> (z % 32) & 1u); };
            // Only bits 0x2 and 0x1 are rewritten, one per side; the other bits of contador2 keep
            // their value.
            flags = ocupada(1) ? flags | 0x2u : flags & ~0x2u;
            flags = ocupada(0) ? flags | 0x1u : flags & ~0x1u;
        }
    }
}

// Answers as if the queue had already been applied, so a character can be found by name as soon as
// AddBicho has queued it. Case is ignored.
Bicho* Mundo::FindBicho(const char* nombreToken, int) const {
    if (!nombreToken) return nullptr;
    // During a restore the named table answers.
    if (tablaBichos && tablaBichos->IsAlocada()) return tablaBichos->FindPorNombre(nombreToken);
    auto cumple = [&](const Bicho* b) { return b && IgualSinCaso(b->GetNombreToken(), nombreToken); };
    Bicho* r = nullptr;
    for (NodoLista* n = bichos.miembros.GetPrimerNodo(); n && !r; n = bichos.miembros.GetSiguiente(n))
        if (cumple(ListaEnlazada<Bicho*>::GetElemento(n))) r = ListaEnlazada<Bicho*>::GetElemento(n);
    // Replays the queue in order over the member found. A queued entry with the name replaces the
    // result, and a removal of the current result or a clearing of the list empties it. A member
    // that is queued for removal and followed by a new character of the same name yields the new
    // one.
    for (NodoLista* n = bichos.cola.GetPrimerNodo(); n; n = bichos.cola.GetSiguiente(n)) {
        ComandoCola c = ListaValores<ComandoCola>::GetValor(n);
        Bicho* e = ListaDiferida<Bicho*>::Elemento(c);
        if (c.comando == CMD_LISTA_ALTA && cumple(e))
            r = e;
        else if ((c.comando == CMD_LISTA_BAJA && e == r) || c.comando == CMD_LISTA_VACIA)
            r = nullptr;
    }
    return r;
}

// Exact match, unlike FindBicho, which ignores case. While a restore has its table allocated, only
// that table is asked.
Ente* Mundo::FindEnte(const char* nombre) const {
    if (!nombre) return nullptr;
    if (tablaEntes && tablaEntes->IsAlocada()) return tablaEntes->FindPorNombre(nombre);
    for (NodoLista* n = entes.GetPrimerNodo(); n; n = entes.GetSiguiente(n))
        if (std::strcmp(ListaEnlazada<Ente*>::GetElemento(n)->GetNombre(), nombre) == 0)
            return ListaEnlazada<Ente*>::GetElemento(n);
    return nullptr;
}

// Entes are tried first here, but FindBichoOEnte tries characters first, so a name shared by both
// gives different results in the two methods.
Referenciable* Mundo::FindEnteOBicho(const char* nombre) const {
    if (Ente* e = FindEnte(nombre)) return e;
    return FindBicho(nombre);
}

// At most one of the outputs is non-null, and both are written whenever their pointers are given,
// so old values don't survive a failed search.
void Mundo::FindBichoOEnte(const char* nombre, Bicho** bicho, Ente** ente) const {
    Bicho* b = FindBicho(nombre);
    Ente* e = b ? nullptr : FindEnte(nombre);
    if (bicho) *bicho = b;
    if (ente) *ente = e;
}

LuzDinamica* Mundo::FindLuz(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(luces, [&](LuzDinamica* l) { return IgualSinCaso(l->GetNombre(), nombre); });
}

Cable* Mundo::FindCable(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(cables, [&](Cable* c) { return std::strcmp(c->GetNombre(), nombre) == 0; });
}

DescFachada* Mundo::FindDescFachada(int32_t id) const {
    return Busca(fachadas, [&](DescFachada* f) { return f->GetId() == id; });
}

// Compares at most the size of the area's name field, so a name that fills the field without a
// terminator still ends the comparison, and a longer search name matches on its first characters.
Area* Mundo::FindArea(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(areas, [&](Area* a) { return std::strncmp(a->nombre, nombre, sizeof a->nombre) == 0; });
}

// Only the first 31 characters count, so a 40-character name finds a wall that shares its first
// 31. Walls without a name are passed over, so an empty search name finds nothing.
ParedGolpeableDesc* Mundo::FindParedGolpeable(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(paredesGolpeables, [&](ParedGolpeableDesc* p) {
        return !p->GetNombre().empty() && p->GetNombre().substr(0, 31) == std::string(nombre).substr(0, 31);
    });
}

ObjetoMundo* Mundo::FindObjetoClave(int32_t clave) const {
    return Busca(objetos, [&](ObjetoMundo* o) { return o->GetClave() == clave; });
}

void Mundo::AddLinea(LineaArea* l) {
    if (l && std::find(lineas.begin(), lineas.end(), l) == lineas.end()) lineas.push_back(l);
}

// Doesn't delete the line. Areas built on it lose their pointer, so none is left referring to a
// line that may soon be gone.
void Mundo::QuitaLinea(LineaArea* l) {
    if (!l) return;
    lineas.erase(std::remove(lineas.begin(), lineas.end(), l), lineas.end());
    for (Area* a : areas)
        if (auto* al = dynamic_cast<AreaLinea*>(a); al && al->linea == l) al->linea = nullptr;
}

// A negative id is refused before the search, so lines that carry one can't be found by it.
LineaArea* Mundo::FindLinea(int32_t id) const {
    if (id < 0) return nullptr;
    return Busca(lineas, [&](LineaArea* l) { return l->id == id; });
}

// Null is refused because it would otherwise match the first object without an owner.
ObjetoMundo* Mundo::FindPorDueno(const Bicho* dueno) const {
    if (!dueno) return nullptr;
    return Busca(objetos, [&](ObjetoMundo* o) { return o->GetDueno() == dueno; });
}

ObjetoMundo* Mundo::FindElementoNombrado(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(objetos, [&](ObjetoMundo* o) { return std::strcmp(o->GetNombre(), nombre) == 0; });
}

// The count is known to be positive before the unsigned comparison. A caller passing -1 arrives
// here as 4294967295 and gets null.
Sector* Mundo::GetSector(uint32_t indice) const {
    if (!tablaSectores || tablaSectores->GetNumSectores() <= 0) return nullptr;
    if (indice >= static_cast<uint32_t>(tablaSectores->GetNumSectores())) return nullptr;
    return tablaSectores->GetSector(static_cast<int32_t>(indice));
}

Sector* Mundo::FindSector(const char* nombre) const {
    if (!tablaSectores || !nombre) return nullptr;
    for (int32_t i = 0; i < tablaSectores->GetNumSectores(); i++)
        if (IgualTextoSinCaso(tablaSectores->GetSector(i)->nombre, nombre)) return tablaSectores->GetSector(i);
    return nullptr;
}

// When there is a scenario manager its answer is final, even if it finds nothing; the list of
// names is used only without one.
int32_t Mundo::FindIndiceEscenario(const char* nombre) const {
    if (gestorEscenarios) return gestorEscenarios->FindEscenario(nombre);
    for (size_t i = 0; nombre && i < nombresEscenarios.size(); i++)
        if (IgualTextoSinCaso(nombresEscenarios[i].c_str(), nombre)) return int32_t(i);
    return -1;
}

// Each search takes a new mark and compares it with the characters' marcaBusqueda, so nothing has
// to be cleared between searches. The counter runs from 1 to the largest int32, goes on from the
// most negative value up to -1, and then restarts at 1 with all marks cleared. That skips 0, the
// mark of an unvisited character. The addition is done unsigned because signed overflow is
// undefined.
int32_t Mundo::NuevaMarcaBusquedaBichos() {
    if (marcaBusquedaBichos == -1)
        ResetMarcasBichos();
    else
        marcaBusquedaBichos = int32_t(uint32_t(marcaBusquedaBichos) + 1u); // wraps as the mark always did
    return marcaBusquedaBichos;
}

// Same cycle as NuevaMarcaBusquedaBichos, with the facades' own marks set to 0 at the restart.
int32_t Mundo::NuevaMarcaFachadas() {
    if (marcaFachadas == -1) {
        marcaFachadas = 1;
        for (DescFachada* f : fachadas)
            if (f) f->SetMarca(0);
    } else {
        marcaFachadas = int32_t(uint32_t(marcaFachadas) + 1u);
    }
    return marcaFachadas;
}

// Keeps FL_DUMMY_SELECCIONABLE and the selectable list in step. The list changes at once, without
// a queue, and entering a dummy twice leaves one entry.
void Mundo::SetDummyEnLista(Dummy* d, int en) {
    if (!d) return;
    if (!en) {
        dummiesSeleccionables.RemoveElemento(d);
        d->flags &= ~Dummy::FL_DUMMY_SELECCIONABLE;
    } else {
        if (!dummiesSeleccionables.Contiene(d)) dummiesSeleccionables.Add(d);
        d->flags |= Dummy::FL_DUMMY_SELECCIONABLE;
    }
}

// The dummy only joins the members when dummies is next applied, but the flag is set now, so a
// second call before that is refused. It must be loaded first.
int Mundo::AddDummy(Dummy* d) {
    if (!d || !d->cargado || (d->flags & Dummy::FL_DUMMY_INSERTANDO_MUNDO)) return 1;
    dummies.Encola(CMD_LISTA_ALTA, d);
    d->flags |= Dummy::FL_DUMMY_INSERTANDO_MUNDO;
    return 0;
}

// Needs an earlier AddDummy and refuses a dummy that is already active. It also makes the dummy
// selectable, and applies the active list at once instead of waiting for AplicaColas.
int Mundo::ActivaDummy(Dummy* d) {
    if (!d || !d->cargado || !(d->flags & Dummy::FL_DUMMY_INSERTANDO_MUNDO) || (d->flags & Dummy::FL_DUMMY_ACTIVO))
        return 1;
    SetDummyEnLista(d, 1);
    dummiesActivos.Encola(CMD_LISTA_ALTA, d);
    dummiesActivos.Aplica();
    d->flags |= Dummy::FL_DUMMY_ACTIVO;
    return 0;
}

// Leaves the dummy in dummies with its insertion flag, so ActivaDummy can bring it back without
// another AddDummy.
int Mundo::DesactivaDummy(Dummy* d) {
    if (!d || !d->cargado || !(d->flags & Dummy::FL_DUMMY_INSERTANDO_MUNDO) || !(d->flags & Dummy::FL_DUMMY_ACTIVO))
        return 1;
    if (d->flags & Dummy::FL_DUMMY_SELECCIONABLE) SetDummyEnLista(d, 0);
    if (!dummiesActivos.Encola(CMD_LISTA_BAJA, d)) return 1;
    d->flags &= ~Dummy::FL_DUMMY_ACTIVO;
    dummiesActivos.Aplica();
    return 0;
}

// Both queues are applied first: a dummy waiting to enter becomes a member and is deleted too, and
// no activation left in the queue can bring back a deleted pointer later. Each dummy leaves all
// three lists before its delete.
void Mundo::BorraDummies() {
    dummies.Aplica();
    dummiesActivos.Aplica();
    while (Dummy* d = dummies.miembros.GetPrimero()) {
        dummies.miembros.PopPrimero();
        dummiesActivos.miembros.RemoveElemento(d);
        dummiesSeleccionables.RemoveElemento(d);
        if (d->bicho && d->bicho->dummy == d) d->bicho->dummy = nullptr;
        delete d;
    }
    dummies.VaciaYAplica();
    dummiesActivos.VaciaYAplica();
}

namespace {
// The member found, then the queue's later commands decide.
template <class F> Dummy* BuscaDummy(const ListaDiferida<Dummy*>& lista, F cumple) {
    Dummy* r = nullptr;
    for (NodoLista* n = lista.miembros.GetPrimerNodo(); n && !r; n = lista.miembros.GetSiguiente(n)) {
        Dummy* d = ListaEnlazada<Dummy*>::GetElemento(n);
        if (d && cumple(d)) r = d;
    }
    // As in FindBicho, the last matching entry in the queue wins, and a removal counts only if it
    // names the dummy currently held as the result.
    for (NodoLista* n = lista.cola.GetPrimerNodo(); n; n = lista.cola.GetSiguiente(n)) {
        ComandoCola c = ListaValores<ComandoCola>::GetValor(n);
        Dummy* d = ListaDiferida<Dummy*>::Elemento(c);
        if (c.comando == CMD_LISTA_ALTA && d && cumple(d))
            r = d;
        else if ((c.comando == CMD_LISTA_BAJA && d == r) || c.comando == CMD_LISTA_VACIA)
            r = nullptr;
    }
    return r;
}
} // namespace

// A dummy has no name of its own here: it is found by its character's name, ignoring case, and one
// without a character is passed over.
Dummy* Mundo::FindDummy(const char* nombre) const {
    if (!nombre) return nullptr;
    return BuscaDummy(dummies,
                      [nombre](Dummy* d) { return d->bicho && IgualSinCaso(d->bicho->GetNombreToken(), nombre); });
}

// Null is refused because it would match a dummy that has no character.
Dummy* Mundo::FindDummyDeBicho(const Bicho* b) const {
    if (!b) return nullptr;
    return BuscaDummy(dummies, [b](Dummy* d) { return d->bicho == b; });
}

PuntoManejo* Mundo::FindPuntoManejo(const Bicho* dueno) const {
    Dummy* d = FindDummyDeBicho(dueno);
    return d ? d->GetPuntoManejo() : nullptr;
}

namespace {
// The obstacle grid (the first character grid) of the sector the character stands in; null when
// it stands on no polygon or its sector has no grid yet.
RejillaBichos* RejillaObstaculosDe(const Bicho* b) {
    Sector* s = b->poligono ? b->poligono->GetSector() : nullptr;
    return s && s->rejillasBichos[0].IsConstruida() ? &s->rejillasBichos[0] : nullptr;
}
} // namespace

// Records the character as an obstacle and enters it in its sector's grid if that grid is built;
// otherwise only the two lists know it. The result tells only whether obstaculos took it.
int Mundo::AddObstaculoDinamico(Bicho* b) {
    if (!b || obstaculos.Contiene(b)) return 1;
    int r = obstaculos.Add(b) ? 0 : 1;
    if (RejillaBichos* g = RejillaObstaculosDe(b)) RejillaObstaculos::AddBicho(*g, b);
    if (!obstaculosGrid.Contiene(b)) obstaculosGrid.Add(b);
    return r;
}

// The counterpart of AddObstaculoDinamico: it leaves both lists and the grid. The grid is chosen
// from the polygon the character has at the time of the call.
int Mundo::QuitaObstaculoDinamico(Bicho* b) {
    if (!b || !obstaculos.Contiene(b)) return 1;
    obstaculos.RemoveElemento(b);
    if (RejillaBichos* g = RejillaObstaculosDe(b)) RejillaObstaculos::QuitaBicho(*g, b);
    obstaculosGrid.RemoveElemento(b);
    return 0;
}

// Enters the character in the grid but not in obstaculos, so QuitaObstaculoDinamico returns 1 for
// a character entered only here and leaves it in place.
int Mundo::AddObstaculoDinamicoGrid(Bicho* b) {
    // Entered once: a second entry would list it twice in every cell it covers.
    if (!b || obstaculosGrid.Contiene(b)) return 1;
    if (RejillaBichos* g = RejillaObstaculosDe(b)) RejillaObstaculos::AddBicho(*g, b);
    return obstaculosGrid.Add(b) ? 0 : 1;
}
