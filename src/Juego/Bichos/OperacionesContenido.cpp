// The entity's contents operations: taking, giving, dropping and transferring items, merging equal
// items and the rule for taking an item out of a container.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Bichos/CuadriculaMochila.h"

#include <cstring>
#include <initializer_list>

namespace {

// Moves items into, out of and between entities while keeping four things in step: the contents
// list, the backpack grid, the carried weight and the shown rifle part. AddContenido,
// RemoveContenido, DropContenidoEn and TransfiereContenido do that bookkeeping; the transfer, drop
// and hide variants pick a place and then call them. Merging is separate: FindContenidoIgual names
// a partner and JuntaContenido moves the amounts across without touching the list. The int
// operations give 0 for done and 1 for refused, except CanCoger, where 1 means yes.
enum : int32_t { EVENTO_SALE = 42, EVENTO_ENTRA = 43, EVENTO_SE_DA = 44, EVENTO_DADO = 45 };

// Two bits, tested with a plain &, so either of them is enough.
constexpr uint32_t FL_FUERA_DE_COMBATE = 0x21;
constexpr uint32_t FL_CONTROL_FUERA_DE_CUADRICULA = 0x4;

// Needs an entity with type data, since it hands out a writable reference; P is the tolerant
// reader and gives 0 when either is missing.
int32_t& W(Bicho* b, int i) { return b->datosTipo->palabras[i]; }
int32_t P(const Bicho* b, int i) { return b && b->datosTipo ? b->datosTipo->palabras[i] : 0; }

bool TipoEn(uint32_t t, std::initializer_list<uint32_t> tipos) {
    for (uint32_t x : tipos)
        if (x == t) return true;
    return false;
}

} // namespace

// The container's state is tested before its side, so an out-of-combat German container follows
// the first rule and not the German one. Example: a type 35 item held by a German with none of
// these bits set fails reglaTipo and stays put, while a type 19 item passes.
bool IsCogibleDeContenedor(const Bicho* o) {
    const Bicho* c = o ? o->contenedor : nullptr;
    if (!c || o->tipo == 99) return false;
    const bool reglaTipo = !TipoEn(o->tipo, {11, 12, 13, 14, 15, 35, 36, 56, 80});
    // Without the 0x20000000 bit such a container gives up any type except 99, which was refused
    // above; with it the type list applies.
    if ((c->flagsEstado & FL_FUERA_DE_COMBATE) || (c->flagsControl & 0x8000000))
        return !(c->flagsEstado & 0x20000000) || reglaTipo;
    if (c->bando == BANDO_ALEMAN && !(c->flagsControl & 0x100)) return reglaTipo;
    if ((c->flagsControl & 0x80000) || (c->flagsControl2 & 0x2)) return reglaTipo;
    return true;
}

// Reads the contents as they are now, so it has to run after the list has changed. Losing one of
// two such rifles therefore leaves the part shown.
void Bicho::ReglaFusil() {
    const int32_t i = GetIndiceComandoToken(GetNombreToken());
    if (i != 2 && i != 7) return;
    if (HasContenidoTipo(TPB_RIFLE_FRANCO))
        ShowParteModelo("fusil");
    else
        HideParteModelo("fusil");
}

int Bicho::AddContenido(Bicho* o, int32_t celda, int32_t x, int32_t y) {
    // A nonzero Add is a refusal; returning here means no event, grid cell or weight has to be
    // undone.
    if (!contenido || !o || contenido->Add(o)) return 1;
    o->NotifyEvento(EVENTO_ENTRA, 0);
    if (cuadricula && !(o->flagsControl & FL_CONTROL_FUERA_DE_CUADRICULA)) {
        // An explicit x wins over celda, which counts cells row by row: in a grid 5 wide, celda 12
        // becomes column 2, row 2. A negative celda asks for any free place, and one past the end
        // leaves the item in the contents without a grid place.
        if (x != -1)
            cuadricula->AddItem(o, x, y, false);
        else if (celda >= 0 && cuadricula->ancho > 0 && celda < cuadricula->ancho * cuadricula->alto)
            cuadricula->AddItem(o, celda % cuadricula->ancho, celda / cuadricula->ancho, false);
        else if (celda < 0)
            cuadricula->AddItemLibre(o, false);
    }
    if (compor) compor->AddPeso(o->pesoGramos);
    if (o->tipo == TPB_RIFLE_FRANCO) ReglaFusil();
    return 0;
}

