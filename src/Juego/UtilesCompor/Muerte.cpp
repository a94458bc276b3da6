// The death component.
#include "Juego/UtilesCompor/Muerte.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/ProximidadBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/TablasMuerte.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"
#include "utils/ClaveCuatro.h"

#include <cmath>

namespace {

// These bits go into flagsEstado. kFlagCaido is set as soon as a hit is due to take the last life
// and is cleared when kFlagMuerto replaces it; Recupera clears both, together with kFlagRevivible.
constexpr uint32_t kFlagMuerto = 0x01;
constexpr uint32_t kFlagCaido = 0x20;
constexpr uint32_t kFlagGirando = 0x4000;
constexpr uint32_t kFlagDesnudo = 0x20000;
constexpr uint32_t kFlagRevivible = 0x800000;
constexpr uint32_t kFlagAlemanQuemado = 0x20000000;
constexpr int32_t kAnimMuertoQuieto = 50;
// Both counts are tested for 0 before they are decremented, so 30 means thirty updates of burning,
// with the body settled on the thirty-first, and 50 means the list change comes on the
// fifty-first.
constexpr int32_t kTicksFuego = 30;
constexpr int32_t kTicksRestos = 50;

// Death spin angles, 0..90 degrees in steps of 15, as binary angles.
constexpr uint32_t kAngulosGiro[7] = {0u, 0x0AAAAAABu, 0x15555555u, 0x20000000u, 0x2AAAAAABu, 0x35555555u, 0x40000000u};

bool BitMuerte(uint64_t m, int n) { return (m >> n) & 1u; }

// The owner's kind mask, or the component's own copy without an owner.
uint64_t MascaraDueno(const Bicho* b, uint64_t copia) { return b ? b->GetBitsTipo() : copia; }

bool EsSoldado(const Bicho* b) { return b->tipo == TPB_PATRULLERO || b->tipo == TPB_SOLDADO; }

ArgsMotor Args() { return {}; }

// The hurt, dying or lying form of the owner's logical posture; an owner without one stands.
int32_t AnimPostura(Bicho* b, int32_t vital, int32_t animMuerte) {
    // PonAnimEstado stores its result only after this call, so animMuerte is still the dying
    // animation here and the lying form follows from it, not from the posture.
    if (vital == Muerte::MUERTO) return EstadoLogico::GetDatoClave(animMuerte);
    // A temporary posture on the stack, used only for the lookup below; the owner is not given
    // one.
    EstadoLogico dePie;
    dePie.dueno = b;
    const EstadoLogico* el = b->estadoLogico ? b->estadoLogico : &dePie;
    return vital == Muerte::HERIDO ? el->GetAnimCiclo1() : el->GetAnimCiclo2();
}

// Flee angles of a burning character, tried in this order.
constexpr int32_t kAngulosHuida[11] = {180, 150, 210, 120, 240, 90, 270, 60, 300, 30, 330};

} // namespace

// Reset drops the owner and the manager, so both have to be set after Init, and the two settings
// taken here must be written after it too. cargado is what makes Serializa write more than one
// byte.
int Muerte::Init(NodoMsb*, bool quemaArg) {
    Reset();
    for (int32_t clave : {ClaveCuatro("HERI"), ClaveCuatro("MUE1"), ClaveCuatro("AL11"), ClaveCuatro("AL14"),
                          ClaveCuatro("JP11"), ClaveCuatro("JP14")})
        PrecargaSonido(clave);
    cargado = 1;
    estadoVital = VIVO;
    quema = quemaArg ? 1 : 0;
    guardaCadaveres = GetQuieroCadaveres() ? 1 : 0;
    return 0;
}

// Puts back the defaults without touching the owner itself. Init and a loading Serializa start
// from here.
void Muerte::Reset() {
    bicho = nullptr;
    gestor = nullptr;
    estadoVital = VIVO;
    estado = kSinNovedad;
    tipoMuerte = 0;
    modoFuego = 0;
    // In these countdowns -1 is idle and 0 means due at the next test: the users compare the old
    // value with 0 and then step down to -1, so each fires once.
    cuentaGiro = cuentaAnim = retardoImpacto = cuentaFuego = cuentaRestos = -1;
    vidaPendiente = 0;
    colocarCuerpo = 1;
    colocarEnAgua = 0;
    animMuerte = -1;
    pasoGiro = 0;
    mascaraGuardada = 0;
    sinAnimHerido = 0;
    quema = 1;
    inmuneFuego = 0;
    esperaParacaidas = 0;
    guardaCadaveres = 1;
    tipoImpactoMortal = 0;
    cargado = 0;
    mascaraTipos = 0;
    narcotizado = animAccionEnUso = 0;
}

// Gives the owner full life: maximum, current and pending life get the same value, computed from
// the maximum it had on entry. Null only unlinks the owner.
int Muerte::SetBicho(Bicho* b) {
    bicho = b;
    if (!b) return 0;
    const int32_t fila = b->bandoOriginal == BANDO_ALIADO
                             ? GetVidaComandoToken(b->tipo == TPB_CHUSMA ? "CHUSMA" : b->GetNombreToken())
                             : 0;
    b->vidaMaxima = b->vida = vidaPendiente =
        CalculaVidaInicial(b->vidaMaxima, fila, b->bandoOriginal, GetEstadoPartida().dificultad);
    estadoVital = VIVO;
    return 0;
}

