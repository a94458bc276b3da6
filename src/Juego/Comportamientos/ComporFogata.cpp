// The campfire.
#include "Juego/Comportamientos/ComporFogata.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/ParteEfecto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Shows a fire as several sprite effects hung on one scene object. PostInit takes the entity's
// position and builds them, while after a load the position comes from the saved data and only the
// building is repeated. The object pointer, its scenario and the flames form one group that
// Construye fills and LiberaGraficos empties. Update steps the flames only while their owner's
// scenario is being shown.
struct LlamaFogata {
    Vec3 desplazamiento;
    uint32_t ritmo;
};
// Offsets are from the fire's centre: with the fire at x 100, y 200, the first flame stands at
// 105.2, 204.2.
constexpr LlamaFogata kLlamasFogata[ComporFogata::kNumLlamas] = {
    {{5.2f, 4.2f, 0.0f}, 30}, {{3.4f, -2.3f, 0.0f}, 50}, {{-4.3f, 0.6f, 0.0f}, 30}, {{0.3f, -5.1f, 0.0f}, 30}};
constexpr int32_t kModoLlamaFogata = 5;
constexpr float kRadioFogata = 20.0f;
constexpr float kAlturaFogata = 30.0f;

bool FogataEnEscenarioMostrado(int32_t i) {
    // The range is tested before the element is read, so an entity with no valid scenario counts
    // as not shown.
    return g_Mundo && i >= 0 && size_t(i) < g_Mundo->escenariosMostrados.size() &&
           g_Mundo->escenariosMostrados[size_t(i)] != 0;
}

} // namespace

ComporFogata::ComporFogata() = default;

ComporFogata::~ComporFogata() {
    LiberaGraficos();
    DestroyBase();
}

void ComporFogata::LiberaGraficos() {
    // The scene object's parts point at the flames: it goes first.
    if (objeto)
        if (GEEscena* e = GetEscenaEscenario(escenarioObjeto)) e->QuitaObjeto(objeto);
    objeto = nullptr;
    escenarioObjeto = -1;
    for (auto& l : llamas) l.reset();
}

void ComporFogata::Libera() {
    LiberaGraficos();
    palabras[0] = palabras[1] = 0;
    pos[0] = pos[1] = pos[2] = 0.0f;
    Compor::Libera();
}

int ComporFogata::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    LiberaGraficos();
    palabras[0] = palabras[1] = 0;
    pos[0] = pos[1] = pos[2] = 0.0f;
    return 0;
}

int ComporFogata::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = TPB_FOGATA;
    dueno->datosTipo = nullptr;
    return 0;
}

void ComporFogata::Construye() {
    // Clearing first makes a repeated build replace the old flames. It also means that each early
    // return below leaves the fire without graphics but still usable.
    LiberaGraficos();
    if (!activo || !bicho) return;
    GEEscena* escena = GetEscenaEscenario(bicho->escenario);
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    GEBitmap* imagen = lib ? lib->GetBitmap("Lanzallamas01") : nullptr;
    if (!escena || !imagen) return;
    GEObjeto3D* o = escena->CreaObjeto(0);
    if (!o) return;
    if (o->SetNumObjetos(kNumLlamas)) {
        // The object is not yet stored in objeto, so LiberaGraficos could not find it and it is
        // removed by hand.
        escena->QuitaObjeto(o);
        return;
    }
    // From here on LiberaGraficos takes care of the object, using this pair of values.
    objeto = o;
    escenarioObjeto = bicho->escenario;
    const Vec3 centro{pos[0], pos[1], pos[2]};
    o->volumen.SetCilindro(kRadioFogata, kAlturaFogata);
    o->posicion = o->posicionVolumen = centro;
    o->angulo = 0;
    o->flags |= 0x10u;
    for (int i = 0; i < kNumLlamas; i++) {
        const LlamaFogata& l = kLlamasFogata[i];
        auto efecto = std::unique_ptr<GEEfectoSprites>(new (std::nothrow) GEEfectoSprites());
        const Vec3 p{centro.x + l.desplazamiento.x, centro.y + l.desplazamiento.y, centro.z + l.desplazamiento.z};
        // A flame that fails is skipped and its slot stays null, which Update allows for; the
        // others still burn.
        if (!efecto || efecto->Init(&imagen, 1, p, Vec3{}, kModoLlamaFogata, l.ritmo)) continue;
        auto* parte = new (std::nothrow) ParteEfecto(efecto.get());
        if (!parte) continue;
        o->SetObjeto(parte, i);
        efecto->Arranca();
        // Moving the pointer keeps the effect at the same address, so the part made from it above
        // stays valid.
        llamas[i] = std::move(efecto);
    }
}

void ComporFogata::PostInit() {
    // The place is copied once, so flames do not follow an owner that moves later.
    if (bicho) std::memcpy(pos, bicho->pos, sizeof pos);
    Construye();
}

void ComporFogata::PostCargaPartida() { Construye(); }

void ComporFogata::Update() {
    if (!bicho || !FogataEnEscenarioMostrado(bicho->escenario)) return;
    for (auto& l : llamas)
        if (l) l->Avanza();
}

int ComporFogata::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] {
            LiberaGraficos();
            palabras[0] = palabras[1] = 0;
        }))
        return r;
    s->SerializaInt32(grabar, palabras[0]);
    s->SerializaInt32(grabar, palabras[1]);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    // A loaded position that is infinite or not a number is refused before PostCargaPartida can
    // build at it.
    if (s->HayError() || (!grabar && !(std::isfinite(pos[0]) && std::isfinite(pos[1]) && std::isfinite(pos[2])))) {
        Libera();
        return 1;
    }
    return 0;
}
