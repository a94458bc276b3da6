// The game layer's sound and noise functions.
#include "Juego/Sonidos/SonidosJuego.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "utils/ClaveCuatro.h"

// Lets game code make sounds and noises without holding the world's managers, which are looked up
// through the current world at the time of the call. Without a world, plays give 0 and stops do
// nothing. The shorter forms fill in category 0 or scenario -1 and pass through the fuller ones.
// The paired functions tie a noise to its sound, with the noise deciding whether the sound is
// touched. Mission preparation preloads a fixed list and raises this flag only when the whole list
// succeeded.
uint8_t sonidosMisionPreparados = 0;
int32_t dificultadMision = 1;

namespace {

// Asked again on each use instead of being kept, so no pointer outlives its world; the result is
// null without one and callers must test it.
GestorRuidos* Ruidos() { return g_Mundo ? g_Mundo->GetGestorRuidos() : nullptr; }
GestorSndFis* Snd() { return g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr; }

const int32_t kPrecargasMision[] = {ClaveCuatro("PIST"), ClaveCuatro("PING"), ClaveCuatro("DMEL"), ClaveCuatro("DMET"),
                                    ClaveCuatro("DTNK"), ClaveCuatro("EXB2"), ClaveCuatro("DRFL"), ClaveCuatro("DRFS"),
                                    ClaveCuatro("EXGR"), ClaveCuatro("ARPN"), ClaveCuatro("DMEP"), ClaveCuatro("RS2E"),
                                    ClaveCuatro("PIS2"), ClaveCuatro("ROSA")};

Vec3 V(const float p[3]) { return Vec3{p[0], p[1], p[2]}; }

} // namespace

bool AddRuido(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente) {
    GestorRuidos* g = Ruidos();
    return g && g->AddRuido(clave, pos, poligono, fuente);
}

Ruido* AddRuidoContinuo(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente) {
    GestorRuidos* g = Ruidos();
    return g ? g->AddRuidoContinuo(clave, pos, poligono, fuente) : nullptr;
}

// A null noise is accepted and answers false, the same as having no world.
bool QuitaRuidoContinuo(Ruido* r) {
    GestorRuidos* g = Ruidos();
    return r && g && g->QuitaRuido(r);
}

float GetRadioRuido(int32_t clave) { return GestorRuidos::GetRadioRuidoTipo(clave); }

int32_t PlaySonidoCategoria(int32_t clave, int32_t categoria, float volumen, float pan) {
    GestorSndFis* s = Snd();
    return s ? s->PlaySonido(clave, -1, volumen, pan, categoria) : 0;
}

int32_t PlaySonidoEscenario(int32_t clave, int32_t escenario, int32_t categoria, float volumen, float pan) {
    GestorSndFis* s = Snd();
    // The manager takes the category last, while these functions take it before volume and pan. A
    // mix-up would still compile, because integers and floats convert silently.
    return s ? s->PlaySonido(clave, escenario, volumen, pan, categoria) : 0;
}

int32_t PlaySonidoEnPosCategoria(int32_t clave, const Vec3& p, int32_t escenario, int32_t categoria, const char* nombre,
                                 float volumen) {
    GestorSndFis* s = Snd();
    return s ? s->PlaySonidoEnPos(clave, p, escenario, volumen, categoria, nombre) : 0;
}

void StopCanalSonido(int32_t handle) { StopCanal(handle); }

int32_t PlaySonidoLoopEscenario(int32_t clave, int32_t escenario, int32_t categoria, float volumen, float pan) {
    GestorSndFis* s = Snd();
    return s ? s->PlaySonidoLoop(clave, escenario, volumen, pan, categoria) : 0;
}

int32_t PlaySonidoLoopEnPosEnte(int32_t clave, const Vec3* p, int32_t n, int32_t escenario, int32_t categoria,
                                float volumen) {
    GestorSndFis* s = Snd();
    return s ? s->PlaySonidoLoopEnPosiciones(clave, p, n, escenario, volumen, categoria) : 0;
}

void StopSonidoLoop(int32_t id) {
    if (GestorSndFis* s = Snd()) s->StopSonidoLoop(id);
}

void SetPosSonidoLoop(int32_t id, const Vec3& p, int32_t escenario, float volumen) {
    if (GestorSndFis* s = Snd()) s->SetPosLoop(id, p, escenario, volumen);
}

void SetFrecuenciaSonidoLoop(int32_t id, float factor) {
    if (GestorSndFis* s = Snd()) s->SetFrecuenciaLoop(id, factor);
}

void SetVolumenSonidoLoop(int32_t id, float volumen) {
    if (GestorSndFis* s = Snd()) s->SetVolumenLoop(id, volumen);
}

bool IsSonandoLoop(int32_t id) {
    GestorSndFis* s = Snd();
    return s && s->IsSonandoLoop(id);
}

