// Exploding projectiles: the base's start, clock and saved form, and the three kinds' burst, hit
// and end.
#include "Juego/Proyectiles/BalaExplosiva.h"

#include "EngineGrafico/AzarEfectos.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporEsconditeFosa.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <new>

namespace {

// Runs exploding projectiles from launch to end. Init ties one to its shooter, place and floor
// sector, Dispara starts its explosion, and Update counts it down until it is idle again.
// ImpactaBicho filters a creature that is hit and sends it one message carrying the order
// template. State and visible burst are saved separately: Serializa must restore a projectile
// before SerializaRafaga, which checks the burst against that state. The three kinds differ in the
// sides they accept as targets.
int32_t IndiceSector(const PoligonoSuelo* p) {
    const Sector* s = p ? p->GetSector() : nullptr;
    if (!s || !g_Mundo) return -1;
    for (uint32_t i = 0; i < 4096; i++) {
        const Sector* o = g_Mundo->GetSector(i);
        // Sectors are matched by address, and the first empty slot ends the search; a sector not
        // found gives -1.
        if (!o) break;
        if (o == s) return int32_t(i);
    }
    return -1;
}

} // namespace

Bicho* BalaExplosiva::GetTirador() const { return GetObjetivo<Bicho>(tirador); }

// Returns the base to idle: not exploding, ocioso set, no hit delivered. The burst, template and
// countdown belong to the derived class and stay as they are.
void BalaExplosiva::Reset() {
    RefSegura::Reset(&tirador);
    activo = 0;
    pos[0] = pos[1] = pos[2] = 0.0f;
    poligono = nullptr;
    explotando = 0;
    ocioso = 1;
    ticks = 0;
    flagDisparo = flagTipo = 0;
    indiceSector = -1;
    modoDummy = conValor = 0;
    valor = 0;
}

// Returns 0 when launched and 1 when refused. The old state is cleared before the arguments are
// checked, so a refused call leaves the projectile inactive. The template, floor and drawing
// arguments are ignored here and handled by BalaExplosivaComun.
int BalaExplosiva::Init(Bicho* b, const float* p, PoligonoSuelo* pol, int32_t, uint8_t dummy, int32_t, int32_t,
                        int32_t conParametro, int32_t parametro) {
    Para();
    Reset();
    // A dummy launch needs a shooter that has a dummy, because the hit message names that dummy in
    // place of the shooter.
    if (!b || !p || !pol || (dummy && !b->dummy)) return 1;
    RefSegura::Set(&tirador, b);
    for (int k = 0; k < 3; k++) pos[k] = p[k];
    poligono = pol;
    modoDummy = dummy ? 1 : 0;
    indiceSector = IndiceSector(pol);
    conValor = conParametro ? 1 : 0;
    valor = parametro;
    activo = 1;
    return 0;
}

// Clears only the active mark and returns its previous value; the other fields keep their contents
// until Reset.
uint8_t BalaExplosiva::Para() {
    uint8_t antes = activo;
    activo = 0;
    return antes;
}

void BalaExplosiva::Dispara(int32_t flag) {
    ticks = 0;
    // The flag is stored inverted: 0 sets flagDisparo to 1, anything else sets it to 0.
    flagDisparo = flag == 0 ? 1 : 0;
}

void BalaExplosiva::Update() {
    // Stops at the top value, since going past it would overflow a signed integer.
    if (ticks < INT32_MAX) ticks++;
}

// Saves when grabar is nonzero, otherwise loads, with one sequence of calls for both. The order of
// the fields is the saved format, so changing it breaks existing recordings. Returns 1 on failure.
int BalaExplosiva::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Reset();
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) return 1;
    // An inactive projectile is just its activity byte, with nothing after it.
    if (!activo) return 0;
    Bicho* b = GetTirador();
    if (SerializaRefBicho(grabar, b, s)) {
        activo = 0;
        return 1;
    }
    if (!grabar) RefSegura::Set(&tirador, b);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    if (s->HayError() || SerializaRefSectorImpl(grabar, poligono, s)) {
        Reset();
        return 1;
    }
    // Flags travel in groups of four bytes, two used and two zero. Loading fills these local
    // arrays, and the members take the values only after the whole read has succeeded.
    uint8_t a[4] = {explotando, ocioso, 0, 0};
    s->Serializa(grabar, a, 4);
    s->SerializaInt32(grabar, ticks);
    uint8_t f[4] = {flagDisparo, flagTipo, 0, 0};
    s->Serializa(grabar, f, 4);
    s->SerializaInt32(grabar, indiceSector);
    uint8_t d[4] = {modoDummy, conValor, 0, 0};
    s->Serializa(grabar, d, 4);
    s->SerializaInt32(grabar, valor);
    if (s->HayError()) {
        Reset();
        return 1;
    }
    if (!grabar) {
        explotando = a[0], ocioso = a[1], flagDisparo = f[0], flagTipo = f[1], modoDummy = d[0], conValor = d[1];
    }
    return 0;
}