// Returns the life that would be left, not the damage, and changes nothing in the owner. The
// optional reaccion receives the death kind, or 0 when there is no owner or no template.
int32_t Muerte::CalculaDanio(const RegistroImpacto& impacto, int32_t* reaccion) const {
    if (reaccion) *reaccion = 0;
    if (!bicho) return 0;
    const int32_t vida = bicho->vida;
    if (!impacto.plantilla) return vida;
    const DatosOrden& d = impacto.plantilla->datos;
    SituacionMuerte situacion;
    situacion.estadoFisico = int32_t(bicho->tipoMotor);
    situacion.aguaProfunda = bicho->poligono && bicho->poligono->tipoSuelo == 4;
    situacion.dentroDe = bicho->dentroDe != nullptr;
    situacion.mascara = MascaraDueno(bicho, mascaraTipos);
    bool sinVida = false;
    const int32_t tipo = GetTipoMuerte(d.tipo, situacion, &sinVida);
    if (reaccion) *reaccion = tipo;
    // The situation alone can be fatal: the result is 0 whatever the damage mode and amount say.
    if (sinVida) return 0;
    // Worked out in 64 bits so that a large or negative amount cannot overflow before the clamps.
    // With life 30 and an amount of 50 the rest is -20, which becomes 0.
    int64_t resto = vida;
    switch (d.modoDano) {
        case DANO_RESTA: resto -= d.cantidad; break;
        // Half of the maximum, not of the present life: with a maximum of 100 and 40 left, the hit
        // kills.
        case DANO_MITAD: resto -= bicho->vidaMaxima >> 1; break;
        case 2:
        case 3: resto = 0; break;
        // Other modes cost no life, yet the hit still carries its reaction.
        default: break;
    }
    if (resto < 0) resto = 0;
    if (resto > INT32_MAX) resto = INT32_MAX;
    return int32_t(resto);
}

// Only notes the hit: the new life waits in vidaPendiente until Update writes it, either when
// retardoImpacto runs out or when the flight of a burning character ends.
void Muerte::RecibeImpacto(const RegistroImpacto& impacto) {
    if (!bicho) return;
    vidaPendiente = bicho->vida;
    int32_t tipo = 0;
    const int32_t nueva = CalculaDanio(impacto, &tipo);
    const int32_t tipoImpacto = impacto.plantilla ? impacto.plantilla->datos.tipo : 0;
    // Impacts after the life reached 0 change nothing.
    if ((tipoImpacto == 13 && inmuneFuego) || vidaPendiente == 0) return;
    vidaPendiente = nueva;
    // The killer, the lethal impact kind and the fallen flag are fixed at the moment of the hit,
    // before the life really drops. DegradaTraje later reads the kind kept here.
    if (nueva == 0) {
        RegistraAsesino(impacto);
        tipoImpactoMortal = tipoImpacto;
        bicho->flagsEstado |= kFlagCaido;
    }
    // Kept for hits that do not kill as well, since the hurt reaction is chosen by it too.
    tipoMuerte = tipo;
    // Fire splits by the owner's kind bits: modes 1 and 2 burn where they stand and take the hit
    // on the next update, mode 0 runs first. With quema off, fire goes through the ordinary delay.
    if (tipoMuerte == 13 && quema) {
        if (BitMuerte(MascaraDueno(bicho, mascaraTipos), 19) || BitMuerte(MascaraDueno(bicho, mascaraTipos), 33))
            modoFuego = 2;
        else if (BitMuerte(MascaraDueno(bicho, mascaraTipos), 27))
            modoFuego = 1;
        else
            modoFuego = 0;
        if (modoFuego != 0)
            retardoImpacto = 0;
        else
            HuyeArdiendo();
    } else {
        // A negative delay would read as idle and the hit would never land, so it becomes 0. A
        // delay of 3 lands on the fourth update.
        retardoImpacto = impacto.retardo < 0 ? 0 : impacto.retardo;
    }
    estado = kGolpeado;
    // The mission is told of the second entity first and the attacker only in its absence, the
    // opposite preference to RegistraAsesino.
    Bicho* atacante = impacto.segundo ? impacto.segundo : impacto.atacante;
    if (atacante && impacto.plantilla && g_Mundo && g_Mundo->mision)
        g_Mundo->mision->OnImpacto(*atacante, *bicho, *impacto.plantilla);
}

// A burning character runs away screaming; it loses its life once there.
void Muerte::HuyeArdiendo() {
    // When the manager takes the order no delay is set here: Update applies the pending life once
    // the manager reports done or failed. A refused order sets the delay to 0 so that the hit
    // still lands.
    if (gestor) {
        PosGuardada destino;
        CalculaHuidaFuego(destino);
        GestorMovimiento::OrdenMovimiento o;
        o.tipo = GestorMovimiento::GO_POS;
        o.destino.x = destino.pos[0];
        o.destino.y = destino.pos[1];
        o.destino.z = destino.pos[2];
        o.destino.poligono = destino.poligono;
        o.corriendo = 1;
        o.modo = bicho->bandoOriginal != BANDO_ALIADO ? 7 : 0;
        if (gestor->Ordena(o) != 0) retardoImpacto = 0;
    } else {
        // Nobody to run with: the fire takes the life on the next tick.
        retardoImpacto = 0;
    }
    if (guardaCadaveres) {
        // The burnt set and the model effect go on only when corpses are kept; ActualizaMuerto
        // takes the effect off again when the fire is over.
        bicho->SetConjuntoAnimaciones("QUEMADO.ANI");
        bicho->SetEfectoModelo(true);
        if (bicho->dummy) bicho->dummy->SetEfectoModelo(true);
    }
    const int32_t codigo = SiguienteSonidoSerie(bicho->hablaJP ? 2 : 1);
    if (codigo)
        PlaySonidoEnPos(codigo, Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario, nullptr, 0.75f);
}

