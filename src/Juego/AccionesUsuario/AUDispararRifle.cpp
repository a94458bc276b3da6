// The sniper rifle: orders, the per-tick steps, the end, the interface words and the saved block.
#include "Juego/AccionesUsuario/AUDispararRifle.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

namespace {

// Says which stored target EnAngulo, Dispara and EstadoGiroRifle work on: the character link, the
// dummy link or posObjetivo.
enum BlancoRifle : int32_t { BLANCO_BICHO_RIFLE = 0, BLANCO_DUMMY_RIFLE = 1, BLANCO_POS_RIFLE = 2 };
// Row numbers of the table in IdAnimRifle, so the order here and the order of its rows must stay
// the same.
enum TipoAnimRifle : int32_t { DESENFUNDAR_RIFLE = 0, DISPARAR_RIFLE = 1, ENFUNDAR_RIFLE = 2 };

// Word positions in the interface record that AplicaRepresentacion fills.
constexpr int32_t kPalabraSituacionRifle = 20, kPalabraEscalandoRifle = 10, kPalabraObjetosRifle = 11,
                  kPalabraMunicionRifle = 30;
// The first two bits go into word 20 and the last into word 11.
constexpr uint32_t kBitActivoRifle = 0x20000, kBitDesenfundandoRifle = 0x8000, kBitRifleRifle = 0x100;

// Per kind: plain, down on the ground, on a pole.
int32_t IdAnimRifle(int32_t tipo, int32_t variante) {
    // The nine names are looked up once, at the first call; later calls only index the table. Both
    // arguments must lie between 0 and 2: tipo 1 with variante 2 gives the shot on a pole.
    static const int32_t ids[3][3] = {
        {FindIdAnimacion("DESENFUNDAR_FUSIL"), FindIdAnimacion("DESENFUNDAR_FUSIL_EN_TIERRA"),
         FindIdAnimacion("DESENFUNDAR_FUSIL_EN_POSTE")},
        {FindIdAnimacion("DISPARAR_FUSIL"), FindIdAnimacion("DISPARAR_FUSIL_EN_TIERRA"),
         FindIdAnimacion("DISPARAR_FUSIL_EN_POSTE")},
        {FindIdAnimacion("ENFUNDAR_FUSIL"), FindIdAnimacion("ENFUNDAR_FUSIL_EN_TIERRA"),
         FindIdAnimacion("ENFUNDAR_FUSIL_EN_POSTE")},
    };
    return ids[tipo][variante];
}

int32_t IdMirarPorVentanaRifle() {
    static const int32_t id = FindIdAnimacion("MIRAR_POR_VENTANA");
    return id;
}

// Update translates the state back to the target kind with the reverse choice, so a new kind has
// to be added in both places.
int32_t EstadoGiroRifle(int32_t blanco) {
    return blanco == BLANCO_BICHO_RIFLE   ? AUDispararRifle::GIRO_BICHO
           : blanco == BLANCO_DUMMY_RIFLE ? AUDispararRifle::GIRO_DUMMY
                                          : AUDispararRifle::GIRO_POS;
}

} // namespace

AUDispararRifle::~AUDispararRifle() {
    if (cargada) ReleaseB();
    LimpiaObjetivos();
}

// Drops both links and the point together, so a new order never leaves an older target of another
// kind behind.
void AUDispararRifle::LimpiaObjetivos() {
    RefSegura::Reset(&objetivoBicho);
    RefSegura::Reset(&objetivoDummy);
    posObjetivo = PosMundo{};
}

// Only overwrites the fields. It does not remove an open view's drama event as CierraVista does,
// so it suits starting and loading rather than ending an action in progress.
void AUDispararRifle::Limpia() {
    LimpiaObjetivos();
    ventanaMira = nullptr;
    reservado = 0;
    alturaVolumenInicial = 0;
    vistaMiraAbierta = 0;
    objetivoPendiente = 0;
    estado = REPOSO;
    idVistaMira = -1;
}

