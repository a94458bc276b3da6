// Contents and tow lists: entries in insertion order, walked with list cursors.
#include "Juego/Bichos/ContenidoBicho.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Memoria.h"

namespace {

void QuitaDeMundo(Bicho* b, uint32_t mascara) {
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(b, mascara);
}

// An entity that was in no list when it joined has a saved mask of 0 and is not handed to the
// world at all.
void VuelveAMundo(Bicho* b, uint16_t listas) {
    if (g_Mundo && listas) g_Mundo->AddBichoAListas(b, listas);
}

// An entity without type data reads as 0 for each word, so FindMunicion treats it as empty. The
// index is not checked here; the callers pass 0, 1 or 2.
int32_t Palabra(const Bicho* b, int i) { return b->datosTipo ? b->datosTipo->palabras[i] : 0; }

} // namespace

// Numbers without a case, such as 6, give 0. The weapon searches test for that 0 first, so an
// unknown number never matches an entity whose type happens to be 0.
uint32_t GetTipoArma(int32_t numeroArma, bool conFrancotirador) {
    switch (numeroArma) {
        case ARMA_PISTOLA: return TPB_PISTOLA;
        case ARMA_FRANCOTIRADOR: return conFrancotirador ? uint32_t(TPB_RIFLE_FRANCO) : 0u;
        case ARMA_RIFLE: return TPB_RIFLE;
        case ARMA_METRALLETA: return TPB_METRALLETA;
        case ARMA_ARPON: return TPB_ARPON;
        case ARMA_BAZOOKA: return TPB_BAZOOKA;
        case ARMA_TIRACHINAS: return TPB_TIRACHINAS;
        default: return 0;
    }
}

// ---- contents

int ContenidoBicho::Add(Bicho* b) {
    if (!b || entradas.GetBloqueos() > 0) return 1;
    // The world lists are copied into the entry before the entity is taken out of them; this copy
    // is what RemoveToMundo and Drop hand back later.
    auto* e = new (std::nothrow) EntradaContenido{b, b->listasMundo, 0};
    if (!e) return 1;
    // The node first: a refused add must leave the entity where it was.
    if (!entradas.Add(e)) return delete e, 1;
    QuitaDeMundo(b, MASCARA_CONTENIDO);
    b->SetContenedor(dueno);
    b->SetVisible(false);
    return 0;
}

// Only the holder and the hidden mark change: the saved lists and the in-use mark stay as they
// came, and the entity's world lists and visibility are not touched. On 1 the entry was not linked
// and remains the caller's.
int ContenidoBicho::AddEntrada(EntradaContenido* e) {
    if (!e || !entradas.Add(e)) return 1;
    e->flags &= ~EntradaContenido::FL_OCULTO;
    if (e->bicho) e->bicho->SetContenedor(dueno);
    return 0;
}

// Hidden entries are passed over, so Remove, RemoveToMundo, Drop and Transfer cannot take one out
// until SetOculto shows it again. With several entries for one entity the first visible one wins.
NodoLista* ContenidoBicho::FindNodo(const Bicho* b) const {
    NodoLista* hallado = nullptr;
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin(); it.Next()) {
        EntradaContenido* e = it.Get();
        if (e->bicho == b && !(e->flags & EntradaContenido::FL_OCULTO)) {
            hallado = it.GetNodo();
            break;
        }
    }
    return hallado;
}

EntradaContenido* ContenidoBicho::FindEntrada(const Bicho* b) const {
    NodoLista* n = FindNodo(b);
    return n ? ListaEnlazada<EntradaContenido*>::GetElemento(n) : nullptr;
}

// Unlinks the node but does not free the entry: ownership passes to the caller, which still needs
// the saved lists and must delete it afterwards.
EntradaContenido* ContenidoBicho::Quita(Bicho* b) {
    NodoLista* n = FindNodo(b);
    if (!n) return nullptr;
    EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n);
    entradas.Remove(n);
    return e;
}

// An entity not found also gives 0, so the result does not tell whether anything was removed.
// Visibility is not restored: what Add hid stays hidden.
int ContenidoBicho::Remove(Bicho* b) {
    EntradaContenido* e = Quita(b);
    if (!e) return 0;
    b->SetContenedor(nullptr);
    delete e;
    return 0;
}

