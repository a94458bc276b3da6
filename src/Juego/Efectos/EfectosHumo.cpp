// Smoke decorative objects: building the effect, the emission and drift steps and the saved blocks.
#include "Juego/Efectos/EfectosHumo.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <new>

namespace {

// The jitter's own generator: the game's generator must not be drawn by what only shows.
uint32_t g_SemillaJitter = 1;
// A linear congruential step in wrapping unsigned arithmetic, returning bits 16 to 30, so 0 to
// 32767. From the seed 1 the first value is 16838. The smokes share one seed, so a puff's jitter
// depends on the order in which they are built.
int32_t AzarJitter() {
    g_SemillaJitter = g_SemillaJitter * 1103515245u + 12345u;
    return int32_t((g_SemillaJitter >> 16) & 0x7FFFu);
}

void SerializaVec3(int grabar, Vec3& v, StreamGrabacion* s) {
    s->SerializaFloat(grabar, v.x);
    s->SerializaFloat(grabar, v.y);
    s->SerializaFloat(grabar, v.z);
}

// A byte followed by three zero padding bytes.
void SerializaByteRelleno(int grabar, uint8_t& b, StreamGrabacion* s) {
    uint8_t w[4] = {b, 0, 0, 0};
    s->Serializa(grabar, w, 4);
    if (!grabar) b = w[0] ? 1 : 0;
}

constexpr int32_t kBytesParticula = 106;

// The particle's state field by field, zero-padded to 106 bytes.
void SerializaParticula(int grabar, GEParticulaMovil& q, StreamGrabacion* s) {
    SerializaVec3(grabar, q.velocidad, s);
    SerializaVec3(grabar, q.posicion, s);
    // The screen points are the views' projections of the last drawn frame: saved as zeros, so that
    // a run saves the same drawn or not; the next drawing projects them again.
    for (Vec2& p : q.pantalla) {
        float x = grabar ? 0.0f : p.x, y = grabar ? 0.0f : p.y;
        s->SerializaFloat(grabar, x);
        s->SerializaFloat(grabar, y);
        if (!grabar) p.x = x, p.y = y;
    }
    s->SerializaUint16(grabar, q.vida);
    s->SerializaInt32(grabar, q.color);
    s->SerializaUint8(grabar, q.alfa);
    s->SerializaUint16(grabar, q.flags);
    s->SerializaFloat(grabar, q.tam);
    s->SerializaInt16(grabar, q.sprite);
    // Two vectors take 24 bytes, each view slot 8, and the fields after them 2 + 4 + 1 + 2 + 4 + 2
    // = 15. Eight view slots still fit, with 3 bytes of padding; nine would stop the build. A
    // field added above must be counted here.
    constexpr int32_t usados = 24 + 8 * NUM_HUECOS_VISTA + 15;
    static_assert(usados <= kBytesParticula);
    uint8_t relleno[kBytesParticula - usados] = {};
    s->Serializa(grabar, relleno, int32_t(sizeof relleno));
}

void SerializaPlano(int grabar, GEPlanoParticula& p, StreamGrabacion* s) {
    s->SerializaFloat(grabar, p.a);
    s->SerializaFloat(grabar, p.b);
    s->SerializaFloat(grabar, p.c);
    s->SerializaFloat(grabar, p.d);
    s->SerializaInt32(grabar, p.flags);
    s->SerializaFloat(grabar, p.restitucion);
}

} // namespace

CuerpoHumo::CuerpoHumo() = default;
CuerpoHumo::~CuerpoHumo() { Libera(); }

float RitmoHumo(uint32_t total, int32_t duracion) { return duracion != 0 ? float(total) / float(duracion) : 0.0f; }

