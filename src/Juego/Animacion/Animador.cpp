// The animator base.
#include "Juego/Animacion/Animador.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Sonidos/SonidosPasos.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The longest representation name an animator keeps, with its terminator.
constexpr int32_t kTamanoNombreRepresentacion = 260;

// The option counts as on when either its boolean or its integer reading is non-zero. Without the
// global parameters the answer is false, and Reset then leaves sangrePermitida at 1.
bool SinSangre() {
    if (!g_ParametrosGlobales) return false;
    const char* nombre = "NO_QUIERO_SANGRE";
    return g_ParametrosGlobales->GetParametroBool(nombre, false) || g_ParametrosGlobales->GetParametroInt(nombre, 0);
}

// The same call writes the three coordinates when saving and overwrites them when loading, so one
// sequence of calls describes the record in both directions.
void SerializaPunto(int grabar, float (&p)[3], StreamGrabacion* s) {
    for (float& v : p) s->SerializaFloat(grabar, v);
}

// Padding bytes of a saved block: zeros when saving, skipped when loading.
void SerializaRelleno(int grabar, int32_t n, StreamGrabacion* s) {
    // What a load reads lands in this local array and is dropped with it. The array bounds n: a
    // call may ask for at most 4 bytes.
    uint8_t cero[4] = {};
    s->Serializa(grabar, cero, n);
}

} // namespace

// Puts the fields back to their starting values without freeing the model or its scene object, so
// Libera has to run first. After Reset, cargado is 0 and escenario is 0, and LiberaPartes could no
// longer find the scene that holds the object.
void Animador::Reset() {
    LiberaEfectos();
    habilitado = 1;
    mantenerSangre = 0;
    sangrePermitida = SinSangre() ? 0 : 1;
    lucesEncendidas = 0;
    asomado = Asomado{};
    modoModelo = 0;
    miradaForzada = 0;
    tipoCorte = CORTE_NINGUNO;
    alturaCorte = 0.0f;
    partesVisibles = -1;
    posAuxFijada = 0;
    valorModeloAux = 0.0f;
    valorAuxFijado = 0;
    listaFueraEscena = -1;
    numFrames = 1.0f;
    anguloAnterior = 0;
    std::memset(posAnterior, 0, sizeof posAnterior);
    pintado = 1;
    poligonoAnterior = poligono = nullptr;
    angulo = 0;
    std::memset(pos, 0, sizeof pos);
    tokenDueno = nullptr;
    cargado = 0;
    tipoCirculo = codigoIconoCabeza = 0;
    flagsCacheAplicados = 0;
    flagsCache = 0;
    // -1 stands for no state: GetDefinicion answers null for it, and LoadRepresentacion takes it
    // as leave to choose a starting animation.
    estadoActual = -1;
    for (RefSegura* r : {&enganche, &seguidor, &lider}) RefSegura::Reset(r);
    visible = 1;
    proyectaSombra = 0;
    reservado2 = 1;
    for (float* p : {puntoReferencia, puntoOrdenacion, puntoOrdenacionFijo, posGrafico}) p[0] = p[1] = p[2] = 0.0f;
    // FLT_MAX in the x coordinate marks a point as not set. ColocaObjeto tests that one coordinate
    // before it uses or first fills the reference and ordering points.
    puntoReferencia[0] = puntoOrdenacion[0] = posGrafico[0] = FLT_MAX;
    ordenacionFija = 0;
    escenario = 0;
    bicho = nullptr;
    posGraficoFijada = anguloGraficoFijado = 0;
    anguloVisual = 0;
    nombreRepresentacion.reset();
    fraccion = 0.0f;
    empezada = animacionNueva = 0;
    geometriaForzada = 0;
    geometria = 0;
    enZona = 0;
    reservados[0] = reservados[1] = reservados[2] = 0;
    motionBlur = 0;
    lista1 = lista1Fija = lista3 = lista3Fija = lista4 = lista4Fija = lista2 = lista2Fija = 0;
    aspecto = 0;
    aspectoFijo = 0;
    std::memset(derivaBurbuja, 0, sizeof derivaBurbuja);
    cuentaBurbuja = 50;
    reservado3 = 1;
}

// Returns 0 on success and 1 on failure. The old content is released before Reset wipes the fields
// that the release needs. On failure the parts are freed here, because cargado is still 0 and a
// later Libera would return early once the instance is gone.
int Animador::Init(const char* token, NodoMsb* nodo, int32_t escena, uint8_t sombra) {
    Libera();
    Reset();
    escenario = escena;
    proyectaSombra = sombra;
    tokenDueno = token;
    if (nodo && nodo->GetBoolTag("ORDENACION_PREFERENTE", false)) lista1 = lista1Fija = 1;
    // Without the animation graphics (a world loaded with no game screen) there is no model to read.
    const bool conObjeto = GetGestorRepresentaciones() && CreaObjetoEscena() == 0;
    motionBlur = nodo && nodo->GetBoolTag("MOTIONBLUR_CORRIENDO", false) ? 1 : 0;
    if (conObjeto) {
        const NodoMsb* anim = nodo ? nodo->FindTag("ANIM") : nullptr;
        char nombre[kTamanoNombreRepresentacion] = {};
        if (anim) anim->CopyCadena(nombre, sizeof nombre);
        // The tests run from left to right, so the volume has been read into the scene object
        // before the model is loaded. A missing node, a bad volume or a missing ANIM tag fails
        // before any representation is asked for.
        if (!nodo || LeeVolumen(nodo->FindTag("VOL")) || !anim || LoadRepresentacion(nombre)) {
            LiberaPartes();
            return 1;
        }
    }
    // Without a scene or graphics for the model the animator counts as loaded and draws nothing.
    cargado = 1;
    RefSegura::Reset(&enganche);
    return 0;
}

// Unlike Init, this fails when the scene object cannot be made. The cylinder is stored in that
// object, so it is set after the object exists.
int Animador::InitAnim(int32_t escena, const char* nombre, float radio, float altura, uint8_t sombra) {
    Libera();
    Reset();
    escenario = escena;
    proyectaSombra = sombra;
    // A volume needs the model's scene object, which only a scenario's scene makes.
    if (CreaObjetoEscena() || LoadRepresentacion(nombre)) {
        LiberaPartes();
        return 1;
    }
    SetCilindro(radio, altura);
    cargado = 1;
    return 0;
}

// The array holds n pairs of x and y, that is 2 * n floats, and at least three vertices are
// required. The polygon is set before the model is loaded, and a failure in either step leaves no
// parts behind.
int Animador::InitConPuntos(int32_t escena, const char* nombre, int32_t n, const float* vertices, float altura,
                            uint8_t sombra) {
    Libera();
    Reset();
    escenario = escena;
    proyectaSombra = sombra;
    if (CreaObjetoEscena() || n < 3 || !vertices) {
        LiberaPartes();
        return 1;
    }
    SetPoligono(n, vertices, altura);
    if (LoadRepresentacion(nombre)) {
        LiberaPartes();
        return 1;
    }
    cargado = 1;
    return 0;
}

