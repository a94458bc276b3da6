// The window base.
#include "Ventanas/V_Ventana.h"

#include "Ventanas/GestorVentanas.h"
#include "Ventanas/ServiciosVentanas.h"
#include "utils/TablaCadenas.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps the window tree and routes drawing, mouse and hotkeys through it. A window owns the
// children in hijas, held in layer order; Draw walks them from the first and GetHijaEn the other
// way round, so the child painted last is hit first. Mouse events go to the hover child,
// bajoRaton, unless a child holds the focus in enfocada. Handlers may change the tree, so either
// pointer is cleared or replaced before its window hears that it lost the hover or the focus.
char* CopiaTexto(const char* texto) {
    if (!texto) return nullptr;
    size_t n = std::strlen(texto) + 1;
    char* copia = static_cast<char*>(std::malloc(n));
    if (copia) std::memcpy(copia, texto, n);
    return copia;
}

} // namespace

V_Ventana::V_Ventana() = default;

V_Ventana::~V_Ventana() {
    // A window deleted while still in a tree leaves it first.
    if (padre) {
        V_Ventana* p = padre;
        p->OlvidaHija(this);
        p->hijas.RemoveElemento(this);
        padre = nullptr;
    }
    // The manager is told while the descendants are still linked; Free and BorraHijas then take
    // them away.
    if (gestor) gestor->OlvidaSubarbol(this);
    V_Ventana::Free();
    // Free returns early on a window that was never initialised, and its children must go all the
    // same.
    BorraHijas();
}

void V_Ventana::BorraHijas() {
    V_Ventana* h = nullptr;
    while (hijas.PopPrimero(&h)) {
        OlvidaHija(h);
        // Already off the list and now without a parent, the child skips the unlinking step in its
        // destructor.
        h->padre = nullptr;
        delete h;
    }
}

void V_Ventana::OlvidaHija(V_Ventana* w) {
    if (bajoRaton == w) bajoRaton = nullptr;
    if (enfocada == w) enfocada = nullptr;
}

void V_Ventana::Free() {
    if (!inicializada) return;
    std::free(titulo);
    titulo = nullptr;
    BorraHijas();
    inicializada = false;
}

int V_Ventana::Init(int32_t capaNueva, const char* tituloNuevo, const GERectangulo* r) {
    Free();
    // Children added before the first Init get past Free, which does nothing until then.
    BorraHijas();
    // Reset nulls titulo without releasing it, so it has to come after Free.
    Reset();
    capa = capaNueva;
    titulo = CopiaTexto(tituloNuevo);
    if (r) rect = *r;
    inicializada = true;
    return 0;
}

void V_Ventana::Reset() {
    // The tree links (parent, children, manager) are kept: Init runs on windows already placed.
    inicializada = false;
    capa = 0;
    titulo = nullptr;
    rect = {};
    tecla = -1;
    bajoRaton = nullptr;
    enfocada = nullptr;
    tieneFoco = false;
    peticion = {};
}

void V_Ventana::Draw(GEAreaDibujo& area) {
    IteradorLista<V_Ventana*> it(hijas);
    for (; !it.IsFin(); it.Next()) it.Get()->Draw(area);
}

void V_Ventana::Update() {
    IteradorLista<V_Ventana*> it(hijas);
    for (; !it.IsFin(); it.Next()) it.Get()->Update();
}

void V_Ventana::OnMouseLeave() {
    if (bajoRaton) {
        V_Ventana* b = bajoRaton;
        bajoRaton = nullptr;
        b->OnMouseLeave();
    }
}

bool V_Ventana::OnKey(int32_t, const EventoInput&) { return false; }

