// The animator's scene objects: the main object and its draw list, scenario changes, the per-view
// light flags and the hooking of one model's drawing onto another's.
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/TablaIconos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"

#include <cmath>
#include <new>

namespace {

// Keeps the scene side of an animator: a main scene object whose slot 1 holds the model's
// drawable, beside separate shadow and jet objects. Draw list, transparency and scenario are
// remembered in the animator's own fields as well as pushed to the object, so CreaObjetoEscena can
// apply the stored choices to a new one. EntregaPose hands the current pose and joint control to
// the drawables. Hooking makes this model's drawable a child of the carrier's and, when the
// carrier is a vehicle, binds the joint filter to its body.
constexpr int32_t kNumPartes = 7;
constexpr int kParteModelo = 1;
constexpr uint32_t kFlagMarcado = 0x20;

// Null without a world or for an index outside 0..count-1, so callers can pass an unset index and
// just test the result.
Escenario* GetRegistroEscenario(int32_t indice) {
    if (!g_Mundo || indice < 0 || indice >= g_Mundo->GetNumEscenarios()) return nullptr;
    return g_Mundo->GetEscenario(indice);
}

} // namespace

GEEscena* Animador::GetEscena(int32_t indice) const {
    const Escenario* e = GetRegistroEscenario(indice);
    return e ? e->escena.get() : nullptr;
}

GEObjetoAnimCache* Animador::GetDibujableModelo() const {
    return objeto ? static_cast<GEObjetoAnimCache*>(objeto->GetObjeto(kParteModelo)) : nullptr;
}

// Returns 0 when the object already exists, so a repeated call is harmless, and 1 when there is no
// scene or an allocation fails.
int Animador::CreaObjetoEscena() {
    GEEscena* e = GetEscena(escenario);
    if (!e || objeto) return objeto ? 0 : 1;
    // The stored flags pick the list, tested in the order 4, 3, 1, 2; with none set the object
    // goes to list 0.
    const int32_t lista = lista4 ? 4 : lista3 ? 3 : lista1 ? 1 : lista2 ? 2 : 0;
    objeto = e->CreaObjeto(lista);
    if (!objeto) return 1;
    auto* d = new (std::nothrow) GEObjetoAnimCache();
    // The drawable is not attached yet, so it must be deleted by hand, and the half-made object
    // goes back to the scene. Clearing the pointer lets a later call try again.
    if (!d || objeto->SetNumObjetos(kNumPartes)) {
        delete d;
        e->QuitaObjeto(objeto);
        objeto = nullptr;
        return 1;
    }
    d->Init();
    d->deAnimador = 1;
    objeto->SetObjeto(d, kParteModelo);
    // A level set while there was no object is still held in nivelTransparencia and reaches the
    // new drawable here.
    AplicaTransparencia();
    return 0;
}

// The scene is asked only when the object sits in another list, but the flags are written even
// without an object, so that CreaObjetoEscena later picks the same list. With fijo, lista must be
// 1..4, because entry 0 of the table is null.
void Animador::PasaALista(int32_t lista, bool fijo) {
    if (objeto && objeto->tipo != lista)
        if (GEEscena* e = GetEscena(escenario)) e->AddObjeto(objeto, unsigned(lista));
    lista1 = lista == 1;
    lista3 = lista == 3;
    lista4 = lista == 4;
    lista2 = lista == 2;
    if (!fijo) return;
    uint8_t* fijos[] = {nullptr, &lista1Fija, &lista2Fija, &lista3Fija, &lista4Fija};
    *fijos[lista] = 1;
}

void Animador::SetOrdenPreferente(bool fijo) { PasaALista(1, fijo); }
void Animador::SetOrdenLista3(bool fijo) { PasaALista(3, fijo); }
void Animador::SetOrdenLista4(bool fijo) { PasaALista(4, fijo); }
void Animador::SetOrdenLista2(bool fijo) { PasaALista(2, fijo); }