int AUDispararRifle::Init(NodoMsb* definicion) {
    Limpia();
    // The returned ids are not needed here: the calls fill the static tables now instead of at the
    // first order.
    IdAnimRifle(DESENFUNDAR_RIFLE, 0);
    IdMirarPorVentanaRifle();
    return AccionUsuario::Init(definicion);
}

int AUDispararRifle::SetBicho(Bicho* b, ComporUsuario* c) {
    const int r = AccionUsuario::SetBicho(b, c);
    if (!bicho) return r;
    // Taken when the character is attached, before any draw changes the height, because Terminar
    // puts this value back. Without a volume it is 0, and SetAltura then has nothing to change
    // either.
    alturaVolumenInicial = bicho->volumen ? bicho->volumen->altura : 0.0f;
    const char* nombre = bicho->GetNombreToken();
    // These two characters have a rifle as a part of their model, which is hidden when they do not
    // carry the item. The names match in upper or lower case.
    if (!bicho->HasContenidoTipo(TPB_RIFLE_FRANCO) && nombre &&
        (IgualTextoSinCaso(nombre, "RAVEVUR") || IgualTextoSinCaso(nombre, "FRANCOTIRADOR")))
        bicho->HideParteModelo("fusil");
    return r;
}

// The variant follows the physical state at the moment of the call, so the draw and the holster
// can use different animations if the posture changed in between.
int32_t AUDispararRifle::GetAnim(int32_t tipo) const {
    const uint32_t fisico = bicho ? bicho->tipoMotor : 0;
    return IdAnimRifle(tipo, fisico == kFisicoPoste ? 2 : fisico == kFisicoAgachado ? 1 : 0);
}

bool AUDispararRifle::EnPoste() const { return bicho && bicho->tipoMotor == kFisicoPoste; }

// Asks whoever GiraHacia gave the turn to: the motor on a pole, the behaviour elsewhere. The two
// methods must keep making the same choice, or a turn would seem finished at once.
bool AUDispararRifle::Girando() const {
    if (EnPoste()) return bicho->motor && bicho->motor->GetEstado() == Motor::ESTADO_EN_CURSO;
    return compor && compor->GetEstadoMovimiento() == 1;
}

void AUDispararRifle::GiraHacia(float x, float y) {
    if (!bicho || !compor) return;
    if (EnPoste()) {
        // On a pole the motor turns the character and keeps the shooting pose.
        if (bicho->motor) bicho->motor->GirarA(AnguloEntrePuntos(x, y, bicho->pos[0], bicho->pos[1]));
        return;
    }
    // The character's own height and polygon complete the point, since only x and y matter for the
    // facing.
    compor->GirarHaciaPos(PosMundo{x, y, bicho->pos[2], bicho->poligono});
}

void AUDispararRifle::SetAltura(float altura) {
    if (bicho && bicho->volumen) bicho->volumen->altura = altura;
}

// ventanaMira must be set before the call, because it is handed to the drama event. Without the
// game services the id is -1 but the view still counts as open.
void AUDispararRifle::AbreVista() {
    ServiciosPartida* s = GetServiciosPartida();
    idVistaMira = s ? s->AddEventoDrama(bicho, kDramaMira, ventanaMira) : -1;
    vistaMiraAbierta = 1;
    estado = MIRA;
}

// The flag, not the id, tells whether a view is open. Holstering closes it first and Terminar
// calls this again, which then does nothing.
void AUDispararRifle::CierraVista() {
    if (!vistaMiraAbierta) return;
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idVistaMira);
    vistaMiraAbierta = 0;
}

// Starts the draw and leaves the rest to Update, which waits for the animation. The cleared
// armaPreparada, the action in course and the item mark are undone in Terminar. The callers have
// already checked bicho and compor.
void AUDispararRifle::Desenfunda() {
    compor->armaPreparada = 0;
    compor->SetAccionEnCurso(1);
    if (EnPoste() && bicho->motor) bicho->motor->PosteAccion(ArgsMotor{});
    compor->StartAnim(GetAnim(DESENFUNDAR_RIFLE));
    FindContenidoMarca(bicho, TPB_RIFLE_FRANCO, 1);
    estado = DESENFUNDANDO;
}