// Unlike Drop it sets no position, so the entity reappears wherever its last placement left it.
int ContenidoBicho::RemoveToMundo(Bicho* b) {
    EntradaContenido* e = Quita(b);
    if (!e) return 0;
    VuelveAMundo(b, e->listas);
    b->SetVisible(true);
    b->SetContenedor(nullptr);
    delete e;
    return 0;
}

int ContenidoBicho::Drop(Bicho* b, const float (&pos)[3], PoligonoSuelo* poligono, int32_t escenario) {
    EntradaContenido* e = Quita(b);
    if (!e) return 0;
    b->SetContenedor(nullptr);
    // Placed before anything else uses the position: the picture below reads b->pos, and the
    // entity joins its world lists already at the new spot.
    b->SetPosicion(escenario, pos, poligono);
    // A picture of its own lies where the item was put down.
    if (b->animador2d) b->animador2d->SetPosInicial(b->pos, b->angulo);
    b->SetVisible(true);
    VuelveAMundo(b, e->listas);
    delete e;
    return 0;
}

// The entry object itself changes lists, with its saved world lists, so a later Drop from the
// second holder still restores the lists the entity had before the first Add.
int ContenidoBicho::Transfer(ContenidoBicho* otro, Bicho* b) {
    if (!otro) return 1;
    NodoLista* n = FindNodo(b);
    if (!n) return 1;
    EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n);
    // The other list's node first, so that a refusal leaves the entry here.
    if (!otro->entradas.Add(e)) return 1;
    entradas.Remove(n);
    e->flags &= ~EntradaContenido::FL_OCULTO;
    b->SetContenedor(otro->dueno);
    return 0;
}

// Returns the first entity, in insertion order, that is not hidden, not the excluded one and
// satisfies the predicate. The counting methods reuse the walk with a predicate that always
// answers false, so it runs to the end and they ignore the null result.
template <class F> Bicho* ContenidoBicho::Busca(const Bicho* excluido, F&& cumple) const {
    Bicho* hallado = nullptr;
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin(); it.Next()) {
        const EntradaContenido* e = it.Get();
        if ((e->flags & EntradaContenido::FL_OCULTO) || !e->bicho || e->bicho == excluido) continue;
        if (cumple(*e->bicho)) {
            hallado = e->bicho;
            break;
        }
    }
    return hallado;
}

Bicho* ContenidoBicho::FindTipo(uint32_t tipo, const Bicho* excluido) const {
    return Busca(excluido, [tipo](const Bicho& b) { return b.tipo == tipo; });
}

int32_t ContenidoBicho::CountTipo(uint32_t tipo) const {
    int32_t n = 0;
    Busca(nullptr, [&](const Bicho& b) {
        // Adds 1 or 0 from the comparison; hidden entries never get here, so they are not counted.
        n += b.tipo == tipo;
        return false;
    });
    return n;
}

Bicho* ContenidoBicho::FindTraje(int32_t valor, const Bicho* excluido) const {
    return Busca(excluido, [valor](const Bicho& b) { return b.tipo == TPB_TRAJEGENERICO && Palabra(&b, 0) == valor; });
}

Bicho* ContenidoBicho::FindTrajeClase4(int32_t clave, const Bicho* excluido) const {
    return Busca(excluido, [clave](const Bicho& b) {
        return b.tipo == TPB_TRAJEGENERICO && Palabra(&b, 0) == 4 && Palabra(&b, 1) == clave;
    });
}

// The sniper rifle is left out on purpose of the lookup, so ARMA_FRANCOTIRADOR finds nothing here.
// With word 1 at 12 a weapon matches either way, at 32000 only when soloLimitada is false, and at
// 0 never.
Bicho* ContenidoBicho::FindMunicion(int32_t numeroArma, const Bicho* excluido, bool soloLimitada) const {
    const uint32_t tipo = GetTipoArma(numeroArma, false);
    return Busca(excluido, [&](const Bicho& b) {
        const int32_t m = Palabra(&b, 1);
        return tipo && b.tipo == tipo && m != 0 && !(soloLimitada && m == MUNICION_ILIMITADA);
    });
}

// Differs from FindMunicion in two ways: the sniper rifle is included, and a weapon whose
// ammunition word is 0 still matches, since only 32000 is ruled out.
Bicho* ContenidoBicho::FindArmaLimitada(int32_t numeroArma, const Bicho* excluido) const {
    const uint32_t tipo = GetTipoArma(numeroArma, true);
    return Busca(excluido,
                 [&](const Bicho& b) { return tipo && b.tipo == tipo && Palabra(&b, 1) != MUNICION_ILIMITADA; });
}