// The three links are resolved through their references at each call and the answer can be null,
// so callers test it before they reach for the entity's animator.
Bicho* Animador::GetSeguidor() const { return GetObjetivo<Bicho>(seguidor); }
Bicho* Animador::GetLider() const { return GetObjetivo<Bicho>(lider); }
Bicho* Animador::GetEnganche() const { return GetObjetivo<Bicho>(enganche); }
void Animador::SetSeguidor(Bicho* b) { RefSegura::Set(&seguidor, b); }
void Animador::SetLider(Bicho* b) { RefSegura::Set(&lider, b); }

// The link is kept on both sides: the leader's animator gets dueno as its follower, and this
// animator gets l as its leader. dueno has to be the entity that owns this animator, or the leader
// would drive another one. A null l just clears this side.
void Animador::SetEnganchado(Bicho* dueno, Bicho* l) {
    if (l && l->animador) l->animador->SetSeguidor(dueno);
    SetLider(l);
}

// The leader's side is cleared first, since lider is the way to reach it.
void Animador::RemoveEnganchado() {
    if (Bicho* l = GetLider(); l && l->animador) l->animador->SetSeguidor(nullptr);
    RefSegura::Reset(&lider);
}

// Calling it twice is harmless: the first call leaves both cargado and instancia at zero, and the
// second returns at once.
void Animador::Libera() {
    // An instance taken without an initialisation is freed too.
    if (!cargado && !instancia) return;
    LiberaPartes();
    cargado = 0;
}

// Passes no force, so the call has no effect on an animator that has a leader; that one is placed
// when its leader is.
void Animador::SetPosicion(uint32_t a, float x, float y, float z, PoligonoSuelo* p, int32_t escena) {
    AplicaPosicion(a, x, y, z, p, escena, 0);
}

namespace {

// A chain of followers (or one that loops back) stops at this depth.
constexpr int kMaxCadena = 16;
// One count serves both AplicaPosicion and UpdateModelo, as each calls itself on the follower's
// animator.
int g_profundidadCadena = 0;

// The destructor lowers the count on whichever return path is taken. The test comes after the
// increase, so 16 nested calls pass and the 17th is refused; two animators that follow each other
// therefore stop there instead of recursing without end.
struct ProfundidadCadena {
    ProfundidadCadena() { ++g_profundidadCadena; }
    ~ProfundidadCadena() { --g_profundidadCadena; }
    bool Excedida() const { return g_profundidadCadena > kMaxCadena; }
};

} // namespace

// Places the object for drawing and leaves angulo, pos and poligono as the last tick stored them.
// The return value is 0 on all paths, including the ones that refuse the call.
int Animador::AplicaPosicion(uint32_t a, float x, float y, float z, PoligonoSuelo* pol, int32_t escena, int forzar) {
    Bicho* l = GetLider();
    if (l && !forzar) return 0;
    ProfundidadCadena profundidad;
    if (profundidad.Excedida()) return 0;
    // A drawn frame's placement: the fixed points, the visual angle and the new animation's
    // offsets belong to the tick (UpdateModeloVisible), so a run drawn or not saves the same.
    ColocaObjeto(a, x, y, z, pol, escena, false);
    EntregaPose();
    // The follower is placed from its own stored angle, position and polygon, not from the values
    // given to the leader. It is forced because it has a leader and would otherwise refuse.
    Bicho* s = GetSeguidor();
    if (s && s->animador)
        s->animador->AplicaPosicion(s->angulo, s->pos[0], s->pos[1], s->pos[2], s->poligono, s->escenario, 1);
    return 0;
}

void Animador::ColocaObjetoEscena(uint32_t a, const float (&p)[3], PoligonoSuelo* pol, int32_t escena) {
    ColocaObjeto(a, p[0], p[1], p[2], pol, escena, false);
}

// Works out two points from the given one: referencia places the volume and ordenacion becomes the
// object's position. Later assignments win, so a fixed ordering point beats the animation's own,
// and posGrafico beats the reference point. Without a current definition none of these overrides
// apply. avanza is true just for the tick update, which may change the stored points; the other
// calls only read them.
void Animador::ColocaObjeto(uint32_t a, float x, float y, float z, PoligonoSuelo* pol, int32_t escena, bool avanza) {
    if (!visible || !objeto) return;
    const DefinicionAnimacion* d = animacionActual;
    Bicho* l = GetLider();
    float referencia[3] = {x, y, z}, ordenacion[3] = {x, y, z};
    uint32_t anguloModelo = a;
    Animador* guia = l ? l->animador : nullptr;
    // With this flag the model turns with the leader's scene object, so it uses the angle already
    // applied there and not the entity's own.
    if (guia && guia->objeto && d && (d->flags & ANIM_AVANZARCONENGANCHE)) anguloModelo = guia->objeto->angulo;
    if (d) {
        if (avanza) {
            // An unset point keeps the first placement while the flag lasts.
            if (!(d->flags & ANIM_FIJARPOSORD))
                puntoOrdenacion[0] = FLT_MAX;
            else if (puntoOrdenacion[0] == FLT_MAX)
                puntoOrdenacion[0] = x, puntoOrdenacion[1] = y, puntoOrdenacion[2] = z;
            if (!(d->flags & ANIM_FIJARPOSREF))
                puntoReferencia[0] = FLT_MAX;
            else if (puntoReferencia[0] == FLT_MAX)
                puntoReferencia[0] = x, puntoReferencia[1] = y, puntoReferencia[2] = z;
            // The offset is added to the stored point, so repeating it would make the point drift
            // further on each tick. UpdateModeloVisible clears animacionNueva right after this
            // placement to prevent that.
            if (animacionNueva) {
                if ((d->flags & ANIM_ACTUALIZAPOSORD) && puntoOrdenacion[0] != FLT_MAX) {
                    // Angles are binary: a whole turn is 2^32, so 2^31 corresponds to pi and
                    // unsigned addition wraps by itself. For example, a sum of 1073741824 is a
                    // quarter turn, which moves the point by distanciaRel along y and practically
                    // not at all along x.
                    const double g = double(uint32_t(d->anguloGen + a)) * (3.141592653589793 / 2147483648.0);
                    puntoOrdenacion[0] += float(std::cos(g) * d->distanciaRel);
                    puntoOrdenacion[1] += float(std::sin(g) * d->distanciaRel);
                    puntoOrdenacion[2] += d->alturaRel;
                }
                if (d->flags & ANIM_FIJARANGULOVISUAL) anguloVisual = a;
            }
        }
        // Without advancing, a point not yet set leaves the given placement.
        if ((d->flags & ANIM_FIJARPOSORD) && puntoOrdenacion[0] != FLT_MAX)
            std::memcpy(ordenacion, puntoOrdenacion, sizeof ordenacion);
        if (ordenacionFija) std::memcpy(ordenacion, puntoOrdenacionFijo, sizeof ordenacion);
        if ((d->flags & ANIM_FIJARPOSREF) && puntoReferencia[0] != FLT_MAX)
            std::memcpy(referencia, puntoReferencia, sizeof referencia);
        if (posGraficoFijada) std::memcpy(referencia, posGrafico, sizeof referencia);
        // The frozen visual angle comes last, so it also beats the angle taken from the leader.
        if ((d->flags & ANIM_FIJARANGULOVISUAL) || anguloGraficoFijado) anguloModelo = anguloVisual;
    }
    objeto->desplazamientoOrg = d ? Vec3{d->org[0], d->org[1], d->org[2]} : Vec3{};
    objeto->poligonoSuelo = pol;
    objeto->escenario = escena;
    objeto->posicionVolumen = Vec3{referencia[0], referencia[1], referencia[2]};
    objeto->posicion = Vec3{ordenacion[0], ordenacion[1], ordenacion[2]};
    if (objeto->angulo != anguloModelo) objeto->angulo = anguloModelo;
    AplicaAsomado();
}