// Brings an object back to list 0 from lists 1 and 3 only; one in list 2 or 4 keeps both its place
// and its flags.
void Animador::UpdateOrdenacion() {
    if (!objeto || (objeto->tipo != 1 && objeto->tipo != 3)) return;
    if (GEEscena* e = GetEscena(escenario)) e->AddObjeto(objeto, 0);
    lista1 = lista3 = lista1Fija = 0;
}

// The main object falls back to list 0, while the shadow object goes to list 1. Without fijos the
// pinned marks survive, so AplicaOrdenAnimacion still leaves an object pinned to list 1 alone.
void Animador::QuitaOrdenPreferente(bool fijos) {
    if (GEEscena* e = GetEscena(escenario)) {
        e->AddObjeto(objeto, 0);
        e->AddObjeto(objetoSombra, 1);
    }
    lista1 = lista2 = lista3 = lista4 = 0;
    if (fijos) lista1Fija = lista2Fija = lista3Fija = lista4Fija = 0;
}

// A pin to list 1 beats whatever the animation asks. Otherwise an animation with the flag moves
// the object to list 1 unpinned, and one without it, or no animation, undoes that through
// UpdateOrdenacion.
void Animador::AplicaOrdenAnimacion() {
    if (lista1Fija) return;
    if (animacionActual && (animacionActual->flags & ANIM_ORDENACION_PREFERENTE))
        SetOrdenPreferente(false);
    else
        UpdateOrdenacion();
}

void Animador::SetDatoObjeto1(int32_t v) {
    if (objeto) objeto->datosDibujo[0] = v;
}

void Animador::SetDatoObjeto2(int32_t v) {
    if (objeto) objeto->datosDibujo[1] = v;
}

void Animador::SetModoEscena(uint8_t modo) {
    if (objeto) objeto->modoA = modo;
}

void Animador::MarcaObjeto() {
    if (objeto) objeto->flags |= kFlagMarcado;
}

void Animador::DesmarcaObjeto() {
    if (objeto) objeto->flags &= ~kFlagMarcado;
}

// Both scenes must exist; if either is missing nothing changes, not even the stored index. The
// polygon p serves only to choose the shadow at the end and may be null.
void Animador::SetEscenario(int32_t nuevo, PoligonoSuelo* p) {
    if (nuevo == escenario) return;
    Escenario* registro = GetRegistroEscenario(nuevo);
    // The old scene is found through escenario, so it has to be fetched before the index is
    // overwritten below.
    GEEscena* viejaEscena = GetEscena(escenario);
    GEEscena* nuevaEscena = registro ? registro->escena.get() : nullptr;
    if (!viejaEscena || !nuevaEscena) return;
    if (objeto) viejaEscena->PasaObjetoAEscena(nuevaEscena, objeto);
    if (objetoChorro) viejaEscena->PasaObjetoAEscena(nuevaEscena, objetoChorro);
    if (objetoSombra) viejaEscena->PasaObjetoAEscena(nuevaEscena, objetoSombra);
    for (int k : {EMISOR_NADO, EMISOR_ORILLA, EMISOR_REMO})
        if (emisores[k]) emisores[k]->SetEscenario(nuevo);
    escenario = nuevo;
    // A visible object takes the animator's place and angle at once, and its volume moves with it.
    // A hidden one keeps its old placement here.
    if (objeto && visible) {
        objeto->posicionVolumen = objeto->posicion = Vec3{pos[0], pos[1], pos[2]};
        objeto->angulo = angulo;
        // An animation that advances with its hook takes the angle the leader is drawn at, not
        // this animator's own.
        Bicho* l = GetLider();
        if (animacionActual && (animacionActual->flags & ANIM_AVANZARCONENGANCHE) && l && l->animador &&
            l->animador->objeto)
            objeto->angulo = l->animador->objeto->angulo;
    }
    // registro cannot be null here, since the new scene was obtained from it. Without a polygon
    // the shadow is set as outside the zones.
    if (instancia) instancia->SetSombraEscenario(*registro, p && p->IsEnZonasEscenario(registro));
}

