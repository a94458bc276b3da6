// The game pad interface: modes, pad events, the rows and the per-tick steering.
#include "Pantalla/Interfaz/InterfazConsola.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Sonido/EventoInput.h"
#include "utils/DispositivoJoystick.h"
#include "utils/ParametrosGlobales.h"

#include <algorithm>
#include <cmath>

namespace {

// Order codes the pad interface gives itself.
enum : int32_t {
    VC_NULO = 0,
    VC_DEJA_DE_IR = 21,
    VC_AVANZA_SEGUN_PAD = 22,
    VC_AGACHA_LEVANTA = 25,
    VC_TELETRANSPORTATE_A_PUNTO = 26,
    VC_SAL_DE_VEHICULO = 30,
    VC_CONDUCE_SEGUN_TECLADO = 35,
    VC_PAUSA_ESCALADA = 65,
    VC_SUBE_ESCALA = 66,
    VC_BAJA_ESCALA = 67,
    VC_BUCEA_SEGUN_TECLADO = 89,
    VC_DEJA_CABLE = 108,
    VC_SUBE_POSTE = 114,
    VC_BAJA_POSTE = 115,
    VC_DEJA_DE_ASOMARTE = 122,
    VC_DEJA_CANALON = 132,
    VC_DEJA_DE_TREPAR = 202,
    VC_TREPA_SEGUN_PAD = 212,
};

// Physical states.
enum : uint32_t {
    FSC_ESCALANDO = 2,
    FSC_PASANDO_CABLE = 3,
    FSC_BUCEANDO = 6,
    FSC_ENHABITACULO = 7,
    FSC_TREPANDO = 20,
    FSC_PASANDO_CANALON = 22,
    FSC_ENFACHADA = 37,
};

constexpr int32_t kPulsa = EVT_USUARIO_PULSA, kSuelta = EVT_USUARIO_SUELTA;
constexpr int32_t kBotonCamara = 10, kBotonEscuadra = 9;
constexpr float kVelocidadScroll = 16.0f;
constexpr float kFactorZoom = 1.05f;
constexpr float kRadioCercanos = 100.0f;
constexpr float kDistanciaPareja2 = 5000.0f;
constexpr float kAlturaSobreBicho = 55.0f;
// 3, 45, 16 and 8 degrees as binary angles.
constexpr int64_t kPasoMirada = 35791394, kGiroMaximo = 0x20000000, kInclinacionMinima = -190887435,
                  kInclinacionMaxima = 95443717;

// A full turn is 2^32. Going through 64 bits and then unsigned lets angles from 180 degrees up
// wrap to negatives: 90 gives 1073741824 and 270 gives -1073741824.
int32_t GradosABinarioConsola(double grados) {
    const double v = grados * 4294967296.0 / 360.0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}

// The stick's magnitude and angle: 0 to the right, a quarter turn up (y grows downwards).
float MagnitudPalanca(const EstadoMando& m) {
    const double x = m.x, y = m.y;
    return static_cast<float>(std::sqrt(x * x + y * y));
}

int32_t AnguloPalanca(const EstadoMando& m) {
    return AnguloBinarioHacia(static_cast<float>(m.x), static_cast<float>(-m.y));
}

// Turns the signed angle into degrees from 0 up to 360, which the sector tests below rely on: a
// stick pulled straight down reads -90 and comes out as 270.
double GradosPalanca(const EstadoMando& m) {
    const double g = static_cast<double>(AnguloPalanca(m)) * 180.0 / 2147483648.0;
    return g < 0 ? g + 360.0 : g;
}

// Buttons 4 to 7 are the direction pad; in the rows 6 steps back and 7 steps forward.
bool IsDireccion(int32_t b) { return b >= 4 && b <= 7; }

// The eleven words of an interaction record in an order's parameters, and the nine of a point.
void CopiaRegistroObjeto(Orden& o, const ResultadoContacto& r) {
    o.SetRef(0, const_cast<void*>(r.objeto));
    // Two values share the word at offset 4, puntoLateral starting at bit 8. The offsets are in
    // bytes, one word apart, and whoever reads the order must use the same layout.
    o.SetPalabra(4, r.encontrado | (r.puntoLateral << 8));
    o.SetFloat(8, r.punto[0]);
    o.SetFloat(12, r.punto[1]);
    o.SetFloat(16, r.punto[2]);
    o.SetRef(20, r.poligono);
    o.SetPalabra(24, r.puntoSuperior);
    o.SetFloat(28, r.punto1[0]);
    o.SetFloat(32, r.punto1[1]);
    o.SetFloat(36, r.punto1[2]);
    o.SetRef(40, r.poligono1);
}

// Unlike the object record this one has no word at offset 4 for encontrado and no puntoSuperior,
// so the first point already starts at 4 and the two layouts can't be exchanged.
void CopiaRegistroPunto(Orden& o, const ResultadoContacto& r) {
    o.SetRef(0, const_cast<void*>(r.objeto));
    o.SetFloat(4, r.punto[0]);
    o.SetFloat(8, r.punto[1]);
    o.SetFloat(12, r.punto[2]);
    o.SetRef(16, r.poligono);
    o.SetFloat(20, r.punto1[0]);
    o.SetFloat(24, r.punto1[1]);
    o.SetFloat(28, r.punto1[2]);
    o.SetRef(32, r.poligono1);
}

// The rows are copied into fixed arrays of kMaxMostrados entries before they are shown; this cap
// is what keeps those loops inside them.
int32_t Mostrados(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, InterfazConsola::kMaxMostrados)); }

} // namespace