// The tick entry. An animator with a leader ignores the direct call and waits for the forced one
// that its leader makes, so it advances once per tick and after the leader.
void Animador::UpdateModelo(uint32_t a, const float (&p)[3], PoligonoSuelo* pol, bool forzado) {
    Bicho* l = GetLider();
    if (l && !forzado) return;
    ProfundidadCadena profundidad;
    if (profundidad.Excedida()) return;
    // While this animator is invisible its followers are not updated either, because the call that
    // reaches them is inside UpdateModeloVisible.
    if (visible) UpdateModeloVisible(a, p, pol);
    // A drawable left undrawn lets its cached images go.
    if (GEObjetoAnimCache* d = GetDibujableModelo(); d && d->creacion > 0 && --d->creacion == 0) d->Reinicia();
}

// Runs one tick in a fixed order: store the placement, match the leader's animation, advance,
// place the scene object, update the effects, remember the previous placement and finally pass the
// tick to the follower.
void Animador::UpdateModeloVisible(uint32_t a, const float (&p)[3], PoligonoSuelo* pol) {
    Bicho* l = GetLider();
    // Every tick counts as drawn: what the world does must not hang on how often the screen draws
    // it, or two machines drawing at different rates would drift apart.
    pintado = 1;
    poligono = pol;
    angulo = a;
    std::memcpy(pos, p, sizeof pos);
    if (Animador* guia = l ? l->animador : nullptr) {
        // The leader's state is mapped to a state of this model, with -1 meaning that there is
        // none. It is played only when it differs from the current one; otherwise the animation
        // would start again on every tick.
        const int32_t dependiente = GetAnimacionDependiente(guia->estadoActual);
        if (dependiente != -1 && dependiente != estadoActual)
            PlayAnimacion(dependiente, false, false, 0, false, -1.0f, true);
        if (objeto && guia->objeto && animacionActual && (animacionActual->flags & ANIM_AVANZARCONENGANCHE))
            objeto->angulo = guia->objeto->angulo;
    }
    if (animacionActual && (animacionActual->flags & ANIM_ALIASTOTAL) && instancia) instancia->SetAlias(8000);
    Update();
    // The scene object follows the entity every tick, so it stands where the entity stands; a
    // new animation's offsets are applied once, here.
    ColocaObjeto(a, p[0], p[1], p[2], pol, escenario, true);
    // Cleared after ColocaObjeto, which reads it, so that the offsets of a new animation are
    // applied exactly once.
    animacionNueva = 0;
    UpdateEfectos();
    empezada = 0;
    // From here until angulo changes again, the turn that CompensaAnguloVisual measures is zero.
    anguloAnterior = angulo;
    if (!pintado) return;
    if (instancia && instancia->overlayActivo && !instancia->AvanzaOverlay()) EntregaPose();
    UpdateIndicadorOpcion();
    UpdateIndicador();
    std::memcpy(posAnterior, pos, sizeof posAnterior);
    poligonoAnterior = poligono;
    Bicho* s = GetSeguidor();
    // The follower comes last, so that it sees the leader's state and object angle after this
    // tick's changes. It uses its own stored placement.
    if (s && s->animador) s->animador->UpdateModelo(s->angulo, s->pos, s->poligono, true);
}

// The instance is deleted here because this animator owns it. The representation belongs to the
// manager and is merely forgotten, together with animacionActual, which points into it.
void Animador::LiberaPartes() {
    LiberaEfectos();
    LiberaAspecto();
    RemoveEnganche();
    if (objeto) {
        // Taken out of the scene, it is in no list the scene would delete it from.
        if (objeto->tipo == GEObjeto3D::TIPO_NINGUNO)
            delete objeto;
        else if (GEEscena* e = GetEscena(escenario))
            e->QuitaObjeto(objeto);
        objeto = nullptr;
    }
    nombreRepresentacion.reset();
    delete instancia;
    instancia = nullptr;
    representacion = nullptr;
    animacionActual = nullptr;
}

// Saves or loads the model's part of the record: volume, instance, aspect, flash and links, in
// that order. A load relies on Serializa having read the representation name, the state,
// visibility and lights before. Returns 1 on failure and leaves the freeing to the caller.
int Animador::SerializaModelo(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        GestorRepresentaciones* g = GetGestorRepresentaciones();
        representacion = g && nombreRepresentacion ? g->GetRepresentacion(nombreRepresentacion->c_str()) : nullptr;
        // Only an animator saved with no representation (nothing but the zero byte below) comes
        // back without a model.
        if (!representacion && nombreRepresentacion) return 1;
    }
    if (SerializaVolumen(grabar, s)) return 1;
    if (!grabar && !representacion) {
        // It starts at 1 so that just a zero really read from the record is accepted.
        uint8_t creada = 1;
        s->SerializaUint8(grabar, creada);
        if (creada != 0) return 1;
    } else if (representacion) {
        InstanciaModelo* i = representacion->SerializaInstancia(grabar, s, grabar ? instancia : nullptr);
        if (!grabar) {
            // The loaded instance is taken over before it is checked, so a rejected one is still
            // owned here and is freed when Serializa fails.
            delete instancia;
            instancia = i;
            if (!i) return 1;
            if (!i->creada) return 1;
        }
    } else if (grabar) {
        // No instance: its record's created byte.
        uint8_t cero = 0;
        s->SerializaUint8(grabar, cero);
    }
    if (s->HayError()) return 1;
    if (!grabar) {
        // The definition pointer is not in the record; it is found again from the saved state
        // number.
        animacionActual = GetDefinicion(estadoActual);
        if (objeto && !visible) objeto->flags |= GEObjeto3D::FLAG_OCULTO;
        SetLucesObjeto(lucesEncendidas);
    }

    s->SerializaUint8(grabar, aspectoFijo);
    s->SerializaInt32(grabar, aspecto);
    uint32_t hayFlash = flash ? 1 : 0;
    s->SerializaUint32(grabar, hayFlash);
    // The marker is 0 or 1, so a larger value means the record is damaged or the reading is out of
    // step.
    if (s->HayError() || hayFlash > 1) return 1;
    if (hayFlash) {
        if (!grabar) {
            delete flash;
            flash = new (std::nothrow) EfectoFlash();
            if (!flash) return 1;
        }
        if (flash->Serializa(grabar, s)) return 1;
        if (!grabar && objeto) {
            flash->SetObjeto(objeto, 1, 6);
            flash->Recrea();
        }
    }
    // Serializa already handles these two links, but the record holds them a second time here,
    // leader first. They have to be read again to keep the stream in step.
    for (RefSegura* r : {&lider, &seguidor}) {
        Bicho* b = GetObjetivo<Bicho>(*r);
        if (SerializaRefBicho(grabar, b, s)) return 1;
        if (!grabar) RefSegura::Set(r, b);
    }
    return s->HayError() ? 1 : 0;
}

