// The map's fixed particle emitters.
#include "Juego/ObjetosMundo/GestorParticulas.h"

#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

constexpr double kGradosABinario = 11930464.711111112; // 2^32 / 360
constexpr double kBinarioARadianes = 6.283185307179586 / 4294967296.0;
constexpr float kRadioEmisor = 300.0f;
constexpr float kAlturaEmisor = 5.0f;

// Degrees to a binary angle, wrapping at a full turn; a non-finite value gives 0.
uint32_t AnguloBinario(float grados) {
    if (!std::isfinite(grados)) return 0;
    // fmod keeps the value within one turn, so it fits in 64 bits, and the cast through a signed
    // integer lets negative angles wrap: -90 degrees gives about -2^30, which as unsigned is the
    // angle of 270 degrees.
    const double v = std::fmod(double(grados), 360.0) * kGradosABinario;
    return uint32_t(int64_t(v));
}

bool LeeTres(const NodoMsb* nodo, float (&p)[3]) {
    // The count is tested first, so p is left untouched when the node does not hold exactly three
    // elements.
    if (!nodo || nodo->GetNumElementos() != 3) return false;
    nodo->GetVector3(p[0], p[1], p[2]);
    return true;
}

} // namespace

// A bad emitter is reported and skipped, never failing the load: the result is 0 in every case.
int GestorParticulas::Load(const NodoMsb* seccion) {
    Libera();
    const int32_t n = seccion ? seccion->GetNumElementos() : 0;
    if (n <= 0) return 0;
    descripciones.resize(size_t(n));
    for (int32_t i = 0; i < n; i++) {
        const char* motivo = "";
        if (LoadDescripcion(seccion->GetElemento(i), descripciones[size_t(i)], motivo)) {
            // An empty hose list marks the description as skipped. Its slot is kept, so an
            // emitter's index stays its place in the mission list.
            descripciones[size_t(i)].mangueras.clear();
            std::fprintf(stderr, "kstv2: PARTICULAS emitter %d skipped: %s\n", int(i), motivo);
        }
    }
    CreaEmisores();
    return 0;
}

// Returns 1 on the first fault found, with motivo pointing to a string literal that nobody has to
// free. The description may then be partly filled, which is why Load clears its hoses.
int GestorParticulas::LoadDescripcion(const NodoMsb* nodo, Descripcion& d, const char*& motivo) {
    char esc[256] = {};
    if (!nodo || !nodo->FindTag("ESC")) return motivo = "no ESC", 1;
    nodo->GetCadenaTag("ESC", esc, int32_t(sizeof esc), "");
    d.escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    if (d.escenario < 0) return motivo = "ESC names no scenario", 1;
    if (!LeeTres(nodo->FindTag("POSVOL"), d.pos)) return motivo = "POSVOL is not three numbers", 1;
    d.angulo = AnguloBinario(nodo->GetFloatTag("ANGVOL", 0.0f));
    const NodoMsb* mangueras = nodo->FindTag("MANGUERAS");
    const int32_t numMangueras = mangueras ? mangueras->GetNumElementos() : 0;
    if (numMangueras <= 0) return motivo = "no MANGUERAS", 1;
    d.mangueras.resize(size_t(numMangueras));
    for (int32_t j = 0; j < numMangueras; j++) {
        const NodoMsb* m = mangueras->GetElemento(j);
        Manguera& h = d.mangueras[size_t(j)];
        if (!m || !LeeTres(m->FindTag("POS"), h.pos)) return motivo = "a hose's POS is not three numbers", 1;
        // The type used when the hose has no TIPO tag.
        h.tipo = CHAPOTEO_ESTELA_EMBARCACION;
        if (m->FindTag("TIPO")) {
            char nombre[64] = {};
            m->GetCadenaTag("TIPO", nombre, int32_t(sizeof nombre), "");
            h.tipo = GetTipoEmisorParticulas(nombre);
        }
        // ANGREL is relative to the emitter. The unsigned sum wraps at a full turn, so 270 + 180
        // degrees comes out as 90.
        const uint32_t a = AnguloBinario(m->GetFloatTag("ANGREL", 0.0f)) + d.angulo;
        const double r = double(a) * kBinarioARadianes;
        const float vel = m->GetFloatTag("VEL", 1.0f);
        // The speed is split along the combined angle: VEL 2 at 90 degrees gives about (0, 2),
        // with no vertical part.
        h.vel[0] = float(vel * std::cos(r));
        h.vel[1] = float(vel * std::sin(r));
        h.vel[2] = 0.0f;
    }
    return 0;
}