void V_Ventana::OnMouse(int32_t contexto, const EventoInput& evento) {
    bool movido = gestor && gestor->ratonMovido;
    // A focused child keeps mouse events away from all children until ratonMovido is set. The move
    // that sets it does so at the end of this method, so the focus is dropped by the event after
    // it.
    if (!(enfocada && !movido)) {
        if (enfocada) SetEnfocada(nullptr);
        V_Ventana* c = GetHijaEn(evento.a, evento.b);
        if (c != bajoRaton) {
            V_Ventana* viejo = bajoRaton;
            bajoRaton = c;
            if (viejo) viejo->OnMouseLeave();
            // The leave handler may have changed the hover; only a child that is still current is
            // entered.
            if (c && bajoRaton == c) c->OnMouseEnter();
        }
        if (bajoRaton) bajoRaton->OnMouse(contexto, evento);
    }
    if (evento.tipo == EVT_RATON_MOVIDO && gestor && !gestor->ratonMovido) gestor->ratonMovido = true;
}

void V_Ventana::Notifica(int32_t a, const EventoInput& b) {
    IteradorLista<V_Ventana*> it(hijas);
    for (; !it.IsFin(); it.Next()) it.Get()->Notifica(a, b);
}

int V_Ventana::IsInside(int32_t x, int32_t y) {
    // The sums are made in 64 bits so they cannot overflow. Right and bottom edges are outside: x
    // 10 with width 5 covers 10 to 14, and a width of 0 is never hit.
    return int64_t(x) >= rect.x && int64_t(x) < int64_t(rect.x) + rect.ancho && int64_t(y) >= rect.y &&
           int64_t(y) < int64_t(rect.y) + rect.alto;
}

char* V_Ventana::GetTexto(char* buffer) {
    if (buffer) buffer[0] = '\0';
    return buffer;
}

int32_t V_Ventana::GetCursor() { return bajoRaton ? bajoRaton->GetCursor() : 0; }

void V_Ventana::SetTitulo(const char* texto) {
    std::free(titulo);
    titulo = CopiaTexto(texto);
}

// Equal layers keep their order of arrival: adding a 0 to layers 0, 0, 5 puts it third, painted
// over the other zeros and under the 5.
void V_Ventana::AddHija(V_Ventana* w) {
    if (!w) return;
    bool enlazada = false;
    {
        // Before the first child of a higher layer, even while the list is being walked.
        IteradorLista<V_Ventana*> it(hijas);
        for (; !it.IsFin(); it.Next()) {
            if (it.Get()->capa > w->capa) {
                it.InsertaActual(w);
                enlazada = true;
                break;
            }
        }
    }
    // At the end only while nobody walks the list.
    if (!enlazada) hijas.Add(w);
    w->SetPadre(this);
}

// Unlinks w without deleting it, so it passes to the caller. The leave and focus handlers run
// while w still has its parent and manager.
void V_Ventana::RemoveHija(V_Ventana* w) {
    if (!w) return;
    if (bajoRaton == w) {
        bajoRaton = nullptr;
        w->OnMouseLeave();
    }
    // A removed child takes its focus with it.
    if (enfocada == w) {
        enfocada = nullptr;
        w->OnPierdeFoco();
    }
    hijas.RemoveElemento(w);
    GestorVentanas* g = gestor;
    w->SetPadre(nullptr);
    // The manager drops the whole subtree: capture, keyboard focus and tooltip owner.
    if (g) g->OlvidaSubarbol(w);
    w->SetGestor(nullptr);
}

// Moves w to the head whatever its layer, so it is painted first and hit last.
void V_Ventana::ReinsertaHija(V_Ventana* w) {
    if (!w) return;
    hijas.RemoveElemento(w);
    hijas.AddCabeza(w);
}

V_Ventana* V_Ventana::GetHijaEn(int32_t x, int32_t y) {
    IteradorLista<V_Ventana*> it(hijas, false);
    for (; !it.IsFin(); it.Next()) {
        if (it.Get()->IsInside(x, y)) return it.Get();
    }
    return nullptr;
}

bool V_Ventana::IsHija(V_Ventana* w) { return w && hijas.Contiene(w); }

// Changes the manager of this window alone; SetGestor is the one that goes down the subtree.
void V_Ventana::SetPadre(V_Ventana* p) {
    padre = p;
    gestor = p ? p->gestor : nullptr;
}

