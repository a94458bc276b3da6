// The rail patrol's enemy driver: reading, the link with its vehicle, the hidden start, engaging
// and watching, the mission events, death and the saved block with the patrol's parts.
#include "Juego/Comportamientos/ComporConductorAleman.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Comportamientos/ComporVehiculo.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Vehiculos/RecPatrullaRail.h"
#include "Juego/Vehiculos/TorretaRail.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// Event names are read up to 32 characters; the reaction and stop events count only at exactly
// four, the route events by their first four (of up to ten).
constexpr int32_t kLargoEventoAleman = 33;
constexpr int32_t kLargoEventoRutaAleman = 11;
// The presence colour of a vehicle back in play.
constexpr uint32_t kColorPuntoAleman = 2;

// Reads the tag as a mission event id, or 0 when the tag is missing or its text is not exactly
// four characters: "ABCD" gives its id, "ABCDE" gives 0. Zero means no event, and Enlaza registers
// nothing for it.
int32_t EventoExactoAleman(const NodoMsb* p, const char* clave) {
    const NodoMsb* n = p ? p->FindTag(clave) : nullptr;
    if (!n) return 0;
    char texto[kLargoEventoAleman] = {};
    n->CopyCadena(texto, kLargoEventoAleman);
    int32_t largo = 0;
    while (largo < kLargoEventoAleman && texto[largo]) largo++;
    return largo == 4 ? IdCuatroLetras(texto) : 0;
}

void VistaYOidoAleman(Bicho* b, bool activos) {
    if (!b) return;
    if (b->vista) b->vista->SetActiva(activos);
    if (b->oido) b->oido->SetActivo(activos);
}

} // namespace

// ---- the rail patrol's parts in a saved block ----

void LiberaRutaRed(RutaNodos*& ruta) {
    if (!ruta) return;
    // The slot is compared with this very route, because a route whose loading failed early may
    // not be in the table, and its index may then name another one. Only a registered route goes
    // through Destruye; the other is taken apart and deleted by hand.
    if (RutaNodos::GetVivo(ruta->indiceTabla) == ruta) {
        RutaNodos::Destruye(&ruta);
        return;
    }
    ruta->LiberaPartes();
    delete ruta;
    ruta = nullptr;
}

namespace {

// The presence word; on load only 0 or 1.
bool PresenciaParteRail(int grabar, bool hay, uint32_t& palabra, StreamGrabacion* s) {
    palabra = hay ? 1 : 0;
    s->SerializaUint32(grabar, palabra);
    if (s->HayError()) return false;
    if (palabra > 1) {
        s->MarcaError("saved rail patrol: bad presence word");
        return false;
    }
    return true;
}

} // namespace

// When loading, the old patrol is dropped before the presence word is acted on, so a block without
// one leaves patrulla null. A patrol that fails inside its own reading is dropped too, so the
// caller does not keep a half-read one.
int SerializaPatrullaRail(int grabar, std::unique_ptr<RecPatrullaRail>& patrulla, StreamGrabacion* s) {
    uint32_t hay = 0;
    if (!PresenciaParteRail(grabar, patrulla != nullptr, hay, s)) return 1;
    if (!grabar) {
        patrulla.reset();
        if (!hay) return 0;
        patrulla.reset(new (std::nothrow) RecPatrullaRail);
        if (!patrulla) return 1;
    }
    if (hay && patrulla->Serializa(grabar, s)) {
        if (!grabar) patrulla.reset();
        return 1;
    }
    return 0;
}

int SerializaTorretaRail(int grabar, std::unique_ptr<TorretaRail>& torreta, StreamGrabacion* s) {
    uint32_t hay = 0;
    if (!PresenciaParteRail(grabar, torreta != nullptr, hay, s)) return 1;
    if (!grabar) {
        torreta.reset();
        if (!hay) return 0;
        torreta.reset(new (std::nothrow) TorretaRail);
        if (!torreta) return 1;
    }
    if (hay && torreta->Serializa(grabar, s)) {
        if (!grabar) torreta.reset();
        return 1;
    }
    return 0;
}