// 150 ahead along the line from the owner to where it was last seen, turned by each flee angle:
// the first free way, else the farthest point reached.
void Muerte::CalculaHuidaFuego(PosGuardada& destino) const {
    // The vector points towards the saved position, so the first angle, 180, runs straight away
    // from it and the later ones swing gradually back.
    const PosGuardada p = bicho->GetPosicionGuardada();
    double vx = p.pos[0] - bicho->pos[0], vy = p.pos[1] - bicho->pos[1];
    const double l = std::sqrt(vx * vx + vy * vy);
    if (l > 0.0) {
        vx = vx / l * 150.0;
        vy = vy / l * 150.0;
    } else {
        // With no direction to normalise, a fixed vector avoids the division by zero; turned by
        // 180 degrees it makes the first try 150 along positive x.
        vx = -150.0;
        vy = 0.0;
    }
    // The owner's own place is the answer if no angle yields a usable point.
    for (int i = 0; i < 3; i++) destino.pos[i] = bicho->pos[i];
    destino.poligono = bicho->poligono;
    const Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    const int32_t tipo = bicho->bandoOriginal != BANDO_ALIADO ? 7 : 0;
    float mejor = -1.0f;
    for (int32_t grados : kAngulosHuida) {
        // A plain rotation in the ground plane, height unchanged. For the vector (150, 0), 180
        // degrees gives (-150, 0) and 150 degrees gives about (-130, 75).
        const double a = grados * (3.14159265358979323846 / 180.0);
        const float candidato[3] = {float(bicho->pos[0] + vx * std::cos(a) - vy * std::sin(a)),
                                    float(bicho->pos[1] + vx * std::sin(a) + vy * std::cos(a)), bicho->pos[2]};
        // Without a sector nothing can be tested, so the first angle is taken as it is.
        if (!sector) {
            for (int k = 0; k < 3; k++) destino.pos[k] = candidato[k];
            return;
        }
        ResultadoSegmento r;
        if (sector->TestSegmentoMovimiento(bicho->pos, candidato, bicho->poligono, tipo, nullptr, bicho, &r)) {
            for (int k = 0; k < 3; k++) destino.pos[k] = candidato[k];
            destino.poligono = r.poligono ? r.poligono : bicho->poligono;
            return;
        }
        // A blocked way still offers the point where it stopped. Squared distances are enough for
        // comparing, and the start value of -1 lets even a point at distance 0 count.
        const float dx = r.punto[0] - bicho->pos[0], dy = r.punto[1] - bicho->pos[1], dz = r.punto[2] - bicho->pos[2];
        const float d = dx * dx + dy * dy + dz * dz;
        if (r.poligono && d > mejor) {
            mejor = d;
            for (int k = 0; k < 3; k++) destino.pos[k] = r.punto[k];
            destino.poligono = r.poligono;
        }
    }
}

// Leaves on the victim who killed it, in what circumstances, and the two places involved. The old
// code and window are cleared first so that nothing of an earlier death remains.
void Muerte::RegistraAsesino(const RegistroImpacto& impacto) {
    // The shooter, else the entity behind the object that hit.
    Bicho* asesino = impacto.atacante ? impacto.atacante : impacto.segundo;
    bicho->codigoMuerte = 0;
    RefSegura::Reset(&bicho->ventanaMuerte);
    if (!asesino) {
        RefSegura::Reset(&bicho->matador);
        return;
    }
    // The first match wins: posture, then window, then company nearby. Without a logical state the
    // -1 matches neither posture and the other two tests decide.
    const int32_t postura = asesino->estadoLogico ? asesino->estadoLogico->actual : -1;
    if (postura == 2 || postura == 5) {
        bicho->codigoMuerte = Bicho::kMuertoTumbado;
    } else if (asesino->ventana) {
        bicho->codigoMuerte = Bicho::kMuertoDesdeVentana;
        RefSegura::Set(&bicho->ventanaMuerte, asesino->ventana);
    } else if (MarcaBichosCerca(asesino)) {
        bicho->codigoMuerte = Bicho::kMuertoCercaDeLosSuyos;
    }
    // The first place is the one carried by the impact when it has an attacker, else where the
    // killer is now; the second is where the victim stands.
    PosGuardada a, b;
    if (impacto.atacante) {
        for (int i = 0; i < 3; i++) a.pos[i] = impacto.pos[i];
        a.poligono = impacto.poligono;
    } else {
        for (int i = 0; i < 3; i++) a.pos[i] = asesino->pos[i];
        a.poligono = asesino->poligono;
    }
    for (int i = 0; i < 3; i++) b.pos[i] = bicho->pos[i];
    b.poligono = bicho->poligono;
    bicho->SetPosicionesGuardadas(a, b);
    RefSegura::Set(&bicho->matador, asesino);
}

