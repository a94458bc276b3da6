// A viewer: a window of the in-game tree that shows one scenario of the world through its own
// scene view and camera, draws its border and overlays, runs its per-tick hooks and saves its
// whole camera state with the game.
#include "Pantalla/SupraInterfaz/Visor.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/Interfaz/BotonVisor.h"
#include "Pantalla/Interfaz/MovimientosCamara.h"
#include "Pantalla/Interfaz/OverlayVisorOptico.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/PintorSonidos.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/TemblorVisores.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Taken and advanced by each constructor. SiguienteIdTras moves it past the ids of loaded viewers
// so that new ones do not repeat them.
int32_t g_SiguienteIdVisor = 0;

// Screen coordinates added without overflow: a loaded rectangle may hold any values.
int32_t Suma(int64_t a, int64_t b, int64_t c = 0) {
    // The sum is made in 64 bits and then clamped: INT32_MAX plus 10 stays at INT32_MAX instead of
    // turning negative.
    return int32_t(std::clamp<int64_t>(a + b + c, INT32_MIN, INT32_MAX));
}

// The game states in which Open gives a blind viewer its sight back.
bool EstadoDesciega(int32_t estado) { return estado == 10 || estado == 15 || estado == 16; }

const char* NombreMisionActual() { return g_SupraInterfaz ? g_SupraInterfaz->GetNombreMisionFichero() : ""; }

} // namespace

// A full turn is 2 to the 32nd, so 90 degrees give 0x40000000 and -90 give 0xC0000000. The fmod
// drops whole turns first, which keeps the value within the integer conversion: 450 degrees give
// the same as 90.
uint32_t GradosABinario(float grados) {
    // Through a wide signed integer so that negative angles wrap instead of overflowing.
    double v = double(grados) * 2147483648.0 / 180.0;
    return uint32_t(int64_t(std::fmod(v, 4294967296.0)));
}

// The angle is read as unsigned, so -90 degrees stored by GradosABinario come back as 270.
float BinarioAGrados(uint32_t a) { return float(double(a) * 180.0 / 2147483648.0); }

// FLT_MAX marks an angle the caller left open, and each angle is tested on its own, so one given
// value survives while the other is filled in. Without a scenario or presets the result is turn 0
// and tilt 40.
void AngulosPorDefecto3D(const Escenario* e, float& giro, float& inclinacion) {
    // A preset's first value is the turn for a 3D scenario.
    if (e && !e->camaras.empty()) {
        if (giro == FLT_MAX) giro = e->camaras[0].zoom;
        if (inclinacion == FLT_MAX) inclinacion = e->camaras[0].inclinacion;
        return;
    }
    if (giro == FLT_MAX) giro = 0.0f;
    if (inclinacion == FLT_MAX) inclinacion = 40.0f;
}

// Until a view exists its flags have no home, so the bit that marks a viewer without a parent
// waits in flagsSinVista. TomaEscenaEscenario copies it to the view it creates.
Visor::Visor() : id(g_SiguienteIdVisor++) { flagsSinVista = FLAG_VISOR_SIN_PADRE; }

// The next id follows the given one: after 7 comes 8, and a negative id starts again from 0 at the
// lowest. INT32_MAX leaves the counter untouched, since adding one would overflow.
void Visor::SiguienteIdTras(int32_t ultimo) {
    // A loaded id may be any value: the counter never steps past the top.
    if (ultimo < INT32_MAX) g_SiguienteIdVisor = std::max(ultimo + 1, 0);
}

Visor::~Visor() {
    if (inicializada) {
        Cierra();
        V_Ventana::Free();
    }
    // Covers a viewer that was never initialised, or only partly loaded. After the branch above it
    // finds everything already null and does nothing more.
    Cierra();
    memoriaVistas.clear();
    // A load that failed before the initialised byte leaves a title the base would not free.
    std::free(titulo);
    titulo = nullptr;
}

void Visor::Free() {
    if (!inicializada) return;
    Cierra();
    V_Ventana::Free();
}

// Only puts plain state back to its defaults. The view, camera control and buttons belong to
// Cierra, so Init calls Free before this.
void Visor::Reset() {
    memoriaVistas.clear();
    principal = 0;
    puntoVista = 1;
    rectVista = {};
    velocidadMaxScroll = 16.0f;
    velocidadScroll[0] = velocidadScroll[1] = 0.0f;
    impulsoScroll[0] = impulsoScroll[1] = 0.0f;
    OlvidaCentro();
    escenario = 0;
    registroEscenario = nullptr;
    limites = 1;
    dibujaMundo = 1;
    interruptores[0] = interruptores[1] = interruptores[2] = 0;
    camaraLibre = 0;
    punteroDentro = 0;
    seleccionBanda = seleccionBandaObjetos = 0;
    sucio = camaraTomada = bloqueoCamara = 0;
    secundario = 0;
    muestraCerrarIr = 1;
    // Values of -1 stand for no detail sent yet, so the first ActualizaFlagsVista sees a
    // difference from the usual levels and reports the change.
    detalleEnviado[0] = detalleEnviado[1] = -1;
    redibuja = 1;
    vistaCambiadaFueraTick = enTick = angulosCambiados = angulosCambiadosTarde = 0;
    amortiguaScroll = 1;
    vistaCambiada = 0;
    siguiendo = 0;
    RefSegura::Reset(&bichoSeguir);
    bloqueoRestaurar = 0;
    borde = 0;
    pickCache[0] = pickCache[1] = -1;
    presetPendiente = 1;
    escenarioAnterior = 0;
    preset = PresetCamaraMision{};
    hayPreset = false;
    restricciones = RestriccionesCamara{};
    std::memset(cajaPendiente, 0, sizeof cajaPendiente);
    restriccionesPendientes = 0;
    zoomPendiente[0] = zoomPendiente[1] = 0.0f;
    mascaraPendiente = 0;
    esperaTransicion = giroPendiente = 0;
    anguloPendiente = 0;
    ciego = 0;
    // Means that no exterior view is remembered yet; Open then supplies view 1 and a turn of 90
    // degrees.
    ultimaVistaExterior = -1;
    ultimoGiroExterior = 0;
}