// Builds only from the stored descriptions, so Recrea can make the emitters again without the
// mission node. Existing emitters are released first.
void GestorParticulas::CreaEmisores() {
    SueltaEmisores();
    const size_t n = descripciones.size();
    if (n == 0) return;
    emisores.reset(new (std::nothrow) EmisorParticulas[n]);
    if (!emisores) {
        std::fprintf(stderr, "kstv2: no memory for the map's %d particle emitters\n", int(n));
        return;
    }
    // Counts the skipped slots too, to match the array and the descriptions.
    numEmisores = int32_t(n);
    for (size_t i = 0; i < n; i++) {
        const Descripcion& d = descripciones[i];
        if (d.mangueras.empty()) continue;
        EmisorParticulas& e = emisores[i];
        if (e.Init(d.escenario, d.pos, d.angulo, uint32_t(d.mangueras.size()), kRadioEmisor, kAlturaEmisor, true)) {
            e.Libera();
            std::fprintf(stderr, "kstv2: PARTICULAS emitter %d skipped: the emitter could not be made\n", int(i));
            continue;
        }
        for (size_t j = 0; j < d.mangueras.size(); j++)
            e.SetParticula(uint32_t(j), d.mangueras[j].tipo, d.mangueras[j].pos, d.mangueras[j].vel, 0, -1);
        // Set once at least one emitter has been made; otherwise Update returns at once.
        activo = 1;
    }
}

void GestorParticulas::Recrea() { CreaEmisores(); }

void GestorParticulas::Update() {
    if (!activo) return;
    for (int32_t i = 0; i < numEmisores; i++)
        if (emisores[size_t(i)].IsCreado()) emisores[size_t(i)].Update();
}

// Unlike SueltaEmisores, this also forgets the descriptions, so Recrea has nothing to build
// afterwards.
void GestorParticulas::Libera() {
    SueltaEmisores();
    descripciones.clear();
}

void GestorParticulas::SueltaEmisores() {
    // Each emitter is released before the array that holds it goes. Zeroing the count then keeps
    // the other loops and GetEmisor off the missing array.
    if (emisores)
        for (int32_t i = 0; i < numEmisores; i++) emisores[size_t(i)].Libera();
    emisores.reset();
    numEmisores = 0;
    activo = 0;
}

// The slot returned may belong to a skipped emitter; only an index out of range gives null.
const EmisorParticulas* GestorParticulas::GetEmisor(int32_t i) const {
    return i >= 0 && i < numEmisores ? &emisores[size_t(i)] : nullptr;
}

// Reading does not create emitters: it restores state into those already built, so the same
// descriptions must be loaded first. The count and each made byte are compared with the present
// ones, and a mismatch marks the stream as failed.
int GestorParticulas::SerializaEstado(int grabar, StreamGrabacion* s) {
    int32_t n = numEmisores;
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar && n != numEmisores) {
        s->MarcaError("particle emitter count out of step");
        return 1;
    }
    for (int32_t i = 0; i < n && !s->HayError(); i++) {
        EmisorParticulas& e = emisores[size_t(i)];
        uint8_t creado = e.IsCreado() ? 1 : 0;
        s->SerializaUint8(grabar, creado);
        if (s->HayError()) return 1;
        if (!grabar && creado != (e.IsCreado() ? 1 : 0)) {
            s->MarcaError("a saved particle emitter is not made");
            return 1;
        }
        // A slot that was not made has just its zero byte in the save.
        if (creado && e.SerializaEstado(grabar, s)) return 1;
    }
    return s->HayError() ? 1 : 0;
}
