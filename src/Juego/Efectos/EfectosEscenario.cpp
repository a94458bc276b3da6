// Flame, shower and harpoon decorative objects: building, the per-tick step and the saved forms.
#include "Juego/Efectos/EfectosEscenario.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <climits>
#include <cmath>
#include <new>

namespace {

// The flame's counts come from callers and saves: more than this is refused.
constexpr int32_t kMaxValorFuego = 4096;

// The reference lets one call serve both ways: a save writes v, a load fills it. The order x, y, z
// is part of the saved layout.
void SerializaVec3(int grabar, Vec3& v, StreamGrabacion* s) {
    s->SerializaFloat(grabar, v.x);
    s->SerializaFloat(grabar, v.y);
    s->SerializaFloat(grabar, v.z);
}

Vec3 Suma(const Vec3& a, const Vec3& b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

} // namespace

// FUEGO

FUEGO::FUEGO() = default;
FUEGO::~FUEGO() { Libera(); }

// Stores the launch values first, because Construye reads them from the fields, as it also does
// after a load. A failed build leaves the object inactive, with nothing in the scene.
int FUEGO::Lanza(int32_t esc, const float (&p)[3], int32_t c, int32_t v1, int32_t v2, const float (&v)[3]) {
    Para();
    escenario = esc;
    pos = Vec3{p[0], p[1], p[2]};
    cuenta = c;
    valor1 = v1;
    valor2 = v2;
    velocidad = Vec3{v[0], v[1], v[2]};
    activo = 1;
    if (Construye()) {
        Para();
        return 1;
    }
    return 0;
}

int FUEGO::Construye() {
    Libera();
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    GEBitmap* imagen = lib ? lib->GetBitmap("Lanzallamas01") : nullptr;
    // Both counts are tested here, after a launch and after a load alike, so valor2 cannot be
    // negative when it is cast to unsigned below: 0 and 4096 pass, -1 and 4097 fail.
    if (!imagen || valor1 < 0 || valor1 > kMaxValorFuego || valor2 < 0 || valor2 > kMaxValorFuego) return 1;
    efecto.reset(new (std::nothrow) GEEfectoSprites());
    if (!efecto || efecto->Init(&imagen, 1, pos, velocidad, valor1, uint32_t(valor2))) {
        Libera();
        return 1;
    }
    efecto->Arranca();
    if (objeto.Crea(escenario, 0, efecto.get(), 10.0f, 30.0f, pos)) {
        Libera();
        return 1;
    }
    return 0;
}

// The scene object was made with a bare pointer to the effect, so it is taken out before the
// effect is destroyed. Swapping the two would leave it pointing at a dead effect.
void FUEGO::Libera() {
    objeto.Quita();
    efecto.reset();
}

void FUEGO::Para() {
    Libera();
    activo = 0;
}

void FUEGO::Update() {
    if (!efecto) return;
    // A positive count runs down to 0: launched with 3, the flame is stopped by the third tick. A
    // negative one moves away from 0, so that flame is not stopped from here; the INT32_MIN test
    // keeps the decrement from overflowing.
    if (cuenta != 0 && cuenta != INT32_MIN) cuenta--;
    if (cuenta == 0) efecto->Para();
    efecto->Avanza();
}

bool FUEGO::HaTerminado() { return !efecto || efecto->IsAcabado(); }

int FUEGO::Serializa(int grabar, StreamGrabacion* s) {
    // A load drops the old flame before anything is read, so the early return for an inactive save
    // leaves none behind.
    if (!grabar) Libera();
    if (AnimadorEscenario::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, valor1);
    s->SerializaInt32(grabar, valor2);
    s->SerializaInt32(grabar, cuenta);
    SerializaVec3(grabar, velocidad, s);
    SerializaVec3(grabar, pos, s);
    // The stream is checked before the build, so Construye never works from the values of a failed
    // read.
    if (s->HayError() || (!grabar && Construye())) {
        Para();
        return 1;
    }
    // The flames as the ticks left them, so a loaded game draws and steps the same ones.
    if (!efecto || efecto->SerializaEstado(grabar, s) || s->HayError()) {
        if (!grabar) Para();
        return 1;
    }
    return 0;
}

// DUCHA

DUCHA::DUCHA() = default;
// Defined here, where EmisorParticulas is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
DUCHA::~DUCHA() = default;

int DUCHA::Load(const NodoMsb* nodo) {
    Para();
    if (!nodo) return 1;
    float p[3] = {};
    nodo->GetVector3Tag("POS", p[0], p[1], p[2], 0, 0, 0);
    char nombre[64] = {};
    nodo->GetCadenaTag("ESC", nombre, int32_t(sizeof nombre), "");
    return Lanza(g_Mundo ? g_Mundo->FindIndiceEscenario(nombre) : -1, p);
}

int DUCHA::Lanza(int32_t esc, const float (&p)[3]) {
    Para();
    escenario = esc;
    pos = Vec3{p[0], p[1], p[2]};
    activo = 1;
    if (Construye()) {
        Para();
        return 1;
    }
    return 0;
}

int DUCHA::Construye() {
    emisor.reset(new (std::nothrow) EmisorParticulas());
    const float bajo[3] = {pos.x, pos.y, pos.z - 50.0f};
    if (!emisor || emisor->Init(escenario, bajo, 0, 1, 20.0f, 50.0f, false)) {
        emisor.reset();
        return 1;
    }
    const float en[3] = {pos.x, pos.y, pos.z};
    const float vel[3] = {0.0f, 0.0f, 0.3f};
    emisor->SetParticula(0, CHAPOTEO_DUCHA, en, vel, 0, -1);
    return 0;
}

void DUCHA::Para() {
    emisor.reset();
    activo = 0;
}

void DUCHA::Update() {
    // The range test comes before the lookup, because escenario can be -1 or come from a save.
    // While the scenario is not shown the emitter is not stepped.
    if (emisor && escenario >= 0 && g_Mundo && size_t(escenario) < g_Mundo->escenariosMostrados.size() &&
        g_Mundo->escenariosMostrados[size_t(escenario)])
        emisor->Update();
}

int DUCHA::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) emisor.reset();
    if (AnimadorEscenario::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    s->SerializaInt32(grabar, escenario);
    SerializaVec3(grabar, pos, s);
    if (s->HayError() || (!grabar && Construye())) {
        Para();
        return 1;
    }
    return 0;
}