void InterfazConsola::Reset() {
    modo = MODO_NINGUNO;
    subModoCamara = 1;
    mirando = eligiendoCompanero = 0;
    enganche = 0;
    radioMoverse = radioCorrer = 0;
    desvioGiro = desvioInclinacion = 0;
    escuadra.clear();
    actualEscuadra = anteriorEscuadra = -1;
    camaraSigue = 0;
    acciones.clear();
    numMostradas = 0;
    actualAccion = -1;
    unSoloInteresante = 0;
    armado = 0;
    objetos.clear();
    numObjetosMostrados = 0;
    actualObjeto = 0;
    cercanos.clear();
    peticionIntercambio = actualCercano = ultimoCompanero = -1;
    selector.Vincula(nullptr);
}

// Rebuilds the squad from the panels in their order, skipping null ones and stopping at
// kMaxEscuadra. The default radii are set first, so they hold when there are no global parameters.
// The mode stays MODO_NINGUNO until an event or ReiniciaModo changes it.
int InterfazConsola::Init(const std::vector<SubInterfaz*>& paneles) {
    selector.Libera();
    Reset();
    for (SubInterfaz* p : paneles)
        if (p && static_cast<int32_t>(escuadra.size()) < kMaxEscuadra) escuadra.push_back(p->GetIndiceComando());
    selector.Vincula(this);
    radioMoverse = kRadioMoverseDefecto;
    radioCorrer = kRadioCorrerDefecto;
    unSoloInteresante = 0;
    if (g_ParametrosGlobales) {
        radioMoverse = g_ParametrosGlobales->GetParametroFloat("MINIMO_RADIO_MOVERSE", kRadioMoverseDefecto);
        radioCorrer = g_ParametrosGlobales->GetParametroFloat("MINIMO_RADIO_CORRER", kRadioCorrerDefecto);
        unSoloInteresante = g_ParametrosGlobales->GetParametroBool("UN_SOLO_BICHO_INTERESANTE", false) ? 1 : 0;
    }
    valido = 1;
    return 0;
}

void InterfazConsola::Libera() {
    selector.Libera();
    selector.Vincula(nullptr);
    acciones.clear();
    objetos.clear();
    valido = 0;
}

// Null without services, without an active panel or with a panel that has no character, so callers
// test the result before reading it.
Bicho* InterfazConsola::GetPersonaje() {
    SubInterfaz* p = servicios ? servicios->GetPanelActivo() : nullptr;
    return p ? p->GetBicho() : nullptr;
}

// The pad has eleven buttons, 0 to 10, the camera button being the last. An index outside them or
// a missing pad counts as not pressed.
bool InterfazConsola::IsBoton(int32_t b) {
    const EstadoMando* m = servicios ? servicios->GetMando() : nullptr;
    return m && b >= 0 && b < 11 && m->botones[b] != 0;
}

// Goes through CambiaModo, so the running mode is still left in the normal way: an open row of
// actions carries out its selected action before the new mode begins.
void InterfazConsola::ReiniciaModo() { CambiaModo(GetPersonaje() ? MODO_PERSONAJE : MODO_NINGUNO, nullptr); }

void InterfazConsola::DaOrden(const Orden& o) {
    if (SubInterfaz* p = servicios ? servicios->GetPanelActivo() : nullptr) p->OnOrden(o, 0);
}

// ---- Per tick

void InterfazConsola::Update() {
    if (!servicios) return;
    Bicho* c = GetPersonaje();
    if (c && armado) {
        // The armed element is looked up again each tick for the present character. When it has no
        // row for it, the element is disarmed and taken off the screen.
        if (FindFilaObjeto(c, armado)) {
            servicios->MuestraElemento(armado);
        } else {
            armado = 0;
            servicios->QuitaElemento();
        }
    } else {
        servicios->QuitaElemento();
    }
    switch (modo) {
        case MODO_PERSONAJE: TickPersonaje(); break;
        case MODO_CAMARA: TickCamara(); break;
        case MODO_ESCUADRA:
        case MODO_ACCIONES:
        case MODO_OBJETOS: TickFila(); break;
        case MODO_OBJETIVO: selector.Update(); break;
        default: break;
    }
}

// The camera is asked to follow once, on the first movement order that wants it, and not on each
// tick. camaraSigue goes back to 0 on entering the character or camera mode, which lets the next
// order ask again.
void InterfazConsola::DaOrdenMovimiento(Orden& o, bool sigue) {
    if (sigue && !camaraSigue) {
        servicios->SigueBicho(GetPersonaje());
        camaraSigue = 1;
    }
    DaOrden(o);
}

