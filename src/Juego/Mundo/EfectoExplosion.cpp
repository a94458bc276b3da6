// An explosion's look: the effect row of its size, the ground effects chosen by the terrain under
// it, the smoke and the ring of fires.
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "Juego/Efectos/EfectosEscenario.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/AvisosVisores.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/PixelesRGB565.h"

#include <new>

namespace {

// Turns an explosion's size and the ground under it into visible effects. PlanificaEfectoExplosion
// only decides: it takes the row of the size from this table, whose order is therefore fixed, and
// picks the effects by terrain. CreaEfectoExplosion carries the plan out on the polygon's
// scenario, launching the ground effects, then the mark, the viewers' shake, the smoke and the
// fires. Effects and fires are handed to the world, and those that fail to start or find no world
// are destroyed here.
constexpr DatosExplosion kDatos[kNumDatosExplosion] = {
    {0, 0, 0, 0, 0, 0, {}}, {1, 4, 1, 0, 1, 0, {}}, {2, 5, 3, 0, 1, 0, {}},  {3, 8, 0, 0, 0, 0, {}},
    {4, 8, 0, 0, 0, 0, {}}, {5, 8, 8, 0, 1, 0, {}}, {6, 8, 8, 0, 1, 0, {}},  {7, 8, 8, 30, 1, 0, {}},
    {8, 0, 4, 8, 0, 0, {}}, {9, 0, 0, 4, 1, 1, {}}, {10, 0, 0, 0, 0, 0, {}},
};
// Stands in for sizes outside the table: no mark, smoke or fires, though the terrain's ground
// effects are still planned.
constexpr DatosExplosion kVacia = {0, 0, 0, 0, 0, 0, {}};

// Each entry is one fire of the ring: its offset from the centre and the two values passed on to
// its launch.
constexpr FuegoExplosion kFuegos[kFuegosExplosion] = {
    {15, 19, 67, 35}, {6, 7, 101, 30},    {13, 0, 91, 70},   {0, -10, 114, 40}, {4, 6, 127, 60},   {2, 22, 94, 30},
    {-16, 9, 73, 55}, {-10, -20, 76, 45}, {1, -21, 113, 45}, {-5, -6, 99, 35},  {-12, 2, 118, 55},
};

constexpr int32_t kImagenesEfecto = 25;
constexpr float kTamNombrado = 50.0f;
constexpr int32_t kHumoValor2 = 0, kHumoFlag = 1, kHumoCuenta = 60;
constexpr int32_t kFuegoValor = 5;

// Builds a step whose drawing mode LanzaPaso derives from flag; valor plays no part in it.
PasoEfectoExplosion Nombrado(const char* base, int32_t variante, int32_t nivel, const char* segundo, int32_t flag,
                             float alzado) {
    PasoEfectoExplosion p;
    p.nombrado = true;
    p.base = base;
    p.segundo = segundo;
    p.variante = variante;
    p.nivel = nivel;
    p.imagenes = kImagenesEfecto;
    p.flag = flag;
    p.tam = kTamNombrado;
    p.alzado = alzado;
    return p;
}

// Builds a step whose valor is itself the drawing mode given to the effect.
PasoEfectoExplosion Simple(const char* base, float tam, int32_t valor, float alzado) {
    PasoEfectoExplosion p;
    p.base = base;
    p.tam = tam;
    p.valor = valor;
    p.alzado = alzado;
    return p;
}

// 0, or 1 when the effect could not be made or the world refused it (it is then deleted).
int LanzaPaso(GEEscena* escena, const float p[3], const PasoEfectoExplosion& paso) {
    auto* e = new (std::nothrow) GEEfectoSueloNombrado;
    if (!e) return 1;
    const Vec3 pos{p[0], p[1], p[2] + paso.alzado};
    // A named step adds its light when flag is set and draws normally otherwise; other steps bring
    // their own mode.
    const int32_t modo = paso.nombrado ? (paso.flag ? int32_t(DIBUJO_SUMA) : int32_t(DIBUJO_NORMAL)) : paso.valor;
    // The order matters: the effect is created first and offered to the world last. Once AddEfecto
    // returns 0 the effect is no longer deleted here; after any earlier failure or a refusal it
    // still belongs to this function.
    if (e->Crea(escena, pos, paso.Imagenes(), paso.tam, modo) != 0 || !g_Mundo || g_Mundo->AddEfecto(e) != 0) {
        delete e;
        return 1;
    }
    return 0;
}

} // namespace

const DatosExplosion& GetDatosExplosion(int32_t tamano) {
    return tamano >= 0 && tamano < kNumDatosExplosion ? kDatos[tamano] : kVacia;
}

// An index outside the table gives the first fire, so the reference is always valid.
const FuegoExplosion& GetFuegoExplosion(int32_t i) { return kFuegos[i >= 0 && i < kFuegosExplosion ? i : 0]; }