void V_Ventana::SetGestor(GestorVentanas* g) {
    gestor = g;
    IteradorLista<V_Ventana*> it(hijas);
    for (; !it.IsFin(); it.Next()) it.Get()->SetGestor(g);
}

void V_Ventana::ActualizaHoverRaton() {
    const ServiciosVentanas* s = GetServiciosVentanas();
    if (enfocada || !s || !s->IsRatonVisto()) return;
    V_Ventana* c = GetHijaEn(s->GetRatonX(), s->GetRatonY());
    if (c != bajoRaton) {
        V_Ventana* viejo = bajoRaton;
        bajoRaton = c;
        if (viejo) viejo->OnMouseLeave();
        if (c && bajoRaton == c) c->OnMouseEnter();
    } else if (c) {
        c->OnRatonEncima();
    }
}

bool V_Ventana::OnTeclaHotkey(int32_t contexto, int32_t codigo) {
    if (tecla == codigo) {
        Pulsa(contexto);
        return true;
    }
    IteradorLista<V_Ventana*> it(hijas);
    for (; !it.IsFin(); it.Next()) {
        if (it.Get()->OnTeclaHotkey(contexto, codigo)) return true;
    }
    return false;
}

void V_Ventana::SetEnfocada(V_Ventana* w) {
    if (ServiciosVentanas* s = GetServiciosVentanas()) s->ShowCursor(w == nullptr);
    if (enfocada) {
        V_Ventana* e = enfocada;
        enfocada = nullptr;
        e->OnPierdeFoco();
    }
    if (bajoRaton) {
        V_Ventana* b = bajoRaton;
        bajoRaton = nullptr;
        b->OnMouseLeave();
    }
    if (w && IsHija(w)) {
        // enfocada is still null while OnGanaFoco runs. A w that is not a direct child leaves
        // nothing focused.
        w->OnGanaFoco();
        enfocada = w;
    }
}

void V_Ventana::ActivaFoco() {
    if (bajoRaton)
        bajoRaton->Activa();
    else if (enfocada)
        enfocada->Activa();
}

void V_Ventana::GetPosEnSuperficie(GEAreaDibujo& out, const GEAreaDibujo& area, PuntoVentana& p) const {
    out.InitSubArea(area, rect);
    // The corner of rect relative to the area obtained: with rect.x -5 and out.x 0, p.x is -5.
    p = {rect.x - out.x, rect.y - out.y};
}

// Works in two calls. The first posts the question and returns 1, the same value as RESPUESTA_NO,
// so a caller can treat both as "do not go on". Once an answer is stored, the next call returns it
// and clears the request.
int32_t V_Ventana::PideConfirmacion(int32_t tipo, uint32_t idTexto, V_Ventana* hija, int32_t codigo, int32_t valor) {
    if (peticion.respuesta == 0) {
        peticion.pendiente = true;
        peticion.tipo = tipo;
        peticion.texto = g_TablaCadenas ? g_TablaCadenas->GetCadena(idTexto) : nullptr;
        peticion.hija = hija;
        peticion.codigo = codigo;
        peticion.valor = valor;
        peticion.dueno = this;
        return 1;
    }
    int32_t r = peticion.respuesta;
    peticion.pendiente = false;
    peticion.respuesta = 0;
    return r;
}

PeticionConfirmacion* V_Ventana::GetPeticion() {
    for (V_Ventana* w = this; w; w = w->padre) {
        if (w->peticion.pendiente) return &w->peticion;
    }
    return nullptr;
}

// The request stays pending after this, until its owner collects the answer through
// PideConfirmacion. An answer of 0 would count as none.
void V_Ventana::SetRespuesta(int32_t respuesta) {
    if (PeticionConfirmacion* p = GetPeticion()) p->respuesta = respuesta;
}

bool V_Ventana::Contiene(const V_Ventana* w) const {
    for (; w; w = w->padre) {
        if (w == this) return true;
    }
    return false;
}