int BalaExplosiva::SerializaRafaga(int grabar, StreamGrabacion* s) {
    uint8_t hay = 0;
    s->SerializaUint8(grabar, hay);
    if (s->HayError()) return 1;
    // The base has no burst, so it writes 0 and treats any other byte on loading as an error in
    // the stream.
    if (hay != 0) {
        s->MarcaError("a burst for a projectile that draws none");
        return 1;
    }
    return 0;
}

// The kinds ---------------------------------------------------------------------------------

namespace {

// The burst's first images; the effects' generator picks one.
constexpr const char* kImagenesBalaExplosiva[3] = {"BalaExpl_1_1", "BalaExpl_2_1", "BalaExpl_3_1"};
// Also the upper limit for a loaded burst's time, which must be above 0 and at most 7.
constexpr int32_t kImagenesRafagaBala = 7;
constexpr int32_t kModoRafagaBala = 5;
constexpr float kVelocidadRafagaBala = 0.5f;
constexpr float kTamanoRafagaBala = 10.0f;
constexpr uint32_t kNoImpactableBala = 0x40000000u;
constexpr int32_t kEventoImpactoBala = 5;
// Loaded templates must lie between 0 and 24.
constexpr int32_t kNumPlantillasBala = 25;

} // namespace

BalaExplosivaComun::BalaExplosivaComun() = default;

BalaExplosivaComun::~BalaExplosivaComun() { efecto.reset(); }

int BalaExplosivaComun::Init(Bicho* b, const float* p, PoligonoSuelo* pol, int32_t plant, uint8_t dummy,
                             int32_t enSuelo, int32_t dibujada, int32_t conParametro, int32_t parametro) {
    Para();
    cuenta = 0;
    if (!b || !p || !pol) return 1;
    float q[3] = {p[0], p[1], p[2]};
    // The height is taken from the floor polygon at the same x and y; the copy leaves the caller's
    // point unchanged.
    if (enSuelo) q[2] = pol->GetAlturaEn(q[0], q[1]);
    if (BalaExplosiva::Init(b, q, pol, plant, dummy, enSuelo, dibujada, conParametro, parametro)) return 1;
    // Drawn every time, so the effects' sequence does not depend on what is shown.
    const int32_t azar = AzarEfectos();
    // An undrawn projectile is complete without an effect: it still counts down and can hit.
    if (!dibujada) {
        plantilla = plant;
        return 0;
    }
    // The remainder selects the image, so a draw of 7 gives 1, "BalaExpl_2_1". If the burst cannot
    // be made, the launch is undone.
    if (CreaRafaga(azar % 3)) {
        Para();
        return 1;
    }
    plantilla = plant;
    return 0;
}

int BalaExplosivaComun::CreaRafaga(int32_t imagen) {
    efecto.reset();
    const int32_t escenario = GetEscenarioPoligono(poligono);
    GEEscena* escena = escenario >= 0 ? GetEscenaEscenario(escenario) : nullptr;
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    std::unique_ptr<GEEfectoSuelo> e(new (std::nothrow) GEEfectoSuelo());
    // The tests run left to right, so Crea is reached only with a scene, a library and an image
    // from 0 to 2. On failure the local pointer frees the new effect and efecto stays empty.
    if (!escena || !lib || !e || imagen < 0 || imagen > 2 ||
        e->Crea(escena, Vec3{pos[0], pos[1], pos[2]}, kTamanoRafagaBala, lib,
                lib->FindBitmap(kImagenesBalaExplosiva[imagen]), kImagenesRafagaBala, kModoRafagaBala,
                kVelocidadRafagaBala) != 0)
        return 1;
    efecto = std::move(e);
    imagenRafaga = imagen;
    return 0;
}

uint8_t BalaExplosivaComun::Para() {
    efecto.reset();
    return BalaExplosiva::Para();
}

void BalaExplosivaComun::Dispara(int32_t flag) {
    BalaExplosiva::Dispara(flag);
    explotando = 1;
    ocioso = 0;
    // explotando and ocioso are switched together, and loading rejects a projectile with neither
    // set.
    cuenta = kTicksVida;
}

void BalaExplosivaComun::Update() {
    BalaExplosiva::Update();
    if (!explotando) return;
    if (cuenta > 0) cuenta--;
    if (efecto) {
        efecto->Update();
        // The burst must lose its object and the countdown must run out before the explosion ends.
        // Without an effect, a count of 7 ends on the seventh update.
        if (efecto->objeto) return;
    }
    if (cuenta > 0) return;
    explotando = 0;
    ocioso = 1;
    efecto.reset();
}

int32_t BalaExplosivaComun::GetBandoTirador() const {
    const Bicho* t = GetTirador();
    // Once the shooter can no longer be found, the side comes from GetValor().
    return t ? t->bando : GetValor();
}