int Bicho::RemoveContenido(Bicho* o) {
    // Only an item listed here may go on, otherwise its weight would be taken off without ever
    // having been added.
    if (!contenido || !o || !contenido->FindEntrada(o)) return 1;
    contenido->Remove(o);
    o->NotifyEvento(EVENTO_SALE, 0);
    if (cuadricula) cuadricula->RemoveItem(o);
    if (compor) compor->RemovePeso(o->pesoGramos);
    if (o->tipo == TPB_RIFLE_FRANCO) ReglaFusil();
    return 0;
}

int Bicho::DropContenidoEn(Bicho* o, const float (&p)[3], PoligonoSuelo* pol, int32_t esc) {
    if (!contenido || !o || !contenido->FindEntrada(o)) return 1;
    contenido->Drop(o, p, pol, esc);
    o->NotifyEvento(EVENTO_SALE, 0);
    if (compor) compor->RemovePeso(o->pesoGramos);
    if (cuadricula) cuadricula->RemoveItem(o);
    if (o->tipo == TPB_RIFLE_FRANCO) ReglaFusil();
    return 0;
}

int Bicho::TransfiereContenido(Bicho* o, Bicho* receptor, int32_t x, int32_t y, uint32_t flags) {
    if (!contenido || !o || !receptor || !receptor->contenido) return 1;
    // Sent before the list changes, with the receiver as argument; EVENTO_DADO follows once list,
    // grids and weights are settled.
    o->NotifyEvento(EVENTO_SE_DA, reinterpret_cast<intptr_t>(receptor));
    if (contenido->Transfer(receptor->contenido, o)) return 1;
    if (cuadricula) cuadricula->RemoveItem(o);
    if (CuadriculaMochila* c = receptor->cuadricula) {
        // The rotation bit counts only with an explicit cell; the automatic placement is asked for
        // without rotation.
        if (x != -1)
            c->AddItem(o, x, y, (flags & 1) != 0);
        else
            c->AddItemLibre(o, false);
    }
    if (compor) compor->RemovePeso(o->pesoGramos);
    if (receptor->compor) receptor->compor->AddPeso(o->pesoGramos);
    o->NotifyEvento(EVENTO_DADO, 0);
    // Both sides are refreshed, as the giver may have lost its last rifle and the receiver gained
    // its first.
    if (o->tipo == TPB_RIFLE_FRANCO) ReglaFusil(), receptor->ReglaFusil();
    return 0;
}

// A receiver without a grid is refused here, although TransfiereContenido itself would accept it.
bool Bicho::TransfiereSiCabe(Bicho* o, Bicho* receptor) {
    int32_t x = 0, y = 0;
    if (!o || !receptor || !receptor->cuadricula || !receptor->cuadricula->FindHueco(o, &x, &y)) return false;
    return TransfiereContenido(o, receptor, x, y, 0) == 0;
}

void Bicho::TransfiereContenidos(Bicho* receptor) {
    if (!contenido || !receptor) return;
    // The count is read once, so the loop ends after that many tries even when an item does not
    // fit and stays first.
    for (int32_t n = contenido->GetNum(); n > 0; n--) {
        Bicho* o = contenido->GetPrimero();
        if (!o) return;
        TransfiereSiCabe(o, receptor);
    }
}