// An owner without a motor counts as finished, and so does a failed motor; otherwise a death that
// waits for the motor would never end.
bool Muerte::MotorTerminado() const {
    if (!bicho || !bicho->motor) return true;
    const int32_t e = bicho->motor->GetEstado();
    return e == Motor::ESTADO_HECHO || e == Motor::ESTADO_FALLIDO;
}

// One tick, in a fixed order: the spin, the pending hit, then the vital state. A hit landing here
// changes the state before the switch, so the first tick of the new state is already counted in
// the same call.
void Muerte::Update() {
    if (!bicho) return;
    // A count of 3 turns on three updates, at 3, 2 and 1. The angle is a binary one, so the
    // unsigned sum wraps round a full circle by itself.
    if (cuentaGiro > 0) {
        bicho->angulo += pasoGiro;
        bicho->marcaMovimientoA = 0;
        bicho->flagsEstado |= kFlagGirando;
    }
    if (cuentaGiro >= 0) cuentaGiro--;

    if (bicho->vida != 0) {
        const int32_t antes = retardoImpacto;
        if (retardoImpacto >= 0) retardoImpacto--;
        // A runner set alight has no delay to wait for: arriving and failing to arrive both end
        // the flight.
        const bool huidaAcabada =
            tipoMuerte == 13 && modoFuego == 0 && gestor &&
            (gestor->GetEstado() == GestorMovimiento::HECHO || gestor->GetEstado() == GestorMovimiento::FALLIDO);
        if (antes == 0 || huidaAcabada) {
            // The pending life becomes real here, and what is left decides between hurt and dying.
            bicho->vida = vidaPendiente;
            SetEstadoVital(vidaPendiente != 0 ? HERIDO : MURIENDO);
        }
    }

    switch (estadoVital) {
        case HERIDO: {
            const int32_t antes = cuentaAnim;
            if (cuentaAnim >= 0) cuentaAnim--;
            if (antes == 0) SetEstadoVital(VIVO);
            break;
        }
        case MURIENDO:
            // These kinds last as long as the motor's own movement; the animation count is not
            // consulted.
            if (tipoMuerte >= 2 && tipoMuerte <= 8) {
                if (MotorTerminado()) SetEstadoVital(MUERTO);
            } else if (tipoMuerte == 9) {
                SetEstadoVital(MUERTO);
            } else if (tipoMuerte == 12) {
                FinExplosion();
            } else if (tipoMuerte >= 14 && tipoMuerte <= 16) {
                // Stays dying.
            } else if (tipoMuerte == 21 && esperaParacaidas) {
                // The motor was left running when dying began. Once it ends, the dying animation
                // starts and sets its count, and clearing the flag hands the following ticks to
                // the ordinary countdown.
                if (MotorTerminado()) {
                    PonAnimEstado();
                    esperaParacaidas = 0;
                }
            } else {
                const int32_t antes = cuentaAnim;
                if (cuentaAnim >= 0) cuentaAnim--;
                if (antes == 0) SetEstadoVital(MUERTO);
            }
            break;
        case MUERTO: ActualizaMuerto(); break;
        default: break;
    }
}

void Muerte::FinExplosion() {
    // Waits until the motor reports itself frozen; without a motor there is no flight to wait for.
    if (bicho->motor && !bicho->motor->IsCongelado(Args())) return;
    // The blast's flight over: its lying form, then dead.
    const int32_t quieto = GetAnimExplosionQuieto(bicho->motor ? bicho->motor->GetAnimacionEstado() : -1);
    if (quieto >= 0) {
        // Kept as the death animation because the placing of the body reads its end point from it.
        animMuerte = quieto;
        bicho->SetAnimacion(quieto, -1.0f, 1.0f);
        if (bicho->dummy && (bicho->dummy->flags & Dummy::FL_DUMMY_PINTABLE)) bicho->dummy->SetAnimacion(quieto, 1.0f);
    }
    SetEstadoVital(MUERTO);
}

// The one place where the vital state changes during play; each state's entry work runs from here.
// Values out of range are ignored.
void Muerte::SetEstadoVital(int32_t s) {
    if (!bicho || s < VIVO || s > MUERTO) return;
    // Hurt may be entered again, so a new hit restarts the reaction; repeating another state would
    // run its entry work twice.
    if (s == estadoVital && s != HERIDO) return;
    // Coming back from dying or death first undoes the flags, the mask and the list changes, while
    // the old state is still in place.
    if (s == VIVO && (estadoVital == MURIENDO || estadoVital == MUERTO)) Recupera();
    estadoVital = s;
    switch (s) {
        case VIVO:
            estado = kImpactoTerminado;
            bicho->SetAnimHerido(0, 0);
            if (bicho->dummy) bicho->dummy->SetAnimHerido(false, 0);
            Reanuda();
            break;
        case HERIDO: EmpiezaHerido(); break;
        case MURIENDO: EmpiezaMorir(); break;
        default:
            EmpiezaMuerto();
            QuitaBichoMuertoInterfaz(bicho);
            break;
    }
}

void Muerte::Reanuda() {
    if (gestor) return; // the manager resumes its own order
    if (bicho->motor && bicho->motor->IsPausado()) bicho->motor->Reanudar();
}