// Starts the holster animation and closes the view at once; the action itself ends in Update when
// the animation is over.
void AUDispararRifle::Enfunda() {
    compor->StartAnim(GetAnim(ENFUNDAR_RIFLE));
    reservado = 0;
    CierraVista();
    estado = ENFUNDANDO;
}

// A character is tested with a tolerance in degrees, a dummy or a point with the window test and
// its binary angle. A dummy that no longer exists counts as not in angle.
bool AUDispararRifle::EnAngulo(int32_t blanco) const {
    if (blanco == BLANCO_BICHO_RIFLE) return TestAnguloBicho(bicho, GetObjetivoBicho(), kToleranciaGrados);
    float punto[3] = {posObjetivo.x, posObjetivo.y, posObjetivo.z};
    if (blanco == BLANCO_DUMMY_RIFLE) {
        const Dummy* d = GetObjetivoDummy();
        if (!d) return false;
        punto[0] = d->pos[0], punto[1] = d->pos[1], punto[2] = d->pos[2];
    }
    return TestAnguloVentana(bicho, punto, kToleranciaGiro);
}

// Tests the stored target, starts the interaction for its kind, then spends ammunition and plays
// the shot. Each kind has two interactions, one for an open sight view and one without. A refused
// target returns false before anything changes, so no ammunition is spent and estado stays as it
// was.
bool AUDispararRifle::Dispara(int32_t blanco) {
    Bicho* b = GetObjetivoBicho();
    Dummy* d = GetObjetivoDummy();
    const int32_t columna = GetColumnaComando(GetIndiceComando(bicho));
    constexpr int32_t opciones = OPCION_INTERACCION_COMPRUEBA;
    if (blanco == BLANCO_BICHO_RIFLE) {
        if (!TestAccionSobreBicho(b, bicho, ACCION_ARMA_MIRILLA, false)) return false;
        if (vistaMiraAbierta)
            StartInteraccion64(bicho, b, columna, opciones, 1.0f);
        else
            StartInteraccion7(bicho, b, columna, opciones, 1.0f);
    } else if (blanco == BLANCO_DUMMY_RIFLE) {
        if (!TestAccionSobreContenido(d, bicho, ACCION_ARMA_MIRILLA, false)) return false;
        if (vistaMiraAbierta)
            StartInteraccion65(bicho, d, columna, opciones, 1.0f);
        else
            StartInteraccion22(bicho, d, columna, opciones, 1.0f);
    } else {
        if (!TestAccionSobrePunto(posObjetivo, bicho, ACCION_ARMA_MIRILLA, false)) return false;
        const float p[3] = {posObjetivo.x, posObjetivo.y, posObjetivo.z};
        if (vistaMiraAbierta)
            StartInteraccion66(bicho, p, GetEscenarioPoligono(posObjetivo.poligono), columna, opciones, 1.0f);
        else
            StartInteraccion47(bicho, p, columna, opciones, 1.0f);
    }
    GastaMunicionRifle(bicho);
    compor->StartAnim(GetAnim(DISPARAR_RIFLE));
    estado = DISPARANDO;
    return true;
}