// Null covers a negative state, a missing representation and a state the model lacks. The methods
// that take a state rely on this and pass -1 through without a check of their own.
DefinicionAnimacion* Animador::GetDefinicion(int32_t estado) const {
    return representacion && estado >= 0 ? representacion->GetDefinicion(estado) : nullptr;
}

ControladorModelo* Animador::GetControlador() const { return instancia ? instancia->GetControlador() : nullptr; }

// A non-negative empieza shortens the count: 20 frames with empieza 5 give 20 - 5 + 1 = 16. The
// result is at least 1 in that case, and an unknown state counts as one frame, too.
int32_t Animador::GetNumFrames(int32_t estado) const {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    if (!d) return 1;
    if (d->empieza >= 0.0f) {
        const int32_t n = d->numFrames - int32_t(d->empieza) + 1;
        return n < 1 ? 1 : n;
    }
    return d->numFrames;
}

// Adds to what punto already holds, so the caller must fill it first; an unknown state leaves it
// unchanged. The angle becomes signed degrees: 0xC0000000 read as a signed number is -1073741824,
// which gives -90.
void Animador::GetPuntoAnimacion(int32_t estado, float (&punto)[3]) const {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    if (!d) return;
    punto[0] += float(double(int32_t(d->anguloRel)) * (180.0 / 2147483648.0));
    punto[1] += d->distanciaRel;
    punto[2] += d->alturaRel;
}

bool Animador::HasMarcasTiempo(int32_t estado) const {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    return d && !d->marcas.empty();
}

int32_t Animador::GetFrameMarca(int32_t estado, const char* marca) const {
    return Representacion::GetPosMarca(GetDefinicion(estado), marca);
}

// The angle goes out in binary units, not in degrees as in GetPuntoAnimacion. On false the three
// outputs are left untouched.
bool Animador::GetPosRelGeneral(int32_t estado, uint32_t* ang, float* distancia, float* alt) const {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    if (!d) return false;
    *ang = d->anguloRel, *distancia = d->distanciaRel, *alt = d->alturaRel;
    return true;
}

// Tells two failures apart: -1 for an unknown state, and a frame past the end for a mark that is
// missing. If GetNumFrames gives 20, a missing mark gives 21.
int32_t Animador::FindPuntoAnimacion(int32_t estado, const char* nombre) const {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    if (!d) return -1;
    const int32_t f = Representacion::GetPosMarca(d, nombre);
    return f >= 0 ? f : GetNumFrames(estado) + 1;
}

bool Animador::TestAnimacionActual(int32_t estado) const {
    return estado >= 0 && estado == estadoActual && animacionActual;
}

uint32_t Animador::GetDuracionAnimacion(int32_t estado) const {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    return d ? d->anguloGen : 0;
}

// A name can have an id without this model having the animation, so the id is returned only after
// HasAnimacion confirms it.
int32_t Animador::FindAnimacionNombre(const char* nombre) const {
    const int32_t id = FindIdAnimacion(nombre);
    return HasAnimacion(id) ? id : -1;
}

bool Animador::PlayAnimacionIndice(int32_t estado) {
    return HasAnimacion(estado) && PlayAnimacion(estado, false, false, 0, false, -1.0f, true) == 0;
}

float Animador::GetTiempo() const {
    const ControladorModelo* c = GetControlador();
    return c ? c->GetTiempo() : 0.0f;
}

// The time is cut to a whole number, so 5.0 and 5.9 both count as frame 5, and the answer can stay
// true for several ticks in slow playback.
bool Animador::IsEnFrame(int32_t estado, int32_t frame) const {
    return estado == estadoActual && animacionActual && GetControlador() && int32_t(GetTiempo()) == frame;
}

// Answers only for an animation with exactly one mark; with none or several it is false whatever
// the time.
bool Animador::IsEnMarca(int32_t estado) const {
    return estado == estadoActual && animacionActual && animacionActual->marcas.size() == 1 && GetControlador() &&
           int32_t(GetTiempo()) == animacionActual->marcas[0].pos;
}

// The end depends on the direction: time 0 when playing backwards, the last frame index otherwise,
// which is 19 for 20 frames. A controller that plays nothing counts as finished, while an animator
// without a controller does not.
bool Animador::IsSecuenciaAlFinal() const {
    const ControladorModelo* c = GetControlador();
    if (!c) return false;
    if (c->GetAnimacion() == -1) return true;
    if (c->IsAtras()) return c->GetTiempo() == 0.0f;
    return c->GetTiempo() == float(c->GetNumFramesActual() - 1);
}

// Moves a start into the part of the animation that is used. With empieza 5, a start of -1 becomes
// 5 and a start of 2 becomes 7. When empieza is zero or negative the value passes unchanged, so a
// -1 reaches the controller as it is.
float Animador::AjustaInicio(const DefinicionAnimacion* d, float inicio) const {
    if (d && d->empieza > 0.0f) return (inicio > 0.0f ? inicio : 0.0f) + d->empieza;
    return inicio;
}

// Serves both the first load and a change of model on a live animator. An unknown name fails
// before anything is altered, so the old model stays in use. After a change, the current state
// goes on if the new model has it.
int Animador::LoadRepresentacion(const char* nombre) {
    GestorRepresentaciones* g = GetGestorRepresentaciones();
    Representacion* r = g && nombre ? g->GetRepresentacion(nombre) : nullptr;
    if (!r) return 1;
    nombreRepresentacion = std::string(nombre);
    representacion = r;
    // The hook is made again over the new model.
    Bicho* portador = GetEnganche();
    // The carrier was fetched beforehand, because it is needed again to hook on once the new
    // instance is in place.
    if (portador) RemoveEnganche();

    // The new instance keeps the old one's box and time fraction.
    InstanciaModelo* nueva = r->CreaInstancia(proyectaSombra);
    float fraccionVieja = 0.0f;
    if (instancia) {
        if (nueva && (instancia->bits & INST_CAJA)) nueva->SetCaja(instancia->caja);
        if (const ControladorModelo* c = instancia->GetControlador()) {
            const int32_t n = c->GetNumFramesActual();
            // The fraction runs from 0 to 1 over the old frames: time 10 of 21 frames is 10 / 20 =
            // 0.5, and a new definition with 40 frames then starts at 20. A single frame would
            // divide by zero, so it counts as 0.
            fraccionVieja = n > 1 ? c->GetTiempo() / float(n - 1) : 0.0f;
        }
        delete instancia;
    }
    instancia = nueva;
    // The old definition may belong to another representation, so it is dropped before
    // SetAnimacionActual could compare against it.
    animacionActual = nullptr;
    AplicaSombraEscenario();
    if (portador) SetEnganche(portador);

    if (estadoActual != -1 && GetDefinicion(estadoActual)) {
        PlayAnimacionDirecta(estadoActual, fraccionVieja * float(GetDefinicion(estadoActual)->numFrames), true);
    } else {
        int32_t estado = -1;
        // The first of these names that the model defines is chosen; if it defines none, its first
        // state is used. A model with no state at all loads without a current animation.
        for (const char* n : {"QUIETO_DE_PIE", "QUIETO", "BASE"}) {
            const int32_t id = FindIdAnimacion(n);
            if (GetDefinicion(id)) {
                estado = id;
                break;
            }
        }
        if (estado == -1) estado = r->GetPrimerEstado();
        if (estado != -1) PlayAnimacionDirecta(estado, -1.0f, true);
    }
    RecreaAspecto();
    lucesEncendidas = 0;
    SetLucesObjeto(0);
    if (r->factorCorpulencia != -1.0f && instancia) instancia->SetFactorCorpulencia(r->factorCorpulencia);
    EntregaPose();
    return 0;
}

