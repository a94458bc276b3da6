// The animator's looks: forced nodes, geometry and aspects, shadow and the separate shadow object,
// box and highlight, cache flags, selection circle, head icon and the flash.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/CodigosIconoCabeza.h"
#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablaAspectos.h"
#include "Juego/Mision/TablaIconos.h"
#include "utils/Opciones.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace {

// Keeps an animator's drawn look in step with its state: node masks, geometry and material remap
// go to the model instance, while icons, flash and shadow drawable hang on scene objects through
// numbered parts. The setters record a choice in the animator and then apply it, falling back from
// a forced value to the current animation and then to the representation's default. Circle and
// head icon codes outlive the objects that show them. LiberaAspecto can therefore drop the pieces
// and RecreaAspecto can later build the icons again.
constexpr int kParteCirculo = 0;
constexpr int kParteModelo = 1;
constexpr int kParteIcono = 4;
constexpr int kParteSilueta = 6;
constexpr float kRadioSombra = 30.0f;
constexpr float kAlturaIcono = 15.0f;

// Without an options file the defaults hold: both switches on.
bool OpcionCache() { return !g_Opciones || g_Opciones->cache; }
bool OpcionCirculos() { return !g_Opciones || g_Opciones->circulosSeleccion; }

GEObjetoEfecto* CreaIcono(GEObjeto3D* o, int parte) {
    if (!o) return nullptr;
    auto* e = new (std::nothrow) GEObjetoEfecto();
    if (!e) return nullptr;
    e->Init();
    o->SetObjeto(e, parte);
    return e;
}

// No delete happens here, because SetObjeto handed the effect to the scene object. The caller's
// pointer is cleared so that the next request makes a new icon.
void QuitaIcono(GEObjeto3D* o, int parte, GEObjetoEfecto*& e) {
    if (o && e) o->SetObjeto(nullptr, parte);
    e = nullptr;
}

} // namespace

void Animador::ReconstruyeMascara(const MascaraNodos& enciende, const MascaraNodos& apaga) {
    if (!instancia || !representacion) return;
    MascaraNodos m = representacion->mascaraDefecto;
    // Switching off wins over switching on. With default 0011, enciende 0100 and apaga 0001 the
    // result is 0110.
    for (int k = 0; k < 2; k++) m.w[k] = (m.w[k] | enciende.w[k]) & ~apaga.w[k];
    instancia->SetMascaraVisible(m);
    instancia->QuitaOcultos();
    instancia->AddMostrados();
}

// Starts from the representation's default rather than from the mask in use, so switches from
// earlier ticks do not pile up. At time 7.8 the switches are replayed up to tick 7. Without a
// current animation the mask stays as it is.
void Animador::RehaceMascara() {
    const DefinicionAnimacion* d = animacionActual;
    if (!d || !instancia || !representacion) return;
    MascaraNodos m = representacion->mascaraDefecto;
    for (int k = 0; k < 2; k++) m.w[k] = (m.w[k] | d->enciende.w[k]) & ~d->apaga.w[k];
    instancia->SetMascaraVisible(m);
    // The switches of the ticks played so far, in tick order.
    AplicaInterruptores(*d, std::trunc(GetTiempo()), true);
}

void Animador::RefrescaPartes() {
    if (objeto) objeto->Reinicia();
    if (objetoSombra) objetoSombra->Reinicia();
    if (GetEnganche()) UpdatePartesEnCadena();
}

// Hidden and shown exclude each other here, so setting one clears the other before the mask is
// rebuilt. An unknown node name gives -1 and leaves the mask alone, yet the parts are still
// refreshed.
void Animador::HideParte(const char* nodo) {
    const int32_t n = representacion && nodo ? representacion->FindNodo(nodo) : -1;
    if (n != -1 && instancia) {
        instancia->SetNodoOculto(n);
        instancia->ClearNodoMostrado(n);
        RehaceMascara();
    }
    RefrescaPartes();
}

void Animador::ShowParte(const char* nodo) {
    const int32_t n = representacion && nodo ? representacion->FindNodo(nodo) : -1;
    if (n != -1 && instancia) {
        instancia->ClearNodoOculto(n);
        instancia->SetNodoMostrado(n);
        RehaceMascara();
    }
    RefrescaPartes();
}

// Unlike HideParte, this touches the hidden bit alone and does not refresh the parts. Passing
// false lifts the forced hiding; it does not force the node to show.
void Animador::HideParteNodo(const char* nodo, bool on) {
    const int32_t n = representacion && nodo ? representacion->FindNodo(nodo) : -1;
    if (n == -1 || !instancia) return;
    if (on)
        instancia->SetNodoOculto(n);
    else
        instancia->ClearNodoOculto(n);
    RehaceMascara();
}

