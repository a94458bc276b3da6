// Explodable scenery.
#include "Juego/Comportamientos/ComporExplotable.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Waits for an impact message that carries an explosion order, compares its class with the
// threshold read from the map data, and then sets off the destruction once. Explota starts the
// linked effects and the animation, and Update counts that animation down. The exploded byte and
// the remaining ticks are saved, so a loaded game neither repeats the blast nor loses the
// countdown.
const int32_t kAnimExplotaExplotable = FindIdAnimacion("EXPLOTA");

constexpr int32_t kImpactoExplosionExplotable = 8;

int32_t LeeIdExplotable(const NodoMsb* p, const char* tag) {
    char t[32] = {};
    p->GetCadenaTag(tag, t, int32_t(sizeof t), "");
    return IdCuatroLetras(t);
}

int32_t LeeUmbralExplotable(const NodoMsb* p) {
    char t[32] = {};
    p->GetCadenaTag("INTENSIDAD_DETECCION", t, int32_t(sizeof t), "");
    // The match is exact, so a missing or differently spelled text falls through to the minor
    // threshold, which lets every class from 0 up set off the object.
    if (std::strcmp(t, "EXPLOSION_MEDIANA") == 0) return ComporExplotable::EXPLOSION_MEDIANA;
    if (std::strcmp(t, "EXPLOSION_MAYOR") == 0) return ComporExplotable::EXPLOSION_MAYOR;
    return ComporExplotable::EXPLOSION_MENOR;
}

} // namespace

ComporExplotable::~ComporExplotable() { DestroyBase(); }

// Init, Libera and the load reset share this, so a new saved field has to be reset here too.
void ComporExplotable::Limpia() {
    evento = destrozoGrafico = script = ticksAnimacion = 0;
    explotado = cache = 0;
    std::memset(animacion, 0, sizeof animacion);
    umbral = EXPLOSION_MENOR;
}

void ComporExplotable::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporExplotable::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    // Comes before the null test, so an Init without parameters leaves no values from an earlier
    // use.
    Limpia();
    if (!parametros) return 0;
    umbral = LeeUmbralExplotable(parametros);
    evento = LeeIdExplotable(parametros, "EVENTO");
    destrozoGrafico = LeeIdExplotable(parametros, "DESTROZOOGRAFICO");
    script = LeeIdExplotable(parametros, "SCRIPTEVENTOS");
    parametros->GetCadenaTag("ANIEXPLOSION", animacion, kLargoAnimacion, "");
    animacion[kLargoAnimacion - 1] = 0;
    cache = parametros->GetBoolTag("CACHE", false) ? 1 : 0;
    return 0;
}

int ComporExplotable::SetBicho(Bicho* dueno) {
    const int r = Compor::SetBicho(dueno);
    if (r || !dueno) return r;
    dueno->tipo = kTipoExplotable;
    dueno->datosTipo = nullptr;
    return 0;
}

// Uses bicho without a test; Mensaje, its caller, has already checked it.
void ComporExplotable::Explota() {
    GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    // A zero id means no such effect, and each of the three is skipped on its own without stopping
    // the others.
    if (evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
    if (destrozoGrafico && g && g->destrozosGraficos) g->destrozosGraficos->Activa(destrozoGrafico);
    if (script && g && g->eventosDestruccion) g->eventosDestruccion->Lanza(script);
    // The set goes in before the animation starts and its frames are counted, so the countdown
    // matches the animation really played.
    bicho->SetConjuntoAnimaciones(animacion);
    bicho->SetAnimacion(kAnimExplotaExplotable, -1.0f, 1.0f);
    ticksAnimacion = bicho->GetFramesAnimacion(kAnimExplotaExplotable);
    if (ticksAnimacion < 0) ticksAnimacion = 0;
    explotado = 1;
}

void ComporExplotable::Update() {
    if (!activo || !bicho || ticksAnimacion <= 0) return;
    // With 40 frames the fortieth update reaches zero and applies the option; the test above then
    // stops later updates from doing it again.
    if (--ticksAnimacion == 0 && cache) bicho->ApplyOpcionModelo();
}

void ComporExplotable::Mensaje(int32_t evento_, intptr_t parametro) {
    if (!activo || !bicho || evento_ != MSG_IMPACTO || explotado) return;
    const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
    if (!m || !m->plantilla || m->plantilla->datos.tipo != kImpactoExplosionExplotable) return;
    // With threshold 1 a class 0 blast is ignored, and classes 1 and 2 set it off.
    if (GetTipoExplosion(m->plantilla->datos.argumento).clase < umbral) return;
    Explota();
}

int ComporExplotable::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    s->SerializaInt32(grabar, evento);
    s->SerializaUint8(grabar, explotado);
    s->SerializaUint8(grabar, cache);
    s->Serializa(grabar, animacion, kLargoAnimacion);
    s->SerializaInt32(grabar, umbral);
    s->SerializaInt32(grabar, destrozoGrafico);
    s->SerializaInt32(grabar, script);
    s->SerializaInt32(grabar, ticksAnimacion);
    // Checked only on loading: a threshold above the last class could never be reached by a blast
    // of the known classes.
    const bool valido = umbral >= EXPLOSION_MENOR && umbral <= EXPLOSION_MAYOR && ticksAnimacion >= 0;
    if (s->HayError() || (!grabar && !valido)) {
        Libera();
        return 1;
    }
    // Loaded bytes may fill the whole buffer, so the terminator is forced, leaving at most 99
    // characters.
    animacion[kLargoAnimacion - 1] = 0;
    explotado = explotado ? 1 : 0;
    cache = cache ? 1 : 0;
    return 0;
}