void Muerte::EmpiezaHerido() {
    estado = kGolpeado;
    Motor* motor = bicho->motor;
    // Kinds 5 and 6 make the motor leave what it was doing, the kinds in the empty branch leave it
    // running, and the rest may pause it.
    if (tipoMuerte == 5) {
        if (motor) motor->SoltarBarra(Args());
    } else if (tipoMuerte == 6) {
        if (motor) motor->SalirActividad6(Args());
    } else if ((tipoMuerte >= 7 && tipoMuerte <= 11) || tipoMuerte == 20 || tipoMuerte == 21 || tipoMuerte == 23) {
    } else if (bicho->bandoOriginal != BANDO_ALIADO && motor && motor->IsEstadoFlag2(Args()) && !motor->IsPausado()) {
        // Reanuda lifts this pause on the return to VIVO, but only for an owner without a manager.
        motor->Pausar();
    }
    SonidoMuerte(false);
    // No hurt animation in these cases: the model's emitter shows the hit, and the count of 0 ends
    // the hurt state within the same Update.
    if (sinAnimHerido || tipoMuerte == 21) {
        bicho->AddEmisorModelo(bicho->tipoMotor == 6 ? 1 : 0);
        cuentaAnim = 0;
        return;
    }
    PonAnimEstado();
}

// The copy is kept even without an owner, because MascaraDueno falls back on it.
void Muerte::PonMascaraTipos(uint64_t m) {
    mascaraTipos = m;
    if (!bicho) return;
    bicho->SetBitsTipo(m);
}

void Muerte::EmpiezaMorir() {
    estado = kGolpeado;
    const int32_t dificultad = GetEstadoPartida().dificultad;
    const int32_t indice = GetIndiceComando(bicho);
    if (bicho->bando == BANDO_ALIADO || bicho->bando == BANDO_ALEMAN) {
        // Replaces the display flags and carries over only the mark that the corpse has been used.
        bicho->flagsVisualizacion = Bicho::kVisualMuriendo | (bicho->flagsVisualizacion & Bicho::kCadaverUsado);
        // The mask must be saved before PonMascaraTipos overwrites it below. The condition is the
        // one HandleMensaje asks for on a revival, so Recupera has a mask to put back.
        if (dificultad == 0 || indice == 9) {
            mascaraGuardada = bicho->GetBitsTipo();
            if (bicho->IsAliadoOrControlado()) {
                bicho->flagsEstado |= kFlagRevivible;
                MarcaRevivible();
            }
        }
        PonMascaraTipos(0x4u | 0x100000u);
    }
    // Kind 9 leaves this list only in EmpiezaMuerto; Recupera makes the same exception when it
    // adds the owner again.
    if (tipoMuerte != 9 && g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, 8);
    // Kind 21 must keep its movement: Update waits for that motor to finish before showing the
    // dying animation.
    if (tipoMuerte != 21) {
        if (gestor)
            gestor->Stop();
        else if (bicho->motor)
            bicho->motor->Stop();
    }
    if (bicho->motor) {
        if (tipoMuerte == 5) bicho->motor->SoltarBarra(Args());
        if (tipoMuerte == 6) bicho->motor->SalirActividad6(Args());
    }
    if (tipoMuerte == 21) esperaParacaidas = 1;
    SonidoMuerte(true);
    if (tipoMuerte != 21) PonAnimEstado();
    // Has to follow PonAnimEstado, since the spin is measured on the animation just chosen.
    PreparaGiro();
    DegradaTraje();
}

void Muerte::EmpiezaMuerto() {
    estado = kImpactoTerminado;
    if (bicho->IsEnCable()) bicho->LeaveCable();
    bicho->flagsEstado &= ~kFlagCaido;
    // Kinds 12 and 21 keep their motor; the others have it deactivated at death.
    if (bicho->motor && tipoMuerte != 12 && tipoMuerte != 21) bicho->motor->Desactivar();
    const int32_t indice = GetIndiceComando(bicho);
    const int32_t dificultad = GetEstadoPartida().dificultad;
    // Indices 0, 11 and 12 are reported at any difficulty, 9 at none, and the rest only when the
    // difficulty is not 0. So index 3 is reported at difficulty 1 but not at 0.
    const bool avisa = indice == 0 || indice == 11 || indice == 12 || (indice != 9 && dificultad != 0);
    if (avisa && g_Mundo && g_Mundo->mision) g_Mundo->mision->OnBichoMuerto(bicho);
    bicho->flagsEstado |= kFlagMuerto;
    // Called after the dead flag has changed, here as in Recupera.
    if (g_Mundo) g_Mundo->CambiaOcupanteMuerto(bicho);
    if (bicho->volumen) bicho->volumen->altura = 10.0f;
    cuentaAnim = 0;
    if (tipoMuerte == 5 || (tipoMuerte == 10 && dificultad != 0)) colocarEnAgua = 1;
    if (tipoMuerte == 9 && g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, 8);
    if (tipoMuerte == 13) {
        cuentaFuego = kTicksFuego;
        if (bicho->bando == BANDO_ALEMAN) bicho->flagsEstado |= kFlagAlemanQuemado;
    }
    cuentaRestos = kTicksRestos;
}