void InterfazConsola::TickPersonaje() {
    Bicho* c = GetPersonaje();
    const EstadoMando* m = servicios->GetMando();
    if (!c || !m) return;
    const EstadoInterfazUnidad* e = c->interfaz;
    // Without an interface state, or while pasoObservado is set, the stick turns the gaze and
    // gives no orders. The offsets start from zero when this state begins and then build up tick
    // by tick.
    if (!e || e->pasoObservado) {
        if (!mirando) {
            mirando = 1;
            desvioGiro = desvioInclinacion = 0;
        }
        // The sums are made in 64 bits and clamped before going back to 32. With a step of 3
        // degrees, the inclination reaches its upper limit of 8 on the third tick, where 9 is cut
        // down to 8.
        int64_t giro = desvioGiro, inclinacion = desvioInclinacion;
        if (m->x > kUmbralPalanca) giro -= kPasoMirada;
        if (m->x < -kUmbralPalanca) giro += kPasoMirada;
        if (m->y > kUmbralPalanca) inclinacion += kPasoMirada;
        if (m->y < -kUmbralPalanca) inclinacion -= kPasoMirada;
        desvioGiro = static_cast<int32_t>(std::clamp(giro, -kGiroMaximo, kGiroMaximo));
        desvioInclinacion = static_cast<int32_t>(std::clamp(inclinacion, kInclinacionMinima, kInclinacionMaxima));
        return;
    }
    mirando = 0;
    // A motor that is not selectable takes no orders from the stick; the gaze branch above does
    // not depend on this.
    if (c->motor && !c->motor->IsSeleccionable()) return;
    const float magnitud = MagnitudPalanca(*m);
    const bool mueve = magnitud > radioMoverse;
    Orden o;
    switch (c->tipoMotor) {
        case FSC_ESCALANDO:
        case FSC_TREPANDO: {
            const bool escala = c->tipoMotor == FSC_ESCALANDO;
            // A centred stick still gives an order here, the pause, since otherwise the climb
            // would not be told to stop. The upper half of the circle goes up, with its ends at 0
            // and 180 degrees included; 270 goes down.
            if (!mueve)
                o.tipo = VC_PAUSA_ESCALADA;
            else if (GradosPalanca(*m) <= 180.0)
                o.tipo = escala ? VC_SUBE_ESCALA : VC_SUBE_POSTE;
            else
                o.tipo = escala ? VC_BAJA_ESCALA : VC_BAJA_POSTE;
            DaOrdenMovimiento(o, false);
            return;
        }
        case FSC_BUCEANDO:
        case FSC_ENHABITACULO: {
            const bool buceo = c->tipoMotor == FSC_BUCEANDO;
            o.tipo = buceo ? VC_BUCEA_SEGUN_TECLADO : VC_CONDUCE_SEGUN_TECLADO;
            // Right, left, up, down, turbo.
            uint8_t* teclas = o.parametros;
            // The parameter bytes stand for held keys. Diving takes byte 2 from button 3; driving
            // sets byte 4 each time and lets button 0 win when 0 and 3 are held together.
            if (buceo) {
                teclas[2] = IsBoton(3);
            } else {
                teclas[4] = 1;
                if (IsBoton(0))
                    teclas[2] = 1;
                else if (IsBoton(3))
                    teclas[3] = 1;
            }
            if (mueve) {
                const double g = GradosPalanca(*m);
                // The stick adds just right or left: 30 degrees is right and 200 is left, while
                // exactly 90 or 270 falls to the left. The order goes out even with the stick at
                // rest, so released keys are reported as well.
                if (g < 90.0 || g > 270.0)
                    teclas[0] = 1;
                else
                    teclas[1] = 1;
            }
            DaOrdenMovimiento(o, true);
            return;
        }
        case FSC_ENFACHADA:
            if (!mueve || !servicios->HayVisor()) return;
            o.tipo = VC_TREPA_SEGUN_PAD;
            // On a facade the stick's angle is passed as it is, without the view's angle that
            // walking adds below.
            o.SetPalabra(0, AnguloPalanca(*m));
            DaOrdenMovimiento(o, true);
            return;
        default:
            if (!mueve) return;
            o.tipo = VC_AVANZA_SEGUN_PAD;
            // Past the larger radius the order asks for running. Pushes within radioMoverse have
            // already returned.
            o.valor = magnitud > radioCorrer ? 1 : 0;
            // Adds the view's angle so that the push is relative to the screen. The sum is
            // unsigned because it must wrap at a full turn: 270 plus 180 degrees, 0xC0000000 +
            // 0x80000000, gives 0x40000000, which is 90.
            o.SetPalabra(0,
                         static_cast<int32_t>(servicios->GetAnguloVisor() + static_cast<uint32_t>(AnguloPalanca(*m))));
            DaOrdenMovimiento(o, true);
            return;
    }
}

void InterfazConsola::TickCamara() {
    const EstadoMando* m = servicios->GetMando();
    if (!m) return;
    // Sub-mode 0 scrolls with the direction buttons and ends as soon as the stick passes
    // radioMoverse. Sub-mode 1 works the camera itself and is left by releasing its button, in
    // OnEventoCamara.
    if (subModoCamara == 0) {
        if (MagnitudPalanca(*m) > radioMoverse) {
            CambiaModo(servicios->GetPanelActivo() ? MODO_PERSONAJE : MODO_NINGUNO, nullptr);
            return;
        }
        // Each held button scrolls on its own, so two at once give a diagonal.
        for (int32_t b = 4; b <= 7; ++b)
            if (m->botones[b]) servicios->Scroll(b, kVelocidadScroll);
        return;
    }
    if (!servicios->HayVisor()) return;
    const bool tresD = servicios->IsVisor3d();
    // Zooming comes before turning, so the stick is ignored while a zoom button acts. Button 4
    // zooms here in a 3D view alone; in another view it falls through to the stick.
    if (m->botones[4] && tresD) {
        servicios->ZoomFactor(true, kFactorZoom);
    } else if (m->botones[5]) {
        servicios->ZoomFactor(false, kFactorZoom);
    } else if (tresD) {
        // The turn per tick is the stick's x in thirtieths of a degree: an x of 90 turns 3
        // degrees. A zero result makes no call.
        const int32_t a = GradosABinarioConsola(static_cast<double>(m->x) / 30.0);
        if (a) servicios->GiraCamara(static_cast<uint32_t>(a));
    } else if (m->x >= kUmbralPalanca || m->x <= -kUmbralPalanca) {
        // A view that is not 3D changes once per push. enganche stays set until x comes back
        // within the threshold, or a held stick would change view on each tick.
        if (!enganche) servicios->VistaVisor(m->x > 0);
        enganche = 1;
    } else {
        enganche = 0;
    }
}