// Each step checks for null, so it can run twice. The view goes back to its scene first, and the
// control forgets it before being released, so that nothing holds a pointer to a view already
// removed.
void Visor::Cierra() {
    if (vista) {
        if (vista->escena) vista->escena->QuitaVista(vista);
        vista = nullptr;
    }
    if (control) control->vistaAplicada = nullptr;
    VaciaOverlaysLista(overlays, kTrazaDeVisor);
    memoriaVistas.clear();
    // The buttons leave the button window before they go.
    for (std::unique_ptr<BotonVisor>* b : {&botonCamara, &botonCerrar, &botonIr})
        if (*b && (*b)->padre) (*b)->padre->RemoveHija(b->get());
    botonCamara.reset();
    botonCerrar.reset();
    botonIr.reset();
    if (control) control->Libera();
    control.reset();
    overlayOptico.reset();
    camaraAutomatica.reset();
}

// Builds the viewer from nothing, freeing what it held before. Returns 0 when the window ends up
// initialised and 1 when it does not, which includes a scenario that could give no view.
int Visor::Init(GestorVisores* dueno, int32_t capaVisor, const char* tituloVisor, const RegistroCamara* inicio,
                uint8_t conBotones) {
    Free();
    Reset();
    gestorVisores = dueno;
    if (V_Ventana::Init(capaVisor, nullptr, nullptr) == 0) {
        // The control must exist before Open below, which sets its boxes, limits and zoom.
        control = std::make_unique<ControlCamara>();
        control->Init(this);
        overlayOptico = std::make_unique<OverlayVisorOptico>();
        overlayOptico->Init();
        SetTitulo(tituloVisor);
        if (inicio) {
            const float p[3] = {inicio->x, inicio->y, inicio->z};
            Open(inicio->escenario, p, inicio->camara, inicio->inclinacion, inicio->angulo, -1.0f, nullptr, 1);
        } else {
            const float p[3] = {};
            // Without a starting record it opens scenario 0 at the origin, each -1 and FLT_MAX
            // asking Open for the scenario's own default.
            Open(0, p, -1, FLT_MAX, FLT_MAX, -1.0f, nullptr, 1);
        }
        // Created after Open, whose ColocaBotones therefore finds none; they get their places with
        // the next SetPadre or SetRectVisor.
        botonCamara = std::make_unique<BotonVisor>();
        botonCamara->Init(this, 0, capaVisor + 1, "CamaraV");
        secundario = conBotones;
        if (conBotones) {
            botonCerrar = std::make_unique<BotonVisor>();
            botonCerrar->Init(this, 1, capaVisor + 1, "CloseV");
            botonIr = std::make_unique<BotonVisor>();
            botonIr->Init(this, 2, capaVisor + 1, "GoV");
        }
        // A viewer without a view is undone here, and the result below then follows inicializada.
        if (!vista) {
            V_Ventana::Free();
            Cierra();
        }
    }
    camaraAutomatica = std::make_unique<CamaraAutomatica>();
    camaraAutomatica->Init();
    presetPendiente = 1;
    // The drawn frames keep the main camera in the options as they go: a viewer opened later takes
    // the preset its manager found when the mission's viewers were made.
    if (dueno && dueno->presetMisionLeido) {
        preset = dueno->presetMision;
        hayPreset = dueno->hayPresetMision;
    } else {
        LeePresetMision(preset, hayPreset);
    }
    if (GetEstadoPartida().red) ticksRapidos = 5;
    return inicializada ? 0 : 1;
}

// Leaves the defaults and hay false when there are no options or no mission name. An unknown
// scenario name gives scenario 0, but hay depends only on whether the named value exists.
void LeePresetMision(PresetCamaraMision& preset, bool& hay) {
    preset = PresetCamaraMision{};
    hay = false;
    const char* mision = NombreMisionActual();
    if (!g_Opciones || !mision || !*mision) return;
    const char* nombre = g_Opciones->FindCadenaNombrada(mision);
    int32_t e = nombre && g_Mundo ? g_Mundo->FindIndiceEscenario(nombre) : -1;
    preset.escenario = e >= 0 ? e : 0;
    g_Opciones->GetVector3Nombrado(mision, preset.punto[0], preset.punto[1], preset.punto[2]);
    preset.puntoVista = g_Opciones->GetIntNombrado(mision);
    preset.giro = g_Opciones->GetFloatNombrado(mision);
    preset.zoom = g_Opciones->GetFloatNombradoB(mision);
    hay = g_Opciones->FindValorNombrado(mision);
}

// Writes to the view's flags when there is a view and to flagsSinVista when there is none, so the
// setting is not lost before a scene is taken.
void Visor::SetFlagSinPadre(bool oculto) {
    uint32_t& f = vista ? vista->flags : flagsSinVista;
    if (oculto)
        f |= FLAG_VISOR_SIN_PADRE;
    else
        f &= ~uint32_t(FLAG_VISOR_SIN_PADRE);
}

// Gives the old view back to its scene before asking the new one for its own. When the scenario
// has no scene the viewer is left without a view, so callers must check vista afterwards.
void Visor::TomaEscenaEscenario() {
    if (vista && vista->escena) vista->escena->QuitaVista(vista);
    vista = nullptr;
    if (control) control->vistaAplicada = nullptr;
    if (registroEscenario && registroEscenario->escena) {
        vista = registroEscenario->escena->CreaVista();
        if (vista)
            vista->flags = (vista->flags & ~uint32_t(FLAG_VISOR_SIN_PADRE)) | (flagsSinVista & FLAG_VISOR_SIN_PADRE);
    }
}