// ARPON

int32_t GetFinLineaArpon(float distancia) {
    // Written as a negated comparison so that NaN also gives 0. A length of 100 gives 100 / 25 - 1
    // = 3, 60 gives 2 - 1 = 1, and 25 gives 0.
    if (!(distancia >= ARPON::kAvance)) return 0;
    float ticks = distancia / ARPON::kAvance;
    // The cap keeps the float in the range where the conversion to int32_t is defined.
    return ticks < 1.0e9f ? int32_t(ticks) - 1 : 1000000000;
}

ARPON::ARPON() = default;
ARPON::~ARPON() { RefSegura::Reset(&tirador); }

Bicho* ARPON::GetTirador() const { return GetObjetivo<Bicho>(tirador); }

int ARPON::Lanza(Bicho* b, const float (&d)[3]) {
    Para();
    RefSegura::Set(&tirador, b);
    destino = Vec3{d[0], d[1], d[2]};
    activo = 1;
    if (Construye()) {
        Para();
        return 1;
    }
    return 0;
}

int ARPON::Construye() {
    emisor.reset();
    Bicho* b = GetTirador();
    if (!b) return 1;
    float inicio[3] = {};
    // What the animator gives is added to the entity's position; without an animator the line
    // starts at that position itself.
    if (b->animador) b->animador->GetPosHuesoMundo("ARPON", nullptr, inicio);
    for (int k = 0; k < 3; k++) inicio[k] += b->pos[k];
    Vec3 v{destino.x - inicio[0], destino.y - inicio[1], destino.z - inicio[2]};
    float largo = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A target at the start gives no direction to scale and no line to show.
    if (!(largo > 0.0f) || !std::isfinite(largo)) return 1;
    emisor.reset(new (std::nothrow) EmisorParticulas());
    if (!emisor || emisor->Init(b->escenario, inicio, b->angulo, 8, -1.0f, -1.0f, false)) {
        emisor.reset();
        return 1;
    }
    if (GEVolumenObjeto* vol = emisor->GetVolumen()) {
        if (vol->SetPoligono(4, nullptr) == 0) {
            vol->vertices[0] = Vec2{0.0f, -3.0f};
            vol->vertices[1] = Vec2{0.0f, 3.0f};
            vol->vertices[2] = Vec2{largo, 3.0f};
            vol->vertices[3] = Vec2{largo, -3.0f};
        }
        vol->SetAltura(50.0f);
    }
    float escala = kAvance / largo;
    direccion = Vec3{v.x * escala, v.y * escala, v.z * escala};
    paso = Vec3{direccion.x / 8.0f, direccion.y / 8.0f, direccion.z / 8.0f};
    cabeza = Vec3{inicio[0], inicio[1], inicio[2]};
    const int32_t fin = GetFinLineaArpon(largo);
    const float vel[3] = {paso.x, paso.y, paso.z};
    for (uint32_t i = 0; i < 8; i++) {
        const float en[3] = {cabeza.x, cabeza.y, cabeza.z};
        emisor->SetParticula(i, BUBBLES_ARPON, en, vel, 0, fin);
        emisor->SetValorParticula(i, 1);
        // Spreads the eight bubbles one paso apart and leaves cabeza 25 units further on, where
        // the first Update continues.
        cabeza = Suma(cabeza, paso);
    }
    return 0;
}