// Steps through n entries in a circle, -1 meaning none selected. With n = 5, a step forward from 4
// gives 0 and a step back from 0 or -1 gives 4; a step of 0 deselects. An empty row leaves the
// index untouched.
void InterfazConsola::MueveSeleccion(int32_t& actual, int32_t paso, int32_t n) {
    if (n <= 0) return;
    if (paso < 0)
        actual = actual <= 0 ? n - 1 : actual - 1;
    else if (paso > 0)
        actual = actual < 0 || actual >= n - 1 ? 0 : actual + 1;
    else
        actual = -1;
}

void InterfazConsola::MueveFila(int32_t paso) {
    switch (modo) {
        case MODO_ESCUADRA:
            if (escuadra.empty()) return;
            // The circle covers the entries on show, not the whole list, so the selection can't
            // land on a hidden one. Moving along the squad also withdraws a pending exchange.
            MueveSeleccion(actualEscuadra, paso, Mostrados(escuadra.size()));
            peticionIntercambio = -1;
            break;
        case MODO_ACCIONES: MueveSeleccion(actualAccion, paso, numMostradas); break;
        case MODO_OBJETOS: MueveSeleccion(actualObjeto, paso, numObjetosMostrados); break;
        default: return;
    }
    MuestraFila();
}

void InterfazConsola::TickFila() {
    const EstadoMando* m = servicios->GetMando();
    if (!m) return;
    // Returning the stick to the centre releases the latch; until then a push counts as one step
    // however long it is held.
    if (MagnitudPalanca(*m) <= static_cast<float>(kUmbralPalanca)) {
        enganche = 0;
        return;
    }
    if (enganche) return;
    const double g = GradosPalanca(*m);
    // The circle is cut into sectors: 60 to 120 degrees is up and deselects, below 60 or from 300
    // is right, 240 to 300 is down, and the rest is left. A stick at 330 therefore steps forward
    // and one at 200 steps back.
    if (g >= 60.0 && g <= 120.0) {
        MueveFila(0);
        if (modo == MODO_ESCUADRA) peticionIntercambio = -1;
    } else if (g < 60.0 || g >= 300.0) {
        MueveFila(1);
    } else if (g >= 240.0) {
        // Down asks for an exchange with the selected squad member; in the other rows it
        // deselects, like up. With nobody selected the request stays at -1, which means none.
        if (modo == MODO_ESCUADRA)
            peticionIntercambio = actualEscuadra;
        else
            MueveFila(0);
    } else {
        MueveFila(-1);
    }
    enganche = 1;
    MuestraFila();
}

// ---- Events

void InterfazConsola::OnEvento(const EventoInput& e) {
    // Other event types stop here, so the handlers below and the selector can treat what is not a
    // press as a release.
    if (!servicios || (e.tipo != static_cast<uint32_t>(kPulsa) && e.tipo != static_cast<uint32_t>(kSuelta))) return;
    const bool pulsa = e.tipo == static_cast<uint32_t>(kPulsa);
    const int32_t b = e.a;
    switch (modo) {
        case MODO_NINGUNO:
            if (pulsa && (IsDireccion(b) || b == kBotonCamara))
                CambiaModo(MODO_CAMARA, &e);
            else if (pulsa && b == kBotonEscuadra)
                CambiaModo(MODO_ESCUADRA, &e);
            break;
        case MODO_PERSONAJE:
            if (!pulsa) break;
            if (IsDireccion(b) || b == kBotonCamara) {
                CambiaModo(MODO_CAMARA, &e);
            } else if (b == kBotonEscuadra) {
                CambiaModo(MODO_ESCUADRA, &e);
            } else if (!mirando) {
                OnEventoPersonaje(pulsa, b);
            }
            break;
        case MODO_CAMARA: OnEventoCamara(pulsa, b, e); break;
        case MODO_ESCUADRA:
            if (pulsa && b == 4) {
                actualEscuadra = peticionIntercambio = -1;
                MuestraFila();
            } else if (pulsa && b == 5) {
                peticionIntercambio = actualEscuadra;
                MuestraFila();
            } else if (pulsa && (b == 6 || b == 7)) {
                MueveFila(b == 6 ? -1 : 1);
            } else if (!pulsa && b == kBotonEscuadra) {
                // Releasing the squad button closes the row and decides what follows: a pending
                // request opens the exchange, a selected member gives the character mode, and none
                // gives MODO_NINGUNO.
                if (peticionIntercambio != -1)
                    CambiaModo(MODO_INTERCAMBIO, &e);
                else
                    CambiaModo(actualEscuadra != -1 ? MODO_PERSONAJE : MODO_NINGUNO, &e);
            }
            break;
        case MODO_ACCIONES:
        case MODO_OBJETOS: {
            // The row lasts while the button that opened it is held, 2 for actions and 0 for
            // objects. Its release leaves the mode, and Sale then uses the selected entry;
            // pressing 4 or 5 first deselects and so cancels.
            const int32_t cierra = modo == MODO_ACCIONES ? 2 : 0;
            if (pulsa && (b == 4 || b == 5))
                MueveFila(0);
            else if (pulsa && (b == 6 || b == 7))
                MueveFila(b == 6 ? -1 : 1);
            else if (!pulsa && b == cierra)
                CambiaModo(MODO_PERSONAJE, &e);
            break;
        }
        case MODO_OBJETIVO: selector.OnEvento(e); break;
        case MODO_INTERCAMBIO: OnEventoIntercambio(pulsa, b); break;
        default: break;
    }
}