// Here v is a view index with -1 for the default, b the tilt and c the turn in degrees with
// FLT_MAX for the default, z the zoom with -1 for the scenario's base, and q an optional screen
// pixel where p must appear. An invalid scenario leaves the camera where it is, though listeners
// are still refreshed and the restrictions cleared.
void Visor::Open(int32_t s, const float p[3], int32_t v, float b, float c, float z, const PuntoVentana* q,
                 uint8_t dejaSeguir) {
    const int32_t numEscenarios = g_Mundo ? g_Mundo->GetNumEscenarios() : 0;
    const bool valido = s >= 0 && s < numEscenarios;
    if (ServiciosPantalla* sp = GetServiciosPantalla();
        ciego && valido && sp && EstadoDesciega(sp->GetNumEstadoActual()))
        SetCiego(0);
    // A follow kept across the change starts again on the next update.
    if (siguiendo && !dejaSeguir) {
        // The followed character and the camera lock are noted now, because the code below clears
        // the movements and sets bloqueoCamara to 0.
        RefSegura::Reset(&bichoSeguir);
        if (Bicho* seguido = viaje ? viaje->GetBicho() : nullptr) RefSegura::Set(&bichoSeguir, seguido);
        bloqueoRestaurar = bloqueoCamara;
    }
    if (valido) {
        BorraMovimientos();
        // On each change made from scenario 0 its view and turn are remembered; if it was never
        // left, a default pair is stored once.
        if (escenario == 0 && vista) {
            ultimaVistaExterior = puntoVista;
            ultimoGiroExterior = vista->giro;
        } else if (ultimaVistaExterior == -1) {
            ultimaVistaExterior = 1;
            ultimoGiroExterior = GradosABinario(90.0f);
        }
        g_Mundo->SetModoGestorEscenarios(1);
        // Must come before escenario and the view change, since the entry is filed under the
        // present scenario and read from the present view.
        if (vista && registroEscenario && registroEscenario->escena) GuardaVistaEscenario();
        bloqueoCamara = 0;
        ColocaBotones();
        OlvidaCentro();
        if (!(GetEstadoPartida().red && registroEscenario)) ticksRapidos = 0;
        SetSucio(1);
        redibuja = 1;
        // Opening the scenario already shown keeps its view and only aims the camera again; a new
        // view is created just for another scenario or when there was none.
        if (s != escenario || !registroEscenario || !vista) {
            registroEscenario = g_Mundo->GetEscenario(s);
            TomaEscenaEscenario();
        }
        if (registroEscenario && registroEscenario->escena && vista) {
            if (z == -1.0f) z = registroEscenario->zoomBase;
            vista->SetZoom(g_Opciones && g_Opciones->zoomGuai ? registroEscenario->zoomBase : 1.0f);
            escenarioAnterior = escenario;
            escenario = s;
            vista->ancho = rectVista.ancho;
            vista->alto = rectVista.alto;
            // Depends on the SetZoom above, which sets zoomInverso. With an inverse of 0.5, 640
            // pixels cover 320 world units.
            vista->anchoMundo = float(rectVista.ancho) * vista->zoomInverso;
            vista->altoMundo = float(rectVista.alto) * vista->zoomInverso;
            // Flat scenarios can only be seen from their pre-drawn views, chosen by index, while a
            // 3D one takes free angles.
            if (registroEscenario->tipo != Escenario::TIPO_3D) {
                puntoVista = v == -1 ? registroEscenario->camaraDefecto : v;
                vista->SetPuntoVista(registroEscenario->escena->GetPuntoVista(puntoVista));
            } else {
                // The order changes here: c is the turn and b the tilt, the reverse of their order
                // in the parameter list.
                AngulosPorDefecto3D(registroEscenario, c, b);
                vista->SetAngulos(GradosABinario(c), GradosABinario(b), Vec2{0.0f, 0.0f});
                angulosCambiados = 1;
                // A change made between ticks would be cleared by the next InicioTick before it
                // had its effect; this mark keeps angulosCambiados alive for that tick.
                if (!enTick) angulosCambiadosTarde = 1;
            }
            if (control) {
                vistaCambiada = 1;
                control->InitCajas(s);
                control->CalculaLimites();
                control->limitesPendientes = 2;
                Vec2 proyectado;
                // Projected only now, because the projection belongs to the view and angles set
                // just above.
                vista->proyeccion.Proyecta(proyectado, Vec3{p[0], p[1], p[2]});
                control->SetZoomEnPunto(proyectado.x, proyectado.y, z);
                if (q) {
                    // The point appears under the screen pixel at once, then the view glides to
                    // where it would have been centred.
                    float inv = control->zoom != 0.0f ? 1.0f / control->zoom : 1.0f;
                    // The centre is read back from the control instead of using the projected
                    // point, so the glide ends where the first centring really left the camera.
                    const Vec2 centro{control->origenX + float(control->ancho) * 0.5f * inv,
                                      control->origenY + float(control->alto) * 0.5f * inv};
                    control->SetZoomEnPunto(proyectado.x, proyectado.y, control->zoom, true);
                    inv = control->zoom != 0.0f ? 1.0f / control->zoom : 1.0f;
                    Vec2 bajo{control->origenX + float(q->x) * inv, control->origenY + float(q->y) * inv};
                    // Mirrors the centre so that the point lands on the pixel. With the point at
                    // 500 and the pixel showing 400, the new centre is 600: everything shifts by
                    // 100 and the pixel shows 500.
                    control->SetZoomEnPunto(2.0f * proyectado.x - bajo.x, 2.0f * proyectado.y - bajo.y, control->zoom,
                                            registroEscenario->tipo == Escenario::TIPO_3D);
                    // A plain trip under way is given the new goal; one that follows a character
                    // is dropped and replaced, since its goal is the character.
                    if (viaje && !viaje->IsSiguiendo()) {
                        viaje->SetObjetivo(centro.x, centro.y);
                    } else {
                        BorraViaje();
                        viaje = std::make_unique<ViajeCamara>();
                        viaje->Start(this, centro.x, centro.y, 4.0f, 40.0f);
                    }
                    viaje->Pausa();
                    ticksRapidos = 8;
                }
            }
        }
        OlvidaCentro();
        SetFlagSinPadre(padre == nullptr);
    }
    if (gestorVisores) gestorVisores->ActualizaOyentes();
    restricciones.flags = 0;
    if (!enTick) vistaCambiadaFueraTick = 1;
}