void ARPON::Para() {
    emisor.reset();
    activo = 0;
}

void ARPON::Update() {
    if (!emisor) return;
    // The emitter steps first, so the first tick after a launch uses the points Construye set;
    // then the eight points move on by 25 units for the next one.
    emisor->Update();
    for (uint32_t i = 0; i < 8; i++) {
        emisor->SetPosParticula(i, cabeza.x, cabeza.y, cabeza.z);
        cabeza = Suma(cabeza, paso);
    }
}

bool ARPON::HaTerminado() { return !emisor || emisor->IsAcabado(); }

int ARPON::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        emisor.reset();
        RefSegura::Reset(&tirador);
    }
    if (AnimadorEscenario::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    Bicho* b = GetTirador();
    if (SerializaRefBicho(grabar, b, s)) {
        Para();
        return 1;
    }
    if (!grabar) RefSegura::Set(&tirador, b);
    SerializaVec3(grabar, destino, s);
    SerializaVec3(grabar, cabeza, s);
    SerializaVec3(grabar, direccion, s);
    SerializaVec3(grabar, paso, s);
    // Construye overwrites these three from the shooter's present place, so the loaded values are
    // set aside first.
    const Vec3 cabezaGuardada = cabeza, direccionGuardada = direccion, pasoGuardado = paso;
    if (s->HayError() || (!grabar && Construye())) {
        Para();
        return 1;
    }
    // The line goes on from where the saved one had come to, along the saved line: the shooter's
    // harpoon point has moved since the shot.
    if (!grabar) {
        cabeza = cabezaGuardada;
        direccion = direccionGuardada;
        paso = pasoGuardado;
    }
    return 0;
}

int ARPON::SerializaBurbujas(int grabar, StreamGrabacion* s) {
    uint8_t hay = activo && emisor ? 1 : 0;
    s->SerializaUint8(grabar, hay);
    if (s->HayError() || hay > 1) return 1;
    // A load needs Serializa to have run first: the byte must agree with whether an emitter was
    // rebuilt, or there would be state with no emitter to take it, or the reverse.
    if (!grabar && hay != (activo && emisor ? 1 : 0)) return 1;
    return hay ? emisor->SerializaEstado(grabar, s) : 0;
}