// Undoes for an original ally what dying and death did: the state flags, the kind mask and the
// list entry. Others are left as they are.
void Muerte::Recupera() {
    if (!bicho || bicho->bandoOriginal != BANDO_ALIADO) return;
    bicho->flagsEstado &= ~(kFlagRevivible | kFlagMuerto | kFlagCaido);
    if (g_Mundo) g_Mundo->CambiaOcupanteMuerto(bicho);
    if (bicho->motor) bicho->motor->PlayAnimacionEstado(Args());
    PonMascaraTipos(mascaraGuardada);
    MarcaRevivible();
    if (tipoMuerte != 9 && g_Mundo) g_Mundo->AddBichoAListas(bicho, 8);
    // Drops the fire kind and the three kinds that never leave MURIENDO, so the recovered owner
    // does not keep them.
    if (tipoMuerte >= 13 && tipoMuerte <= 16) tipoMuerte = 0;
}

void Muerte::MarcaRevivible() {
    if (!(bicho->flagsVisualizacion & Bicho::kCadaverUsado)) bicho->flagsVisualizacion |= Bicho::kVisualRevivible;
}

// Cuts the fire short: with the count at 0, ActualizaMuerto takes the fire as over and places the
// body at once.
void Muerte::TerminaCaida() {
    if (tipoMuerte != 13) return;
    cuentaFuego = 0;
    ActualizaMuerto();
}

// Chooses the animation for the present state, remembers it in animMuerte and sets cuentaAnim to
// its length, which Update then counts down to leave the state.
void Muerte::PonAnimEstado() {
    int32_t anim = -1;
    switch (estadoVital) {
        case HERIDO: anim = GetAnimHerido(tipoMuerte); break;
        case MURIENDO: anim = GetAnimMorir(tipoMuerte, modoFuego); break;
        case MUERTO: {
            // A body inside something lies on the ground of its container, so that polygon decides
            // the variant.
            const PoligonoSuelo* p = bicho->dentroDe ? bicho->dentroDe->poligono : bicho->poligono;
            anim = GetAnimMuerto(tipoMuerte, modoFuego, p && p->tipoSuelo == 2);
            break;
        }
        default: break;
    }
    // Two special answers are resolved here: one asks for the form that fits the posture, the
    // other keeps the previous animation. Both need the old animMuerte, so it is overwritten only
    // afterwards.
    if (anim == kAnimPostura) anim = AnimPostura(bicho, estadoVital, animMuerte);
    if (anim == kAnimSinCambio) anim = animMuerte;
    animMuerte = anim;
    // With nothing to play the count is 0, so the state does not wait.
    if (anim < 0) {
        cuentaAnim = 0;
    } else {
        cuentaAnim = bicho->GetFramesAnimacion(anim);
        if (estadoVital == HERIDO) {
            // The hurt form is set apart from the normal animation, and only if the motor allows
            // it; the count runs in either case.
            if (!bicho->motor || bicho->motor->IsEstadoFlag8(Args())) {
                bicho->SetAnimHerido(1, anim);
                if (bicho->dummy) bicho->dummy->SetAnimHerido(true, anim);
            }
        } else {
            if (estadoVital == MURIENDO) {
                bicho->SetAnimHerido(0, 0);
                if (bicho->dummy) bicho->dummy->SetAnimHerido(false, 0);
            }
            // While dying, kinds 2 to 4 do not get the animation from here; they are the ones
            // whose end Update takes from the motor.
            if (estadoVital == MUERTO || (tipoMuerte < 2 || tipoMuerte > 4)) {
                bicho->SetAnimacion(anim, -1.0f, 1.0f);
                if (bicho->dummy && (bicho->dummy->flags & Dummy::FL_DUMMY_PINTABLE))
                    bicho->dummy->SetAnimacion(anim, 1.0f);
            }
        }
    }
    if (estadoVital == MUERTO) {
        const char* restos = GetConjuntoRestos(guardaCadaveres != 0, GetIndiceComando(bicho), tipoMuerte,
                                               (bicho->flagsEstado & kFlagDesnudo) != 0);
        if (restos) bicho->SetConjuntoAnimaciones(restos);
        bicho->ShowModelo(true);
    }
}

// Runs on each tick of death and does two separate jobs: settling the body once it no longer
// burns, and moving the owner to other lists some time later.
void Muerte::ActualizaMuerto() {
    bool arde = false;
    if (tipoMuerte == 13) {
        const int32_t antes = cuentaFuego;
        if (cuentaFuego >= 0) cuentaFuego--;
        // Only an old count of 0 means the fire has just ended. Once the count is back at -1 this
        // is true again, so for kind 13 the block below runs a single time.
        arde = antes != 0;
    }
    if (!arde) {
        if (bicho->poligono && bicho->poligono->tipoSuelo == 4 && colocarEnAgua) colocarEnAgua = 0;
        // Done once, and put off while something tows the body. The place comes first because the
        // new polygon can change which animation PonAnimEstado picks.
        if (colocarCuerpo && !bicho->remolcador) {
            ColocaCuerpo();
            PonAnimEstado();
            colocarCuerpo = 0;
        }
        bicho->SetEfectoModelo(false);
        if (bicho->dummy) bicho->dummy->SetEfectoModelo(false);
        cuentaFuego = -1;
    }
    const int32_t antes = cuentaRestos;
    if (cuentaRestos >= 0) cuentaRestos--;
    if (antes == 0) {
        if (bicho->bando == BANDO_ALEMAN || bicho->bando == BANDO_ALIADO || bicho->tipo == TPB_CHUSMA)
            PonMascaraTipos(0x4u | 0x200000u);
        if (g_Mundo) {
            // The dead owner moves from list 256 to list 128 a single time, since the count then
            // goes idle.
            g_Mundo->QuitaBichoDeListas(bicho, 256);
            g_Mundo->AddBichoAListas(bicho, 128);
        }
        cuentaRestos = -1;
    }
}