// Serves both the order and Update, which calls it again with the stored window when the draw
// ends. Any pending aim is forgotten first, even when the window is null.
void AUDispararRifle::OrdenMira(Bicho* ventana) {
    objetivoPendiente = 0;
    if (!ventana) return;
    switch (estado) {
        case REPOSO:
            if (!PuedeApuntarPorVentana(ventana, bicho, true)) return;
            ventanaMira = ventana;
            // On a pole the view opens directly, with no draw and no turn.
            if (EnPoste()) {
                AbreVista();
                return;
            }
            // Draw and turn start together. Desenfunda leaves the state at DESENFUNDANDO, and the
            // pending mark makes Update come back here as PREPARADO, where the angle is tested.
            Desenfunda();
            GiraHacia(ventana->pos[0], ventana->pos[1]);
            objetivoPendiente = kPendienteMira;
            return;
        // Only the window is stored, replacing an earlier one; whether it can be used is tested
        // when the draw ends.
        case DESENFUNDANDO:
            ventanaMira = ventana;
            objetivoPendiente = kPendienteMira;
            return;
        case PREPARADO:
        case GIRO_APUNTA: {
            if (!PuedeApuntarPorVentana(ventana, bicho, true)) return;
            ventanaMira = ventana;
            const float punto[3] = {ventana->pos[0], ventana->pos[1], ventana->pos[2]};
            // No facing is needed on a pole. Elsewhere the view opens at once when the window is
            // within tolerance, otherwise after the turn, in GIRO_VENTANA.
            if (EnPoste() || TestAnguloVentana(bicho, punto, kToleranciaGiro)) {
                AbreVista();
                return;
            }
            GiraHacia(ventana->pos[0], ventana->pos[1]);
            estado = GIRO_VENTANA;
            return;
        }
        default: return;
    }
}

// Stores the target and fires now or after a turn, depending on the state. An order without its
// target stores nothing, but it has already cancelled a pending aim at a window.
void AUDispararRifle::OrdenDisparo(int32_t blanco, Bicho* b, Dummy* d, const PosMundo& p) {
    objetivoPendiente = 0;
    if ((blanco == BLANCO_BICHO_RIFLE && !b) || (blanco == BLANCO_DUMMY_RIFLE && !d) ||
        (blanco == BLANCO_POS_RIFLE && !p.poligono))
        return;
    // The old targets are wiped before the new one is copied, so p must not refer to posObjetivo
    // itself.
    auto guarda = [&] {
        LimpiaObjetivos();
        if (b) RefSegura::Link(&objetivoBicho, b, b->GetAncla());
        if (d) RefSegura::Link(&objetivoDummy, d, &d->ancla);
        if (blanco == BLANCO_POS_RIFLE) posObjetivo = p;
    };
    switch (estado) {
        // The shot is tried in the same order, without a facing test. If it is accepted the state
        // passes from DESENFUNDANDO straight to DISPARANDO; if it is refused the draw simply goes
        // on.
        case REPOSO:
            Desenfunda();
            guarda();
            Dispara(blanco);
            return;
        // With the sight view open no turn is made: the target is fired at whatever the facing.
        case MIRA:
            guarda();
            Dispara(blanco);
            return;
        case DESENFUNDANDO:
        case PREPARADO:
        case GIRO_APUNTA: {
            guarda();
            if (EnAngulo(blanco)) {
                Dispara(blanco);
                return;
            }
            // For a point order p is already the place to face; a character or dummy replaces it
            // with its present position.
            PosMundo punto = p;
            if (b) punto = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
            if (d) punto = PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono};
            GiraHacia(punto.x, punto.y);
            estado = EstadoGiroRifle(blanco);
            return;
        }
        // An order during a shot is marked as refused and the stored target stays.
        case DISPARANDO: MarcaOrdenRechazada(bicho, 3); return;
        default: return;
    }
}