// The common last step of the play methods: it makes the state current and dresses the instance
// for it, but does not touch the controller, which must already be playing. For a state without a
// definition the number is kept and animacionActual becomes null.
void Animador::SetAnimacionActual(int32_t estado) {
    const DefinicionAnimacion* anterior = animacionActual;
    estadoActual = estado;
    animacionActual = GetDefinicion(estado);
    const DefinicionAnimacion* d = animacionActual;
    if (!d) return;
    numFrames = float(d->numFrames);
    ResetEfectosAnimacion();
    AplicaOrdenAnimacion();
    if (!instancia) return;
    if (!aspectoFijo) SetAspecto(0, false);
    // A forced geometry is left alone. Otherwise the animation's own is used, and -1 there means
    // the representation's default.
    if (!geometriaForzada)
        instancia->SetGeometria(d->geometria != -1 ? d->geometria : representacion->geometriaDefecto);
    instancia->SetRemapMateriales(representacion->GetNumMateriales(), int32_t(d->texturas.size()),
                                  d->texturas.empty() ? nullptr : d->texturas.data());
    UpdateSombra();
    ReconstruyeMascara(d->enciende, d->apaga);
    instancia->SetSombraActiva(!(d->flags & ANIM_APAGASOMBRA));
    instancia->AplicaSombra();
    // The alias is lifted only if the previous animation had set it, so a value set elsewhere
    // survives a change between two ordinary animations.
    if (d->flags & ANIM_ALIASTOTAL)
        instancia->SetAlias(8000);
    else if (anterior && (anterior->flags & ANIM_ALIASTOTAL))
        instancia->SetAlias(0);
}

// If the controller refuses, nothing has changed and the old state stays current. Without any
// instance the call still succeeds, so the state advances even where there is no model; an
// instance without a controller is an error.
int Animador::PlayAnimacionDirecta(int32_t estado, float inicio, bool adelante) {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    if (!d) return 1;
    if (ControladorModelo* c = GetControlador()) {
        if (c->Play(d->animacion, AjustaInicio(d, inicio), adelante)) return 1;
    } else if (instancia) {
        return 1;
    }
    empezada = animacionNueva = 1;
    SetAnimacionActual(estado);
    return 0;
}

// Follows the same rules as PlayAnimacionDirecta but blends over the given ticks; a negative count
// is taken as 0.
int Animador::PlayTransicion(int32_t estado, int32_t ticks, bool sincronizada, float inicio, bool adelante) {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    if (!d) return 1;
    if (ControladorModelo* c = GetControlador()) {
        if (c->PlayTransicion(d->animacion, uint32_t(ticks < 0 ? 0 : ticks), sincronizada, AjustaInicio(d, inicio),
                              adelante))
            return 1;
    } else if (instancia) {
        return 1;
    }
    empezada = animacionNueva = 1;
    SetAnimacionActual(estado);
    return 0;
}

// Decides between a cut and a blend. deNinguno on the target forces a cut, even against the
// caller's wish. Next comes the current animation's particular transition to this state, then the
// general values unless sinDefectos is set, and last the caller's own arguments.
int Animador::PlayAnimacion(int32_t estado, bool sinDefectos, bool mezcla, int32_t ticks, bool sincronizada,
                            float inicio, bool adelante) {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    if (!d) return 1;
    if (!(d->transiciones && d->transiciones->deNinguno)) {
        const TransicionParticular* particular = nullptr;
        if (animacionActual && animacionActual->transiciones)
            for (const TransicionParticular& t : animacionActual->transiciones->particulares)
                if (t.estado == estado) {
                    particular = &t;
                    break;
                }
        if (particular) {
            // Zero ticks means a cut. If the current animation lists 12 ticks for this state and
            // the target's general value is 5, the result is a blend of 12.
            mezcla = particular->ticks != 0;
            ticks = particular->ticks;
            sincronizada = particular->sincronizada != 0;
        } else if (!sinDefectos) {
            // The target's value for arriving from any animation goes before the current one's
            // value for leaving to any. -1 means not given, while 0 is a real value that turns off
            // the blend the caller asked for.
            int32_t v = d->transiciones ? d->transiciones->ticksDeTodas : -1;
            if (v == -1 && animacionActual && animacionActual->transiciones)
                v = animacionActual->transiciones->ticksATodas;
            if (v != -1) {
                mezcla = v != 0;
                ticks = v;
                sincronizada = false;
            }
        }
        if (mezcla) return PlayTransicion(estado, ticks, sincronizada, inicio, adelante);
    }
    return PlayAnimacionDirecta(estado, inicio, adelante);
}

// The controller mixes both animations, but only estadoA becomes current, so marks, sounds and
// switches are taken from that one. The start is adjusted by A's empieza as well.
int Animador::PlayMezcla(int32_t estadoA, int32_t estadoB, float peso, float inicio, bool adelante) {
    const DefinicionAnimacion* a = GetDefinicion(estadoA);
    const DefinicionAnimacion* b = GetDefinicion(estadoB);
    empezada = animacionNueva = 1;
    if (!a || !b) return 1;
    ControladorModelo* c = GetControlador();
    if (c && c->PlayMezcla(a->animacion, b->animacion, peso, AjustaInicio(a, inicio), adelante)) return 1;
    SetAnimacionActual(estadoA);
    return 0;
}

void Animador::SetValorSecuencia(float peso) {
    if (ControladorModelo* c = GetControlador()) c->SetPesoMezcla(peso);
}

void Animador::PasoMezcla() {
    if (ControladorModelo* c = GetControlador()) c->PasoMezcla();
}

void Animador::CompensaAnguloVisual(uint32_t referencia, uint32_t giro) {
    // Without a turn there is nothing to measure against.
    if (giro == 0) return;
    // Scales the last turn by how far referencia differs from giro. With referencia 90 and giro 45
    // the factor is 1, so a turn of 1000 units takes 1000 from the visual angle. The signed cast
    // reads the difference as the shorter way round: from 0xFFFFFFF0 to 0x10 is 32.
    const double factor = (double(referencia) - double(giro)) / double(giro);
    const double correccion = factor * double(int32_t(angulo - anguloAnterior));
    // Whole turns drop out of a binary angle.
    const double vuelta = 4294967296.0;
    // Converting a double outside the uint32_t range is undefined, so the value is first brought
    // into it. A correction of -500 becomes 4294966796, and subtracting that wraps round to adding
    // 500.
    double resto = std::fmod(correccion, vuelta);
    if (resto < 0.0) resto += vuelta;
    // A tiny negative rest rounds up to a whole turn.
    if (resto >= vuelta) resto = 0.0;
    anguloVisual -= uint32_t(resto);
}