void BalaExplosivaComun::ImpactaBicho(Bicho* b) {
    if (!b || (b->flagsEstado & kNoImpactableBala)) return;
    const int32_t bando = GetBandoTirador();
    if (b->tipo == ComporEscondite::kTipo && !Escondite::HayOcupanteAjeno(b, bando)) return;
    if (b->tipo == ComporEsconditeFosa::kTipoFosa && !HayOcupanteDeOtroBando(b, bando)) return;
    // flagTipo marks a hit already delivered. Targets rejected above do not use it up, and since
    // it is saved, a reloaded projectile cannot hit twice.
    if (flagTipo) return;
    PlantillaOrden orden;
    orden.Set(plantilla);
    if (conValor) orden.SetParametro(valor);
    Bicho* t = GetTirador();
    MensajeImpacto m;
    m.tirador = modoDummy ? nullptr : t;
    m.dummyTirador = modoDummy && t ? t->dummy : nullptr;
    m.plantilla = &orden;
    // The message carries the shooter's position and polygon, falling back to the projectile's own
    // when there is no shooter.
    const float* origen = t ? t->pos : pos;
    for (int k = 0; k < 3; k++) m.pos[k] = origen[k];
    m.poligono = t ? t->poligono : poligono;
    // Set before the notice, so a hit triggered from inside the event finds it already spent.
    flagTipo = 1;
    // The message and its order are locals, so their pointers hold only during this call.
    b->NotifyEvento(kEventoImpactoBala, reinterpret_cast<intptr_t>(&m));
}

int BalaExplosivaComun::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        Para();
        plantilla = cuenta = 0;
    }
    if (BalaExplosiva::Serializa(grabar, s)) {
        Para();
        return 1;
    }
    if (!activo) return 0;
    s->SerializaInt32(grabar, plantilla);
    s->SerializaInt32(grabar, cuenta);
    // A loaded projectile must be able to end: running with a countdown of at most 7, or done.
    const bool valido = plantilla >= 0 && plantilla < kNumPlantillasBala && cuenta >= 0 && cuenta <= kTicksVida &&
                        (explotando || ocioso) && explotando <= 1 && ocioso <= 1;
    // The range test counts only on loading; a failure there leaves the projectile stopped and
    // cleared.
    if (s->HayError() || (!grabar && !valido)) {
        Para();
        Reset();
        plantilla = cuenta = 0;
        return 1;
    }
    return 0;
}

int BalaExplosivaComun::SerializaRafaga(int grabar, StreamGrabacion* s) {
    uint8_t hay = efecto && efecto->objeto ? 1 : 0;
    s->SerializaUint8(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar && hay > 1) {
        s->MarcaError("a projectile's burst: bad presence byte");
        return 1;
    }
    if (!hay) {
        if (!grabar) efecto.reset();
        return 0;
    }
    uint8_t imagen = uint8_t(imagenRafaga);
    float tiempo = efecto ? efecto->tiempo : 0.0f;
    s->SerializaUint8(grabar, imagen);
    s->SerializaFloat(grabar, tiempo);
    if (s->HayError() || grabar) return s->HayError() ? 1 : 0;
    // The activity and explosion marks must already be restored, and the finite test also rejects
    // NaN.
    if (!activo || !explotando || imagen > 2 || !std::isfinite(tiempo) || tiempo <= 0.0f ||
        tiempo > float(kImagenesRafagaBala)) {
        s->MarcaError("a projectile's burst out of range");
        return 1;
    }
    // Made again on the frame it stood on: one step from just before its time.
    if (CreaRafaga(imagen) == 0) {
        efecto->tiempo = tiempo + efecto->velocidad;
        efecto->Update();
    }
    // A burst that cannot be rebuilt is no error: the projectile goes on without it and the
    // countdown still ends it.
    return 0;
}

int SerializaRafagasMundo(int grabar, StreamGrabacion* s) {
    if (!s || !g_Mundo) return 1;
    ListaEnlazada<BalaExplosiva*>& lista = g_Mundo->proyectiles;
    int32_t n = lista.GetNumElementos();
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    // Bursts carry no identifier and are matched by list order, so the loaded list must have the
    // recorded length.
    if (!grabar && n != lista.GetNumElementos()) {
        s->MarcaError("the bursts' projectile count out of step");
        return 1;
    }
    for (IteradorLista<BalaExplosiva*> it(lista); !it.IsFin(); it.Next())
        if (it.Get()->SerializaRafaga(grabar, s) || s->HayError()) return 1;
    return 0;
}

bool BalaExplosivaTipo0::IsObjetivoValido(Bicho* b) {
    // The original side counts too: a creature now on side 1 whose original side is 0 is refused.
    return b && (b->bando == 1 || b->bando == 2) && b->bandoOriginal != 0;
}

bool BalaExplosivaTipo1::IsObjetivoValido(Bicho* b) { return b && (b->bando == 0 || b->bando == 2); }

bool BalaExplosivaTipo2::IsObjetivoValido(Bicho* b) { return b && b->bando == 1; }

// The caller owns the result and must call Init before use; an unknown kind or a failed allocation
// gives null.
BalaExplosiva* CreaBalaExplosivaTipo(int32_t tipo) {
    switch (tipo) {
        case 0: return new (std::nothrow) BalaExplosivaTipo0;
        case 1: return new (std::nothrow) BalaExplosivaTipo1;
        case 2: return new (std::nothrow) BalaExplosivaTipo2;
        default: return nullptr;
    }
}