int SerializaRutaRed(int grabar, RutaNodos*& ruta, StreamGrabacion* s) {
    uint32_t hay = 0;
    if (!PresenciaParteRail(grabar, ruta != nullptr, hay, s)) return 1;
    if (!grabar) {
        LiberaRutaRed(ruta);
        if (!hay) return 0;
        // The route comes back at its saved slot of the table of live routes.
        ruta = new (std::nothrow) RutaNodos;
        if (!ruta) return 1;
    }
    if (hay && ruta->Serializa(grabar, s)) {
        if (!grabar) LiberaRutaRed(ruta);
        return 1;
    }
    return 0;
}

// ---- the driver ----

ComporConductorAleman::ComporConductorAleman() = default;

// Libera frees the parts only for an active driver, so LiberaPartes is called again here to catch
// parts left in an inactive one.
ComporConductorAleman::~ComporConductorAleman() {
    ComporConductorAleman::Libera();
    LiberaPartes();
    DestroyBase();
}

// The patrol keeps plain pointers to the route and the turret, so it must let go of both before
// either is destroyed.
void ComporConductorAleman::LiberaPartes() {
    if (patrulla) {
        patrulla->ClearSeguidor();
        patrulla->ClearTorreta();
    }
    patrulla.reset();
    torreta.reset();
    if (sentidos) sentidos->Release();
    sentidos.reset();
    LiberaRutaRed(ruta);
    eventosRuta.clear();
    objetivo.Clear();
}

// The vehicle is only borrowed, so it is forgotten and not freed. The last reported state and step
// are set to match the new ones, so the reset itself is not reported as a change.
void ComporConductorAleman::Limpia() {
    LiberaPartes();
    estado = SIN_ENLAZAR;
    paso = PASO_NINGUNO;
    vehiculo = nullptr;
    empiezaFantasma = 0;
    eventoReaccion = eventoParada = 0;
    mascaraVehiculo = mascaraConductor = 0;
    reservado = 0;
    sinTorreta = 0;
    detenido = 0;
    posVigilada = PosMundo();
    cuentaVigilancia = 0;
    estadoAvisado = estado;
    pasoAvisado = paso;
}

// Called at the end of Update and Mensaje, so several changes within one call are reported once,
// with the last state and step; a change undone within the same call is not reported.
void ComporConductorAleman::AvisaCambio() {
    if (estado == estadoAvisado && paso == pasoAvisado) return;
    estadoAvisado = estado;
    pasoAvisado = paso;
    if (s_CambioEstado) s_CambioEstado(bicho, estado, paso);
}

void ComporConductorAleman::Libera() {
    if (activo) LiberaPartes();
    Compor::Libera();
}

// Builds the parts from the parameters but does not touch the vehicle, which Enlaza looks up on
// the first Update. Past the base Init, a null p gives the defaults: no events, a turret and a
// visible start.
int ComporConductorAleman::Init(NodoMsb* p) {
    Limpia();
    if (Compor::Init(p)) {
        estado = FALLIDO;
        return 1;
    }
    auto falla = [this] {
        Libera();
        estado = FALLIDO;
        return 1;
    };
    sinTorreta = p && p->GetBoolTag("QUITARVISTA", false) ? 1 : 0;
    patrulla.reset(new (std::nothrow) RecPatrullaRail);
    if (!patrulla) return falla();
    // A patrol that does not read stays failed and never starts an order.
    patrulla->Init(p ? p->FindTag("PATRULLAJE_RAIL") : nullptr);
    empiezaFantasma = p && p->GetBoolTag("EMPIEZA_FANTASMA", false) ? 1 : 0;
    eventoReaccion = EventoExactoAleman(p, "EVENTO_REACCION");
    eventoParada = EventoExactoAleman(p, "EVENTO_PARADA");
    if (const NodoMsb* l = p ? p->FindTag("EVENTOS_RUTA") : nullptr) {
        for (int32_t i = 0; i < l->GetNumElementos() && i < kMaxEventosRuta; i++) {
            char texto[kLargoEventoRutaAleman] = {};
            if (const NodoMsb* e = l->GetElemento(i)) e->CopyCadena(texto, kLargoEventoRutaAleman);
            eventosRuta.push_back(IdCuatroLetras(texto));
        }
    }
    if (RutaNodos::Crea(&ruta) || !ruta || ruta->Init()) return falla();
    if (!sinTorreta) {
        torreta.reset(new (std::nothrow) TorretaRail);
        if (!torreta) return falla();
    }
    sentidos.reset(new (std::nothrow) Sentidos);
    if (!sentidos) return falla();
    sentidos->Init();
    if (bicho) sentidos->SetBicho(bicho);
    estado = SIN_ENLAZAR;
    return 0;
}