// The first switch decides whether the order belongs to this action: true means taken, even if
// nothing is done with it. The second one carries it out.
bool AUDispararRifle::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_DESENFUNDA_RIFLE:
        case V_ENFUNDA_ARMA:
        case V_DISPARA_RIFLE_A_BICHO:
        case V_DISPARA_A_BICHO_RAW:
        case V_DISPARA_RIFLE_A_POSICION:
        case V_DISPARA_A_POSICION_RAW:
        case V_DISPARA_RIFLE_A_DUMMY:
        case V_METE_MIRA_EN_VENTANA:
        case V_SACA_MIRA_DE_VENTANA:
        case V_APUNTA_A_DIRECCION:
        case V_DEJA_DE_IR:
        case V_PAUSA_ESCALADA_POSTE: break;
        default: return false;
    }
    if (!bicho || !compor) return true;
    switch (o.tipo) {
        case V_DESENFUNDA_RIFLE:
            if (!bicho->HasContenidoTipo(TPB_RIFLE_FRANCO) || estado == DESENFUNDANDO) return true;
            Desenfunda();
            // Drawing on a pole takes the character off the LISTA_VISI list, unless its counters
            // report HasC. Missing counters count as not having it.
            if (EnPoste() && !(bicho->contadores && bicho->contadores->HasC()) && (bicho->listasMundo & LISTA_VISI) &&
                g_Mundo)
                g_Mundo->QuitaBichoDeListas(bicho, LISTA_VISI, 1);
            MarcaOrdenAceptada(bicho, 2);
            return true;
        case V_ENFUNDA_ARMA:
            if (estado != ENFUNDANDO) Enfunda();
            return true;
        // The first of these orders starts the holster; another one during the holster ends the
        // action without waiting for the animation.
        case V_DEJA_DE_IR:
        case V_PAUSA_ESCALADA_POSTE:
            if (estado == ENFUNDANDO)
                Terminar(TERMINA_PROPIA);
            else
                Enfunda();
            return true;
        // Closes the view but keeps the rifle drawn, ready for further orders.
        case V_SACA_MIRA_DE_VENTANA:
            if (!vistaMiraAbierta) return true;
            CierraVista();
            ventanaMira = nullptr;
            estado = PREPARADO;
            return true;
        case V_APUNTA_A_DIRECCION: {
            if (estado != DESENFUNDANDO && estado != PREPARADO && estado != GIRO_APUNTA) return true;
            PoligonoSuelo* p = o.GetRef<PoligonoSuelo>(12);
            // A pending aim at a window goes before a plain direction, and the point must lie in
            // the character's own scenario.
            if (objetivoPendiente != 0 || !p || EscenarioDePoligono(p) != bicho->escenario) return true;
            GiraHacia(o.GetFloat(0), o.GetFloat(4));
            // During the draw the turn runs alongside and the state is kept, because Update still
            // has to finish the draw.
            if (estado != DESENFUNDANDO) estado = GIRO_APUNTA;
            return true;
        }
        case V_METE_MIRA_EN_VENTANA: OrdenMira(o.GetRef<Bicho>(0)); return true;
        case V_DISPARA_RIFLE_A_BICHO:
        case V_DISPARA_A_BICHO_RAW:
            OrdenDisparo(BLANCO_BICHO_RIFLE, o.GetRef<Bicho>(0), nullptr, PosMundo{});
            return true;
        case V_DISPARA_RIFLE_A_DUMMY:
            OrdenDisparo(BLANCO_DUMMY_RIFLE, nullptr, o.GetRef<Dummy>(0), PosMundo{});
            return true;
        // Only the two point orders are left here. A type added to the first switch needs its own
        // case in this one, or its data would be read as a position.
        default:
            OrdenDisparo(BLANCO_POS_RIFLE, nullptr, nullptr,
                         PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)});
            return true;
    }
}

bool AUDispararRifle::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeSinAgarre) return AccionUsuario::OnMensaje(codigo, parametro);
    // Only these states leave the activity through the motor and wait in SIN_AGARRE; in the others
    // the message is taken without effect.
    if (estado == DESENFUNDANDO || estado == DISPARANDO || estado == PREPARADO || estado == ENFUNDANDO) {
        if (bicho && bicho->motor) bicho->motor->SalirActividad(ArgsMotor{});
        estado = SIN_AGARRE;
    }
    return true;
}