Bicho* ContenidoBicho::FindArmaIlimitada(int32_t numeroArma, const Bicho* excluido) const {
    const uint32_t tipo = GetTipoArma(numeroArma, true);
    return Busca(excluido,
                 [&](const Bicho& b) { return tipo && b.tipo == tipo && Palabra(&b, 1) == MUNICION_ILIMITADA; });
}

// Word 2 of a magazine is compared with the weapon number directly, without going through
// GetTipoArma.
Bicho* ContenidoBicho::FindCargador(int32_t numeroArma, const Bicho* excluido) const {
    return Busca(excluido,
                 [numeroArma](const Bicho& b) { return b.tipo == TPB_CARGADOR && Palabra(&b, 2) == numeroArma; });
}

Bicho* ContenidoBicho::FindTrapos(int32_t valor, const Bicho* excluido) const {
    return Busca(excluido, [valor](const Bicho& b) { return b.tipo == TPB_TRAPOS && Palabra(&b, 1) == valor; });
}

int32_t ContenidoBicho::GetNum() const {
    int32_t n = 0;
    // The comma expression counts the entity and then yields false, which keeps the walk going.
    Busca(nullptr, [&](const Bicho&) { return ++n, false; });
    return n;
}

int32_t ContenidoBicho::GetNumActivos() const {
    int32_t n = 0;
    Busca(nullptr, [&](const Bicho& b) {
        // Either of the bits 0x1 and 0x20 takes the entity out of the count: flagsEstado 0x20 adds
        // 0, 0x2 adds 1.
        n += !(b.flagsEstado & 0x21);
        return false;
    });
    return n;
}

Bicho* ContenidoBicho::GetPrimero() const {
    return Busca(nullptr, [](const Bicho&) { return true; });
}

uint32_t ContenidoBicho::GetPeso() const {
    uint32_t peso = 0;
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin(); it.Next())
        if (const EntradaContenido* e = it.Get(); e->bicho) peso += uint32_t(e->bicho->pesoGramos);
    return peso;
}

// Stops adding as soon as the limit is reached. With weights 300, 500 and 100 and a limit of 700
// the sum goes to 300, then 800, and the third is not read. A sum equal to the limit is false, and
// so is a limit of 0 even for an empty list.
bool ContenidoBicho::TestPesoMenor(uint32_t limite) const {
    uint32_t peso = 0;
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin() && peso < limite; it.Next())
        if (const EntradaContenido* e = it.Get(); e->bicho) peso += uint32_t(e->bicho->pesoGramos);
    return peso < limite;
}

// Walks the list itself rather than through FindNodo, which skips hidden entries and so could
// never find one to show again. Only the first entry of the entity changes; without one nothing
// happens.
void ContenidoBicho::SetOculto(const Bicho* b, bool oculto) {
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin(); it.Next()) {
        EntradaContenido* e = it.Get();
        if (e->bicho != b) continue;
        e->flags = oculto ? (e->flags | EntradaContenido::FL_OCULTO) : (e->flags & ~EntradaContenido::FL_OCULTO);
        return;
    }
}

// False means either a visible entry or none at all.
bool ContenidoBicho::IsOculto(const Bicho* b) const {
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin(); it.Next())
        if (const EntradaContenido* e = it.Get(); e->bicho == b) return (e->flags & EntradaContenido::FL_OCULTO) != 0;
    return false;
}

// Hidden entries are reached as well, and the hidden bit is left as it is.
void ContenidoBicho::SetEnUso(const Bicho* b, bool enUso) {
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin(); it.Next()) {
        EntradaContenido* e = it.Get();
        if (e->bicho != b) continue;
        e->flags = enUso ? (e->flags | EntradaContenido::FL_EN_USO) : (e->flags & ~EntradaContenido::FL_EN_USO);
        return;
    }
}

bool ContenidoBicho::IsEnUso(const Bicho* b) const {
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin(); it.Next())
        if (const EntradaContenido* e = it.Get(); e->bicho == b) return (e->flags & EntradaContenido::FL_EN_USO) != 0;
    return false;
}