float Animador::GetPasoAvance() const { return animacionActual ? animacionActual->pasoAvancePorValor : 0.0f; }

uint8_t Animador::GetPonFinalTrasHerido(int32_t estado) const {
    const DefinicionAnimacion* d = GetDefinicion(estado);
    return d ? d->finalTrasHerido : 0;
}

void Animador::SetTiempo(float t) {
    if (ControladorModelo* c = GetControlador()) c->SetTiempo(t);
}

void Animador::AplicaFraccion() {
    if (ControladorModelo* c = GetControlador()) c->SetFraccion(fraccion);
}

// Applies the switches that lie before the whole tick of the given time; one on that very tick is
// left out. A time of -1 means there is none, and nothing is done.
void Animador::AplicaPorTick(float tiempo) {
    if (tiempo == -1.0f || !animacionActual || !instancia) return;
    instancia->QuitaOcultos();
    instancia->AddMostrados();
    AplicaInterruptores(*animacionActual, std::trunc(tiempo), false);
}

// Order matters because later switches undo earlier ones: a part turned on at tick 3 and off at
// tick 8 must be off at tick 10, however the list is written. Within one switch apaga is applied
// after enciende and wins for a part named in both.
void Animador::AplicaInterruptores(const DefinicionAnimacion& d, float tick, bool incluido) {
    std::vector<const InterruptorTick*> orden;
    for (const InterruptorTick& e : d.porTick)
        if (incluido ? float(e.tick) <= tick : float(e.tick) < tick) orden.push_back(&e);
    // In tick order; equal ticks keep their listed order.
    for (size_t i = 1; i < orden.size(); i++)
        for (size_t j = i; j > 0 && orden[j - 1]->tick > orden[j]->tick; j--) std::swap(orden[j - 1], orden[j]);
    for (const InterruptorTick* e : orden) {
        instancia->AddMascaraVisible(e->enciende);
        instancia->QuitaMascaraVisible(e->apaga);
    }
    // Done after the switches, so that the forced hidden and shown parts have the last word.
    instancia->QuitaOcultos();
    instancia->AddMostrados();
}

// The start is included and the end is not, so two steps in a row do not report the same event
// twice. When the time has wrapped, both ends of the animation are covered: with n = 20, a step
// from 18 to 2 includes 18, 19, 0 and 1, but not 2.
bool Animador::IsEventoEntre(float t0, float t1, float f, float n) {
    if (t0 <= t1) return t0 <= f && f < t1;
    return (t0 <= f && f <= n) || f < t1;
}

void Animador::AvanzaAnimacion(float paso) {
    ControladorModelo* c = GetControlador();
    if (!c) return;
    const float t0 = c->GetTiempo();
    Bicho* l = GetLider();
    Animador* guia = l ? l->animador : nullptr;
    if (guia && animacionActual && (animacionActual->flags & ANIM_AVANZARCONENGANCHE)) {
        // The follower copies the leader's progress as a fraction, so the two keep together with
        // different frame counts: leader time 10 of 21 frames gives 0.5. A leader with one frame
        // gives 0 and avoids the division by zero.
        c->SetFraccion(guia->numFrames != 1.0f ? guia->GetTiempo() / (guia->numFrames - 1.0f) : 0.0f);
    } else {
        c->AvanzaDelta(paso);
    }
    const float t1 = c->GetTiempo();
    if (animacionActual && instancia) {
        // Whole ticks are compared, leaving out the old one and including the new one. A step from
        // 4.6 to 6.2 applies ticks 5 and 6, and a step from 4.2 to 4.8 applies none.
        const float a = std::trunc(t0), b = std::trunc(t1);
        for (const InterruptorTick& e : animacionActual->porTick)
            if (a < float(e.tick) && float(e.tick) <= b) {
                instancia->AddMascaraVisible(e.enciende);
                instancia->QuitaMascaraVisible(e.apaga);
            }
        // The forced lists win over the switches.
        instancia->QuitaOcultos();
        instancia->AddMostrados();
    }
    // A chained sequence took over: its state becomes current.
    if (animacionActual && c->GetAnimacion() != animacionActual->animacion && representacion) {
        // The controller knows just the model's animation index, so the state is found through the
        // animation's name. If the name has no definition here, the old one stays current.
        // animacionNueva is set so that the next tick placement applies the new offsets.
        const int32_t e = c->GetAnimacion();
        const ModeloAnimacion* m = representacion->GetModelo();
        const char* nombre = m && e >= 0 ? m->GetNombreAnimacion(e) : nullptr;
        const int32_t estado = nombre ? FindIdAnimacion(nombre) : -1;
        if (GetDefinicion(estado)) {
            SetAnimacionActual(estado);
            animacionNueva = 1;
        }
    }
    EventosEntre(t0, t1);
}

// Plays the sounds and footsteps whose marks the step passed over. Without a floor polygon nothing
// sounds, as the sector and the step sounds are taken from it.
void Animador::EventosEntre(float t0, float t1) {
    if (!poligono || !animacionActual) return;
    const float n = float(GetNumFramesActual());
    const Sector* sector = poligono->GetSector();
    const int32_t indiceSector = sector ? sector->GetIndice() : -1;
    for (const SonidoAnimacion& so : animacionActual->sonidos) {
        if (!IsEventoEntre(t0, t1, float(so.posMarca), n)) continue;
        // A logical sound is tied to the entity and is skipped when there is none. The others are
        // just played at the position, with sector -1 if the polygon has no sector.
        if (so.logico) {
            if (bicho) AddRuidoYSonido(int32_t(so.codigo), pos, poligono, bicho, so.volumen);
        } else {
            PlaySonidoEnPos(int32_t(so.codigo), Vec3{pos[0], pos[1], pos[2]}, indiceSector, nullptr, so.volumen);
        }
    }
    for (const MarcaPaso& m : animacionActual->marcasPasos)
        if (IsEventoEntre(t0, t1, float(m.pos), n)) ReproduceSonidoPasos(pos, poligono, m.corriendo, m.volumen);
}

// Starts an overlay on the instance; estadoActual and animacionActual stay as they are. Its
// advance is driven from UpdateModeloVisible, which delivers the pose when the overlay ends.
void Animador::SetAnimacionBase(int32_t estado) {
    const DefinicionAnimacion* d = estado == -1 ? nullptr : GetDefinicion(estado);
    if (!d || !instancia) return;
    instancia->LanzaOverlay(d, animacionActual, representacion->mascaraDefecto, d->animacion);
    EntregaPose();
}