void Animador::AplicaColorSombra(int32_t indice, bool alternativo) {
    const Escenario* e = GetRegistroEscenario(indice);
    if (!e || !instancia) return;
    if (alternativo)
        instancia->SetColorSombraAlternativo(*e);
    else
        instancia->SetColorSombra(*e);
}

// Relies on the zone state remembered by EntraZona and SaleZona instead of testing a polygon
// again.
void Animador::AplicaSombraEscenario() {
    const Escenario* e = GetRegistroEscenario(escenario);
    if (e && instancia) instancia->SetSombraEscenario(*e, enZona != 0);
}

// The sector's index doubles as the scenario index. A polygon without a sector, or an index with
// no scenario, leaves the zone state as it was.
void Animador::UpdateSector(PoligonoSuelo* p) {
    const Sector* sector = p ? p->GetSector() : nullptr;
    if (!sector) return;
    const int32_t indice = sector->GetIndice();
    const Escenario* e = GetRegistroEscenario(indice);
    if (!e) return;
    if (p->IsEnZonasEscenario(e))
        EntraZona(indice);
    else
        SaleZona(indice);
}

// enZona acts as a latch, so the shadow colour changes only on crossing into the zone, not on each
// update inside it. It is set after the checks, so an entry tried without an instance is tried
// again on the next call.
void Animador::EntraZona(int32_t indice) {
    if (enZona || !instancia || !GetRegistroEscenario(indice)) return;
    AplicaColorSombra(indice, true);
    enZona = 1;
}

void Animador::SaleZona(int32_t indice) {
    if (!enZona || !instancia || !GetRegistroEscenario(indice)) return;
    AplicaColorSombra(indice, false);
    enZona = 0;
}

// The direction is passed on only when the angle or the elongation differs from what the instance
// holds; forzado passes it on regardless.
void Animador::SetDireccionSombra(float grados, float elongacion, bool forzado) {
    if (!instancia) return;
    if (forzado || grados != instancia->anguloSombra || elongacion != instancia->elongacionSombra)
        instancia->SetDireccionSombra(grados, elongacion);
}

// Does not touch lucesEncendidas. Whoever calls this directly must write that flag too, or
// SetLuces would compare against a stale state and skip a needed change.
void Animador::SetLucesObjeto(uint32_t valor) {
    if (objeto)
        for (uint32_t& l : objeto->lucesVista) l = valor;
}

void Animador::SetLuces(bool on) {
    if (uint8_t(on) == lucesEncendidas) return;
    SetLucesObjeto(on ? 1 : 0);
    lucesEncendidas = on ? 1 : 0;
}

void Animador::SetIluminacion(bool iluminado, float anguloSombra, float elongacionSombra) {
    SetLuces(iluminado);
    SetDireccionSombra(anguloSombra, elongacionSombra, false);
}

// Stores the frame and applies it, but does not switch it on: asomado.activo decides that in
// AplicaAsomado.
void Animador::SetAsomado(const float (&p1)[3], const float (&p2)[3], float altura) {
    for (int i = 0; i < 3; i++) asomado.p1[i] = p1[i], asomado.p2[i] = p2[i];
    asomado.altura = altura;
    AplicaAsomado();
}

void Animador::AplicaAsomado() {
    if (!objeto) return;
    // A frame without height would hide the figure altogether: it is drawn whole instead.
    objeto->conRecorte = asomado.activo && asomado.altura > 0.0f ? 1 : 0;
    if (!objeto->conRecorte) return;
    // The four corners go round an upright rectangle: along the base from p1 to p2, then back
    // along the top. With p1 (0,0,0), p2 (100,0,0) and height 50 they are (0,0,0), (100,0,0),
    // (100,0,50) and (0,0,50).
    const Asomado& a = asomado;
    objeto->recorte[0] = Vec3{a.p1[0], a.p1[1], a.p1[2]};
    objeto->recorte[1] = Vec3{a.p2[0], a.p2[1], a.p2[2]};
    objeto->recorte[2] = Vec3{a.p2[0], a.p2[1], a.p2[2] + a.altura};
    objeto->recorte[3] = Vec3{a.p1[0], a.p1[1], a.p1[2] + a.altura};
}