PlanEfectoExplosion PlanificaEfectoExplosion(uint8_t terreno, uint8_t tipoSuelo, int32_t tamano) {
    const DatosExplosion& d = GetDatosExplosion(tamano);
    PlanEfectoExplosion plan;
    // Ground kinds 2 and 4 take no mark whatever the size; kind 3 still does. This test uses the
    // ground kind, while the effects below go by the terrain, so the two are decided separately.
    plan.marca = d.marca != 0 && tipoSuelo != 2 && tipoSuelo != 4;
    plan.humo = d.humo;
    plan.fuego = d.fuego != 0;
    switch (terreno) {
        case TERRENOGRAFICO_NIEVE:
        case TERRENOGRAFICO_HIELO:
            // On snow, ice, shore and deep water the effects are the same for every size, which
            // there changes only the mark, smoke and fires.
            plan.pasos[0] = Nombrado("ExplAdd00", 0, 0, nullptr, 1, 0.0f);
            plan.pasos[1] = Simple("exp_hl", 50.0f, 1, 0.0f);
            plan.numPasos = 2;
            break;
        case TERRENOGRAFICO_ORILLA:
            plan.pasos[0] = Simple("exp_pl", 50.0f, 1, 1.0f);
            plan.pasos[1] = Simple("JumpSplash", 30.0f, 5, 0.0f);
            plan.numPasos = 2;
            break;
        case TERRENOGRAFICO_AGUA_PROFUNDA:
            plan.pasos[0] = Simple("JumpSplash", 30.0f, 5, 0.0f);
            plan.numPasos = 1;
            break;
        default:
            // The only effect that uses the size's variante and nivel. The step after it is raised
            // by 1 in z.
            plan.pasos[0] = Nombrado("CscAsfalto", d.variante, d.nivel, "ExplSol00", 0, 0.0f);
            plan.pasos[1] = Nombrado("CscAsfalto", 0, 0, "ExplAdd00", 1, 1.0f);
            plan.numPasos = 2;
            break;
    }
    return plan;
}

int CreaEfectoExplosion(const float p[3], PoligonoSuelo* poligono, int32_t tamano) {
    const Sector* sector = poligono ? poligono->GetSector() : nullptr;
    const int32_t escenario = sector ? sector->GetIndice() : -1;
    GEEscena* escena = GetEscenaEscenario(escenario);
    if (!escena) return 1;
    const PlanEfectoExplosion plan = PlanificaEfectoExplosion(poligono->terreno, poligono->tipoSuelo, tamano);
    int r = 0;
    // A step that fails does not stop the next ones. r is overwritten each time, here and below,
    // so the function returns the result of the last launch tried.
    for (int32_t i = 0; i < plan.numPasos; i++) r = LanzaPaso(escena, p, plan.pasos[i]);
    // The scorch left on the ground, and the viewers on the scenario shake.
    if (plan.marca && escena->objetosFondo.iniciado)
        if (GELibreriaGrafica* lib = GetLibreriaEfectos())
            if (GEBitmap* marca = lib->GetBitmap("GrndDark72"))
                escena->objetosFondo.AddSprite(Vec3{p[0], p[1], p[2]}, marca, GEFondoObjetos::kVidaSprite);
    if (AvisosVisores* a = GetAvisosVisores()) a->Tiembla(escenario, p);
    // Smoke needs the world, and a zero amount in the plan skips the call, leaving r as it was.
    if (plan.humo != 0 && g_Mundo)
        r = g_Mundo->AddHumo(escenario, p, plan.humo, kHumoValor2, kHumoFlag, kHumoCuenta, nullptr);
    if (!plan.fuego) return r;
    for (int32_t i = 0; i < kFuegosExplosion; i++) {
        const FuegoExplosion& f = kFuegos[i];
        // The registry creates by class name, and the cast gives null when no FUEGO came back;
        // that fire is skipped and the rest of the ring goes on.
        auto* fuego = dynamic_cast<FUEGO*>(RegistroChuminadas::Create("FUEGO"));
        if (!fuego) continue;
        // Offsets apply on the ground plane only: with the centre at (100, 200), an offset of
        // (-10, -20) puts the fire at (90, 180), at the explosion's own z.
        const float pos[3] = {p[0] + f.dx, p[1] + f.dy, p[2]};
        const float quieto[3] = {0, 0, 0};
        r = fuego->Lanza(escenario, pos, f.valor1, kFuegoValor, f.valor2, quieto);
        // A fire that did not start, or has no world to go to, is destroyed through the registry
        // that made it; the others pass to the world and are not touched again here.
        if (r != 0 || !g_Mundo) {
            RegistroChuminadas::Destruye(fuego);
            continue;
        }
        g_Mundo->AddChuminada(fuego);
    }
    return r;
}