// One step per tick. The states that wait for an animation, a turn or the motor move on here;
// PREPARADO and MIRA only change by orders or messages.
int AUDispararRifle::Update() {
    LimpiaMarca();
    if (!bicho || !compor) return 0;
    switch (estado) {
        case GIRO_VENTANA: {
            // The window is tested on every tick of the turn; while it cannot be used the view
            // does not open.
            if (!PuedeApuntarPorVentana(ventanaMira, bicho, true)) return 0;
            const int32_t m = compor->GetEstadoMovimiento();
            if (m == 1) return 0;
            // Movement state 1 is a turn still running and 2 one that was completed; anything else
            // ends the action.
            if (m == 2)
                AbreVista();
            else
                Terminar(TERMINA_PROPIA);
            return 0;
        }
        case DESENFUNDANDO:
            if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) return 0;
            // The lower or higher volume of the drawn pose applies only off the pole and in the
            // normal logical state; a character without a logical state counts as normal.
            if (!EnPoste() && (!bicho->estadoLogico || bicho->estadoLogico->actual == EL_NORMAL))
                SetAltura(kAlturaDesenfundado);
            // Must come before OrdenMira, which in DESENFUNDANDO would only store the window again
            // and never leave the draw.
            estado = PREPARADO;
            if (objetivoPendiente == kPendienteMira)
                OrdenMira(ventanaMira);
            else
                estado = vistaMiraAbierta ? MIRA : PREPARADO;
            return 0;
        case GIRO_BICHO:
        case GIRO_DUMMY:
        case GIRO_POS:
            if (Girando()) return 0;
            // The target is tested again after the turn, since it may have changed meanwhile. A
            // refusal keeps the turn state, so the next tick tries again.
            Dispara(estado == GIRO_BICHO   ? BLANCO_BICHO_RIFLE
                    : estado == GIRO_DUMMY ? BLANCO_DUMMY_RIFLE
                                           : BLANCO_POS_RIFLE);
            return 0;
        case DISPARANDO:
            // Returning to MIRA while the view is open lets the next order fire through the sight
            // without a turn.
            if (compor->GetEstadoAnim() == ReproductorAnim::TERMINADA) estado = vistaMiraAbierta ? MIRA : PREPARADO;
            return 0;
        case ENFUNDANDO:
            if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) return 0;
            MarcaObjetivo(bicho, 4);
            Terminar(TERMINA_PROPIA);
            return 0;
        case GIRO_APUNTA:
            if (!Girando()) estado = vistaMiraAbierta ? MIRA : PREPARADO;
            return 0;
        case SIN_AGARRE:
            if (bicho->motor && bicho->motor->GetEstado() == Motor::ESTADO_EN_CURSO) return 0;
            // Terminar skips this call when the posting action is about to start, so it is made
            // here for both cases.
            compor->SetAccionEnCurso(0);
            Terminar(TERMINA_PROPIA);
            return 0;
        default: return 0;
    }
}

// At rest it does nothing, so it can be called more than once. The pose and the animations are
// restored only if the character is alive and is not about to post itself; the view, the window
// and the targets are dropped in every case.
void AUDispararRifle::Terminar(int32_t razon) {
    if (estado == REPOSO) return;
    // The posting action takes over the pose, the mark and the animations.
    if (!compor || compor->codigoUltimaOrden != ComporUsuario::kCodigoApostarse) {
        if (EnPoste() && bicho->motor) bicho->motor->SalirPoste(ArgsMotor{});
        if (bicho) FindContenidoMarca(bicho, TPB_RIFLE_FRANCO, 0);
        reservado = 0;
        if (compor) compor->armaPreparada = 1;
        if (razon != TERMINA_MUERTE && compor && bicho) {
            compor->StopMovimiento();
            compor->SetAccionEnCurso(0);
            // A crouched character gets the crouched height, any other the one recorded in
            // SetBicho.
            SetAltura(bicho->tipoMotor == kFisicoAgachado ? kAlturaAgachado : alturaVolumenInicial);
            compor->StopAnim();
            // A character at a window goes back to looking through it instead of standing with no
            // animation.
            if (bicho->ventana) {
                compor->StartAnim(IdMirarPorVentanaRifle());
                compor->SetAnimDummy(IdMirarPorVentanaRifle());
            }
        }
    }
    estado = REPOSO;
    CierraVista();
    ventanaMira = nullptr;
    LimpiaObjetivos();
}