int CuerpoHumo::Crea(int32_t escenario, const Vec3& pos, int32_t n, int32_t pausa, const char* sprite, int32_t vida,
                     bool flag10, int32_t lista, float radio, float altura) {
    Libera();
    if (n < 0 || n > kMaxParticulasHumo || vida < 0 || !GetEscenaEscenario(escenario)) return 1;
    GEBitmap* imagen = nullptr;
    if (sprite) {
        imagen = GetLibreriaEfectos() ? GetLibreriaEfectos()->GetBitmap(sprite) : nullptr;
        if (!imagen) return 1;
    }
    efecto.reset(new (std::nothrow) GEHumo());
    // The life is passed in 16 bits, so it is clamped: 70000 becomes 65535 rather than wrapping to
    // 4464. The first channel must hold exactly n particles, or the effect is dropped.
    if (!efecto || efecto->Init(uint32_t(n), pausa, imagen, uint16_t(vida > 0xFFFF ? 0xFFFF : vida)) ||
        efecto->numCanales < 1 || efecto->canales[0].numParticulas != uint32_t(n)) {
        Libera();
        return 1;
    }
    efecto->SetPosicion(pos.x, pos.y, pos.z);
    if (flag10)
        efecto->flags |= GEObjetoMultiCanal::FLAG_MODO_HUMO;
    else
        efecto->flags &= ~GEObjetoMultiCanal::FLAG_MODO_HUMO;
    if (objeto.Crea(escenario, lista, efecto.get(), radio, altura, pos)) {
        Libera();
        return 1;
    }
    return 0;
}

void CuerpoHumo::Libera() {
    // The scene object's part points at the effect: it goes first.
    objeto.Quita();
    efecto.reset();
    // The puffs point into the effect's particles and mean nothing once it is gone.
    puffs.clear();
}

void CuerpoHumo::CreaPuffs(float escala) {
    puffs.clear();
    if (!efecto) return;
    for (uint32_t c = 0; c < efecto->numCanales; c++) {
        GECanal& canal = efecto->canales[c];
        for (uint32_t i = 0; i < canal.numParticulas; i++) {
            PuffHumo p;
            p.particula = &canal.particulas[i];
            // The remainder 0 to 4 is shifted to -2 to 2: a draw of 16838 leaves 3, so 1 times
            // escala. Y is drawn before X, and swapping the lines would change the jitters.
            p.jitterY = float(AzarJitter() % 5 - 2) * escala;
            p.jitterX = float(AzarJitter() % 5 - 2) * escala;
            puffs.push_back(p);
        }
    }
}

void CuerpoHumo::AplicaDeriva(const Vec3& deriva) {
    // Replaces the velocity outright, so the jitter does not pile up from tick to tick. The
    // drift's z is not used here; sube sets the rise. A drift x of 0.5 with a jitterX of -0.2
    // gives 0.3.
    for (PuffHumo& p : puffs) p.particula->velocidad = Vec3{deriva.x + p.jitterX, deriva.y + p.jitterY, p.sube};
}

void CuerpoHumo::Emite(float& acumulador, float ritmo) {
    // The whole part is emitted and the rate is added afterwards, so an empty accumulator emits
    // nothing on its first tick. At a rate of 2.5 the ticks give 0, 2, 3, 2, 3, with the
    // accumulator going between 2.5 and 3.
    float f = std::floor(acumulador);
    int32_t n = f >= 0.0f && f < 1.0e6f ? int32_t(f) : 0;
    if (efecto && efecto->numCanales > 0 && efecto->canales[0].descriptor) efecto->canales[0].descriptor->porTick = n;
    acumulador = acumulador + ritmo - float(n);
    if (!std::isfinite(acumulador)) acumulador = 0.0f;
}