// One sequence of calls both saves and loads, so the order and width of the fields are the
// record's format, and a change to either makes existing records unreadable. A load starts from a
// released and reset animator. An animator that is not loaded takes up a single byte.
int Animador::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Animador::Libera();
        Reset();
    }
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (!cargado) return 0;
    cargado = 1;
    // A record that fails midway leaves no half-built animator: cargado is already 1, so Libera
    // really frees whatever was made so far.
    auto falla = [&] {
        Animador::Libera();
        cargado = 0;
        return 1;
    };

    s->SerializaUint8(grabar, habilitado);
    if (SerializaRefSectorImpl(grabar, poligono, s)) return falla();
    s->SerializaUint32(grabar, angulo);
    SerializaPunto(grabar, pos, s);
    s->SerializaUint8(grabar, flagsCacheAplicados);
    s->SerializaInt32(grabar, flagsCache);
    s->SerializaInt32(grabar, estadoActual);
    s->SerializaFloat(grabar, fraccion);
    for (uint8_t* b : {&lucesEncendidas, &mantenerSangre, &sangrePermitida, &posGraficoFijada})
        s->SerializaUint8(grabar, *b);
    SerializaPunto(grabar, posGrafico, s);
    s->SerializaUint8(grabar, anguloGraficoFijado);
    s->SerializaUint32(grabar, anguloVisual);
    s->SerializaInt32(grabar, tipoCirculo);
    s->SerializaInt32(grabar, codigoIconoCabeza);

    // One 48-byte block.
    for (uint8_t* b : {&visible, &proyectaSombra, &reservado2}) s->SerializaUint8(grabar, *b);
    SerializaRelleno(grabar, 1, s);
    SerializaPunto(grabar, puntoReferencia, s);
    SerializaPunto(grabar, puntoOrdenacion, s);
    SerializaPunto(grabar, puntoOrdenacionFijo, s);
    s->SerializaUint8(grabar, ordenacionFija);
    SerializaRelleno(grabar, 3, s);
    s->SerializaInt32(grabar, escenario);

    // One 20-byte block.
    s->SerializaFloat(grabar, numFrames);
    s->SerializaUint32(grabar, anguloAnterior);
    SerializaPunto(grabar, posAnterior, s);
    if (s->HayError()) return falla();

    // References are stored as entities and not as pointers. When loading, the entity read back is
    // set into the reference again.
    for (RefSegura* r : {&enganche, &seguidor, &lider}) {
        Bicho* b = GetObjetivo<Bicho>(*r);
        if (SerializaRefBicho(grabar, b, s)) return falla();
        if (!grabar) RefSegura::Set(r, b);
    }
    if (SerializaRefBicho(grabar, bicho, s)) return falla();
    if (SerializaRefSectorImpl(grabar, poligonoAnterior, s)) return falla();

    uint32_t hayNombre = nombreRepresentacion ? 1 : 0;
    s->SerializaUint32(grabar, hayNombre);
    if (s->HayError()) return falla();
    if (hayNombre) {
        char nombre[kTamanoNombreRepresentacion] = {};
        // The buffer starts as zeros and the copy leaves out its last byte, so the text is
        // terminated even when a name of 260 characters or more is cut to 259.
        if (grabar) std::strncpy(nombre, nombreRepresentacion->c_str(), sizeof nombre - 1);
        if (SerializaCadena(grabar, nombre, sizeof nombre, s)) return falla();
        if (!grabar) nombreRepresentacion = nombre;
    }

    s->SerializaUint8(grabar, geometriaForzada);
    s->SerializaInt32(grabar, geometria);
    // One 16-byte block.
    s->SerializaUint8(grabar, enZona);
    SerializaRelleno(grabar, 3, s);
    for (uint32_t& r : reservados) s->SerializaUint32(grabar, r);

    for (uint8_t* b :
         {&motionBlur, &lista1, &lista1Fija, &lista3, &lista3Fija, &lista4, &lista4Fija, &lista2, &lista2Fija})
        s->SerializaUint8(grabar, *b);
    SerializaPunto(grabar, derivaBurbuja, s);
    s->SerializaInt32(grabar, cuentaBurbuja);
    s->SerializaUint8(grabar, reservado3);
    if (s->HayError()) return falla();

    // The scene object comes back in its draw list when the scenario has a scene.
    if (!grabar) CreaObjetoEscena();
    // Comes after the scene object is made because the volume is read straight into it; without an
    // object that part is read and dropped.
    if (SerializaModelo(grabar, s)) return falla();
    if (!grabar) {
        // A saved aspect 0 leaves the saved geometry as it was.
        if (aspecto) SetAspecto(aspecto, aspectoFijo != 0);
        UpdateSombra();
        RecreaAspecto();
        EntregaPose();
    }
    return 0;
}

// A separate record for the running blend, to be read when the model already exists. Its first
// byte says whether a pose was saved, and it must agree with the animator that loads it; otherwise
// the following bytes would be read as something else.
int Animador::SerializaMezcla(int grabar, StreamGrabacion* s) {
    ControladorModelo* c = GetControlador();
    GEAnimacion3d* pose = c ? c->GetPose() : nullptr;
    uint8_t hay = pose ? 1 : 0;
    s->SerializaUint8(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar && hay != (pose ? 1 : 0)) {
        s->MarcaError("a model's blend for an animator without one");
        return 1;
    }
    if (pose && pose->SerializaMezcla(grabar, s)) return 1;
    if (!grabar && pose) EntregaPose();
    return 0;
}

// The node's first element names the shape and its second holds the parameters. Any other name
// fails, as does a missing scene object, since the volume lives inside it.
int Animador::LeeVolumen(const NodoMsb* vol) {
    const NodoMsb* tipo = vol ? vol->GetElemento(0) : nullptr;
    if (!tipo || !objeto) return 1;
    char nombre[256] = {};
    tipo->CopyCadena(nombre, sizeof nombre);
    if (std::strcmp(nombre, "Cilindro") == 0) return LeeCilindro(vol->GetElemento(1));
    if (std::strcmp(nombre, "Poligono") == 0) return LeePoligono(vol->GetElemento(1));
    return 1;
}

// Missing parameters count as 0, so unlike the polygon this shape is accepted in all cases.
int Animador::LeeCilindro(const NodoMsb* p) {
    const float altura = p ? p->GetFloatTag("ALTURA", 0.0f) : 0.0f;
    const float radio = p ? p->GetFloatTag("RADIO", 0.0f) : 0.0f;
    SetCilindro(radio, altura);
    return 0;
}