// Here v is the point as it lies in the present view and p the same place for the new one: p is
// opened under the pixel where v is now, so the eye does not lose it. Without a present view it
// opens centred.
void Visor::OpenEnPantalla(const float v[3], const float p[3], int32_t s, float giro, float inclinacion, float z) {
    const Escenario* destino =
        g_Mundo && s >= 0 && s < g_Mundo->GetNumEscenarios() ? g_Mundo->GetEscenario(s) : nullptr;
    const int32_t puntoVistaNuevo = destino && vista && registroEscenario ? destino->FindVistaPorAngulo(giro) : -1;
    PuntoVentana q{};
    const PuntoVentana* bajo = nullptr;
    if (vista && control && registroEscenario) {
        Vec2 proyectado;
        vista->proyeccion.Proyecta(proyectado, Vec3{v[0], v[1], v[2]});
        // Kept within range before the conversion: a far point gives a far pixel, not a wrapped one.
        q.x = int32_t(std::clamp((proyectado.x - control->origenX) * control->zoom, -1.0e9f, 1.0e9f));
        q.y = int32_t(std::clamp((proyectado.y - control->origenY) * control->zoom, -1.0e9f, 1.0e9f));
        bajo = &q;
    }
    // Read before Open, which may destroy the trip that knows the character; the follow is started
    // again afterwards.
    Bicho* seguido = siguiendo && viaje ? viaje->GetBicho() : nullptr;
    Open(s, p, puntoVistaNuevo, inclinacion, giro, z, bajo, 1);
    if (seguido) SetCamaraSigueBicho(seguido, 1, 4.0f, 40.0f);
}

void Visor::OpenEnPantallaGirando(const float v[3], const float p[3], int32_t s, float giro, float inclinacion, float z,
                                  float giroFinal) {
    OpenEnPantalla(v, p, s, giro, inclinacion, z);
    if (!registroEscenario || registroEscenario->tipo != Escenario::TIPO_3D || giro == giroFinal || !vista) return;
    const uint32_t objetivo = GradosABinario(giroFinal);
    // While the trip from Open is still running the turn is only noted as pending, so that the two
    // movements do not drive the camera at once. Without a trip it starts right away.
    if (viaje) {
        giroPendiente = 1;
        anguloPendiente = objetivo;
        return;
    }
    giroCamara = std::make_unique<GiroCamara>();
    giroCamara->Start(this, 0.5f, 5.0f, objetivo, vista->inclinacion);
}

// Opens the present scenario again with its own angles and zoom, centred on the remembered point
// or on the origin if there is none. The point is copied, because Open may overwrite the
// remembered entry.
void Visor::Reabre() {
    if (escenario == -1) return;
    float p[3] = {};
    for (const MemoriaVistaEscenario& m : memoriaVistas)
        if (m.escenario == escenario) std::memcpy(p, m.centro, sizeof p);
    Open(escenario, p, puntoVista, GetInclinacionGrados(), GetGiroGrados(), GetZoom(), nullptr, 1);
}

// Keeps one entry for each scenario: a later visit replaces the entry instead of adding another,
// so Reabre finds a single centre.
void Visor::GuardaVistaEscenario() {
    MemoriaVistaEscenario m;
    m.escenario = escenario;
    GetPuntoCentro(m.centro[0], m.centro[1], m.centro[2]);
    m.puntoVista = vista && vista->escena ? vista->escena->GetIndicePuntoVista(vista->puntoVista) : puntoVista;
    m.inclinacion = GetInclinacionGrados();
    m.giro = GetGiroGrados();
    m.zoom = GetZoom();
    for (MemoriaVistaEscenario& e : memoriaVistas)
        if (e.escenario == escenario) {
            e = m;
            return;
        }
    memoriaVistas.push_back(m);
}

float Visor::GetGiroGrados() const { return vista ? BinarioAGrados(vista->giro) : 0.0f; }

float Visor::GetInclinacionGrados() const { return vista ? BinarioAGrados(vista->inclinacion) : 0.0f; }

const char* Visor::GetNombreEscenario() const { return registroEscenario ? registroEscenario->nombre.c_str() : ""; }

void Visor::GetPuntoCentro(float& x, float& y, float& z) const {
    // FLT_MAX in the first coordinate means the cache is empty, as OlvidaCentro leaves it. The
    // centre is then computed from the view, or is the origin when there is none.
    if (centroCache[0] != FLT_MAX) {
        x = centroCache[0], y = centroCache[1], z = centroCache[2];
        return;
    }
    Vec3 c{};
    if (vista) vista->GetCentroMundo(c);
    x = c.x, y = c.y, z = c.z;
}

void Visor::GetAngulo(uint32_t& a) const { a = vista ? vista->giro : 0; }

float Visor::GetZoom() const { return control ? control->zoom : 1.0f; }

void Visor::OlvidaCentro() { centroCache[0] = centroCache[1] = centroCache[2] = FLT_MAX; }

void Visor::SetCiego(uint8_t c) {
    c = c ? 1 : 0;
    if (ciego == c) return;
    ciego = c;
    // Recovering sight does not show a viewer that has no parent: either reason is enough to keep
    // the flag set.
    SetFlagSinPadre(c != 0 || padre == nullptr);
}

void Visor::SetSucio(uint8_t s) {
    sucio = s;
    if (s && gestor) gestor->SetTooltip(nullptr, this);
}

void Visor::ActualizaVisibilidad() { SetFlagSinPadre(padre == nullptr || ciego); }

// Builds the whole flag word again before each picture and keeps only the parentless bit, so any
// other bit written to the view in between is lost.
void Visor::ActualizaFlagsVista() {
    uint32_t& flags = vista ? vista->flags : flagsSinVista;
    const int32_t d0 = gestorVisores ? gestorVisores->detalle[0] : 0;
    const int32_t d1 = gestorVisores ? gestorVisores->detalle[1] : 3;
    const bool forzar = gestorVisores && gestorVisores->fuerzaRedibujo;
    uint32_t f = flags & FLAG_VISOR_SIN_PADRE;
    if (!angulosCambiados) {
        // Each detail level takes two bits, and a value outside 0 to 2 counts as 3. Levels 1 and 2
        // give 1 and 8, so 9 together. While the angles are changing both fields stay at 0.
        f |= uint32_t(d0 >= 0 && d0 <= 2 ? d0 : 3);
        f |= uint32_t(d1 >= 0 && d1 <= 2 ? d1 : 3) << 2;
    }
    if (interruptores[0]) f |= 0x20;
    if (interruptores[1]) f |= 0x40;
    if (interruptores[2]) f |= 0x10;
    if (d0 != detalleEnviado[0] || d1 != detalleEnviado[1] || redibuja || forzar) f |= FLAG_VISOR_CAMBIO_DETALLE;
    if (ticksRapidos) f |= FLAG_VISOR_RAPIDO;
    if (angulosCambiados) f |= FLAG_VISOR_ANGULOS;
    detalleEnviado[0] = d0;
    detalleEnviado[1] = d1;
    flags = f;
}