void InterfazConsola::OnEventoPersonaje(bool, int32_t b) {
    Bicho* c = GetPersonaje();
    // A character inside another has no rows, no targeting and no VC_AGACHA_LEVANTA from here.
    const bool libre = c && !c->dentroDe;
    switch (b) {
        case 0:
            if (libre) CambiaModo(MODO_OBJETOS, nullptr);
            break;
        case 1:
            if (libre && armado) CambiaModo(MODO_OBJETIVO, nullptr);
            break;
        case 2:
            if (libre) CambiaModo(MODO_ACCIONES, nullptr);
            break;
        case 3:
            // The order is also withheld without an interface state or while bit 0x2000 of the
            // situation is set.
            if (libre && c->interfaz && !(c->interfaz->p.flagsSituacion & 0x2000)) {
                Orden o;
                o.tipo = VC_AGACHA_LEVANTA;
                DaOrden(o);
            }
            break;
        default: break;
    }
}

void InterfazConsola::OnEventoCamara(bool pulsa, int32_t b, const EventoInput& e) {
    if (subModoCamara == 0) {
        if (pulsa && b == kBotonEscuadra) {
            if (IsBoton(kBotonCamara))
                OrdenParada();
            else
                CambiaModo(MODO_ESCUADRA, &e);
        } else if (pulsa && b == kBotonCamara) {
            // Entering the same mode again is deliberate: Entra reads the button in the event and
            // moves to sub-mode 1.
            CambiaModo(MODO_CAMARA, &e);
        }
        return;
    }
    if (!pulsa) {
        if (b == kBotonCamara) CambiaModo(actualEscuadra != -1 ? MODO_PERSONAJE : MODO_NINGUNO, &e);
        return;
    }
    switch (b) {
        case 1: Teletransporta(); break;
        case 2:
        case 3:
            if (servicios->HayGestorVisores()) servicios->EscenarioVisores(b == 3);
            break;
        case 4:
        case 5:
            // This is one zoom step per press, for views that allow it, apart from the zoom that
            // TickCamara applies while the button is held.
            if (servicios->HayVisor() && servicios->PuedeZoomPaso()) servicios->ZoomPaso(b == 4);
            break;
        case kBotonEscuadra: OrdenParada(); break;
        default: break;
    }
}

void InterfazConsola::OnEventoIntercambio(bool pulsa, int32_t b) {
    // With the camera button down, presses are ignored but releases go through, so a choice
    // already begun can still be finished.
    if (pulsa && IsBoton(kBotonCamara)) return;
    const int32_t n = Mostrados(cercanos.size());
    if (!eligiendoCompanero) {
        // Entry 0 is the character itself, so choosing needs at least two entries and starts at 1.
        if (pulsa && b == kBotonEscuadra && static_cast<int32_t>(cercanos.size()) >= 2) {
            eligiendoCompanero = 1;
            actualCercano = 1;
            MuestraCercanos(true);
        }
        return;
    }
    if (pulsa && b == 4) {
        actualCercano = -1;
    } else if (pulsa && b == 6) {
        // The circle here runs from 1 to n - 1 and skips the character at 0. With n = 4, back from
        // 1 gives 3 and forward from 3 gives 1; with n = 2 it stays at 1.
        actualCercano = actualCercano <= 1 ? (n > 2 ? n - 1 : 1) : actualCercano - 1;
    } else if (pulsa && b == 7) {
        actualCercano = actualCercano < 0 || actualCercano >= n - 1 ? 1 : actualCercano + 1;
    } else if (!pulsa && b == kBotonEscuadra) {
        eligiendoCompanero = 0;
        // The release confirms the choice. Nothing is sent when it was deselected or is the
        // companion already set, so the same one is not set twice in a row.
        if (actualCercano > 0 && actualCercano != ultimoCompanero && actualCercano < n) {
            servicios->SetCompaneroInventario(servicios->GetBichoComando(cercanos[static_cast<size_t>(actualCercano)]));
            ultimoCompanero = actualCercano;
        }
    } else {
        return;
    }
    MuestraCercanos(true);
}

// Chooses the order that ends what the character is doing from its physical state, with
// VC_DEJA_DE_IR for the states not listed, and has the camera follow the character.
void InterfazConsola::OrdenParada() {
    Bicho* c = GetPersonaje();
    if (!c) return;
    Orden o;
    o.tipo = VC_DEJA_DE_IR;
    switch (c->tipoMotor) {
        case FSC_PASANDO_CABLE: o.tipo = VC_DEJA_CABLE; break;
        case FSC_ENHABITACULO: o.tipo = VC_SAL_DE_VEHICULO; break;
        case FSC_TREPANDO:
        case FSC_ENFACHADA: o.tipo = VC_DEJA_DE_TREPAR; break;
        case FSC_PASANDO_CANALON: o.tipo = VC_DEJA_CANALON; break;
        default: break;
    }
    // Tested last because it overrides the order chosen by state: any of the bits 0xF00 makes it
    // VC_DEJA_DE_ASOMARTE.
    if (c->interfaz && (c->interfaz->p.flagsSituacion & 0xF00)) o.tipo = VC_DEJA_DE_ASOMARTE;
    servicios->SigueBicho(c);
    camaraSigue = 1;
    DaOrden(o);
}

void InterfazConsola::Teletransporta() {
    if (!servicios->GetPanelActivo() || !servicios->HayVisor()) return;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    // Without ground under the centre of the view no order is given. The point takes offsets 0 to
    // 8 and its polygon offset 12.
    if (!servicios->PickSueloCentro(pos, poligono)) return;
    Orden o;
    o.tipo = VC_TELETRANSPORTATE_A_PUNTO;
    o.SetFloat(0, pos[0]);
    o.SetFloat(4, pos[1]);
    o.SetFloat(8, pos[2]);
    o.SetRef(12, poligono);
    DaOrden(o);
}

// ---- Mode changes