void Animador::ShowParteNodo(const char* nodo, bool on) {
    const int32_t n = representacion && nodo ? representacion->FindNodo(nodo) : -1;
    if (n == -1 || !instancia) return;
    if (on)
        instancia->SetNodoMostrado(n);
    else
        instancia->ClearNodoMostrado(n);
    RehaceMascara();
}

// The two lists are not stored. A later RehaceMascara replaces their effect with the lists of the
// current animation.
void Animador::SetListasPartes(const MascaraNodos& enciende, const MascaraNodos& apaga, bool sinSombra) {
    ReconstruyeMascara(enciende, apaga);
    SetSombra(!sinSombra);
}

void Animador::SetSombra(bool on) {
    if (!instancia) return;
    instancia->SetSombraActiva(on);
    instancia->AplicaSombra();
}

int32_t Animador::FindGeometria(const char* nombre) const {
    return representacion && nombre ? representacion->FindGeometria(nombre) : -1;
}

bool Animador::HasAspecto(int32_t a) const { return representacion && representacion->HasAspecto(a); }

bool Animador::SetGeometriaIndice(int32_t indice) {
    // The first forced geometry holds: further requests return false until the mark is cleared,
    // for example by QuitaGeometria. An unknown name arrives here as -1 and is refused as well.
    if (!instancia || indice < 0 || geometriaForzada) return false;
    instancia->SetGeometria(indice);
    geometria = indice;
    geometriaForzada = 1;
    return true;
}

bool Animador::SetGeometriaNombre(const char* nombre) { return SetGeometriaIndice(FindGeometria(nombre)); }

void Animador::AplicaGeometriaAnimacion() {
    if (!instancia || !representacion) return;
    if (geometriaForzada) {
        instancia->SetGeometria(geometria);
        return;
    }
    // A geometry of -1 means the animation has no choice of its own, so the representation's
    // default is used.
    const int32_t g = animacionActual ? animacionActual->geometria : -1;
    instancia->SetGeometria(g != -1 ? g : representacion->geometriaDefecto);
}

void Animador::QuitaGeometria() {
    if (!geometriaForzada) return;
    // The mark must be cleared first, or AplicaGeometriaAnimacion would put the forced geometry
    // straight back.
    geometriaForzada = 0;
    AplicaGeometriaAnimacion();
}

// Zero asks for the current animation's own aspect and is never fixed. An aspect counts only if it
// is from 1 to NUM_ASPECTOS - 1 and the table gives it a geometry; otherwise aspect, forced
// geometry and remap are all reset.
void Animador::SetAspecto(int32_t a, bool fijo) {
    if (!representacion || !instancia) return;
    if (a == 0) {
        a = animacionActual ? animacionActual->aspecto : 0;
        fijo = false;
    }
    // Compared before "aspecto" is overwritten below, so asking again for the aspect in use does
    // not restart the parts.
    if (a != aspecto) RefrescaPartes();
    const TablaAspectos* t = representacion->aspectos.get();
    if (a > 0 && a < NUM_ASPECTOS && t && t->geometria[a] != -1) {
        // A geometry that is already forced is kept, and the aspect then brings just its
        // materials. This is why FijaAspecto releases the geometry before calling here.
        if (!geometriaForzada) {
            geometria = t->geometria[a];
            instancia->SetGeometria(geometria);
            geometriaForzada = 1;
        }
        const int32_t inicio = t->inicioBloque[a];
        // The whole block must lie inside the table: start 40 with 10 materials needs at least 50
        // entries. The sum is made in 64 bits so it cannot overflow.
        if (inicio != -1 && int64_t(inicio) + t->numMateriales <= int64_t(t->traducciones.size()))
            instancia->SetRemapAspecto(t->traducciones.data() + inicio, t->numMateriales);
        aspecto = a;
        aspectoFijo = fijo ? 1 : 0;
        return;
    }
    aspecto = 0;
    aspectoFijo = 0;
    geometriaForzada = 0;
    AplicaGeometriaAnimacion();
    instancia->SetRemapAspecto(nullptr, 0);
}

void Animador::FijaAspecto(int32_t a) {
    QuitaGeometria();
    SetAspecto(a, true);
    if (!geometriaForzada) AplicaGeometriaAnimacion();
}

void Animador::QuitaAspecto() {
    SetAspecto(0, false);
    if (!geometriaForzada) AplicaGeometriaAnimacion();
}