// Asks whether the manager has a record of the loop, a separate question from whether it is
// sounding. Id 0 is turned away first, being what a play returns when there is no world.
bool ExisteSonidoLoop(int32_t id) {
    GestorSndFis* s = Snd();
    return s && id && s->FindLoop(id);
}

int PrecargaSonido(int32_t clave) {
    GestorSndFis* s = Snd();
    // Without a world the answer is 1, which the mission's preparation takes as a failure.
    return s ? s->PrecargaSonido(clave) : 1;
}

int32_t PlaySonidoSimple(int32_t clave, float volumen, float pan) {
    return PlaySonidoCategoria(clave, 0, volumen, pan);
}

int32_t PlaySonidoEscenarioSimple(int32_t clave, int32_t escenario, float volumen, float pan) {
    return PlaySonidoEscenario(clave, escenario, 0, volumen, pan);
}

int32_t PlaySonidoEnPos(int32_t clave, const Vec3& p, int32_t escenario, const char* nombre, float volumen) {
    return PlaySonidoEnPosCategoria(clave, p, escenario, 0, nombre, volumen);
}

int32_t PlayVozBicho(int32_t clave, const Bicho& b, float volumen) {
    // The hook is told first and regardless of the outcome, so it hears of the voice even when the
    // play below returns 0.
    if (g_VozBicho) g_VozBicho(clave, &b);
    return PlaySonidoEnPos(clave, Vec3{b.pos[0], b.pos[1], b.pos[2]}, b.escenario, nullptr, volumen);
}

int32_t PlayVozSoldado(const Bicho& b, const char* numero, float volumen) {
    // Builds a four-character key from the language and the first two characters of the number:
    // "07" gives "JP07" when hablaJP is set and "AL07" otherwise. The number must not be null, and
    // the closing 0 ends the string.
    const char codigo[5] = {b.hablaJP ? 'J' : 'A', b.hablaJP ? 'P' : 'L', numero[0], numero[1], 0};
    return PlayVozBicho(ClaveCuatro(codigo), b, volumen);
}

int32_t PlaySonidoLoopSimple(int32_t clave, float volumen, float pan) {
    return PlaySonidoLoopEscenario(clave, -1, 0, volumen, pan);
}

int32_t PlaySonidoLoopEscenarioSimple(int32_t clave, int32_t escenario, float volumen, float pan) {
    return PlaySonidoLoopEscenario(clave, escenario, 0, volumen, pan);
}

int32_t PlaySonidoLoopEnPosSimple(int32_t clave, const Vec3& p, int32_t escenario, float volumen) {
    return PlaySonidoLoopEnPosEnte(clave, &p, 1, escenario, 0, volumen);
}

bool AddRuidoYSonido(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente, float volumen) {
    // The noise goes first and decides: if it is refused, or there is no world, nothing is played.
    // Once it is added the result is true, even if the sound itself is not admitted.
    if (!AddRuido(clave, pos, poligono, fuente)) return false;
    PlaySonidoEnPos(clave, V(pos), EscenarioDePoligono(poligono), fuente ? fuente->GetNombreToken() : nullptr, volumen);
    return true;
}

bool AddRuidoContinuoYLoop(int32_t clave, Ruido*& ruido, int32_t& loop, const float pos[3], PoligonoSuelo* poligono,
                           Bicho* fuente, float volumen) {
    // The caller's noise pointer is overwritten even on failure, when it becomes null, while the
    // loop id then keeps its earlier value. On success the caller must keep both, since ending the
    // pair takes the two of them.
    ruido = AddRuidoContinuo(clave, pos, poligono, fuente);
    if (!ruido) return false;
    loop = PlaySonidoLoopEnPosSimple(clave, V(pos), EscenarioDePoligono(poligono), volumen);
    return true;
}

bool QuitaRuidoContinuoYLoop(Ruido* r, int32_t loop) {
    // The loop is stopped only after its noise has been removed; with a null noise, or one the
    // manager does not remove, it is left as it was.
    if (!QuitaRuidoContinuo(r)) return false;
    StopSonidoLoop(loop);
    return true;
}

int PreparaSonidosMision() {
    // Lowered before the preloads, so a failure halfway leaves the mission marked as not prepared
    // even if an earlier preparation had succeeded.
    sonidosMisionPreparados = 0;
    for (int32_t clave : kPrecargasMision)
        if (PrecargaSonido(clave) != 0) return 1;
    sonidosMisionPreparados = 1;
    // Copied once the preloads are done: a later change of the game state's difficulty is not seen
    // here until the next preparation, and a failed one keeps the earlier value.
    dificultadMision = GetEstadoPartida().dificultad;
    return 0;
}

bool LiberaSonidosMision() {
    // Read before clearing, so the caller learns whether there was anything to release; a second
    // call in a row returns false.
    bool antes = sonidosMisionPreparados != 0;
    sonidosMisionPreparados = 0;
    return antes;
}