void InterfazConsola::CambiaModo(int32_t nuevo, const EventoInput* e) {
    // The order matters: Sale acts on the old mode and so must run before modo changes, and Entra
    // on the new one. The latch is cleared between them, so a stick already pushed counts at once
    // in the new mode. The event may be null; Entra looks at it just for the camera.
    Sale();
    enganche = 0;
    modo = nuevo;
    Entra(e);
}

void InterfazConsola::Sale() {
    switch (modo) {
        case MODO_ESCUADRA:
            MuestraEscuadra(false);
            // Closing the row on the same member as last time changes nothing. On a change the
            // armed element is dropped, even if nobody is now selected.
            if (actualEscuadra != anteriorEscuadra) {
                armado = 0;
                if (actualEscuadra >= 0 && actualEscuadra < static_cast<int32_t>(escuadra.size())) {
                    const int32_t indice = escuadra[static_cast<size_t>(actualEscuadra)];
                    SubInterfaz* p = servicios->GetPanelActivo();
                    // If that member's panel is already the active one, its character is brought
                    // into focus instead of being selected again.
                    if (p && p->GetBicho() && p->GetIndiceComando() == indice)
                        servicios->EnfocaBicho(p->GetBicho());
                    else
                        servicios->SeleccionaComando(indice);
                }
            }
            anteriorEscuadra = actualEscuadra;
            break;
        case MODO_ACCIONES:
            MuestraAcciones(false);
            // The selected action is carried out before its index is reset below. The range test
            // covers both -1 and an empty list.
            if (actualAccion >= 0 && actualAccion < static_cast<int32_t>(acciones.size()))
                EjecutaAccion(acciones[static_cast<size_t>(actualAccion)]);
            numMostradas = 0;
            actualAccion = -1;
            break;
        case MODO_OBJETOS:
            MuestraObjetos(false);
            if (actualObjeto >= 0 && actualObjeto < static_cast<int32_t>(objetos.size())) {
                const FilaObjetoConsola& f = *objetos[static_cast<size_t>(actualObjeto)];
                // An object that needs a target is armed and waits for button 1 to open the
                // targeting mode; the others give their order right away.
                if (f.conObjetivo)
                    armado = GetElementoFila(f);
                else
                    DaOrdenDirecta(f);
            }
            actualObjeto = -1;
            break;
        case MODO_INTERCAMBIO:
            // Left in place, the request would send the next closing of the squad row back to the
            // exchange.
            peticionIntercambio = -1;
            MuestraCercanos(false);
            break;
        default: break;
    }
}

void InterfazConsola::Entra(const EventoInput* e) {
    switch (modo) {
        case MODO_PERSONAJE: {
            camaraSigue = 0;
            Bicho* c = GetPersonaje();
            mirando = c && c->interfaz && c->interfaz->pasoObservado ? 1 : 0;
            if (mirando) desvioGiro = desvioInclinacion = 0;
            break;
        }
        case MODO_CAMARA:
            if (servicios->HayGestorVisores()) {
                servicios->StopCamara();
                camaraSigue = 0;
            }
            // The event's button picks the sub-mode. With no event, or with another button, the
            // last sub-mode stays.
            if (e && e->a == kBotonCamara) {
                subModoCamara = 1;
                enganche = 0;
            } else if (e && IsDireccion(e->a)) {
                subModoCamara = 0;
            }
            break;
        case MODO_ESCUADRA: MuestraEscuadra(true); break;
        case MODO_ACCIONES:
            ConstruyeAcciones();
            MuestraAcciones(true);
            break;
        case MODO_OBJETOS:
            ConstruyeObjetos();
            MuestraObjetos(true);
            break;
        case MODO_OBJETIVO: {
            Bicho* c = GetPersonaje();
            // The armed object's row may carry an order of its own, which is given before the
            // selector starts looking for a target.
            if (const FilaObjetoConsola* f = FindFilaObjeto(c, armado, false); f && f->orden) {
                Orden o;
                o.tipo = f->orden;
                DaOrden(o);
            }
            selector.Empieza(armado, c);
            break;
        }
        case MODO_INTERCAMBIO:
            actualCercano = ultimoCompanero = -1;
            ConstruyeCercanos();
            MuestraCercanos(true);
            servicios->AbreInventario(GetPersonaje());
            eligiendoCompanero = 0;
            MuestraCercanos(true);
            break;
        default: break;
    }
}

// ---- Rows

void InterfazConsola::MuestraFila() {
    switch (modo) {
        case MODO_ESCUADRA: MuestraEscuadra(true); break;
        case MODO_ACCIONES: MuestraAcciones(true); break;
        case MODO_OBJETOS: MuestraObjetos(true); break;
        case MODO_INTERCAMBIO: MuestraCercanos(true); break;
        default: break;
    }
}

void InterfazConsola::MuestraEscuadra(bool mostrar) {
    const int32_t n = mostrar ? Mostrados(escuadra.size()) : 0;
    // An empty row and a hidden one are the same call, with no keys and no selection.
    if (n == 0) {
        servicios->MuestraCaras(nullptr, 0, -1);
        return;
    }
    int32_t claves[kMaxMostrados];
    for (int32_t i = 0; i < n; ++i) claves[i] = GetElementoCaraComando(escuadra[static_cast<size_t>(i)]);
    servicios->MuestraCaras(claves, n, actualEscuadra);
}

void InterfazConsola::MuestraCercanos(bool mostrar) {
    const int32_t n = mostrar ? Mostrados(cercanos.size()) : 0;
    if (n == 0) {
        servicios->MuestraCaras(nullptr, 0, -1);
        return;
    }
    int32_t claves[kMaxMostrados];
    for (int32_t i = 0; i < n; ++i) claves[i] = GetElementoCaraComando(cercanos[static_cast<size_t>(i)]);
    servicios->MuestraCaras(claves, n, actualCercano);
}

