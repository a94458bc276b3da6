// The pedestrian's ground: the physical state from the floor, falls that make noise, splashes,
// the hop's curve, the push accumulator and the explosion entry.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ClaveCuatro.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <cstring>

namespace {

// Ties the pedestrian motor to the ground under its owner and handles what happens on leaving it
// or being hurt. UpdateTerreno writes the wanted physical state into estadoBicho, and the calls
// after it carry the change out; Activa reaches the same path once the motor's abilities and
// swimming mode are known. Falls and splashes turn into sounds, noises and a warning event. Pushes
// are summed here and spent by the motor's tick. Muere and TerminaTransicion choose the next step
// from the current activity or state number.
constexpr int32_t kEventoImpacto = 5;
constexpr int32_t kPlantillaAvisoCaida = 23;

// Gives -1 for a null polygon and for one without a sector, so callers need not check first.
int32_t IndiceSectorDe(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

} // namespace

// Shared by all pedestrian motors. A negative value means it has not been read yet; the first call
// of CaidaConRuido that has an owner fills it.
float MotorPeaton::distanciaCaidaConRuido = -1;

void MotorPeaton::UpdateTerreno() {
    // Without a polygon there is no floor to judge by, so the physical state stays as it was.
    if (!dueno || !dueno->poligono) return;
    const PoligonoSuelo* p = dueno->poligono;
    if (!p->IsAguaProfunda()) {
        // Out of deep water, state 11 holds itself: once in it, this function never goes back to
        // 1. The owner's 0x80 flag or either polygon bit of 0x820 also forces it. State 27 and
        // activities 1 and 12 are left alone by the branch below.
        if (estadoBicho == 11 || (dueno->flagsControl & 0x80) || (p->flags & 0x820))
            estadoBicho = 11;
        else if (estadoBicho != 27 && actividad != 1 && actividad != 12)
            estadoBicho = 1;
    } else if (actividad == 10 && modoNado == 1) {
        // A diver in deep water asks for its animations here and applies them at once, without
        // waiting for the tick to push the request.
        estadoBicho = 6;
        peticionAnim.SetAvance(43);
        peticionAnim.SetQuieto(9);
        listo = 0;
        peticionAnim.Aplica();
    } else {
        estadoBicho = 5;
    }
    // Both calls come after the branches because those only write the wanted code; it is the state
    // change that acts on it.
    EntraActividad11();
    CambiaEstadoBicho();
}

void MotorPeaton::CompruebaAgua() {
    if (!dueno || !dueno->poligono) return;
    // Only a diver in deep water goes on past this line; every other case takes the ordinary
    // route.
    if (!dueno->poligono->IsAguaProfunda() || actividad != 10 || modoNado != 1) return UpdateTerreno();
    // Diving at depth: straight into the diving idle, with no physical-state change.
    estadoFisico = estadoBicho = 6;
    // Half a degree per step while diving.
    giroBuceoPaso = kUnGrado / 2;
    SetEstado(30);
    PlayAvanceSegunVelocidad();
    SetFiltroPoligonos(4);
    peticionAnim.SetAvance(43);
    peticionAnim.SetQuieto(9);
    listo = 0;
    peticionAnim.Aplica();
}

bool MotorPeaton::IsEnPoligonoEspecial() {
    // Either of the two polygon bits is enough, but activities 5, 6 and 10 rule the answer out.
    return dueno && dueno->poligono && (dueno->poligono->flags & (0x8000u | 0x20000u)) && actividad != 5 &&
           actividad != 6 && actividad != 10;
}

namespace {

// The capability bits and the animations each needs, all of them.
struct CapacidadAnim {
    // Slots left over in nombres are null and end the list early. The 0x0010 row fills all seven,
    // so it has no null at the end and relies on the size passed to TieneTodas.
    uint32_t bit;
    const char* nombres[7];
};
constexpr CapacidadAnim kCapacidades[] = {
    {0x0001, {"SUBIR_ESCALERAS"}},
    {0x0002, {"BAJAR_ESCALERAS"}},
    {0x0004, {"CORRER_SUBIR_ESCALERAS"}},
    {0x0008, {"CORRER_BAJAR_ESCALERAS"}},
    {0x0010,
     {"INC_MURO_DESDE_ABAJO", "INC_MURO_DESDE_ARRIBA", "SAL_MURO_POR_ABAJO", "SAL_MURO_POR_ARRIBA",
      "SAL_MURO_POR_VALLA", "SUBIR_MURO", "BAJAR_MURO"}},
    {0x0020,
     {"COMIENZA_ANDAR_GIRO_180_IZQ", "COMIENZA_ANDAR_GIRO_90_IZQ", "COMIENZA_ANDAR_GIRO_180_DRH",
      "COMIENZA_ANDAR_GIRO_90_DRH"}},
    {0x0040, {"QUIETO_GIRO_180_IZQ", "QUIETO_GIRO_90_IZQ", "QUIETO_GIRO_180_DRH", "QUIETO_GIRO_90_DRH"}},
    {0x0080, {"CORRER_GIRO_IZQ", "CORRER_GIRO_DRH"}},
    {0x0100, {"SUBIR_ESCALA", "BAJAR_ESCALA"}},
    {0x0200, {"CORRER_FRENADA"}},
    {0x0400,
     {"ARRASTRARSE_GIRO_180_IZQ", "ARRASTRARSE_GIRO_90_IZQ", "ARRASTRARSE_GIRO_180_DRH", "ARRASTRARSE_GIRO_90_DRH"}},
    {0x0800, {"FACHADA_ENCARAMARSE_A_VALLA"}},
    {0x2000, {"FACHADA_PEGAR_POR_VALLA"}},
    {0x4000, {"FACHADA_SALIR_POR_ARRIBA"}},
};

// Stops at the first null or after n names, whichever comes first. An unknown name counts as
// missing, just like an animation the owner lacks.
bool TieneTodas(const Bicho* b, const char* const* nombres, size_t n) {
    size_t vistos = 0;
    for (size_t i = 0; i < n && nombres[i]; ++i, ++vistos) {
        const int32_t id = FindIdAnimacion(nombres[i]);
        if (id < 0 || !b->HasAnimacion(id)) return false;
    }
    // An empty list gives false, so an entry without names never grants its ability.
    return vistos > 0;
}

} // namespace

void MotorPeaton::Activa() {
    if (!cargado || !dueno) return;
    // The step starts as a fresh copy of the owner's angle, position and polygon, so nothing from
    // an earlier run is carried into the first move.
    pasoMov = PasoMotor{};
    pasoMov.angulo = dueno->angulo;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    giroActual = 0;
    capacidades = 0;
    for (const CapacidadAnim& c : kCapacidades)
        if (TieneTodas(dueno, c.nombres, std::size(c.nombres))) capacidades |= c.bit;
    // These lists have no closing null; their own size bounds the loop in TieneTodas.
    auto tiene = [this](std::initializer_list<const char*> nombres) {
        return TieneTodas(dueno, nombres.begin(), nombres.size());
    };
    variacionAndar = 0;
    tieneSigilo = tiene({"ANDAR_SIGILO"});
    tieneNadoQuieto = tiene({"QUIETO_NADAR", "NADAR_A_QUIETO_NADAR"});
    tieneNadoLento = tiene({"NADAR_LENTO"});
    inclinaEnCurvas = tiene({"CORRER_GIRO_IZQ", "CORRER_GIRO_DRH"});
    numExplosiones = 0;
    // Keeps the highest number found and does not stop at a gap: with EXPLOSION_1 and EXPLOSION_3
    // but no EXPLOSION_2 the result is 3.
    for (uint8_t n = 1; n <= 3; ++n) {
        const char* nombre[] = {"EXPLOSION_1", "EXPLOSION_2", "EXPLOSION_3"};
        if (tiene({nombre[n - 1]})) numExplosiones = n;
    }
    // With the start-walking turn animations, the turn is capped at 7 degrees and its acceleration
    // at 1; lower values already set are kept.
    if (capacidades & 0x20) {
        velAngularMax = std::min(velAngularMax, 7 * kUnGrado);
        acelAngular = std::min(acelAngular, kUnGrado);
    }
    peticionAnim.Limpia();
    peticionAnim.SetAvance(0);
    alturaPropia = dueno->volumen ? dueno->volumen->GetAltura() : 0.0f;
    float corte = 0;
    // The cut height is replaced only when the owner supplies one; otherwise the earlier value
    // stands.
    if (dueno->GetAlturaCorte(corte)) alturaCorteNormal = corte;
    modoNado = 0;
    if (comienzaAgachado) {
        // A pedestrian that starts crouched enters state 11 directly, without asking the floor.
        // The body radius and offset are written after the state change so that these values are
        // the ones that remain.
        estadoBicho = 11;
        EntraActividad11();
        CambiaEstadoBicho();
        radioCuerpo = 15.0f;
        desplazamientoCuerpo = -2.0f;
    } else {
        radioCuerpo = 12.0f;
        desplazamientoCuerpo = 0;
        // A scenario that a diver surfaces from lies under water.
        const PoligonoSuelo* p = dueno->poligono;
        const Sector* s = p ? p->GetSector() : nullptr;
        if (s && g_Mundo && g_Mundo->gestorEscenarios &&
            g_Mundo->gestorEscenarios->GetDestinoSalidaBuceo(s->GetIndice()) >= 0) {
            // Must be set before UpdateTerreno, which in deep water picks state 6 for activity 10
            // with modoNado 1 and state 5 otherwise.
            actividad = 10;
            modoNado = 1;
        }
        UpdateTerreno();
    }
    PlayQuietoPostura();
    peticionAnim.Aplica();
}

// Finds c and v so that c*t*t + v*t is 0 at t = 0, reaches h0 at t = 1 and peaks at h1 in between.
// For h0 = 30 and h1 = 40, r is 0.25, v = 2 * 40 * 1.5 = 120 and c = -90: at t = 1 the height is
// 30, and the peak at t = 2/3 is 40.
void MotorPeaton::CalculaParabola(float h0, float h1, float& c, float& v) {
    // A top of 0 or below the start has no curve through it: the height stays flat.
    const float r = h1 != 0 ? (h1 - h0) / h1 : -1.0f;
    // Guards the square root: a negative r would give NaN, and h1 = 0 has already been kept out of
    // the division above.
    if (h1 == 0 || r < 0 || !std::isfinite(r)) {
        v = 0;
        c = h0;
        return;
    }
    // The larger of the two roots is taken; the smaller one would put the peak after t = 1 when h0
    // lies between 0 and h1.
    v = 2 * h1 * (1 + std::sqrt(r));
    c = h0 - v;
}

bool MotorPeaton::IsCaidaPeligrosa(float altura) const {
    // Only owners whose original side is BANDO_ALIADO qualify, whatever side they show now. A fall
    // of exactly the owner's limit already counts.
    return dueno && dueno->bandoOriginal == BANDO_ALIADO && dueno->GetAlturaCaida() <= altura;
}

// The result tells whether the fall warning was sent, not whether the landing made noise: a loud
// landing can still return false.
bool MotorPeaton::CaidaConRuido(float altura, const PasoMotor& paso) {
    if (!dueno) return false;
    if (distanciaCaidaConRuido < 0)
        distanciaCaidaConRuido =
            g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroFloat("DISTANCIA_CAIDA_CON_RUIDO", 60.0f) : 60.0f;
    // The limit itself is loud: with the fallback value, a fall of exactly 60 makes noise and one
    // of 59 does not.
    if (distanciaCaidaConRuido <= altura) {
        const bool orilla = paso.poligono && paso.poligono->tipoSuelo == 3;
        PlaySonidoEnPosCategoria(ClaveCuatro(orilla ? "NDR4" : "SAHI"), Vec3{paso.pos[0], paso.pos[1], paso.pos[2]},
                                 IndiceSectorDe(paso.poligono), dueno->bando != BANDO_ALIADO ? 2 : 1, nullptr, 0.75f);
        // The landing noises the noise table knows; another code would raise nothing.
        AddRuido(ClaveCuatro(orilla ? "CAAG" : "CAAL"), paso.pos, paso.poligono, dueno);
    }
    // Either bit of 0x21 holds the warning back, but the landing noise above has already been
    // made.
    if (dueno->flagsControl & 0x21) return false;
    // The fall warning: the landing polygon may be fallen onto and the fall would hurt.
    if (!paso.poligono || (paso.poligono->flags & 0x80000000u) || !IsCaidaPeligrosa(altura)) return false;
    // An impact message, as every receiver of event 5 reads it, with the landing point.
    PlantillaOrden aviso;
    aviso.Set(kPlantillaAvisoCaida);
    MensajeImpacto m;
    m.plantilla = &aviso;
    for (int i = 0; i < 3; i++) m.pos[i] = paso.pos[i];
    m.poligono = paso.poligono;
    // The message and its template are locals passed by address, so a receiver must read them
    // during this call and keep neither pointer.
    dueno->NotifyEvento(kEventoImpacto, reinterpret_cast<intptr_t>(&m));
    return true;
}

void MotorPeaton::PlaySplash(const float* punto, PoligonoSuelo* poligono) {
    if (!dueno || !punto) return;
    PlaySonidoEnPosCategoria(ClaveCuatro("ZAMB"), Vec3{punto[0], punto[1], punto[2]}, IndiceSectorDe(poligono),
                             dueno->bando != BANDO_ALIADO ? 2 : 1, nullptr, 0.75f);
    // The splash sound plays for every owner, but an owner now on BANDO_ALEMAN adds no noise to go
    // with it.
    if (dueno->bando != BANDO_ALEMAN) AddRuido(ClaveCuatro("CHP2"), punto, poligono, dueno);
}

// Keeps only the part of the push along the owner's heading. Facing 90 degrees, a push of (3, 4)
// has d = 4 and adds about (0, 4); the sideways 3 is dropped.
void MotorPeaton::AcumulaEmpuje(const float* v) {
    if (!dueno || !v) return;
    // Counted before the projection, so a push straight from the side raises the count while
    // adding nothing to the sum.
    numEmpujes++;
    // The angle is a 32-bit word in which 2^32 is a full turn: 0x40000000 is 90 degrees.
    const double a = double(dueno->angulo) * (2 * 3.14159265358979323846 / 4294967296.0);
    const float h[2] = {float(std::cos(a)), float(std::sin(a))};
    const float d = v[0] * h[0] + v[1] * h[1];
    if (d == 0) return;
    empujeAcumulado[0] += d * h[0];
    empujeAcumulado[1] += d * h[1];
}

void MotorPeaton::ResetEmpuje() {
    numEmpujes = 0;
    empujeAcumulado[0] = empujeAcumulado[1] = 0;
}

void MotorPeaton::EntraExplosion() {
    // The state changes even without an owner; only the choice of animation needs one.
    SetEstado(5);
    if (!dueno) return;
    if (dueno->animador) dueno->animador->QuitaAnimHerido();
    const char* nombre = dueno->GetNombreToken();
    const uint32_t m = uint32_t(nombre ? std::strlen(nombre) : 0);
    // Going through uint8_t keeps a first letter above 127 from turning into a huge value where
    // char is signed.
    const uint32_t c = m ? uint32_t(uint8_t(nombre[0])) : 0;
    // The choice comes from position and name instead of a random number, so the same pedestrian
    // on the same spot gets the same animation. At (10, 20, 0) the base is 30 + 260 = 290.
    const float base = std::floor(19 * dueno->pos[2] + 13 * dueno->pos[1] + 3 * dueno->pos[0] + 0.5f);
    // The floor of a position far off the map does not fit a word: keep its low bits.
    const uint32_t semilla = std::isfinite(base) && std::fabs(base) < 2.0e9f ? uint32_t(int32_t(base)) : 0u;
    // The added 1 makes room for EXPLOSION_0 and keeps the divisor above zero. With base 290, the
    // name "AB" (c = 65, m = 2) and three variants, (290 + 65) % 4 = 3 picks EXPLOSION_3.
    const uint32_t n = (semilla + c * m * (m - 1u) / 2) % (uint32_t(numExplosiones) + 1u);
    static const NombreAnimPeaton kExplosiones[] = {ANP_EXPLOSION_0, ANP_EXPLOSION_1, ANP_EXPLOSION_2, ANP_EXPLOSION_3};
    animCaida = GetIdAnimPeaton(kExplosiones[n < 4 ? n : 3]);
    framesAnim = dueno->GetFramesAnimacion(animCaida) + 1;
    // Tested before the flag is raised below, so a motor that was already deactivated does not
    // request another animation.
    if (!desactivado) peticionAnim.SetAnim(animCaida);
    desactivado = 1;
    flags |= kDesactivado;
    listo = 0;
}

// The way to die depends on the current activity: some enter a wounded fall, while on the ground
// the body simply lies down. The swimming posture splits further on the difficulty.
void MotorPeaton::Muere() {
    auto tendido2 = [this] {
        SetEstado(2);
        listo = 0;
        desactivado = 1;
        tendido = 1;
        flags |= kDesactivado;
    };
    switch (actividad) {
        case 3:
        case 4: return EntraCaidaHerido();
        case 0:
            // At difficulty 0 a swimmer does not sink: it lies down like one on land, and its
            // model is switched to mode 7.
            if (postura == 1 && GetEstadoPartida().dificultad != 0) {
                // Sinking.
                SetEstado(8);
                velAngular = GradosAAnguloMotor(2);
                listo = 0;
                desactivado = 1;
                velVertical = 0;
                flags |= kDesactivado;
                hundiendose = dueno && dueno->poligono && dueno->poligono->tipoSuelo == 4;
            } else {
                tendido2();
                if (postura == 1 && dueno) dueno->SetModoModelo(7);
            }
            return;
        case 1:
        case 2:
        case 7:
        case 5: return EntraCaidaHeridoColgado(18);
        case 6:
            // Beside a window the fall starts at its second stage.
            EntraCaidaHeridoColgado(18);
            return EntraCaidaHeridoColgado(19);
        case 9: return EntraCaidaHeridoColgado(12);
        case 15: return EntraEstado3();
        case 12:
        case 18: tendido2(); return;
        default:
            // The order matters: tendido2 sets state 2 first, then EntraEstado1 takes over from
            // there, and the transition is marked done last.
            tendido2();
            EntraEstado1();
            estado = ESTADO_HECHO;
            return;
    }
}

// Ends the transition of the current state number. Some cases mark it done here with ESTADO_HECHO;
// the rest leave the outcome to the method they call.
void MotorPeaton::TerminaTransicion() {
    // Every state not below ends with nothing.
    switch (estadoPeaton) {
        case 88: return TerminaEncaramarse();
        case 124:
        case 126: return TerminaSaltoAlAgua();
        case 53: return PasoEscalaFin();
        case 54: return SalirEscalaArriba();
        case 55: return TerminaSalidaPorValla();
        case 56: return TerminaEntradaDesdeArriba();
        case 57: return PasoEscalaEntrada();
        case 59: return EntraEscala();
        case 61: return TerminaEscala();
        case 153: return EntraEstado149A();
        case 154: return EntraEstado149B();
        case 155: return EntraEstado149C();
        case 167: return EntraEstado149D();
        case 162:
        case 163: return TerminaSalidaArriba();
        case 81:
        case 82:
            EntraEstado85();
            estado = ESTADO_HECHO;
            return;
        case 83: return TerminaEstado83();
        case 94: return TerminaEstado94();
        case 105: return TerminaEstado105();
        case 106: return TerminaColgadoVentana();
        case 112: return ColgarDesdeCanalon();
        case 67:
            TerminaEstado67(true);
            estado = ESTADO_HECHO;
            return;
        case 68:
            TerminaEstado68();
            estado = ESTADO_HECHO;
            return;
        case 69:
            TerminaEstado69(true);
            estado = ESTADO_HECHO;
            return;
        case 77: return TerminaEstado77();
        case 78: return TerminaEstado78();
        case 79: return TerminaEstado79();
        default: break;
    }
    if (estadoPeaton == 139) {
        StopAnim();
        CambiaEstadoBicho();
        estado = ESTADO_HECHO;
        return;
    }
    if (estadoPeaton != 137) return;
    StopAnim();
    SetEstado(141);
    velVertical = 0;
    estado = ESTADO_HECHO;
    // Activity goes to 0 before UpdateTerreno because 1 or 12 would keep the old physical state on
    // land, and 10 could choose diving. The idle is requested last, when the posture has settled.
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
}