// Only switching on alters the volume and the draw list; switching off changes just the lights. A
// cylinder's radius is widened by half, 40 becoming 60, while other volumes get height 0.
void Animador::SetLucesPreferente(bool on) {
    if (on) {
        if (GEVolumenObjeto* v = GetVolumen()) {
            if (v->GetTipo() == GEVolumenObjeto::TIPO_CILINDRO)
                v->SetCilindro(v->radio * 1.5f, 0.0f);
            else
                v->SetAltura(0.0f);
        }
        if (!objeto || objeto->tipo != 1) SetOrdenPreferente(false);
    }
    SetLuces(on);
}

void Animador::AvanzaMotionBlur() {
    if (motionBlur && objeto) objeto->Avanza();
}

// Undoes the drawable link and the vehicle binding while the carrier can still be reached through
// enganche; the reference itself is dropped last, even when either side has no drawable.
void Animador::RemoveEnganche() {
    Bicho* portador = GetEnganche();
    Animador* otro = portador ? portador->animador : nullptr;
    GEObjetoAnimCache* suyo = otro ? otro->GetDibujableModelo() : nullptr;
    GEObjetoAnimCache* mio = GetDibujableModelo();
    if (suyo && mio) {
        suyo->QuitaHijo(mio);
        if (otro->lucesEncendidas) {
            // The per-view values and the cached flag are cleared together, so the carrier's next
            // SetLuces(true) is not skipped as already done.
            otro->SetLucesObjeto(0);
            otro->lucesEncendidas = 0;
        }
        if (FiltroModelo3d* f = GetFiltroModelo()) f->ClearMarca();
    }
    RefSegura::Reset(&enganche);
}

namespace {

// The reference a rider's seat joints turn about: the vehicle model's first node (its body) at
// rest, in the model's frame, and that point raised as the vehicle's binder raises the body. A
// rider sits at the vehicle's place and angle, so the points are the same in the rider's frame; the
// body turns about the first and the rider follows it to the second. False for a carrier that is
// no vehicle or has no model.
bool ReferenciaVehiculo(Bicho* portador, ReferenciaSoldado& r) {
    if (!portador || portador->tipo != TPB_VEHICULO || !portador->animador) return false;
    const Animador* a = portador->animador;
    // GetPosHuesosIndice returns 0 without a controller and leaves its output untouched, so the
    // controller is checked here first.
    if (!a->GetInstancia() || !a->GetInstancia()->GetControlador()) return false;
    const int32_t cuerpo = 0;
    float p[1][3] = {};
    // Sequence 0 at time 0 without looping is the rest pose; a non-zero result means the node
    // could not be resolved.
    if (a->GetPosHuesosIndice(1, &cuerpo, p, 0, 0.0f, false)) return false;
    r = ReferenciaSoldado{};
    // Both points start at the body node and only the second is raised. With the node at height 60
    // and a body raise of 5, a ends at height 60 and b at 65.
    for (int k = 0; k < 3; k++) r.a[k] = r.b[k] = p[0][k];
    if (const FiltroModelo3d* f = a->GetFiltroModelo()) r.b[2] += f->GetAlturaCuerpo();
    return true;
}

// Binds a rider's binder to its vehicle carrier's reference, when there is one.
void MarcaVehiculo(FiltroModelo3d* f, Bicho* portador) {
    ReferenciaSoldado r;
    // When no reference can be built, the mark already in the binder is left as it is.
    if (f && ReferenciaVehiculo(portador, r)) f->SetMarca(&r);
}

} // namespace

// Rebuilds the drawable link from the carrier already recorded, without changing enganche. The
// icon table is refreshed even when there is no carrier.
void Animador::RestauraEnganche() {
    Bicho* portador = GetEnganche();
    Animador* otro = portador ? portador->animador : nullptr;
    GEObjetoAnimCache* suyo = otro ? otro->GetDibujableModelo() : nullptr;
    if (suyo) {
        // The parent test keeps a drawable that is already hooked from being added to the same
        // carrier twice.
        if (GEObjetoAnimCache* mio = GetDibujableModelo(); mio && mio->GetPadre() != suyo) suyo->AddHijo(objeto, mio);
        MarcaVehiculo(GetFiltroModelo(), portador);
    }
    tablaIconos = g_TablaIconosMision;
}