// The number of puffs is not written here: a load must already have rebuilt as many as were saved,
// which the callers check against numPuffs, or the records would be read out of step.
int CuerpoHumo::SerializaPuffs(int grabar, StreamGrabacion* s) {
    for (PuffHumo& p : puffs) {
        GEParticulaMovil& q = *p.particula;
        // The pointer is not part of the saved record, so a loaded particle is tied to this
        // effect's own parameters.
        if (!grabar) q.parametros = &efecto->descriptor.p;
        SerializaParticula(grabar, q, s);
        uint32_t conPlano = grabar && q.plano ? 1 : 0;
        s->SerializaUint32(grabar, conPlano);
        if (s->HayError()) return 1;
        if (!grabar) {
            // Any plane the rebuilt particle has goes first, so a particle saved without one ends
            // without one.
            q.plano.reset();
            if (conPlano) {
                q.plano.reset(new (std::nothrow) GEPlanoParticula());
                if (!q.plano) return 1;
            }
        }
        if (q.plano) SerializaPlano(grabar, *q.plano, s);
        if (s->HayError()) return 1;
    }
    return 0;
}

bool CuerpoHumo::IsAcabado() const { return !efecto || efecto->IsAcabado(); }

// AnimadorHumo

void AnimadorHumo::Para() {
    if (activo) cuerpo.Libera();
    activo = 0;
}

int AnimadorHumo::Arranca() {
    // Set before the build, because Para releases the body only while activo is set, and a failed
    // build goes through Para.
    activo = 1;
    if (Construye()) {
        Para();
        return 1;
    }
    return 0;
}

int AnimadorHumo::SerializaCabecera(int grabar, StreamGrabacion* s) {
    // Released before the rest is read: the callers return at once when activo is 0, so the old
    // body would otherwise outlive the load of an inactive smoke.
    if (!grabar) cuerpo.Libera();
    if (AnimadorEscenario::Serializa(grabar, s)) return 1;
    if (activo) s->SerializaInt32(grabar, escenario);
    return 0;
}

// HUMO

int HUMO::Lanza(int32_t esc, const float (&p)[3], int32_t v1, int32_t v2, int32_t f, int32_t c, const float* d) {
    Para();
    escenario = esc;
    pos = Vec3{p[0], p[1], p[2]};
    valor1 = v1;
    valor2 = v2;
    flag = f;
    cuenta = c;
    parado = 0;
    derivaOn = d != nullptr;
    deriva = d ? Vec3{d[0], d[1], d[2]} : Vec3{};
    return Arranca();
}

int HUMO::Construye() {
    if (cuerpo.Crea(escenario, pos, valor1, valor2, nullptr, 150, flag != 0, 0, 40.0f, 40.0f)) return 1;
    // A load can bring back a smoke that has stopped but still has particles to show; a launch
    // clears parado beforehand.
    if (parado)
        cuerpo.efecto->Para();
    else
        cuerpo.efecto->Arranca();
    cuerpo.CreaPuffs(1.0f / 6.0f);
    numPuffs = uint32_t(cuerpo.puffs.size());
    return 0;
}

void HUMO::Update() {
    if (!cuerpo.efecto) return;
    if (!parado) {
        // With a count of 3 the first three ticks count down and the fourth stops the effect. A
        // count of 0 or less stops it on the first.
        if (cuenta > 0) {
            cuenta--;
        } else {
            cuerpo.efecto->Para();
            parado = 1;
        }
    }
    if (derivaOn) {
        // pos climbs by 1 a tick and takes in none of the drift, which is added only for the scene
        // object. The drift loses 12 percent a tick, 1 becoming 0.88 and then 0.7744, so that
        // offset fades away.
        pos.z += 1.0f;
        cuerpo.objeto.SetPosicion(Vec3{pos.x + deriva.x, pos.y + deriva.y, pos.z + deriva.z});
        cuerpo.AplicaDeriva(deriva);
        deriva = Vec3{deriva.x * 0.88f, deriva.y * 0.88f, deriva.z * 0.88f};
    }
    cuerpo.efecto->Avanza();
}