void InterfazConsola::MuestraAcciones(bool mostrar) {
    // Counted even when hiding. MueveFila uses this number as the length of its circle, so it has
    // to follow the list.
    numMostradas = Mostrados(acciones.size());
    const int32_t n = mostrar ? numMostradas : 0;
    if (n == 0) {
        servicios->MuestraCursores(nullptr, 0, -1, {0, 0});
        return;
    }
    int32_t cursores[kMaxMostrados];
    for (int32_t i = 0; i < n; ++i) cursores[i] = IndiceCursor(acciones[static_cast<size_t>(i)].fila.cursor);
    servicios->MuestraCursores(cursores, n, actualAccion, servicios->ProyectaSobre(GetPersonaje()));
}

void InterfazConsola::MuestraObjetos(bool mostrar) {
    numObjetosMostrados = Mostrados(objetos.size());
    const int32_t n = mostrar ? numObjetosMostrados : 0;
    if (n == 0) {
        servicios->MuestraElementos(nullptr, 0, -1, {320, 1000});
        return;
    }
    int32_t elementos[kMaxMostrados];
    for (int32_t i = 0; i < n; ++i) elementos[i] = GetElementoFila(*objetos[static_cast<size_t>(i)]);
    servicios->MuestraElementos(elementos, n, actualObjeto, {320, 1000});
}

void InterfazConsola::AddAccionCercana(const AccionCercana& nueva) {
    Bicho* objetivo = nueva.GetObjetivo();
    if (acciones.empty()) {
        acciones.push_back(nueva);
        return;
    }
    Bicho* c = GetPersonaje();
    for (size_t i = 0; i < acciones.size(); ++i) {
        const AccionCercana& a = acciones[i];
        if (objetivo) {
            Bicho* otro = a.GetObjetivo();
            if (!otro) continue;
            if (otro->tipo != objetivo->tipo || a.fila.orden != nueva.fila.orden) {
                acciones.push_back(nueva);
                return;
            }
            // Of two targets with the same type and order the nearer one stays. The new entry goes
            // to the end of the list and the old one is erased, which ends the use of a and i, so
            // the method returns at once.
            if (Distancia2Bichos(otro, c) > Distancia2Bichos(objetivo, c)) {
                acciones.erase(acciones.begin() + static_cast<std::ptrdiff_t>(i));
                acciones.push_back(nueva);
                return;
            }
        } else if (a.HasPunto()) {
            // One action on a point is enough; a further action without a target is dropped.
            return;
        }
    }
    if (!objetivo) acciones.push_back(nueva);
}

// Gathers actions from three sources in turn: characters, then objects if bit 0x100 of the action
// mask is set, then points if bit 0x40000 is. Without an interface state both masks are 0 and the
// last two are skipped. With unSoloInteresante, a source is not searched once there is an action.
void InterfazConsola::ConstruyeAcciones() {
    acciones.clear();
    actualAccion = -1;
    Bicho* c = GetPersonaje();
    if (!c) return;
    const EstadoInterfazUnidad* e = c->interfaz;
    const uint32_t mascaraB = e ? e->p.flagsAcciones : 0, mascaraC = e ? e->p.mascaraObjetos : 0;
    std::vector<Bicho*> candidatos;
    if (c->tipoMotor == FSC_PASANDO_CABLE && e && e->cable) {
        // On a cable, the closed windows at its two ends are put forward as candidates before the
        // cone is searched, provided they are near enough.
        for (bool fin : {false, true}) {
            Bicho* v = e->cable->GetVentana(fin);
            const auto* ventana = v ? dynamic_cast<const ComporVentana*>(v->GetComportamiento()) : nullptr;
            if (ventana && !ventana->IsAbierta() && Distancia2Bichos(v, c) < kDistanciaPareja2) candidatos.push_back(v);
        }
    }
    servicios->FindBichosEnCono(c, mascaraB, mascaraC, candidatos);
    for (Bicho* b : candidatos) {
        if (!b || (unSoloInteresante && !acciones.empty())) break;
        for (const FilaAccionCercana& f : TablaAccionesCercanas)
            if (AplicaAccionCercana(f, b->flagsA, b->flagsB, b->flagsC) &&
                TestAccionCercanaDisponible(f, c, b, nullptr)) {
                AccionCercana a;
                a.fila = f;
                a.bicho = b;
                AddAccionCercana(a);
            }
    }
    if ((mascaraB & 0x100) && !(unSoloInteresante && !acciones.empty())) {
        std::vector<ResultadoContacto> registros;
        servicios->FindObjetos(c, registros);
        for (const ResultadoContacto& r : registros) {
            if (unSoloInteresante && !acciones.empty()) break;
            const Bicho* b = static_cast<const Bicho*>(r.objeto);
            if (!b) continue;
            for (const FilaAccionCercana& f : TablaAccionesCercanas)
                if (AplicaAccionCercana(f, b->flagsA, b->flagsB, b->flagsC) &&
                    TestAccionCercanaDisponible(f, c, b, nullptr)) {
                    AccionCercana a;
                    a.fila = f;
                    a.objeto = r;
                    AddAccionCercana(a);
                }
        }
    }
    if ((mascaraB & 0x40000) && !(unSoloInteresante && !acciones.empty())) {
        std::vector<ResultadoContacto> registros;
        servicios->FindPuntos(c, registros);
        for (const ResultadoContacto& r : registros) {
            if (unSoloInteresante && !acciones.empty()) break;
            if (!r.objeto) continue;
            for (const FilaAccionCercana& f : TablaAccionesCercanas)
                if (!f.mascaraA && !f.mascaraB && !f.mascaraC && TestAccionCercanaDisponible(f, c, nullptr, &r)) {
                    AccionCercana a;
                    a.fila = f;
                    a.punto = r;
                    AddAccionCercana(a);
                }
        }
    }
    // The first action starts selected, so pressing and releasing the button carries it out. The
    // objects row starts with none selected instead.
    actualAccion = acciones.empty() ? -1 : 0;
}