// Despite the name this chooses an aspect, not an animation. Zero returns to the aspect of the
// current animation.
void Animador::SetAnimacionForzada(int32_t a) {
    if (a == 0)
        QuitaAspecto();
    else
        FijaAspecto(a);
}

bool Animador::IsAnimacionBloqueada() const {
    return animacionActual && (animacionActual->flags & ANIM_AVANCE_MANUAL) != 0;
}

void Animador::SetCajaModelo(const float (&p0)[3], const float (&p1)[3], float h) {
    if (!instancia) return;
    // The corners run around an upright rectangle, and each top corner rises from its own base.
    // For p0 (0,0,0), p1 (10,0,2) and h 5 the tops are (10,0,7) and (0,0,5).
    const float esquinas[12] = {p0[0], p0[1], p0[2],     p1[0], p1[1], p1[2],
                                p1[0], p1[1], p1[2] + h, p0[0], p0[1], p0[2] + h};
    instancia->SetCaja(esquinas);
}

void Animador::ClearCajaModelo() {
    if (instancia) instancia->QuitaCaja();
}

void Animador::SetResaltado(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (instancia) instancia->SetResalte(a, b, c, d);
}

// The first value holds until QuitaFlagsCache clears the mark; later values are ignored but still
// return true. The value is kept in flagsCache for RecreaAspecto.
bool Animador::AplicaFlagsCache(int32_t valor) {
    if (!OpcionCache()) return true;
    if (!flagsCacheAplicados) {
        flagsCache = valor;
        if (objeto)
            for (uint32_t i = 0; i < objeto->numObjetos; i++)
                if (GEObjetoEngine* o = objeto->GetObjeto(int(i))) o->SetFlagsDibujo(valor);
    }
    flagsCacheAplicados = 1;
    return true;
}

bool Animador::QuitaFlagsCache() {
    if (flagsCacheAplicados && objeto) objeto->ActualizaObjetos();
    flagsCacheAplicados = 0;
    return true;
}

// With the option off the circle goes but tipoCirculo keeps its last value. With it on, the type
// is stored before the update, which reads it to choose the image.
void Animador::SetIndicadorOpcion(int32_t tipo) {
    if (!OpcionCirculos()) {
        QuitaIcono(objeto, kParteCirculo, circulo);
        return;
    }
    tipoCirculo = tipo;
    if (tipo == 0) {
        QuitaIcono(objeto, kParteCirculo, circulo);
        return;
    }
    if (!circulo) circulo = CreaIcono(objeto, kParteCirculo);
    UpdateIndicadorOpcion();
}

void Animador::UpdateIndicadorOpcion() {
    // Types 1 and 2 use icon rows 0 and 1. Another nonzero type leaves the image as it was.
    if (!circulo || !tablaIconos || (tipoCirculo != 1 && tipoCirculo != 2)) return;
    circulo->imagen = tablaIconos->GetIcono(tipoCirculo - 1);
    for (int32_t& c : circulo->cuadro) c = 0;
    circulo->SetValor(0);
}

int Animador::SetIndicador(int32_t codigo) {
    codigoIconoCabeza = codigo;
    if (codigo == 0) {
        QuitaIcono(objeto, kParteIcono, iconoCabeza);
        return 0;
    }
    if (!iconoCabeza) iconoCabeza = CreaIcono(objeto, kParteIcono);
    UpdateIndicador();
    return 0;
}

void Animador::SetIndicadorLimitado(int32_t codigo) {
    // Codes outside 1 to 20 are ignored, so zero does not remove the icon through this call.
    if (codigo < 1 || codigo > 20) return;
    SetIndicador(GetCodigoIconoCabeza(codigo));
}

void Animador::UpdateIndicador() {
    if (!codigoIconoCabeza || !iconoCabeza || !tablaIconos) return;
    float cabeza[3] = {};
    bool encontrado = false;
    if (representacion) GetPosHuesoIndice(representacion->nodoCabeza, cabeza, &encontrado);
    // The icon floats 15 units above the head: a head at height 60 puts it at 75.
    iconoCabeza->posicion = Vec3{cabeza[0], cabeza[1], cabeza[2] + kAlturaIcono};
    const int32_t fila = GetFilaCodigoIconoCabeza(codigoIconoCabeza);
    // A code without a row clears the image and sets the value to 0, so no earlier icon lingers.
    iconoCabeza->imagen = fila != -1 ? tablaIconos->GetIcono(fila) : nullptr;
    for (int32_t& c : iconoCabeza->cuadro) c = 0;
    iconoCabeza->SetValor(fila != -1 ? tablaIconos->GetIconoInfo(fila) : 0);
}