bool Visor::GetRectPantalla(GERectangulo& r) {
    r = rectVista;
    return true;
}

void Visor::SetPadre(V_Ventana* p) {
    if (g_Mundo) g_Mundo->SetModoGestorEscenarios(1);
    V_Ventana::SetPadre(p);
    // Comes after the base call, because ColocaBotones decides by padre whether the buttons hang
    // in the button window.
    ColocaBotones();
}

void Visor::SetRectVisor(const GERectangulo& r) {
    float centro[3];
    // The centre is read before anything is resized, since the same point must be in the middle
    // again at the end.
    GetPuntoCentro(centro[0], centro[1], centro[2]);
    // A flat view keeps the centre of its camera, not of the picture: the picture's origin may sit
    // a pixel off (aligned for drawing), and centring on it would move a camera whose size stays.
    const bool centroCamara = centroCache[0] == FLT_MAX && control && vista && !IsEscenario3d() && control->zoom > 0.0f;
    const float centroPlano[2] = {centroCamara ? control->origenX + float(control->ancho) / control->zoom * 0.5f : 0.0f,
                                  centroCamara ? control->origenY + float(control->alto) / control->zoom * 0.5f : 0.0f};
    // The view loses the border on all four sides: a border of 2 turns 100 by 80 at 10,10 into 96
    // by 76 at 12,12. A border thicker than the window gives size 0 below, not a negative one.
    rectVista = GERectangulo{Suma(r.x, borde), Suma(r.y, borde), Suma(r.ancho, -2 * int64_t(borde)),
                             Suma(r.alto, -2 * int64_t(borde))};
    if (rectVista.ancho < 0) rectVista.ancho = 0;
    if (rectVista.alto < 0) rectVista.alto = 0;
    if (vista) {
        vista->ancho = rectVista.ancho;
        vista->alto = rectVista.alto;
    }
    V_Ventana::SetRect(r);
    if (control) {
        // The control must know the new size before it centres, or it would work out the origin
        // from the old one.
        control->TomaTamano();
        if (vista) {
            Vec2 c{centroPlano[0], centroPlano[1]};
            if (!centroCamara) vista->proyeccion.Proyecta(c, Vec3{centro[0], centro[1], centro[2]});
            control->SetZoomEnPunto(c.x, c.y, control->zoom);
        }
    }
    ColocaBotones();
    OlvidaCentro();
}

// Places the buttons along the bottom edge and hangs them in or takes them out of the button
// window. It can be called at any time and must be called after a change of rectangle, parent or
// lock.
void Visor::ColocaBotones() {
    if (botonCamara) {
        const int32_t ancho = botonCamara->rect.ancho, alto = botonCamara->rect.alto;
        const bool derecha = gestorVisores && gestorVisores->botonesDerecha;
        botonCamara->rect.x = derecha ? Suma(rect.x, rect.ancho, -int64_t(ancho)) : rect.x;
        botonCamara->rect.y = Suma(rect.y, rect.alto, -int64_t(alto));
    }
    if (botonCerrar) {
        botonCerrar->rect.x = rect.x;
        botonCerrar->rect.y = Suma(rect.y, rect.alto, -int64_t(botonCerrar->rect.alto));
        if (botonIr) {
            botonIr->rect.x = Suma(rect.x, botonCerrar->rect.ancho);
            botonIr->rect.y = botonCerrar->rect.y;
        }
    }
    // The buttons hang in the game screen's button window, and only while this viewer is shown.
    V_Ventana* ventana = gestorVisores ? gestorVisores->GetVentanaBotones() : nullptr;
    const bool enArbol = ventana && padre;
    auto muestra = [&](BotonVisor* b, bool si) {
        if (!b) return;
        if (si && enArbol) {
            // A button already in the window is left alone, so repeated calls do not add it twice;
            // one hanging elsewhere is removed there first.
            if (b->padre == ventana) return;
            if (b->padre) b->padre->RemoveHija(b);
            ventana->AddHija(b);
        } else if (b->padre) {
            b->padre->RemoveHija(b);
        }
    };
    // The camera button is offered only while the camera is locked and the option asks for it.
    muestra(botonCamara.get(), bloqueoCamara && g_Opciones && g_Opciones->camaraVisor);
    muestra(botonCerrar.get(), muestraCerrarIr != 0);
    muestra(botonIr.get(), muestraCerrarIr != 0);
}

ProyeccionPanel Visor::GetTransformacionPantalla() const {
    ProyeccionPanel p;
    // Without a positive zoom the default transform is returned, which also avoids dividing by
    // zero.
    if (control && control->zoom > 0.0f) {
        p.origenX = control->origenX;
        p.origenY = control->origenY;
        p.escala = control->zoom;
        p.escalaInversa = 1.0f / control->zoom;
    }
    return p;
}

void Visor::SetTipoOverlayOptico(int32_t tipo) {
    if (overlayOptico) overlayOptico->SetTipo(tipo);
}

void Visor::OnBoton(int32_t valor) {
    switch (valor) {
        case 0:
            BorraViaje();
            if (gestorVisores) gestorVisores->SetVisorPrincipal(this);
            break;
        case 1:
            if (gestorVisores) gestorVisores->CierraVistaDramatica();
            break;
        case 2:
            if (gestorVisores) {
                float centro[3];
                // The camera is copied to local values first, because the viewer may no longer
                // exist once the dramatic view is closed.
                GetPuntoCentro(centro[0], centro[1], centro[2]);
                gestorVisores->AbreVisorPrincipalEn(escenario, centro, puntoVista, GetInclinacionGrados(),
                                                    GetGiroGrados());
                // This viewer may be the dramatic one: nothing of it is touched after this.
                gestorVisores->CierraVistaDramatica();
            }
            break;
        default: break;
    }
}