int Bicho::MueveEnCuadricula(Bicho* o, int32_t x, int32_t y, uint32_t flags) {
    // Only onto free cells of the grid; the item's own cells count as free.
    ColocacionMochila* otra = nullptr;
    const bool rotado = (flags & 1) != 0;
    // Cabe can succeed and still report another item through otra; that is refused too, so a move
    // never displaces anything.
    if (!cuadricula || !o || !cuadricula->FindItem(o) || !cuadricula->Cabe(o, x, y, rotado, &otra, nullptr) || otra)
        return 1;
    cuadricula->MueveItem(o, x, y, rotado);
    return 0;
}

int Bicho::CanCoger(const Bicho* o) const {
    if (!cuadricula || !o) return 0;
    // Merging is tried before looking for a gap, so a full grid can still accept an item that
    // joins a stack.
    if (const Bicho* e = FindContenidoIgual(o); e && PuedeJuntarObjetos(e, o)) return 1;
    int32_t x = 0, y = 0;
    return cuadricula->FindHueco(o, &x, &y) ? 1 : 0;
}

Bicho* Bicho::FindContenidoTipo(uint32_t t) const { return contenido ? contenido->FindTipo(t) : nullptr; }
bool Bicho::HasContenidoTipo(uint32_t t) const { return contenido && contenido->HasTipo(t); }
int32_t Bicho::CountContenidoTipo(uint32_t t) const { return contenido ? contenido->CountTipo(t) : 0; }
int32_t Bicho::GetNumContenidos() const { return contenido ? contenido->GetNum() : 0; }

Bicho* Bicho::FindContenidoIgual(const Bicho* o) const {
    if (!contenido || !o) return nullptr;
    const ContenidoBicho& c = *contenido;
    const uint32_t t = o->tipo;
    if (EsArma(t) || t == TPB_CARGADOR) {
        if (EsArma(t) && !EsArmaConMunicion(o)) return nullptr;
        // Weapons and magazines meet through the weapon type number: a pistol gives 1 and looks
        // first for a magazine of number 1, then for a weapon of that number with limited
        // ammunition.
        const int32_t k = t == TPB_CARGADOR ? P(o, 2) : GetIndiceArmaDeTipo(t);
        if (Bicho* m = c.FindCargador(k, o)) return m;
        return c.FindArmaLimitada(k, o);
    }
    if (TipoEn(t, {19, 29, 37, 39, 40, 55, 94, 103, 109, 122, 125})) return c.FindTipo(t, o);
    // A syringe pairs only with an ampoule, while an ampoule prefers another ampoule and falls
    // back to a syringe.
    if (t == TPB_JERINGUILLA) return c.FindTipo(TPB_AMPOLLA);
    if (t == TPB_AMPOLLA) {
        if (Bicho* a = c.FindTipo(TPB_AMPOLLA, o)) return a;
        return c.FindTipo(TPB_JERINGUILLA);
    }
    if (t == TPB_TRAJEGENERICO) {
        if (!EsTipo80Sub4(o)) return nullptr;
        if (Bicho* u = c.FindTrajeClase4(P(o, 1), o)) return u;
        return c.FindTrapos(P(o, 1));
    }
    if (t == TPB_TRAPOS) return c.FindTrajeClase4(P(o, 1));
    return nullptr;
}