int ComporConductorAleman::SetBicho(Bicho* b) {
    const int r = Compor::SetBicho(b);
    if (r == 0 && sentidos) sentidos->SetBicho(b);
    return r;
}

void ComporConductorAleman::QuitaBicho() {
    if (sentidos) sentidos->ClearBicho();
    if (torreta) torreta->Release();
    if (patrulla) {
        patrulla->ClearSeguidor();
        patrulla->ClearTorreta();
    }
    Compor::QuitaBicho();
}

void ComporConductorAleman::PostInit() {
    if (!activo || !sinTorreta || !bicho || !bicho->vista) return;
    // Without a turret the driver has no eyes at all.
    bicho->vista->SetActiva(false);
    bicho->vista->flags &= ~Vista::FL_ACTIVA;
}

void ComporConductorAleman::SentidosActivos(bool activos) { VistaYOidoAleman(bicho, activos); }

// Links the driver to the vehicle it sits in. It runs from Update, by which time dentroDe must be
// filled in; a driver without a vehicle, route, patrol or senses ends in FALLIDO. A missing turret
// is allowed.
void ComporConductorAleman::Enlaza() {
    vehiculo = bicho ? bicho->dentroDe : nullptr;
    if (!vehiculo || !ruta || !patrulla || !sentidos) {
        // A driver in no vehicle has nothing to drive.
        vehiculo = nullptr;
        estado = FALLIDO;
        return;
    }
    ruta->SetBicho(vehiculo);
    patrulla->SetVehiculo(vehiculo);
    patrulla->SetSeguidor(ruta);
    if (Motor* m = vehiculo->motor) {
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(vehiculo->pos);
        a.v[1] = reinterpret_cast<intptr_t>(vehiculo->poligono);
        a.v[2] = intptr_t(vehiculo->angulo);
        m->SetRutaRailDesdePunto(a);
    }
    if (torreta) {
        torreta->Init(vehiculo, bicho);
        patrulla->SetTorreta(torreta.get());
    }
    if (bicho->vista) bicho->vista->mascara |= kFlagsVista;
    if (torreta) torreta->Centrar();
    if (empiezaFantasma) {
        // The list masks are copied before the removal because SaleDeEstado needs them to put
        // vehicle and driver back into the same lists. The patrol is not resumed here, so the
        // hidden vehicle waits for a mission event.
        mascaraVehiculo = vehiculo->listasMundo;
        mascaraConductor = bicho->listasMundo;
        if (g_Mundo) {
            g_Mundo->QuitaBichoDeListas(vehiculo, mascaraVehiculo);
            g_Mundo->QuitaBichoDeListas(bicho, mascaraConductor);
        }
        vehiculo->SetVisiblePermitido(false);
        vehiculo->colorPunto = 0;
        SentidosActivos(false);
        estado = OCULTO;
    } else {
        vehiculo->flagsA |= kFlagVehiculoActivo;
        if (detenido) {
            estado = PARADO;
        } else {
            if (torreta) torreta->Disparar();
            estado = PATRULLANDO;
            patrulla->Reanudar();
        }
        vehiculo->flagsControl |= kFlagVehiculoConducido;
    }
    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) {
        if (eventoReaccion) m->AddReceptorEvento(eventoReaccion, bicho);
        if (eventoParada) m->AddReceptorEvento(eventoParada, bicho);
        for (int32_t e : eventosRuta)
            if (e) m->AddReceptorEvento(e, bicho);
    }
}