void Visor::GetRectVista(GERectangulo& r) const {
    if (vista)
        vista->GetRect(r);
    else
        r = {};
}

void Visor::DibujaBorde(GEAreaDibujo& area, const GERectangulo& r) {
    if (borde <= 0) return;
    // The main viewer's border is red except in layout 5; otherwise the border colour is 0.
    const bool rojo = principal && !(gestorVisores && gestorVisores->layout == 5);
    const uint16_t color = rojo ? area.GetColor(255, 0, 0) : 0;
    area.FillRect({r.x, r.y, r.ancho, borde}, color, DIBUJO_NORMAL);
    area.FillRect({r.x, r.y + r.alto - borde, r.ancho, borde}, color, DIBUJO_NORMAL);
    area.FillRect({r.x, r.y, borde, r.alto}, color, DIBUJO_NORMAL);
    area.FillRect({r.x + r.ancho - borde, r.y, borde, r.alto}, color, DIBUJO_NORMAL);
}

namespace {

// A projected point on the view's area; false when it does not fit an integer.
bool PuntoCable(const GEVista& v, float x, float y, float z, int32_t& sx, int32_t& sy) {
    Vec2 p;
    v.proyeccion.Proyecta(p, Vec3{x, y, z});
    // Rounds to the nearest pixel by adding a half and flooring, in double so that far points keep
    // their size: 10.5 gives 11 and -10.5 gives -10.
    const double px = std::floor(double(p.x - v.origen.x) * v.escala + 0.5);
    const double py = std::floor(double(p.y - v.origen.y) * v.escala + 0.5);
    // Written as a negated test so that a NaN, which fails every comparison, is refused as well.
    if (!(px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX)) return false;
    sx = int32_t(px);
    sy = int32_t(py);
    return true;
}

} // namespace

// A two-node cable is bent around the characters hanging on it: from the first end, for each of
// them in order along it a point k before its hang point and one k after, the rise of the chord on
// the way, to the second end. Longer cables run node to node, each at its height.
std::vector<Vec3> PoligonalCable(const Cable& c) {
    std::vector<Vec3> puntos;
    std::vector<Bicho*> colgados;
    PoligonalCable(c, puntos, colgados);
    return puntos;
}

// Fills the caller's vectors, which are emptied first and can be reused from one cable to the
// next. Only a cable with exactly two nodes is bent, and colgados stays empty for the others.
void PoligonalCable(const Cable& c, std::vector<Vec3>& puntos, std::vector<Bicho*>& colgados) {
    puntos.clear();
    colgados.clear();
    if (c.GetNumNodos() != 2) {
        for (uint32_t i = 0; i < c.GetNumNodos(); i++) {
            const Cable::Nodo& n = c.GetNodo(i);
            puntos.push_back(Vec3{n.x, n.y, n.z + n.altura});
        }
        return;
    }
    const Cable::Nodo& a = c.GetNodo(0);
    const Cable::Nodo& b = c.GetNodo(1);
    const Vec3 e1{a.x, a.y, a.z + a.altura}, e2{b.x, b.y, b.z + b.altura};
    puntos.push_back(e1);
    for (int32_t i = 0; i < c.GetNumBichos(); i++)
        if (Bicho* o = c.GetBicho(i)) colgados.push_back(o);
    // Pass i settles which character comes i-th along the cable, as judged by
    // Cable::CompruebaBichos. The bending below needs that order to advance from the first end to
    // the second.
    for (size_t i = 0; i < colgados.size(); i++)
        for (size_t j = i + 1; j < colgados.size(); j++)
            if (Cable::CompruebaBichos(colgados[i], colgados[j])) std::swap(colgados[i], colgados[j]);
    const float dx = e2.x - e1.x, dy = e2.y - e1.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // A vertical cable has no horizontal length, so it stays a straight line and the divisions by
    // d are skipped.
    if (!colgados.empty() && d > 0) {
        const float ux = dx / d, uy = dy / d;
        constexpr float kPaso = 10.0f;
        // Rise of the cable over one step: with d at 200 and the second end 40 higher, a step of
        // 10 rises 2.
        const float subida = (e2.z - e1.z) * kPaso / d;
        auto distancia = [](const Vec3& p, const Vec3& q) { return std::hypot(p.x - q.x, p.y - q.y); };
        for (Bicho* o : colgados) {
            // The hang point: the body hangs its own height below the cable.
            const Vec3 p{o->pos[0], o->pos[1], o->pos[2] + (o->volumen ? o->volumen->GetAltura() : 0.0f)};
            Vec3 antes{p.x - kPaso * ux, p.y - kPaso * uy, p.z - subida};
            // A point farther from the second end than the whole cable lies before the first end,
            // so the hang point is used instead. The test on despues does the same at the other
            // end.
            if (distancia(antes, e2) > d) antes = p;
            // Keeps the line from doubling back when characters hang close together. With two at
            // 50 and 60, the first adds 40 and 60; the second's 50 is skipped and only 70 is
            // added.
            if (distancia(antes, e1) > distancia(puntos.back(), e1)) puntos.push_back(antes);
            Vec3 despues{p.x + kPaso * ux, p.y + kPaso * uy, p.z + subida};
            if (distancia(despues, e1) > d) despues = p;
            puntos.push_back(despues);
        }
    }
    puntos.push_back(e2);
}

void Visor::DibujaCables(GEAreaDibujo& area) {
    if (!vista || !g_Mundo) return;
    const uint16_t blanco = area.GetColor(255, 255, 255);
    for (const Cable* c : g_Mundo->cables) {
        // Only cables of this scenario that are marked for dynamic painting are drawn here, and a
        // line needs at least two nodes.
        if (!c || !c->IsPintadoDinamico() || c->GetEscenario() != escenario || c->GetNumNodos() < 2) continue;
        int32_t x0 = 0, y0 = 0;
        bool previo = false;
        // The area clips what falls outside it.
        PoligonalCable(*c, puntosCable, colgadosCable);
        for (const Vec3& q : puntosCable) {
            int32_t x1 = 0, y1 = 0;
            const bool ok = PuntoCable(*vista, q.x, q.y, q.z, x1, y1);
            if (ok && previo) area.DrawLinea(x0, y0, x1, y1, blanco, DIBUJO_NORMAL);
            x0 = x1;
            y0 = y1;
            // A point that did not fit breaks the line: neither the segment to it nor the one from
            // it is drawn.
            previo = ok;
        }
    }
}