// Makes the first binding for a rider whose filter has no mark yet. EntregaPose only refreshes
// marks that exist, so without this step such a rider would stay unbound.
void Animador::PreparaEnganche() {
    FiltroModelo3d* f = GetEnganche() ? GetFiltroModelo() : nullptr;
    if (!f || f->GetMarca()) return;
    MarcaVehiculo(f, GetEnganche());
}

// The old carrier is released first, so the model never hangs from two drawables through this
// path. With a null portador no new link or mark is made.
void Animador::SetEnganche(Bicho* portador) {
    RemoveEnganche();
    RefSegura::Set(&enganche, portador);
    Animador* otro = portador ? portador->animador : nullptr;
    GEObjetoAnimCache* suyo = otro ? otro->GetDibujableModelo() : nullptr;
    GEObjetoAnimCache* mio = GetDibujableModelo();
    if (suyo && mio) {
        // A ninth sub-object is refused by the carrier's drawable; the carrier stays recorded.
        suyo->AddHijo(objeto, mio);
        // Hooking puts out the carrier's lights, again writing the values and the flag together.
        otro->SetLucesObjeto(0);
        otro->lucesEncendidas = 0;
    }
    MarcaVehiculo(GetFiltroModelo(), portador);
}

// Calls Reinicia on this object first and then on each carrier's in turn, at most sixteen
// animators counting this one. A link without an object is passed over without ending the walk.
void Animador::UpdatePartesEnCadena() {
    // A carry chain is short; the bound guards against a loop of carriers.
    Animador* a = this;
    for (int n = 0; a && n < 16; n++) {
        if (a->objeto) a->objeto->Reinicia();
        Bicho* portador = a->GetEnganche();
        a = portador ? portador->animador : nullptr;
    }
}

FiltroModelo3d* Animador::GetFiltroModelo() const { return instancia ? instancia->GetFiltro() : nullptr; }

// Stamps out one forwarding method for each entry of KSTV_ARTICULACIONES_FILTRO. Parameters,
// arguments, result type and the value returned without a filter come from the entry's V and R, so
// a new kind of either needs its matching KSTV_ macros.
#define KSTV_X(N, V, R)                                                                                                \
    KSTV_RESULTADO_##R Animador::SetArticulacion##N(KSTV_PARAMS_##V()) {                                               \
        FiltroModelo3d* f = GetFiltroModelo();                                                                         \
        if (!f) return KSTV_CERO_##R;                                                                                  \
        return f->SetArticulacion##N(KSTV_ARGS_##V());                                                                 \
    }
KSTV_ARTICULACIONES_FILTRO(KSTV_X)
#undef KSTV_X

GEAnimacion3d* Animador::GetPoseDibujo() const {
    if (!instancia) return nullptr;
    // An active overlay wins only if it has a pose; otherwise the main controller's pose is drawn.
    ControladorModelo* o = instancia->overlayActivo ? instancia->GetControladorOverlay() : nullptr;
    if (o && o->GetPose()) return o->GetPose();
    ControladorModelo* c = instancia->GetControlador();
    return c ? c->GetPose() : nullptr;
}