// Returns the entity whose amounts were absorbed, which the caller still has to deal with: usually
// the new item, but the held one when that is the magazine or ampoule being used up. Null means no
// partner or no merging rule.
Bicho* Bicho::JuntaContenido(Bicho* o) {
    Bicho* e = FindContenidoIgual(o);
    if (!e || !o->datosTipo || !e->datosTipo) return nullptr;
    const uint32_t t = o->tipo;
    // Adding as unsigned makes an overflow wrap instead of being undefined.
    auto suma = [](int32_t& a, int32_t b) { a = int32_t(uint32_t(a) + uint32_t(b)); };
    if (EsArma(t) || t == TPB_CARGADOR) {
        if (e->tipo == t) {
            if (t == TPB_CARGADOR)
                JuntaCargadores(e, o);
            else
                suma(W(e, 0), W(o, 0)), suma(W(e, 1), W(o, 1));
            return o;
        }
        Bicho* cargador = t == TPB_CARGADOR ? o : e;
        // The weapon receives the ammunition whichever of the two was already held.
        AddMunicionDeCargador(cargador == o ? e : o, cargador);
        return cargador;
    }
    if (TipoEn(t, {29, 37, 55, 94, 103, 109})) return suma(W(e, 0), W(o, 0)), o;
    if (t == TPB_MINA || t == TPB_MINACONTRACARRO) return suma(W(e, 2), W(o, 2)), o;
    if (t == TPB_TABACO) return suma(W(e, 0), W(o, 0)), suma(W(e, 1), W(o, 1)), o;
    if (t == TPB_AMPOLLA) {
        if (e->tipo == TPB_AMPOLLA) return suma(W(e, 0), W(o, 0)), suma(W(e, 1), W(o, 1)), o;
        // Different words are joined here: a syringe with 3 in word 0 and an ampoule with 2 in
        // word 1 give 5.
        if (e->tipo == TPB_JERINGUILLA) return suma(W(e, 0), W(o, 1)), o;
        return nullptr;
    }
    if (t == TPB_JERINGUILLA) return suma(W(o, 0), W(e, 1)), e;
    if (t == TPB_TRAPOS) return suma(W(e, 4), W(o, 0)), o;
    if (t == TPB_ESCALA_SABANA) {
        if (!e->datosTipo->cuentaFija) suma(W(e, 45), W(o, 45));
        return o;
    }
    if (t == TPB_TRAJEGENERICO) return suma(W(e, 4), W(o, 4)), o;
    if (t == TPB_DOCS_ZEZIDIV) {
        // The words are bit sets, so duplicates add nothing: 5 merged with 3 gives 7, not 8.
        W(e, 0) |= W(o, 0);
        return o;
    }
    return nullptr;
}

bool Bicho::PuedeCogerse(const Bicho* quien) const {
    if (!quien) return true;
    if (bloqueadoEnContenedor || !contenedor) return false;
    const Bicho* c = contenedor;
    if (c->bando == BANDO_ALIADO) {
        // A German needs one of the listed state or control bits, or an item marked transferable,
        // to take from an ally.
        if (quien->bando != BANDO_ALEMAN) return true;
        return (quien->flagsEstado & FL_FUERA_DE_COMBATE) || (quien->flagsControl & (0x8000000 | 0x80000 | 0x100)) ||
               (quien->flagsControl2 & 0x2) || transferibleAAleman;
    }
    if (c->bando == BANDO_ALEMAN) {
        if ((c->flagsEstado & FL_FUERA_DE_COMBATE) || (c->flagsControl & 0x8000000)) return true;
        return IsCogibleDeContenedor(this);
    }
    return true;
}

int Bicho::DropContenido(Bicho* o) {
    if (!contenido || !o || !contenido->FindEntrada(o)) return 1;
    float p[3];
    PoligonoSuelo* pol = nullptr;
    // Point and polygon are replaced together on failure, so the item lands at the entity's own
    // place with a polygon that matches it.
    if (!FindPosicionLibreCerca(this, o, p, &pol, BUSQUEDA_TERRESTRE_ORILLA, nullptr, false, angulo) || !pol)
        std::memcpy(p, pos, sizeof p), pol = poligono;
    return DropContenidoEn(o, p, pol, escenario);
}

namespace {

void Oculta(Bicho* o) {
    o->visibleDeseado = 0;
    o->visible = 0;
    if (o->animador)
        o->animador->ShowModelo(false);
    else if (o->animador2d)
        o->animador2d->visible = 0;
}

} // namespace

int Bicho::DropContenidoOculto(Bicho* o) {
    // Hiding waits for a successful drop; a refused item keeps its visibility.
    if (DropContenido(o)) return 1;
    Oculta(o);
    return 0;
}

int Bicho::DropContenidoEnOculto(Bicho* o, const float (&p)[3], PoligonoSuelo* pol, int32_t esc) {
    if (DropContenidoEn(o, p, pol, esc)) return 1;
    Oculta(o);
    return 0;
}