int HUMO::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaCabecera(grabar, s)) return 1;
    if (!activo) return 0;
    SerializaByteRelleno(grabar, parado, s);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, valor1);
    s->SerializaUint32(grabar, numPuffs);
    s->SerializaInt32(grabar, valor2);
    s->SerializaInt32(grabar, flag);
    SerializaVec3(grabar, pos, s);
    SerializaByteRelleno(grabar, derivaOn, s);
    SerializaVec3(grabar, deriva, s);
    bool mal = s->HayError();
    if (!mal && !grabar) {
        // Construye overwrites numPuffs with the count it made, so the saved one is kept for the
        // comparison.
        uint32_t guardados = numPuffs;
        mal = Construye() != 0 || numPuffs != guardados;
    }
    if (mal || cuerpo.SerializaPuffs(grabar, s)) {
        Para();
        return 1;
    }
    return 0;
}

// HUMO_BOTE

int HUMO_BOTE::Lanza(int32_t esc, const float (&p)[3], uint32_t t, int32_t v2, bool osc, int32_t dur, int32_t c,
                     const float* d, bool l1) {
    Para();
    escenario = esc;
    pos = Vec3{p[0], p[1], p[2]};
    total = t;
    valor2 = v2;
    oscuro = osc;
    duracion = dur;
    cuenta = c;
    lista1 = l1;
    acabado = 0;
    acumulador = 0.0f;
    ritmo = RitmoHumo(total, duracion);
    derivaOn = d != nullptr;
    deriva = d ? Vec3{d[0], d[1], d[2]} : Vec3{};
    return Arranca();
}

int HUMO_BOTE::Construye() {
    // The limit is tested while total is still unsigned, before the conversion to int32_t.
    // duracion serves as the particles' life here and as the divisor of the rate in Lanza.
    if (total > uint32_t(kMaxParticulasHumo) ||
        cuerpo.Crea(escenario, pos, int32_t(total), valor2, oscuro ? "SmokeSub" : "SmokeAdd", duracion, oscuro != 0,
                    lista1 ? 1 : 0, 30.0f, 60.0f))
        return 1;
    cuerpo.efecto->Arranca();
    cuerpo.CreaPuffs(0.1f);
    numPuffs = uint32_t(cuerpo.puffs.size());
    return 0;
}

void HUMO_BOTE::Update() {
    if (acabado || !cuerpo.efecto) return;
    if (cuenta > 0)
        cuenta--;
    else
        cuerpo.efecto->Para();
    if (derivaOn) {
        // Unlike in HUMO, the drift is added into pos, so the distance travelled is kept as the
        // drift fades by 2.5 percent a tick.
        pos = Vec3{pos.x + deriva.x, pos.y + deriva.y, pos.z + deriva.z};
        cuerpo.objeto.SetPosicion(Vec3{pos.x + deriva.x, pos.y + deriva.y, pos.z + deriva.z});
        cuerpo.AplicaDeriva(deriva);
        deriva = Vec3{deriva.x * 0.975f, deriva.y * 0.975f, deriva.z * 0.975f};
    }
    // Sets how many particles the first channel emits per tick, so it comes before the step that
    // uses it.
    cuerpo.Emite(acumulador, ritmo);
    cuerpo.efecto->Avanza();
    if (cuerpo.efecto->IsAcabado()) acabado = 1;
}

int HUMO_BOTE::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaCabecera(grabar, s)) return 1;
    if (!activo) return 0;
    SerializaByteRelleno(grabar, acabado, s);
    s->SerializaInt32(grabar, duracion);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaUint32(grabar, total);
    s->SerializaUint32(grabar, numPuffs);
    s->SerializaInt32(grabar, valor2);
    uint8_t banderas[4] = {oscuro, lista1, 0, 0};
    s->Serializa(grabar, banderas, 4);
    oscuro = banderas[0] ? 1 : 0;
    lista1 = banderas[1] ? 1 : 0;
    SerializaVec3(grabar, pos, s);
    s->SerializaFloat(grabar, acumulador);
    s->SerializaFloat(grabar, ritmo);
    SerializaByteRelleno(grabar, derivaOn, s);
    SerializaVec3(grabar, deriva, s);
    bool mal = s->HayError();
    // A finished stream has nothing left to show or save.
    if (!mal && !acabado) {
        if (!grabar) {
            uint32_t guardados = numPuffs;
            mal = Construye() != 0 || numPuffs != guardados;
        }
        mal = mal || cuerpo.SerializaPuffs(grabar, s);
    }
    if (mal) {
        Para();
        return 1;
    }
    return 0;
}