void Animador::EntregaPose() {
    GEObjetoAnimCache* d = GetDibujableModelo();
    if (!d) return;
    GEAnimacion3d* pose = GetPoseDibujo();
    FiltroModelo3d* f = GetFiltroModelo();
    // A rider bound to a vehicle follows its body's height of this frame.
    if (f && f->GetMarca()) MarcaVehiculo(f, GetEnganche());
    // Set before the paths split, so the model gets its joint control with or without a separate
    // shadow; the shadow's drawable shares the same one.
    d->control = f ? f->GetControlJuntas() : nullptr;
    GEObjetoAnimCache* sombra = GetDibujableSombra();
    // The two copies are allocated on first need and reused on later calls until LiberaCopiasPose.
    // If the allocation fails, the model draws the live pose directly.
    if (sombra && pose && !copiasPose) copiasPose = new (std::nothrow) GEAnimacion3d[2];
    if (!sombra || !pose || !copiasPose) {
        d->SetModelo(pose);
        return;
    }
    // Each drawable draws its own copy, so neither sees the other change it mid-frame: the model
    // without its shadow, the shadow object the shadow alone, where it is placed.
    copiasPose[0] = *pose;
    copiasPose[1] = *pose;
    copiasPose[0].params.filaSombra = -1;
    copiasPose[1].params.filaObjeto = -1;
    d->SetModelo(&copiasPose[0]);
    sombra->SetModelo(&copiasPose[1]);
    sombra->control = d->control;
}

// The model's drawable may still point into the array, so it is turned back to the live pose
// before the array is freed; otherwise it would hold a dangling pointer.
void Animador::LiberaCopiasPose() {
    if (!copiasPose) return;
    GEObjetoAnimCache* d = GetDibujableModelo();
    if (d && d->GetModelo() == &copiasPose[0]) d->SetModelo(GetPoseDibujo());
    delete[] copiasPose;
    copiasPose = nullptr;
}

void Animador::Activa() {
    EntregaPose();
    tablaIconos = g_TablaIconosMision;
}

// Turns the fraction into 32nds, 0.5 giving 16, without clamping. The level is not stored, so the
// next AplicaTransparencia replaces it.
void Animador::ActivaDibujo(float x) {
    if (GEObjetoAnimCache* d = GetDibujableModelo()) d->SetValor(int32_t(std::lround(32.0f * x)));
}

void Animador::DesactivaDibujo() {
    if (GEObjetoAnimCache* d = GetDibujableModelo()) d->QuitaValor();
}

void Animador::SetTransparencia(float parte) {
    if (!representacion) return;
    // A fraction outside 0..1 (or not a number) is taken as its nearest end.
    const float f = parte > 0.0f ? (parte < 1.0f ? parte : 1.0f) : 0.0f;
    // Levels are whole 32nds, so 0.3 gives 9.6 and is stored as 10. Storing it lets the level
    // outlive a missing or recreated drawable.
    nivelTransparencia = int32_t(std::lround(32.0f * f));
    AplicaTransparencia();
}

// -1 stands for no level at all and removes the drawable's value; level 0 is still a level and is
// passed on.
void Animador::FinTransparencia() {
    nivelTransparencia = -1;
    AplicaTransparencia();
}

void Animador::AplicaTransparencia() {
    GEObjetoAnimCache* d = GetDibujableModelo();
    if (!d) return;
    if (nivelTransparencia >= 0)
        d->SetValor(nivelTransparencia);
    else
        d->QuitaValor();
}

// The hidden bit is kept the same on the main and shadow objects. Showing again only clears it;
// effects released on hiding are not rebuilt here.
void Animador::SetVisible(bool on) {
    visible = on ? 1 : 0;
    for (GEObjeto3D* o : {objeto, objetoSombra})
        if (o) o->flags = on ? o->flags & ~uint32_t(GEObjeto3D::FLAG_OCULTO) : o->flags | GEObjeto3D::FLAG_OCULTO;
    if (on) return;
    // A hidden entity leaves no jet, particles or blood behind.
    LiberaEfectosOcultos();
}

bool Animador::IsEnEscena() const { return objeto && objeto->tipo != GEObjeto3D::TIPO_NINGUNO; }

int Animador::AddGraficoEscena() {
    GEEscena* e = GetEscena(escenario);
    if (!objeto || !e) return 1;
    if (IsEnEscena()) return 0;
    // Goes back to the list remembered by RemoveGraficoEscena: an object taken out of list 3
    // returns to list 3. With nothing remembered it goes to list 0.
    const int32_t lista = listaFueraEscena >= 0 ? listaFueraEscena : 0;
    if (e->AddObjeto(objeto, unsigned(lista))) return 1;
    // It may have changed scenario while out.
    objeto->etiqueta = e->etiqueta;
    objeto->id = e->id;
    listaFueraEscena = -1;
    return 0;
}