void InterfazConsola::EjecutaAccion(const AccionCercana& a) {
    Orden o;
    o.tipo = a.fila.orden;
    // The order takes one kind of parameter, tried in this sequence. A TPB_VALLA character is not
    // passed by reference; it goes on to the object or point record if the action has one. valor
    // is set to 1 for the object record.
    if (a.bicho && a.bicho->tipo != TPB_VALLA) {
        o.SetRef(0, a.bicho);
    } else if (a.HasObjeto()) {
        CopiaRegistroObjeto(o, a.objeto);
        o.valor = 1;
    } else if (a.HasPunto()) {
        CopiaRegistroPunto(o, a.punto);
    }
    DaOrden(o);
}

void InterfazConsola::ConstruyeObjetos() {
    objetos.clear();
    actualObjeto = -1;
    SubInterfaz* p = servicios->GetPanelActivo();
    Bicho* c = p ? p->GetBicho() : nullptr;
    if (!c) return;
    std::vector<int32_t> elementos;
    servicios->GetElementosItems(p, elementos);
    for (int32_t id : elementos)
        if (const FilaObjetoConsola* f = FindFilaObjeto(c, id); f && TestObjetoConsolaDisponible(*f, c))
            objetos.push_back(f);
}

void InterfazConsola::DaOrdenDirecta(const FilaObjetoConsola& f) {
    Bicho* c = GetPersonaje();
    if (!f.orden || f.conObjetivo || !c) return;
    Orden o;
    o.tipo = f.orden;
    // Type 1 passes the item at offset 4, null if the character has no contents; type 2 passes the
    // character's own position and polygon. Other types send the order without parameters.
    if (f.tipoParametros == 1) {
        o.SetRef(4, c->contenido ? c->contenido->FindTipo(f.tipoItem) : nullptr);
    } else if (f.tipoParametros == 2) {
        o.SetFloat(0, c->pos[0]);
        o.SetFloat(4, c->pos[1]);
        o.SetFloat(8, c->pos[2]);
        o.SetRef(12, c->poligono);
    }
    DaOrden(o);
}

void InterfazConsola::ConstruyeCercanos() {
    cercanos.clear();
    SubInterfaz* p = servicios->GetPanelActivo();
    Bicho* c = p ? p->GetBicho() : nullptr;
    if (!c) return;
    // The character goes first, and the exchange counts on that: its choice starts at entry 1.
    cercanos.push_back(p->GetIndiceComando());
    // Without a polygon the list ends with the character alone, which is too short to choose a
    // companion.
    if (!c->poligono) return;
    for (int32_t indice : escuadra) {
        if (static_cast<int32_t>(cercanos.size()) >= kMaxEscuadra) break;
        Bicho* b = servicios->GetBichoComando(indice);
        if (!b || b == c || indice == p->GetIndiceComando()) continue;
        // The distance is tested first, so the visibility question is put just for those near
        // enough.
        if (Distancia2Bichos(b, c) < kDistanciaPareja2 && servicios->TestCercaYVisible(c, b))
            cercanos.push_back(indice);
    }
}

// ---- The picker's questions

void InterfazConsola::RecogeCandidatos(Bicho* a, int32_t t, uint32_t m, std::vector<CandidatoObjetivo>& l) {
    // The selector asks its questions through this class, which passes them on to the services.
    // Without services the answers are empty: false, a default point or an untouched list.
    if (servicios) servicios->RecogeCandidatos(a, t, m, l);
}

bool InterfazConsola::ProyectaCandidato(const CandidatoObjetivo& c, PuntoVentana& p) {
    return servicios && servicios->ProyectaCandidato(c, p);
}

PuntoVentana InterfazConsola::ProyectaDelante(Bicho* a, float d) {
    return servicios ? servicios->ProyectaDelante(a, d) : PuntoVentana{};
}

void InterfazConsola::GetRectVisor(GERectangulo& r) {
    if (servicios) servicios->GetRectVisor(r);
}

void InterfazConsola::GetPosActor(Bicho* a, float pos[3]) {
    // Without an actor the position is the origin, so pos is filled in either case.
    for (int32_t i = 0; i < 3; ++i) pos[i] = a ? a->pos[i] : 0.0f;
}

bool InterfazConsola::BuscaBajoCursor(const PuntoVentana& p, Bicho* a, int32_t t, uint32_t m, CandidatoObjetivo& r) {
    return servicios && servicios->BuscaBajoCursor(p, a, t, m, r);
}

bool InterfazConsola::BuscaSueloBajoCursor(const PuntoVentana& p, Bicho* a, int32_t t, float pos[3],
                                           PoligonoSuelo*& poligono) {
    return servicios && servicios->BuscaSueloBajoCursor(p, a, t, pos, poligono);
}

void InterfazConsola::MuestraCursor(bool posible, const PuntoVentana& p) {
    if (servicios) servicios->MuestraCursor(posible, p);
}

void InterfazConsola::QuitaCursor() {
    if (servicios) servicios->QuitaCursor();
}

// Gives the stick as read, with no threshold applied and y growing downwards; without a pad it
// reads as centred.
void InterfazConsola::GetPalanca(int32_t& x, int32_t& y) {
    const EstadoMando* m = servicios ? servicios->GetMando() : nullptr;
    x = m ? m->x : 0;
    y = m ? m->y : 0;
}
