// The parachute descent: dropped 500 above a point, the pedestrian sinks 5.5 a tick until it lands
// on the floor, falls into the water or is set down beside a body in the way.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

namespace {

constexpr float kAlturaLanzamiento = 500.0f;
constexpr float kDescensoTick = 5.5f;
constexpr int32_t kEstadoEnParacaidas = 42;

// Only ground types 2 and 4 count as water here. Type 3, which AdmiteFiltroPoligonos also groups
// with water, is landed on like floor.
bool EsAguaDescenso(const PoligonoSuelo* p) { return p && (p->tipoSuelo == 2 || p->tipoSuelo == 4); }

} // namespace

// Needs both the point and its polygon p, since the sector is taken from p. The drop is refused
// unless p and the polygon found at the raised height are both transitable, and nothing has been
// moved by then.
void MotorPeaton::DescenderEnParacaidas(const float* punto, PoligonoSuelo* p) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || !punto || !p) return Abortar();
    const Sector* s = p->GetSector();
    const float arriba[3] = {punto[0], punto[1], punto[2] + kAlturaLanzamiento};
    PoligonoSuelo* suelo = s ? s->FindPoligonoZ(arriba[0], arriba[1], arriba[2]) : nullptr;
    if (!suelo || !suelo->IsTransitable() || !p->IsTransitable()) return Abortar();
    SetPosicionBicho(arriba, suelo);
    SetMarcaSalto(false);
    // Whatever the last move left: the descent starts without speed or an early landing.
    velVertical = 0;
    aterrizajeSuave = 0;
    SetEstado(177);
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = dueno->pos[i];
    pasoMov.poligono = dueno->poligono;
    estadoFisico = estadoBicho = kEstadoEnParacaidas;
    estado = ESTADO_EN_CURSO;
}

// Fills pasoMov without touching the owner. Zero dx and dy mean that AplicaPosicionDestino later
// leaves no horizontal speed behind, and when no polygon is found the owner's own one is kept.
void MotorPeaton::CalculaDescenso() {
    if (!dueno) return;
    pasoMov.dx = pasoMov.dy = 0;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = dueno->pos[2] - kDescensoTick;
    const Sector* s = andar::SectorDueno(dueno);
    pasoMov.poligono = s ? s->FindPoligonoDesde(dueno->pos, pasoMov.pos, dueno->poligono) : nullptr;
    if (!pasoMov.poligono) pasoMov.poligono = dueno->poligono;
}

void MotorPeaton::PasoEstado177() {
    if (!dueno) return;
    CalculaDescenso();
    // Cleared before PasoAdmisible so that a body found here after a refused step cannot be left
    // over from an earlier tick.
    bichosMov[0] = nullptr;
    const bool fueraDeAccion = (dueno->flagsEstado & Bicho::kFueraDeAccion) != 0;
    const int32_t aterriza = GetIdAnimPeaton(ANP_SALTO_BARANDA_T4);
    if (PasoAdmisible()) {
        PoligonoSuelo* p = pasoMov.poligono;
        const float h = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        // Over water nothing happens until the surface is above the step's height; then the body
        // is put on the surface before CaidaAlAgua takes over.
        if (EsAguaDescenso(p)) {
            if (h > pasoMov.pos[2]) {
                pasoMov.pos[2] = h;
                AplicaPosicionDestino();
                CaidaAlAgua(true);
                return;
            }
        } else if (h > pasoMov.pos[2]) {
            pasoMov.pos[2] = h;
            if (fueraDeAccion) {
                StopAnim();
                SetEstadoQuieto();
            } else {
                // If the landing animation was already started on an earlier tick it is not
                // restarted; only its frame count is fetched before state 137 begins.
                if (!aterrizajeSuave)
                    PlayAnim(aterriza, -1);
                else
                    framesAnim = dueno->GetFramesAnimacion(aterriza);
                IniciaEstado137();
            }
        } else if (h >= pasoMov.pos[2] + velVertical && !fueraDeAccion && !aterrizajeSuave) {
            // Setting aterrizajeSuave keeps this early start from repeating on the ticks that
            // follow.
            PlayAnim(aterriza, -1);
            aterrizajeSuave = 1;
        }
        AplicaPosicionDestino();
        return;
    }
    if (Bicho* otro = bichosMov[0]) {
        float p[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
        PoligonoSuelo* q = nullptr;
        // Heading from the other body towards the owner.
        const uint32_t rumbo = RumboDe(dueno->pos[0] - otro->pos[0], dueno->pos[1] - otro->pos[1]);
        if (FindPosicionLibreCerca(otro, dueno, p, &q, BUSQUEDA_TERRESTRE_ORILLA, nullptr, false, rumbo) && q) {
            SetPosicionBicho(p, q);
            // The height is known only once q is, hence the second placement on q's surface.
            p[2] = q->GetAlturaEn(p[0], p[1]);
            SetPosicionBicho(p, q);
            PlayAnim(aterriza, -1);
            IniciaEstado137();
            return;
        }
        return AvisaCaidaSobreBicho();
    }
    // Refused with no body recorded: the step is dropped, the owner stays where it was and the
    // movement ends standing.
    actividad = 0;
    SetEstadoQuieto();
    PlayAvancePostura();
    MarcaTerminado();
    UpdateTerreno();
}