// The body slides to where its death animation ends, unless the way there is blocked or the end
// point does not admit it; then the animation is forgotten.
void Muerte::ColocaCuerpo() {
    if (animMuerte < 0) return;
    // The animation's end point comes as an angle in degrees, a distance and a height difference,
    // relative to the owner.
    float rel[3] = {};
    bicho->GetPuntoAnimacion(animMuerte, rel);
    // The binary angle is read as signed, with 2147483648 standing for pi: 0x40000000 is a quarter
    // turn. At angle 0, an end point of 90 degrees and distance 20 moves the body 20 along y.
    const double a = double(int32_t(bicho->angulo)) * (3.14159265358979323846 / 2147483648.0) +
                     rel[0] * (3.14159265358979323846 / 180.0);
    const float destino[3] = {float(bicho->pos[0] + rel[1] * std::cos(a)), float(bicho->pos[1] + rel[1] * std::sin(a)),
                              bicho->pos[2] + rel[2]};
    const Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    ResultadoSegmento r;
    if (sector && sector->TestSegmentoMovimiento(bicho->pos, destino, bicho->poligono, 5, nullptr, bicho, &r) &&
        r.poligono && PoligonoSuelo::AdmiteBicho(r.poligono, bicho, 0, 0)) {
        bicho->Teleporta(destino, bicho->angulo, bicho->escenario, r.poligono, 0);
    } else {
        animMuerte = -1;
    }
}

// Only kind 0 spins, and only with an animation. The count is cleared first so that a spin from an
// earlier death cannot go on.
void Muerte::PreparaGiro() {
    cuentaGiro = -1;
    if (tipoMuerte != 0 || animMuerte < 0) return;
    const int32_t t = bicho->FindPuntoAnimacion(animMuerte, "FIN_GIRO_MUERTE");
    cuentaGiro = t;
    // Without a marker at 1 or later there is no spin, and the division below cannot meet a zero.
    if (t < 1) return;
    const uint32_t tick = GetTickJuego();
    // The game tick picks the angle, which is spread evenly over the turn: tick 10 gives entry 3,
    // 45 degrees, and with 15 steps that is 3 degrees per update.
    pasoGiro = kAngulosGiro[tick % 7] / uint32_t(t);
    // Odd ticks turn the other way: the unsigned negation wraps, and adding it to the angle
    // subtracts the step.
    if (tick & 1u) pasoGiro = 0u - pasoGiro;
}

// Kind 10 makes no sound. The place is that of the container when the owner is inside one.
void Muerte::SonidoMuerte(bool muriendo) {
    if (tipoMuerte == 10) return;
    const Bicho* lugar = bicho->dentroDe ? bicho->dentroDe : bicho;
    const Vec3 p{lugar->pos[0], lugar->pos[1], lugar->pos[2]};
    int32_t codigo = 0;
    const bool chusma = bicho->tipo == TPB_CHUSMA && bicho->bando == BANDO_NEUTRAL;
    if (lugar->poligono && lugar->poligono->tipoSuelo == 4) {
        // On this ground a hurt owner is silent, and dying adds no noise to the world.
        if (!muriendo) return;
        if (bicho->bando == BANDO_ALIADO)
            SelectBichoInterfaz(bicho, 7);
        else if (bicho->bando == BANDO_ALEMAN)
            codigo = CodigoSonidoMuerte(bicho, MascaraDueno(bicho, mascaraTipos), tipoMuerte);
    } else if (muriendo) {
        // Dying on other ground also leaves a noise in the world at that place, except for two
        // types and two kind bits.
        if (bicho->tipo != TPB_MORSA && bicho->tipo != TPB_PINGUINO &&
            !BitMuerte(MascaraDueno(bicho, mascaraTipos), 22) && !BitMuerte(MascaraDueno(bicho, mascaraTipos), 26))
            AddRuido(ClaveCuatro("CACU"), lugar->pos, lugar->poligono, bicho);
        if (bicho->bando == BANDO_ALIADO)
            SelectBichoInterfaz(bicho, 6);
        else if (chusma)
            codigo = SiguienteSonidoSerie(3);
        else if (bicho->bando == BANDO_ALEMAN)
            codigo = CodigoSonidoMuerte(bicho, MascaraDueno(bicho, mascaraTipos), tipoMuerte);
    } else {
        if (bicho->bando == BANDO_ALIADO)
            SelectBichoInterfaz(bicho, 5);
        else if (chusma)
            codigo = SiguienteSonidoSerie(3);
        else if (bicho->bando == BANDO_ALEMAN)
            codigo = CodigoSonidoHerido(bicho, MascaraDueno(bicho, mascaraTipos));
    }
    // A code is played only for the two soldier types and the neutral crowd. Allies leave it at 0,
    // as they answer through the interface calls above.
    if (codigo && (EsSoldado(bicho) || chusma)) PlaySonidoEnPos(codigo, p, bicho->escenario, nullptr, 0.75f);
}