void Visor::DibujaInfoRender(GEAreaDibujo& area) {
    if (!vista || (!infoRenderVisuals && !infoRenderEscenario)) return;
    const InfoRender& i = vista->infoRender;
    char linea[96];
    int32_t y = 4;
    if (infoRenderVisuals) {
        std::snprintf(linea, sizeof linea, "Visuals: %d de %d", int(i.dibujados), int(i.objetos));
        area.DrawTextoSistema(4, y, 0xFFFF, 0, linea);
        y += 16;
    }
    if (infoRenderEscenario) {
        static const char* const kFondos[] = {"ninguno", "imagen", "buffer"};
        std::snprintf(linea, sizeof linea, "Escenario: fondo %s, %d mascaras, detalle %d",
                      kFondos[i.fondo <= InfoRender::FONDO_BUFFER ? i.fondo : 0], int(i.gruposMascaras),
                      GEVista::GetNivelDetalle(vista->escala));
        area.DrawTextoSistema(4, y, 0xFFFF, 0, linea);
    }
}

// Draws from the back forwards: border, world, cables, sounds, traces, band, text, optical overlay
// and finally the child windows. The flags are brought up to date first because the scene view
// reads them when it renders.
void Visor::Draw(GEAreaDibujo& area) {
    ActualizaFlagsVista();
    if (gestorVisores && gestorVisores->layout == kLayoutLibre) area.FillFuera(rect, 0, DIBUJO_NORMAL);
    DibujaBorde(area, rect);
    GEAreaDibujo interior;
    if (interior.InitSubArea(area, rectVista) == 0) {
        if (dibujaMundo && !ciego && vista && registroEscenario) {
            // A flat view just changed is drawn only once it is prepared. vistaCambiada is cleared
            // after a real render, so the wait lasts over as many pictures as needed.
            if (registroEscenario->tipo == Escenario::TIPO_3D || vista->IsPreparada() || !vistaCambiada) {
                OpcionesRender opciones;
                opciones.forzar = estadoRender.forzar;
                opciones.flags = GetFlagsRender();
                // A shake moves the camera for this picture only.
                const Vec2 origen = vista->origen;
                int32_t dx = 0, dy = 0;
                GetTemblorVisor(escenario, dx, dy);
                if (vista->escala > 0.0f) {
                    // The shake comes in pixels and the origin is in view units, so it is divided
                    // by the scale: 3 pixels at scale 2 move it 1.5. The origin is restored right
                    // after the render.
                    vista->origen.x += float(dx) / vista->escala;
                    vista->origen.y += float(dy) / vista->escala;
                }
                vista->Render(interior, g_SupraInterfaz ? g_SupraInterfaz->GetContadorDibujo() : 0, &opciones);
                vista->origen = origen;
                vistaCambiada = 0;
            } else {
                // The previous picture stays until the new view's tiles have come; the loader is
                // asked for the level it shows.
                vista->IsPreparadaPara(vista->GetNivelTiles());
            }
        } else {
            interior.FillRect({0, 0, interior.ancho, interior.alto}, 0, DIBUJO_NORMAL);
        }
        DibujaCables(interior);
        if (const PintorSonidos* pintor = g_SupraInterfaz ? g_SupraInterfaz->GetPintorSonidos() : nullptr)
            pintor->Dibuja(interior, vista);
        // The viewer the mouse was last over keeps what lies under it; once the mouse has left,
        // nothing is kept (the entities named may go).
        if (gestorVisores && gestorVisores->pickRaton.idVisor == id) {
            if (punteroDentro)
                LlenaInfoCursorMundo(gestorVisores->pickRaton);
            else
                g_InfoCursorMundo = InfoCursorMundo{};
        }
        if (g_PaseTrazasVisor) g_PaseTrazasVisor(interior, *this);
        DibujaBanda(interior);
        DibujaInfoRender(interior);
        if (overlayOptico) overlayOptico->Draw(interior);
    }
    V_Ventana::Draw(area);
    // The main viewer leaves its camera in the options with each picture, but only after FinTick
    // has dealt with the mission's preset.
    if (principal && !presetPendiente && g_Opciones && vista) {
        const char* mision = NombreMisionActual();
        if (mision && *mision) g_Opciones->SetValores(mision, *this);
    }
    // Cleared last, since ActualizaFlagsVista at the top has to see the request.
    redibuja = 0;
}

void Visor::DibujaBanda(GEAreaDibujo& area) {
    if (!(seleccionBanda || seleccionBandaObjetos) || !vista) return;
    // View coordinates to the picture's pixels, truncated.
    auto pixel = [&](float v, float origen) { return int32_t((v - origen) * vista->escala); };
    // The smaller corner is taken on each axis, so the band can be dragged in any direction. Both
    // ends are included: from 10 to 14 is 5 pixels wide, and a band without movement is one pixel.
    const int32_t x0 = pixel(std::min(inicioBanda[0], finBanda[0]), vista->origen.x);
    const int32_t y0 = pixel(std::min(inicioBanda[1], finBanda[1]), vista->origen.y);
    const int32_t x1 = pixel(std::max(inicioBanda[0], finBanda[0]), vista->origen.x);
    const int32_t y1 = pixel(std::max(inicioBanda[1], finBanda[1]), vista->origen.y);
    area.DrawRect({x0, y0, x1 - x0 + 1, y1 - y0 + 1}, area.GetColor(0, 0, 255), DIBUJO_NORMAL);
}

namespace {
// The one shake running: its scenario and the screen ticks left.
int32_t temblorEscenario = -1, temblorTicks = 0;
} // namespace