// Takes the object out of drawing without destroying it. The list is remembered only once the
// scene has accepted the move, so a failure leaves the stored list untouched.
int Animador::RemoveGraficoEscena() {
    GEEscena* e = GetEscena(escenario);
    if (!objeto || !e) return 1;
    if (!IsEnEscena()) return 0;
    const int32_t lista = objeto->tipo;
    if (e->AddObjeto(objeto, unsigned(GEObjeto3D::TIPO_NINGUNO))) return 1;
    listaFueraEscena = lista;
    return 0;
}

// The mode is kept in the animator, the instance and the drawable, which must agree. reRender is
// set even if the mode is the same, and the returned instance may be null.
InstanciaModelo* Animador::SetModoModelo(int32_t modo) {
    modoModelo = modo;
    if (instancia) instancia->modo = modo;
    if (GEObjetoAnimCache* d = GetDibujableModelo()) {
        d->modoModelo = modo;
        d->reRender = 1;
    }
    return instancia;
}

void Animador::SetPuntoMirada(const float (&p)[3]) {
    miradaForzada = 1;
    for (int i = 0; i < 3; i++) puntoMirada[i] = p[i];
}

int Animador::SetAlturaCorte(float h) {
    tipoCorte = CORTE_VALOR;
    alturaCorte = h;
    return 0;
}

bool Animador::GetAlturaCorte(float& h) const {
    if (tipoCorte != CORTE_VALOR) return false;
    h = alturaCorte;
    return true;
}

// Adjusts a cut already in value mode and never starts one, unlike SetAlturaCorte. Writing the
// test as !(h > 0) also rejects NaN.
bool Animador::SetAlturaCorteValor(float h) {
    if (tipoCorte != CORTE_VALOR || !(h > 0.0f)) return false;
    alturaCorte = h;
    return true;
}

void Animador::SetCorteModelo(const float (*planos)[4], uint32_t n) {
    if (ControladorModelo* c = instancia ? instancia->GetControlador() : nullptr) c->SetCorte(planos, n);
}

// Acts only on a change, then goes over all the object's slots and skips the empty ones.
void Animador::SetPartesVisibles(bool on) {
    const int32_t v = on ? 1 : 0;
    if (v == partesVisibles) return;
    partesVisibles = v;
    if (!objeto) return;
    for (int i = 0; i < kNumPartes; i++)
        if (GEObjetoEngine* o = objeto->GetObjeto(i)) o->SetFlagsDibujo(v);
}

void Animador::ClearSeleccionModelo() {
    if (instancia) instancia->QuitaResalte();
}

void Animador::SetPosModeloAux(float x, float y, float z) {
    posAuxFijada = 1;
    posModeloAux[0] = x, posModeloAux[1] = y, posModeloAux[2] = z;
    // The second scene object is the separate shadow's, when the animation has one.
    SetPosSombra(x, y, z);
}

void Animador::SetValorModeloAux(float v) {
    valorModeloAux = v;
    valorAuxFijado = 1;
    // A scale of 0 or less draws no shadow.
    if (GEObjetoAnimCache* s = GetDibujableSombra()) s->escalaDibujo = v;
}

void Animador::SetModeloEnAgua(bool on) {
    if (objeto) objeto->enAgua = on ? 1 : 0;
}

bool Animador::IsModeloEnAgua() const { return objeto && objeto->enAgua; }

void Animador::SetModeloSombreado(bool on) {
    if (objeto) objeto->sombreado = on ? 1 : 0;
}

bool Animador::IsModeloSombreado() const { return objeto && objeto->sombreado; }

// Gives 0 without an instance, so a caller must not divide by the result unchecked.
float Animador::GetEscalaModelo() const { return instancia ? instancia->factorCorpulencia : 0.0f; }