int Animador::LeePoligono(const NodoMsb* p) {
    const NodoMsb* lista = p ? p->FindTag("VERTICES") : nullptr;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    if (n <= 0) return 1;
    std::vector<float> v(size_t(n) * 2, 0.0f);
    double area = 0.0;
    for (int32_t i = 0; i < n; i++)
        if (const NodoMsb* e = lista->GetElemento(i)) e->GetPunto(v[size_t(i) * 2], v[size_t(i) * 2 + 1]);
    for (int32_t i = 0; i < n; i++) {
        const int32_t j = (i + 1) % n;
        area += double(v[size_t(i) * 2]) * v[size_t(j) * 2 + 1] - double(v[size_t(j) * 2]) * v[size_t(i) * 2 + 1];
    }
    // The sum is twice the signed area. The triangle (0,0), (4,0), (0,4) gives 16 and keeps its
    // order; listed the other way it gives -16 and is reversed, so the stored outline has a
    // positive area. One or two vertices sum to 0 and are rejected, like points in a line.
    if (area == 0.0) return 1;
    if (area < 0.0)
        for (int32_t i = 0, j = n - 1; i < j; i++, j--) {
            std::swap(v[size_t(i) * 2], v[size_t(j) * 2]);
            std::swap(v[size_t(i) * 2 + 1], v[size_t(j) * 2 + 1]);
        }
    SetPoligono(n, v.data(), 0.0f);
    if (p->FindTag("ALTURA")) SetAlturaVolumen(p->GetFloatTag("ALTURA", 0.0f));
    // An explicit top replaces the flat one from ALTURA, so it is handled after it. It has to be
    // given by exactly three points.
    if (const NodoMsb* tapa = p->FindTag("TAPA")) {
        if (tapa->GetNumElementos() != 3) return 1;
        float q[3][3] = {};
        for (int k = 0; k < 3; k++)
            if (const NodoMsb* e = tapa->GetElemento(k)) e->GetVector3(q[k][0], q[k][1], q[k][2]);
        const float u[3] = {q[1][0] - q[0][0], q[1][1] - q[0][1], q[1][2] - q[0][2]};
        const float w[3] = {q[2][0] - q[1][0], q[2][1] - q[1][1], q[2][2] - q[1][2]};
        const float a = u[1] * w[2] - u[2] * w[1], b = u[2] * w[0] - u[0] * w[2], c = u[0] * w[1] - u[1] * w[0];
        // Three points in a line give no surface.
        if (a == 0.0f && b == 0.0f && c == 0.0f) return 1;
        // The normal is the cross product of two edges, and d makes the first point satisfy the
        // plane's equation. The points (0,0,2), (1,0,2), (1,1,2) give a = 0, b = 0, c = 1 and d =
        // -2, the level plane at height 2.
        SetPlanoVolumen(a, b, c, -(a * q[0][0] + b * q[0][1] + c * q[0][2]));
    }
    return 0;
}

// Null without a scene object, which turns the volume setters into calls that do nothing. The
// pointer leads into the object and is good only as long as the object lives.
GEVolumenObjeto* Animador::GetVolumen() const { return objeto ? &objeto->volumen : nullptr; }

void Animador::SetCilindro(float radio, float altura) {
    if (GEVolumenObjeto* v = GetVolumen()) v->SetCilindro(radio, altura);
}

void Animador::SetPoligono(int32_t n, const float* vertices, float altura) {
    GEVolumenObjeto* v = GetVolumen();
    if (!v || n < 0 || (n > 0 && !vertices)) return;
    // Called without vertices to set the count and make room; the points are copied afterwards. If
    // that fails, neither points nor height are written.
    if (v->SetPoligono(n, nullptr)) return;
    for (int32_t i = 0; i < n; i++) v->vertices[i] = Vec2{vertices[2 * i], vertices[2 * i + 1]};
    v->SetAltura(altura);
}

void Animador::SetRectanguloVolumen(float altura, float x0, float x1, float y0, float y1) {
    // Written as a negation so that a NaN height is refused along with zero and negative ones.
    if (!(altura > 0.0f)) return;
    const float v[8] = {x0, y1, x1, y1, x1, y0, x0, y0};
    SetPoligono(4, v, altura);
}

void Animador::SetAlturaVolumen(float altura) {
    if (GEVolumenObjeto* v = GetVolumen()) v->SetAltura(altura);
}

// radio may be null when the caller wants to know only whether the volume is a cylinder. On false
// it is not written.
bool Animador::GetRadioCilindro(float* radio) const {
    const GEVolumenObjeto* v = GetVolumen();
    if (!v || v->GetTipo() != GEVolumenObjeto::TIPO_CILINDRO) return false;
    if (radio) *radio = v->radio;
    return true;
}

bool Animador::SetRadioCilindro(float radio) {
    GEVolumenObjeto* v = GetVolumen();
    if (!v || v->GetTipo() != GEVolumenObjeto::TIPO_CILINDRO || !(radio > 0.0f)) return false;
    v->radio = radio;
    return true;
}

void Animador::SetPlanoVolumen(float a, float b, float c, float d) {
    GEVolumenObjeto* v = GetVolumen();
    if (!v || v->GetTipo() != GEVolumenObjeto::TIPO_POLIGONO) return;
    v->SetPlano(Plano{a, b, c, d});
}

// Scales a polygon about its local origin; a cylinder is left unchanged.
void Animador::EscalaVolumen(float factor) {
    GEVolumenObjeto* v = GetVolumen();
    if (!v || v->GetTipo() != GEVolumenObjeto::TIPO_POLIGONO) return;
    for (int32_t i = 0; i < v->numVertices; i++) {
        v->vertices[i].x *= factor;
        v->vertices[i].y *= factor;
    }
    // For a level top with c = 1 the height is -d: with d = -3 and a factor of 2 the new height is
    // 6.
    v->SetAltura(factor * -v->plano.d);
}

int Animador::SerializaVolumen(int grabar, StreamGrabacion* s) {
    // Without a main object (a scenario without a scene) a save writes an empty volume and a load
    // reads the saved one and drops it, so the rest of the record still loads.
    GEVolumenObjeto sinObjeto;
    GEVolumenObjeto* v = GetVolumen();
    if (!v) v = &sinObjeto;
    GEVolumenObjeto& volumen = *v;
    int32_t tipo = volumen.GetTipo();
    s->SerializaInt32(grabar, tipo);
    if (s->HayError()) return 1;
    if (tipo == GEVolumenObjeto::TIPO_CILINDRO) {
        float r = volumen.radio, h = volumen.altura;
        s->SerializaFloat(grabar, r);
        s->SerializaFloat(grabar, h);
        if (!grabar) volumen.SetCilindro(r, h);
    } else if (tipo == GEVolumenObjeto::TIPO_POLIGONO) {
        int32_t n = volumen.numVertices;
        Plano pl = volumen.plano;
        s->SerializaInt32(grabar, n);
        for (float* f : {&pl.a, &pl.b, &pl.c, &pl.d}) s->SerializaFloat(grabar, *f);
        // The count comes from the record, so it is checked before room is made for it. Each
        // vertex takes 8 bytes, so 1000 vertices need 8000 bytes still to be read. The 64-bit
        // product cannot overflow.
        if (!grabar && (s->HayError() || n < 0 || int64_t(n) * 8 > s->GetRestante())) return 1;
        if (!grabar && volumen.SetPoligono(n, nullptr)) return 1;
        for (int32_t i = 0; i < n; i++) {
            s->SerializaFloat(grabar, volumen.vertices[i].x);
            s->SerializaFloat(grabar, volumen.vertices[i].y);
        }
        if (!grabar) {
            // The top exactly as saved, sloped or not.
            volumen.plano = pl;
            // The volume's flags are not saved, so the sloped mark is derived again from the
            // plane: the top is level exactly when a and b are both zero.
            volumen.flags = (pl.a != 0.0f || pl.b != 0.0f) ? volumen.flags | GEVolumenObjeto::FLAG_INCLINADO
                                                           : volumen.flags & ~uint32_t(GEVolumenObjeto::FLAG_INCLINADO);
        }
    } else if (!grabar) {
        // Any other type in the record carries no data and leaves the volume empty.
        volumen.Libera();
    }
    return s->HayError() ? 1 : 0;
}