// Undoes what entering the current state set up. It reads estado, so callers must run it before
// they write the new state. States without a case leave nothing to undo.
void ComporConductorAleman::SaleDeEstado() {
    switch (estado) {
        case OCULTO:
            if (vehiculo) {
                if (g_Mundo) {
                    g_Mundo->AddBichoAListas(vehiculo, mascaraVehiculo);
                    if (bicho) g_Mundo->AddBichoAListas(bicho, mascaraConductor);
                }
                vehiculo->colorPunto = kColorPuntoAleman;
                vehiculo->flagsA |= kFlagVehiculoActivo;
                vehiculo->flagsControl |= kFlagVehiculoConducido;
                vehiculo->SetVisiblePermitido(true);
            }
            SentidosActivos(true);
            break;
        case PATRULLANDO:
            if (patrulla) patrulla->Detener();
            if (torreta) torreta->Centrar();
            break;
        case VIGILANDO:
            // Vigila switched blast hearing off for the watch; without this line the driver would
            // stay deaf to blasts afterwards.
            if (sentidos) sentidos->estimulos[EST_OIDO_EXPLOSION].habilitado = 1;
            break;
        default: break;
    }
}

void ComporConductorAleman::Para() {
    SaleDeEstado();
    estado = PARADO;
}

void ComporConductorAleman::Reanuda() {
    // A stop order outlasts an engagement: a driver with detenido 1 that leaves PARADO to attack
    // comes back to PARADO here when it is done, not to the patrol. The reaction event clears
    // detenido.
    if (detenido) {
        Para();
        return;
    }
    SaleDeEstado();
    if (torreta) torreta->Disparar();
    estado = PATRULLANDO;
    if (patrulla) patrulla->Reanudar();
}

// The old state is left first, which stops a running patrol, and only then are the vehicle's bits
// cleared. Update has no case for MUERTO and Mensaje shuts out hits and mission events in it, so
// no later event brings the driver back.
void ComporConductorAleman::Muere() {
    SaleDeEstado();
    estado = MUERTO;
    if (bicho) bicho->flagsEstado |= 0x1;
    if (vehiculo) {
        vehiculo->flagsA &= ~kFlagVehiculoActivo;
        vehiculo->flagsControl &= ~kFlagVehiculoConducido;
    }
    SentidosActivos(false);
}

// Aims the turret at the reported enemy and leaves the shot to Update. With no turret the driver
// goes on with its patrol, or stays stopped if detenido is set.
void ComporConductorAleman::Ataca(const Objetivo& o) {
    if (!torreta) {
        Reanuda();
        return;
    }
    // Leaving PATRULLANDO centres the turret, so this must come before the aiming order below, or
    // the centring would replace it.
    SaleDeEstado();
    estado = ATACANDO;
    objetivo.CopyBicho(o);
    paso = PASO_APUNTA;
    const PosMundo& p = objetivo.GetPosicion();
    const float punto[3] = {p.x, p.y, p.z};
    torreta->ApuntarABicho(punto, 1);
}

void ComporConductorAleman::Vigila(const PosMundo& p) {
    SaleDeEstado();
    estado = VIGILANDO;
    posVigilada = p;
    // This must follow SaleDeEstado, which switches blast hearing on again when one watch replaces
    // another; in the other order the new watch would start with it on.
    if (sentidos) sentidos->estimulos[EST_OIDO_EXPLOSION].habilitado = 0;
    paso = PASO_GIRA_A_POS;
    const float punto[3] = {p.x, p.y, p.z};
    if (torreta) torreta->ApuntarAPos(punto, 1);
}

// Takes one stimulus from the queue and acts on it. A stimulus of another kind is used up and
// gives false, just like an empty queue, so a caller may go back to the patrol while more are
// still waiting.
bool ComporConductorAleman::AtiendeEstimulo() {
    Estimulo e;
    if (!sentidos || !sentidos->pendientes.PopFront(&e)) return false;
    if (e.tipo == EST_VISTO_ENEMIGO || e.tipo == EST_VISTO_VEHICULO_OCUPADO) {
        Ataca(e.objetivo);
        return true;
    }
    if (e.tipo == EST_OIDO_EXPLOSION) {
        Vigila(e.pos);
        return true;
    }
    return false;
}