// HUMO_GAS

int HUMO_GAS::Lanza(int32_t esc, const float (&p)[3], uint32_t t, int32_t f, int32_t dur, int32_t c) {
    Para();
    escenario = esc;
    pos = Vec3{p[0], p[1], p[2]};
    total = t;
    flag = f;
    duracion = dur;
    cuenta = c;
    parado = 0;
    reservado = 0;
    acumulador = 0.0f;
    ritmo = RitmoHumo(total, duracion);
    return Arranca();
}

int HUMO_GAS::Construye() {
    if (parado || total > uint32_t(kMaxParticulasHumo)) return 1;
    if (cuerpo.Crea(escenario, pos, int32_t(total), 0, "SmokeAdd", duracion, flag != 0, 0, 50.0f, 60.0f)) return 1;
    cuerpo.efecto->Arranca();
    // These values are not in the block Serializa writes, so each build sets them again. No puff
    // table is made: the cloud has no drift, and its particles are saved by SerializaNube.
    GEDescriptorParticulas& d = cuerpo.efecto->descriptor;
    d.p.amortiguacion = Vec3{1.0f, 1.0f, 0.91f};
    d.dispersion = Vec3{2.4f, 2.4f, 0.0f};
    d.velocidad = Vec3{0.0f, 0.0f, 9.0f};
    d.radioDisco = 13;
    return 0;
}

void HUMO_GAS::Update() {
    if (!cuerpo.efecto) return;
    if (!parado) {
        if (cuenta <= 0) {
            // The tick that finds the count at 0 stops the effect and still runs Emite; later
            // ticks only step what is left.
            cuerpo.efecto->Para();
            parado = 1;
        } else {
            cuenta--;
        }
        cuerpo.Emite(acumulador, ritmo);
    }
    cuerpo.efecto->Avanza();
}

int HUMO_GAS::Serializa(int grabar, StreamGrabacion* s) {
    if (SerializaCabecera(grabar, s)) return 1;
    if (!activo) return 0;
    SerializaByteRelleno(grabar, parado, s);
    s->SerializaInt32(grabar, duracion);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaUint32(grabar, total);
    int32_t sinUso = 0;
    s->SerializaInt32(grabar, sinUso);
    s->SerializaInt32(grabar, flag);
    SerializaVec3(grabar, pos, s);
    s->SerializaFloat(grabar, acumulador);
    s->SerializaFloat(grabar, ritmo);
    if (s->HayError()) {
        Para();
        return 1;
    }
    // A stopped cloud is not rebuilt: it stays without effect and is finished at once.
    if (!grabar && !parado && Construye()) {
        Para();
        return 1;
    }
    return 0;
}

int HUMO_GAS::SerializaNube(int grabar, StreamGrabacion* s) {
    uint8_t hay = activo && cuerpo.efecto ? 1 : 0;
    s->SerializaUint8(grabar, hay);
    if (s->HayError() || hay > 1) return 1;
    if (!grabar) {
        if (!hay) {
            // No smoke was saved, so a cloud that Serializa has just built is released and counts
            // as finished.
            cuerpo.Libera();
            return 0;
        }
        if (!activo) return 1;
        if (!cuerpo.efecto) {
            // A cloud stopped before the save may still have smoke to show. Construye refuses a
            // stopped cloud, so parado is 0 during the build and is put back before the result is
            // tested.
            const uint8_t p = parado;
            parado = 0;
            const int r = Construye();
            parado = p;
            if (r) return 1;
        }
    }
    return hay ? cuerpo.efecto->SerializaEstado(grabar, s) : 0;
}