// Entities without sigueContenedor keep their old position while held. Without an owner there is
// no place to copy, so nothing moves.
void ContenidoBicho::UpdatePosiciones() {
    if (!dueno) return;
    for (IteradorLista<EntradaContenido*> it(entradas); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get()->bicho;
        if (b && b->sigueContenedor) b->SetPosicion(dueno->escenario, dueno->pos, dueno->poligono);
    }
}

// ---- tow list

int RemolqueBicho::Add(Bicho* b) {
    // The same order as in the contents: refuse while the list is walked, save the lists, link the
    // node, and only then touch the entity.
    if (!b || entradas.GetBloqueos() > 0) return 1;
    auto* e = new (std::nothrow) EntradaRemolque{b, b->listasMundo};
    if (!e) return 1;
    if (!entradas.Add(e)) return delete e, 1;
    // The mask is 511 - 64 = 447, so the entity stays in list 0x40 while it is towed. The saved
    // copy holds all its former lists, that one included if it was there.
    QuitaDeMundo(b, MASCARA_REMOLQUE);
    b->SetRemolcador(dueno);
    return 0;
}

// As in the contents, the unlinked entry belongs to the caller, who deletes it. There is no hidden
// mark here, so each towed entity can be found.
EntradaRemolque* RemolqueBicho::Quita(Bicho* b) {
    NodoLista* n = nullptr;
    for (IteradorLista<EntradaRemolque*> it(entradas); !it.IsFin(); it.Next())
        if (it.Get()->bicho == b) {
            n = it.GetNodo();
            break;
        }
    if (!n) return nullptr;
    EntradaRemolque* e = ListaEnlazada<EntradaRemolque*>::GetElemento(n);
    entradas.Remove(n);
    return e;
}

// Here plain removal does put the entity back into its saved world lists, unlike
// ContenidoBicho::Remove. An entity that is not towed also gives 0.
int RemolqueBicho::Remove(Bicho* b) {
    EntradaRemolque* e = Quita(b);
    if (!e) return 0;
    VuelveAMundo(b, e->listas);
    b->SetRemolcador(nullptr);
    delete e;
    return 0;
}

int RemolqueBicho::Drop(Bicho* b, const float (&pos)[3], PoligonoSuelo* poligono, int32_t escenario) {
    EntradaRemolque* e = Quita(b);
    if (!e) return 0;
    b->SetRemolcador(nullptr);
    // Moved with its own angle kept, and before it rejoins the world lists, so it enters them at
    // the place where it was let go.
    b->Teleporta(pos, b->angulo, escenario, poligono, 0);
    VuelveAMundo(b, e->listas);
    delete e;
    return 0;
}

bool RemolqueBicho::Has(const Bicho* b) const {
    for (IteradorLista<EntradaRemolque*> it(entradas); !it.IsFin(); it.Next())
        if (it.Get()->bicho == b) return true;
    return false;
}

bool RemolqueBicho::HasTipo(uint32_t tipo) const {
    for (IteradorLista<EntradaRemolque*> it(entradas); !it.IsFin(); it.Next())
        if (const Bicho* b = it.Get()->bicho; b && b->tipo == tipo) return true;
    return false;
}

int32_t RemolqueBicho::CountTipo(uint32_t tipo) const {
    int32_t n = 0;
    for (IteradorLista<EntradaRemolque*> it(entradas); !it.IsFin(); it.Next())
        if (const Bicho* b = it.Get()->bicho; b && b->tipo == tipo) n++;
    return n;
}

// Hands out a copy, so changes the caller makes to it do not reach the list. As nothing is
// returned, the caller should preset salida to recognise a miss.
void RemolqueBicho::FindClave(const Bicho* b, EntradaRemolque& salida) const {
    for (IteradorLista<EntradaRemolque*> it(entradas); !it.IsFin(); it.Next())
        if (const EntradaRemolque* e = it.Get(); e->bicho == b) {
            salida = *e;
            return;
        }
}

// Towed entities follow the owner without a test like sigueContenedor. They get exactly its scene,
// position and polygon, with no offset behind it.
void RemolqueBicho::UpdatePosiciones() {
    if (!dueno) return;
    for (IteradorLista<EntradaRemolque*> it(entradas); !it.IsFin(); it.Next())
        if (Bicho* b = it.Get()->bicho) b->SetPosicion(dueno->escenario, dueno->pos, dueno->poligono);
}