void ComporConductorAleman::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo) return;
    if (evento == MSG_IMPACTO && estado != OCULTO && estado != MUERTO && parametro && bicho) {
        const auto* aviso = reinterpret_cast<const MensajeImpacto*>(parametro);
        const DatosOrden* d = aviso->plantilla ? &aviso->plantilla->datos : nullptr;
        if (d && d->modoDano == DANO_RESTA) {
            // The life may end below 0: 30 less a cantidad of 40 leaves -10, and 0 or less means
            // death. The two killing modes below skip the subtraction.
            bicho->vida -= d->cantidad;
            if (bicho->vida <= 0) Muere();
        } else if (d && (d->modoDano == DANO_MATA || d->modoDano == DANO_MATA_B)) {
            Muere();
        }
    } else if (evento == MSG_EVENTO_MISION && parametro && estado >= OCULTO && estado != MUERTO) {
        const int32_t id = int32_t(parametro);
        // The reaction event counts only for a hidden or stopped driver. detenido is cleared
        // first, since Reanuda would otherwise put the driver straight back into PARADO.
        if ((estado == OCULTO || estado == PARADO) && id == eventoReaccion) {
            detenido = 0;
            Reanuda();
            if (vehiculo) vehiculo->SetFantasma(0);
        } else if (id == eventoParada) {
            SaleDeEstado();
            detenido = 1;
            estado = PARADO;
        } else {
            for (int32_t e : eventosRuta) {
                if (e != id) continue;
                char nombre[5] = {};
                // Unpacks the id into its letters, the first one in the top byte: 0x41424344,
                // shifted by 24, 16, 8 and 0, gives "ABCD". The fifth byte stays 0 and ends the
                // string.
                for (int i = 0; i < 4; i++) nombre[i] = char(uint32_t(id) >> (24 - 8 * i));
                if (patrulla) patrulla->SetPosicion(nombre);
                Reanuda();
                break;
            }
        }
    }
    if (patrulla) patrulla->OnMensaje(evento, parametro);
    AvisaCambio();
}

// Runs one tick: the senses first, so that what they queue can be acted on in the same tick, then
// the step of the current state, then route, patrol and turret, which run in each state that gets
// this far.
void ComporConductorAleman::Update() {
    if (!activo || !bicho || (bicho->flagsEstado & Bicho::kFueraDeAccion)) return;
    if (estado == FALLIDO) return;
    if (sentidos) sentidos->Update();
    switch (estado) {
        case SIN_ENLAZAR:
            Enlaza();
            if (estado == FALLIDO) {
                AvisaCambio();
                return;
            }
            break;
        case PATRULLANDO:
        case PARADO: AtiendeEstimulo(); break;
        case ATACANDO:
            if (paso == PASO_APUNTA) {
                const int32_t r = torreta ? torreta->GetResultado() : TorretaRail::HECHO;
                // Other results leave the step as it is, so the driver keeps waiting for the
                // turret. Then the shot goes out only if the turret is on the target; otherwise
                // the next stimulus is tried, and failing that the patrol resumes.
                if (r == 1 || r == 2) {
                    Bicho* b = objetivo.GetBicho();
                    if (torreta && b && torreta->EnObjetivo(b)) {
                        paso = PASO_DISPARO;
                        // The target may have moved since the aiming began, so its position is
                        // refreshed first. punto lives on the stack, so the pointer passed below
                        // is good only during the call.
                        objetivo.Update();
                        const PosMundo& p = objetivo.GetPosicion();
                        float punto[3] = {p.x, p.y, p.z};
                        if (vehiculo) {
                            if (s_Disparo) s_Disparo(bicho, b);
                            vehiculo->NotifyEvento(kMensajeDisparo, reinterpret_cast<intptr_t>(punto));
                        }
                    } else if (!AtiendeEstimulo()) {
                        Reanuda();
                    }
                }
            } else if (paso == PASO_DISPARO) {
                // The driver waits while the flag in the vehicle's type data is set; a vehicle
                // without such data counts as ready.
                const DatosEspecificos* d = vehiculo ? vehiculo->datosTipo : nullptr;
                if ((!d || !d->GetFlag()) && !AtiendeEstimulo()) Reanuda();
            }
            break;
        case VIGILANDO:
            if (AtiendeEstimulo()) break;
            if (paso == PASO_GIRA_A_POS) {
                const int32_t r = torreta ? torreta->GetResultado() : TorretaRail::HECHO;
                if (r == 1 || r == 2) {
                    paso = PASO_VIGILA;
                    cuentaVigilancia = kTicksVigilancia;
                }
            } else if (paso == PASO_VIGILA) {
                // The count starts at 20 and is tested before it drops, so the patrol resumes on
                // the 21st tick after the turn ended. That tick leaves -1, which the next watch
                // overwrites.
                if (cuentaVigilancia <= 0) Reanuda();
                cuentaVigilancia--;
            }
            break;
        default: break;
    }
    if (ruta) ruta->Avanza();
    if (patrulla) patrulla->Update();
    if (torreta) torreta->Update();
    AvisaCambio();
}