// The outfit carried by a German loses value according to the impact that killed him; index 5 and
// those already stripped are left out.
void Muerte::DegradaTraje() {
    if (bicho->bando != BANDO_ALEMAN || GetIndiceComando(bicho) == 5 || (bicho->flagsEstado & kFlagDesnudo)) return;
    Bicho* traje = bicho->FindContenidoTipo(TPB_TRAJEGENERICO);
    if (!traje) return;
    // The product is taken in 64 bits and the division drops the fraction: 50 percent of 75 leaves
    // 37.
    const int64_t resto = int64_t(PorcentajeTrajeImpacto(tipoImpactoMortal)) * traje->valorA / 100;
    traje->valorA = int32_t(resto);
}

void Muerte::HandleMensaje(int32_t codigo, Bicho* otro) {
    if (!bicho) return;
    switch (codigo) {
        case MSG_REVIVIR:
            // Relies on the order of the states: anything below MURIENDO has nothing to be revived
            // from.
            if (estadoVital < MURIENDO || bicho->bandoOriginal != BANDO_ALIADO) return;
            if (GetEstadoPartida().dificultad != 0 && GetIndiceComando(bicho) != 9) return;
            SetEstadoVital(VIVO);
            break;
        case MSG_COGER_CUERPO:
        case MSG_COGER_CUERPO_B:
            // A body picked up while still dying is made dead first, so the entry work of death is
            // done before it is hidden and linked to its carrier.
            if (estadoVital == MURIENDO) SetEstadoVital(MUERTO);
            bicho->ShowModelo(false);
            bicho->SetAnimadorEnlace(otro);
            bicho->SetPosicionesGuardadas(PosGuardada{}, PosGuardada{});
            break;
        case MSG_SOLTAR_CUERPO:
        case MSG_SOLTAR_CUERPO_B:
            bicho->UnlinkAnimador();
            bicho->SetAnimacion(kAnimMuertoQuieto, -1.0f, 1.0f);
            bicho->ShowModelo(true);
            break;
        default: break;
    }
}

// Reports the state of the last hit. kGolpeado stays until the hit is over, while
// kImpactoTerminado is handed out once and then falls back to no news.
int Muerte::ConsumeEstado() {
    const int32_t e = estado;
    if (estado != kGolpeado) estado = kSinNovedad;
    return e;
}

// 0 is unhurt, 1 wounded and 2 without life or without owner. Full life is tested first, so an
// owner whose maximum is 0 counts as unhurt.
int32_t Muerte::GetEstadoVida() const {
    if (!bicho) return 2;
    if (bicho->vida == bicho->vidaMaxima) return 0;
    return bicho->vida <= 0 ? 2 : 1;
}

// Saves or loads through the same sequence of calls, so the order of the fields is the format and
// both directions change together. Returns 0 or 1. Loading resets first, and the manager is not
// part of the block, so it must be set again.
int Muerte::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Reset();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (!cargado) return 0;
    // Marks the stream only if it has no error yet, so the first cause is kept, and leaves the
    // component unloaded.
    auto falla = [&](const char* motivo) {
        if (motivo && !s->HayError()) s->MarcaError(motivo);
        cargado = 0;
        return 1;
    };
    if (SerializaRefBicho(grabar, bicho, s)) return falla(nullptr);
    for (int32_t* v : {&estadoVital, &estado, &tipoMuerte, &modoFuego, &cuentaGiro, &cuentaAnim, &retardoImpacto,
                       &cuentaFuego, &vidaPendiente, &cuentaRestos})
        s->SerializaInt32(grabar, *v);
    s->SerializaUint8(grabar, colocarCuerpo);
    s->SerializaUint8(grabar, colocarEnAgua);
    // The drugged byte takes the first of the two spare bytes, the action animation's byte the second.
    s->SerializaUint8(grabar, narcotizado);
    s->SerializaUint8(grabar, animAccionEnUso);
    s->SerializaInt32(grabar, animMuerte);
    s->SerializaUint32(grabar, pasoGiro);
    // The 64-bit mask travels as two 32-bit halves, the low one first, and is put together again
    // only on loading.
    uint32_t mascara[2] = {uint32_t(mascaraGuardada), uint32_t(mascaraGuardada >> 32)};
    s->SerializaUint32(grabar, mascara[0]);
    s->SerializaUint32(grabar, mascara[1]);
    if (!grabar) mascaraGuardada = uint64_t(mascara[1]) << 32 | mascara[0];
    // The burn mode is in the block twice; on loading this second value overwrites the first and
    // is the one checked below.
    s->SerializaInt32(grabar, modoFuego);
    for (uint8_t* v : {&sinAnimHerido, &quema, &inmuneFuego, &esperaParacaidas, &guardaCadaveres})
        s->SerializaUint8(grabar, *v);
    s->SerializaInt32(grabar, tipoImpactoMortal);
    if (s->HayError()) return falla(nullptr);
    // The checks come after the whole block has been read; a value outside its range rejects the
    // load through falla.
    if (!grabar) {
        if (estadoVital < VIVO || estadoVital > MUERTO) return falla("death: vital state out of range");
        if (estado < kSinNovedad || estado > kImpactoTerminado) return falla("death: report word out of range");
        if (tipoMuerte < 0 || tipoMuerte > 23) return falla("death: death kind out of range");
        if (modoFuego < 0 || modoFuego > 2) return falla("death: burn mode out of range");
        if (vidaPendiente < 0) return falla("death: pending life out of range");
        if (narcotizado > 1) return falla("death: drugged byte is not 0 or 1");
        if (animAccionEnUso > 1) return falla("death: action animation byte is not 0 or 1");
    }
    return 0;
}