void TiemblaEscenarioVisores(int32_t escenario, int32_t ticks) {
    if (escenario < 0 || ticks <= 0) return;
    // A weaker request does not shorten a shake in the same scenario: with 20 ticks left, one of
    // 10 is ignored. A request for another scenario replaces the shake whatever its length.
    if (escenario == temblorEscenario && temblorTicks >= ticks) return;
    temblorEscenario = escenario;
    temblorTicks = ticks;
}

void AvanzaTemblorVisores() {
    if (temblorTicks > 0 && --temblorTicks == 0) temblorEscenario = -1;
}

void ReiniciaTemblorVisores() {
    temblorEscenario = -1;
    temblorTicks = 0;
}

void GetTemblorVisor(int32_t escenario, int32_t& dx, int32_t& dy) {
    // Up and down, left and right, dying away as the shake ends.
    static constexpr int8_t kPasos[8][2] = {{3, -2}, {-3, 2}, {2, 3}, {-2, -3}, {3, 1}, {-3, -1}, {1, -3}, {-1, 3}};
    dx = dy = 0;
    if (temblorTicks <= 0 || escenario != temblorEscenario) return;
    // Full strength until 8 ticks are left, then it falls by an eighth per tick. With 4 left the
    // step {3, 1} becomes 1 and 0, as integer division cuts the fractions.
    const int32_t fuerza = std::min(temblorTicks, 8);
    dx = kPasos[temblorTicks % 8][0] * fuerza / 8;
    dy = kPasos[temblorTicks % 8][1] * fuerza / 8;
    // Steps that shrink to nothing still move one pixel, as with 1 tick left, so the shake does
    // not stop before its time.
    if (dx == 0 && dy == 0) dx = 1;
}

uint32_t Visor::GetFlagsRender() const {
    // A draw-flag bit off leaves its layer out: bit 1 the background, bit 2 the objects.
    uint32_t f = uint32_t(estadoRender.a);
    if (!(flagsDibujo & 2)) f |= OpcionesRender::SIN_FONDO;
    if (!(flagsDibujo & 4)) f |= OpcionesRender::SIN_OBJETOS;
    return f;
}

// Opens the tick that FinTick closes. Open consults enTick in between to tell changes made inside
// the tick from those made outside.
void Visor::InicioTick() {
    // Angles changed since the previous tick are kept for this one; the mark is cleared at the
    // end, so they are dropped at the next tick unless changed again.
    if (!angulosCambiadosTarde) angulosCambiados = 0;
    if (ticksRapidos > 0) --ticksRapidos;
    if (control && control->limitesPendientes > 0) control->CalculaLimites();
    if (padre && redibuja && g_Mundo) g_Mundo->SetModoGestorEscenarios(1);
    enTick = 1;
    vistaCambiadaFueraTick = 0;
    angulosCambiadosTarde = 0;
}

// Returns true only when a flat scenario moves to another of its pre-drawn views. False covers the
// same view, no view at all, and the case where the angles are simply set.
bool Visor::TomaAngulos(uint32_t giro, uint32_t inclinacion) {
    if (!vista) return false;
    GEEscena* e = registroEscenario ? registroEscenario->escena.get() : nullptr;
    if (e && registroEscenario->tipo != Escenario::TIPO_3D) {
        // Angles are compared in whole degrees, cutting the fraction, to absorb small conversion
        // differences: 45.2 and 45.9 match, 44.9 and 45.0 do not.
        auto grados = [](uint32_t a) { return int32_t(std::trunc(BinarioAGrados(a))); };
        for (uint32_t i = 0; i < e->numPuntosVista; i++) {
            GEPuntoVista* pv = e->GetPuntoVista(int(i));
            if (!pv || grados(pv->giro) != grados(giro) || grados(pv->inclinacion) != grados(inclinacion)) continue;
            if (vista->puntoVista == pv) return false;
            vista->SetPuntoVista(pv);
            puntoVista = int32_t(i);
            vistaCambiada = 1;
            // The new view has other bounds, so InicioTick is asked to compute the limits again.
            if (control) control->limitesPendientes = 2;
            return true;
        }
    }
    // Reached for 3D scenarios and for flat ones with no pre-drawn view at these angles.
    vista->SetAngulos(giro, inclinacion, vista->desplazamiento);
    return false;
}

void Visor::FinTick() {
    enTick = 0;
    if (punteroDentro && gestorVisores) PickEnPantalla(gestorVisores->pickRaton, posPuntero[0], posPuntero[1]);
    // Happens once after Init: the mission's camera is filed among the remembered views, replacing
    // any entry for the same scenario instead of adding a second.
    if (presetPendiente) {
        escenarioAnterior = preset.escenario;
        if (hayPreset) {
            MemoriaVistaEscenario m;
            m.escenario = preset.escenario;
            std::memcpy(m.centro, preset.punto, sizeof m.centro);
            m.puntoVista = preset.puntoVista;
            m.giro = preset.giro;
            // The preset carries no tilt, so it is left open with the same mark that
            // AngulosPorDefecto3D fills in.
            m.inclinacion = FLT_MAX;
            m.zoom = preset.zoom;
            bool puesta = false;
            for (MemoriaVistaEscenario& e : memoriaVistas)
                if (e.escenario == m.escenario) e = m, puesta = true;
            if (!puesta) memoriaVistas.push_back(m);
        }
        presetPendiente = 0;
    }
}

// The overlay methods from here on hand this viewer's list to the shared list functions. Those
// that change it also pass kTrazaDeVisor, as Cierra does when it empties the list; HasOverlay only
// reads.
void Visor::AddOverlay(int32_t idOverlay, int32_t valor) { AddOverlayLista(overlays, kTrazaDeVisor, idOverlay, valor); }

void Visor::RemoveOverlay(int32_t idOverlay) { RemoveOverlayLista(overlays, kTrazaDeVisor, idOverlay); }

bool Visor::HasOverlay(int32_t idOverlay) const { return HasOverlayLista(overlays, idOverlay); }

void Visor::ToggleOverlay(int32_t idOverlay) { ToggleOverlayLista(overlays, kTrazaDeVisor, idOverlay); }

void Visor::ToggleOpcionOverlay(uint32_t bit) { ToggleOpcionOverlayLista(overlays, kTrazaDeVisor, bit); }