// ---- save and load ----

int ComporConductorAleman::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    // A failed load wipes and releases the half-read driver; a failed save leaves the live one as
    // it was. A null mensaje adds no error text of its own.
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        if (!grabar) {
            Limpia();
            Compor::Libera();
        }
        return 1;
    };
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, paso);
    if (s->HayError() || SerializaRefBicho(grabar, vehiculo, s)) return falla(nullptr);
    s->SerializaUint8(grabar, empiezaFantasma);
    s->SerializaInt32(grabar, eventoReaccion);
    s->SerializaInt32(grabar, eventoParada);
    s->SerializaUint32(grabar, mascaraConductor);
    s->SerializaUint32(grabar, mascaraVehiculo);
    s->SerializaInt32(grabar, reservado);
    if (s->HayError()) return falla(nullptr);
    if (SerializaRefSeguraBicho(grabar, objetivo.bicho, s) || SerializaPosMundo(grabar, objetivo.posicion, s) ||
        SerializaPosMundo(grabar, posVigilada, s))
        return falla(nullptr);
    s->SerializaInt32(grabar, cuentaVigilancia);
    if (s->HayError()) return falla(nullptr);
    if (!grabar &&
        (estado < SIN_ENLAZAR || estado > MUERTO || paso < PASO_NINGUNO || paso > PASO_VIGILA || empiezaFantasma > 1))
        return falla("saved enemy driver: state out of range");
    if (SerializaPatrullaRail(grabar, patrulla, s) || SerializaTorretaRail(grabar, torreta, s) ||
        SerializaRutaRed(grabar, ruta, s))
        return falla(nullptr);
    uint32_t haySentidos = 0;
    if (!PresenciaParteRail(grabar, sentidos != nullptr, haySentidos, s)) return falla(nullptr);
    if (!grabar && haySentidos) {
        sentidos.reset(new (std::nothrow) Sentidos);
        if (!sentidos) return falla("saved enemy driver: no memory");
    }
    if (haySentidos && sentidos->Serializa(grabar, s)) return falla(nullptr);
    s->SerializaUint8(grabar, sinTorreta);
    int32_t n = int32_t(eventosRuta.size());
    s->SerializaInt32(grabar, n);
    uint32_t hayEventos = n > 0 ? 1 : 0;
    s->SerializaUint32(grabar, hayEventos);
    if (s->HayError()) return falla(nullptr);
    // The count is checked before the vector is sized with it: each event takes 4 bytes, so 10
    // events need at least 40 bytes left in the stream. The extra word must agree, 1 for a list
    // with events and 0 for an empty one.
    if (!grabar && (n < 0 || n > kMaxEventosRuta || hayEventos > 1 || (n > 0) != (hayEventos == 1) ||
                    n > s->GetRestante() / 4 || sinTorreta > 1))
        return falla("saved enemy driver: bad route event count");
    if (!grabar) eventosRuta.assign(size_t(n), 0);
    for (int32_t& e : eventosRuta) s->SerializaInt32(grabar, e);
    s->SerializaUint8(grabar, detenido);
    if (s->HayError()) return falla(nullptr);
    if (grabar) return 0;
    if (detenido > 1) return falla("saved enemy driver: bad stopped byte");
    // A linked driver runs its patrol: it needs the patrol, the route and the senses.
    if (estado != SIN_ENLAZAR && estado != FALLIDO && (!patrulla || !ruta || !sentidos))
        return falla("saved enemy driver without its parts");
    // The load made the route and turret anew, so the patrol must be given its plain pointers to
    // them again.
    if (patrulla) {
        patrulla->SetSeguidor(ruta);
        patrulla->SetTorreta(torreta.get());
    }
    if (sentidos) sentidos->SetBicho(bicho);
    // Keeps the first Update after a load from reporting the loaded state as a change.
    estadoAvisado = estado;
    pasoAvisado = paso;
    return 0;
}