void AUDispararRifle::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    uint32_t situacion = 0;
    if (estado != REPOSO) situacion |= kBitActivoRifle;
    if (estado == DESENFUNDANDO) situacion |= kBitDesenfundandoRifle;
    // The bits are added to the word, so those set by others remain. While drawing both apply:
    // 0x20000 and 0x8000 give 0x28000.
    if (situacion) e.SetPalabra(kPalabraSituacionRifle, e.GetPalabra(kPalabraSituacionRifle) | situacion);
    if (vistaMiraAbierta) e.ventanaMira = ventanaMira;
    if (!bicho) return;
    // Depends on the item carried and not on the state, so the rifle and its ammunition show even
    // at rest. The count is added to the word: 3 already there and 5 in the rifle give 8.
    if (Bicho* rifle = bicho->FindContenidoTipo(TPB_RIFLE_FRANCO)) {
        e.SetPalabra(kPalabraObjetosRifle, e.GetPalabra(kPalabraObjetosRifle) | kBitRifleRifle);
        if (rifle->datosTipo)
            e.SetPalabra(kPalabraMunicionRifle,
                         e.GetPalabra(kPalabraMunicionRifle) + uint32_t(rifle->datosTipo->palabras[1]));
    }
    if (bicho->tipoMotor == kFisicoEscalando) e.SetPalabra(kPalabraEscalandoRifle, 2);
}

// Saves and loads with the same sequence of calls, so the order of the fields is the format.
// Returns 0 when it went well and 1 on failure. A load reads into local variables and touches the
// action only after all the checks.
int AUDispararRifle::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded has only the base fields in the block.
    if (!cargada) return 0;
    int32_t e = estado, pendiente = objetivoPendiente, vista = idVistaMira;
    float altura = alturaVolumenInicial;
    uint8_t reserva = reservado, abierta = vistaMiraAbierta;
    // Three zero bytes follow the reserved flag in the block; they are read and ignored on load
    // but must stay for the later fields to match.
    uint8_t relleno[3] = {0, 0, 0};
    s->SerializaInt32(grabar, e);
    s->SerializaInt32(grabar, pendiente);
    s->SerializaFloat(grabar, altura);
    s->SerializaUint8(grabar, reserva);
    for (uint8_t& r : relleno) s->SerializaUint8(grabar, r);
    s->SerializaInt32(grabar, vista);
    s->SerializaUint8(grabar, abierta);
    Bicho* ventana = ventanaMira;
    Bicho* objetivo = grabar ? GetObjetivoBicho() : nullptr;
    Dummy* dummy = grabar ? GetObjetivoDummy() : nullptr;
    PosMundo pos = posObjetivo;
    // After the first failure the remaining references are not read, since the stream position can
    // no longer be relied on.
    int fallo = s->HayError() ? 1 : SerializaRefBichoExistente(grabar, ventana, s);
    if (!fallo) fallo = SerializaRefBichoExistente(grabar, objetivo, s);
    if (!fallo) fallo = SerializaRefDummy(grabar, dummy, s);
    if (!fallo) fallo = SerializaPosMundo(grabar, pos, s);
    // The range test relies on GIRO_VENTANA being the lowest state and REPOSO the highest; a state
    // added outside them would be rejected. A failed load releases the action and clears it, a
    // failed save leaves it as it is.
    if (fallo || s->HayError() || e < GIRO_VENTANA || e > REPOSO || (pendiente != 0 && pendiente != kPendienteMira) ||
        reserva > 1 || abierta > 1) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (grabar) return 0;
    estado = e;
    objetivoPendiente = pendiente;
    alturaVolumenInicial = altura;
    reservado = reserva;
    idVistaMira = vista;
    vistaMiraAbierta = abierta;
    ventanaMira = ventana;
    // The links are made last, when nothing can fail any more, so a rejected block leaves none to
    // undo.
    if (objetivo) RefSegura::Link(&objetivoBicho, objetivo, objetivo->GetAncla());
    if (dummy) RefSegura::Link(&objetivoDummy, dummy, &dummy->ancla);
    posObjetivo = pos;
    return 0;
}