void Animador::CreaEfectoFlash() {
    if (!cargado || flash || !objeto) return;
    flash = new (std::nothrow) EfectoFlash();
    if (!flash) return;
    flash->Init();
    flash->SetObjeto(objeto, kParteModelo, kParteSilueta);
}

bool Animador::InitEfecto() {
    if (!flash) CreaEfectoFlash();
    return flash && flash->Update();
}

void Animador::SetEfecto(int32_t tipo, uint8_t valor) {
    // Only a kind that shows makes the flash: ending one that never ran leaves nothing behind.
    if (!flash && tipo > EfectoFlash::REPOSO) CreaEfectoFlash();
    if (flash) flash->Lanza(tipo, valor);
}

void Animador::StopEfecto() { SetEfecto(EfectoFlash::NINGUNO, 0); }

void Animador::SetColorEfecto(uint8_t r, uint8_t g, uint8_t b) {
    // A colour given before the flash exists is not remembered.
    if (flash) flash->SetColor(r, g, b);
}

void Animador::SetEscala(float factor) {
    if (instancia) instancia->SetFactorCorpulencia(factor);
}

GEObjetoAnimCache* Animador::GetDibujableSombra() const {
    return objetoSombra ? static_cast<GEObjetoAnimCache*>(objetoSombra->GetObjeto(0)) : nullptr;
}

// Brings the separate shadow object in line with the current animation's flag, making or removing
// it as needed. Repeating the call changes nothing once the two agree.
void Animador::UpdateSombra() {
    if (!proyectaSombra || !animacionActual) return;
    const bool separada = (animacionActual->flags & ANIM_SOMBRASEPARADA) != 0;
    GEEscena* e = GetEscena(escenario);
    if (separada && !objetoSombra && e) {
        objetoSombra = e->CreaObjeto(1);
        if (!objetoSombra) return;
        auto* d = new (std::nothrow) GEObjetoAnimCache();
        // A nonzero result from SetNumObjetos is a failure. The drawable is not attached yet, so
        // it has to be deleted here.
        if (!d || objetoSombra->SetNumObjetos(1)) {
            delete d;
            e->QuitaObjeto(objetoSombra);
            objetoSombra = nullptr;
            return;
        }
        d->Init();
        d->deAnimador = 1;
        // Carries over a scale that was fixed before this drawable existed.
        if (valorAuxFijado) d->escalaDibujo = valorModeloAux;
        objetoSombra->SetObjeto(d, 0);
        objetoSombra->volumen.SetCilindro(kRadioSombra, 0.0f);
        // A hidden entity's shadow is hidden with it.
        if (!visible) objetoSombra->flags |= GEObjeto3D::FLAG_OCULTO;
        SetPosSombra(pos[0], pos[1], pos[2] - kRadioSombra);
        EntregaPose();
    } else if (!separada && objetoSombra) {
        objetoSombra->SetObjeto(nullptr, 0);
        if (e) e->QuitaObjeto(objetoSombra);
        objetoSombra = nullptr;
        // The pose copies go last, after the shadow drawable has been detached.
        LiberaCopiasPose();
    }
}

void Animador::SetPosSombra(float x, float y, float z) {
    if (!objetoSombra) return;
    objetoSombra->posicionVolumen = objetoSombra->posicion = Vec3{x, y, z};
    objetoSombra->angulo = angulo;
}

void Animador::SetValorSombra(int32_t valor) {
    if (GEObjetoAnimCache* d = GetDibujableSombra()) d->SetValor(valor);
}

void Animador::RecreaAspecto() {
    // The flags are set directly because AplicaFlagsCache does nothing while its mark is up.
    if (flagsCacheAplicados && OpcionCache() && objeto)
        for (uint32_t i = 0; i < objeto->numObjetos; i++)
            if (GEObjetoEngine* o = objeto->GetObjeto(int(i))) o->SetFlagsDibujo(flagsCache);
    if (codigoIconoCabeza) SetIndicador(codigoIconoCabeza);
    if (tipoCirculo) SetIndicadorOpcion(tipoCirculo);
}

// The icon and circle codes are left in place on purpose of order: RecreaAspecto reads them to
// make the icons again.
void Animador::LiberaAspecto() {
    delete flash;
    flash = nullptr;
    QuitaIcono(objeto, kParteCirculo, circulo);
    QuitaIcono(objeto, kParteIcono, iconoCabeza);
    if (objetoSombra) {
        if (GEEscena* e = GetEscena(escenario)) e->QuitaObjeto(objetoSombra);
        objetoSombra = nullptr;
    }
    LiberaCopiasPose();
}
