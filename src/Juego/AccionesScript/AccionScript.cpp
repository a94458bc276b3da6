// The scripted steps: the base with its defaults, the hit hand-over, the shared saved fields, the
// order-type map and the kind names; the walking, radio, vehicle, act-on, ladder, transfer and
// interior door steps (the posture change has its own file).
#include "Juego/AccionesScript/AccionScript.h"

#include "Juego/AccionesScript/ASGoTo.h"
#include "Juego/AccionesScript/ASUsarEscala.h"
#include "Juego/AccionesScript/ASUsarRadio.h"
#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <iterator>

namespace {

int32_t g_TipoAccionScript[kNumTiposOrden] = {};

constexpr const char* kNombresAccionScript[] = {
    "",       "ASGoTo",      "ASUsarEscala",          "ASUsarTransfer",     "ASCambiarPostura",
    "ASGuia", "ASUsarRadio", "ASAbrirPuertaInterior", "ASEntrarEnVehiculo", "ASActuarSobre"};

} // namespace

PosMundo PosOrdenAS(const Orden& o) {
    return PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
}

PosMundo PosBichoAS(const Bicho* b) { return PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}; }

void InitTipoAccionScript() {
    struct Grupo {
        int32_t tipo;
        int32_t ordenes[8];
    };
    // Order lists end at the first 0.
    constexpr Grupo kGrupos[] = {{1, {20, 21}},   {2, {63, 64, 65, 66, 67}},
                                 {3, {43}},       {4, {23, 24, 25, 144, 145, 146, 147, 148}},
                                 {5, {160, 161}}, {6, {221}},
                                 {7, {190, 218}}, {8, {27}},
                                 {9, {341}}};
    for (int32_t& t : g_TipoAccionScript) t = 0;
    for (const Grupo& g : kGrupos)
        for (int32_t o : g.ordenes)
            if (o) g_TipoAccionScript[o] = g.tipo;
}

int32_t GetTipoAccionScript(int32_t tipoOrden) {
    return tipoOrden >= 0 && tipoOrden < kNumTiposOrden ? g_TipoAccionScript[tipoOrden] : 0;
}

const char* GetNombreAccionScript(int32_t tipo) {
    return tipo >= 0 && tipo < int32_t(std::size(kNombresAccionScript)) ? kNombresAccionScript[tipo] : nullptr;
}

int AccionScript::Init(NodoMsb*) {
    Libera();
    activa = 1;
    bicho = nullptr;
    compor = nullptr;
    ocupado = 0;
    return 0;
}

void AccionScript::Libera() {
    if (IsActiva()) activa = 0;
}

int AccionScript::SetBicho(Bicho* b) {
    bicho = b;
    compor = b ? dynamic_cast<ComporAliadoScript*>(b->GetComportamiento()) : nullptr;
    return 0;
}

void AccionScript::QuitaBicho() {
    bicho = nullptr;
    compor = nullptr;
}

bool AccionScript::Mensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != 5) return false;
    if (ocupado || (bicho && (bicho->flagsEstado & Bicho::kFueraDeAccion))) return true;
    if (compor) {
        compor->StopConPatrulla();
        compor->Mensaje(5, parametro);
    }
    ocupado = 1;
    return true;
}

void AccionScript::SelectBicho(Bicho* b, int32_t tipoSeleccion) {
    if (!ocupado && b) SelectBichoInterfaz(b, tipoSeleccion);
}

int AccionScript::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        LimpiaPropios();
        bicho = nullptr;
        compor = nullptr;
        ocupado = 0;
    }
    s->SerializaUint8(grabar, activa);
    if (s->HayError()) {
        activa = 0;
        return 1;
    }
    if (!grabar) activa = activa ? 1 : 0;
    if (!activa) return 0;
    if (SerializaRefBichoExistente(grabar, bicho, s)) {
        activa = 0;
        bicho = nullptr;
        return 1;
    }
    s->SerializaUint8(grabar, ocupado);
    if (s->HayError() || SerializaPropios(grabar, s)) {
        if (!grabar) {
            LimpiaPropios();
            Libera();
        }
        return 1;
    }
    return 0;
}

int AccionScript::Serializa(int grabar, StreamGrabacion* s, ComporAliadoScript* c) {
    const int r = SerializaDatos(grabar, s);
    if (!grabar) compor = c;
    return r;
}

int32_t AccionScript::EstadoMovimiento() const {
    return compor ? compor->GetEstadoMovimiento() : int32_t(GestorMovimiento::PARADO);
}

bool AccionScript::IsDePie() const {
    return !bicho || !bicho->estadoLogico || bicho->estadoLogico->actual == EL_NORMAL;
}

void AccionScript::DetieneAndar(int32_t& estado, int32_t parando) {
    if (!IsDePie()) {
        if (compor) compor->Stop();
        Terminar(TERMINA_AS_PROPIA);
        return;
    }
    estado = parando;
    if (compor) compor->AbortaOrden();
}

int AccionScriptEstado::SerializaEstadoYBicho(int grabar, StreamGrabacion* s, Bicho*& b, int32_t maximo,
                                              const char* motivo) {
    s->SerializaInt32(grabar, estado);
    if (s->HayError() || SerializaRefBichoExistente(grabar, b, s)) return 1;
    if (!grabar && (estado < 0 || estado > maximo)) {
        s->MarcaError(motivo);
        return 1;
    }
    return 0;
}

int AccionScript::SerializaEtiquetaAS(int grabar, StreamGrabacion* s) {
    // Read back without a check.
    char etiqueta[4] = {'A', 'C', 'S', 'C'};
    s->Serializa(grabar, etiqueta, 4);
    return s->HayError() ? 1 : 0;
}

namespace {

// A floor polygon that links to a transfer.
constexpr uint32_t kPoligonoEnlaceTransferAS = 0x800000;

} // namespace

int ASGoTo::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo);
}

void ASGoTo::Anda(const Orden& o, bool informa) {
    if (estado == PARANDO) return;
    PosMundo destino;
    if (!bicho || !compor || !GetPosicionAdmisible(PosOrdenAS(o), bicho, destino)) {
        if (informa) AccionScript::SelectBicho(bicho, 3);
        Terminar(TERMINA_AS_PROPIA);
        return;
    }
    bicho->accionEnCurso = 1;
    compor->IrAPos(destino, o.valor == 1, compor->GetPosturaSegunEstado(), 0);
    estado = ANDANDO;
    if (informa) AccionScript::SelectBicho(bicho, 1);
}

bool ASGoTo::ProcesaOrden(const Orden& o) {
    switch (o.tipo) {
        case 20: Anda(o, true); return true;
        case 21:
            if (estado == ANDANDO) DetieneAndar(estado, PARANDO);
            return true;
        default: return false;
    }
}

void ASGoTo::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    if (estado == ANDANDO) {
        if (e == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_AS_PROPIA);
        } else if (e == GestorMovimiento::HECHO) {
            PoligonoSuelo* pol = bicho ? bicho->poligono : nullptr;
            if (pol && (pol->flags & kPoligonoEnlaceTransferAS)) {
                bicho->SetReferencia2(pol);
                if (bicho->motor) bicho->motor->UsarTransferPoligono(ArgsMotor{});
            }
            Terminar(TERMINA_AS_PROPIA);
        }
    } else if (estado == PARANDO && e == GestorMovimiento::HECHO) {
        Terminar(TERMINA_AS_PROPIA);
    }
}

void ASGoTo::Terminar(int32_t) {
    if (compor) compor->Stop();
    if (bicho) bicho->accionEnCurso = 0;
    estado = REPOSO;
}

int ASGoTo::SerializaPropios(int grabar, StreamGrabacion* s) {
    if (SerializaEtiquetaAS(grabar, s)) return 1;
    s->SerializaInt32(grabar, estado);
    if (SerializaEtiquetaAS(grabar, s)) return 1;
    if (!grabar && estado != REPOSO && estado != ANDANDO && estado != PARANDO) {
        s->MarcaError("walking step state out of range");
        return 1;
    }
    return 0;
}

bool ASGuia::ProcesaOrden(const Orden& o) {
    switch (o.tipo) {
        case 20:
            if (compor && compor->IsEsperandoMotor()) compor->Stop();
            Anda(o, false);
            return true;
        case 160:
        case 161:
            if (Bicho* guiado = o.GetRef<Bicho>(0)) guiado->NotifyEvento(o.tipo == 160 ? 118 : 120, 0);
            return true;
        default: return ASGoTo::ProcesaOrden(o);
    }
}

void ASGuia::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    if (estado != REPOSO && (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO))
        Terminar(TERMINA_AS_PROPIA);
}

namespace {

constexpr int32_t kMensajeActuarAS = 46;
constexpr float kAnguloRadioAS = 5.0f;
// The owner crouched in its pedestrian motor.
constexpr uint32_t kPeatonAgachadoVehiculoAS = 11;

// The walk up to the entity; false when the order failed (the owner is told it was refused).
bool AcercaPasoAS(AccionScript& paso, Bicho* objetivo, const Orden& o, int32_t aproximacion) {
    ComporAliadoScript* c = paso.compor;
    if (!c || c->IrABicho(objetivo, o.valor == 1, c->GetPosturaSegunEstado(), aproximacion)) {
        SelectBichoInterfaz(paso.bicho, 3);
        return false;
    }
    SelectBichoInterfaz(paso.bicho, 2);
    return true;
}

} // namespace

int ASUsarRadio::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo) ? 1 : 0;
}

bool ASUsarRadio::ProcesaOrden(const Orden& o) {
    if (o.tipo == 21) {
        if (estado == ACERCANDO) DetieneAndar(estado, PARANDO);
        return true;
    }
    if (o.tipo != 221) return false;
    Bicho* r = o.GetRef<Bicho>(0);
    if (!r) return true;
    radio = r;
    if (AcercaPasoAS(*this, r, o, 2))
        estado = ACERCANDO;
    else
        Terminar(TERMINA_AS_PROPIA);
    return true;
}

void ASUsarRadio::Usa() {
    if (radio) radio->NotifyEvento(kMensajeActuarAS, reinterpret_cast<intptr_t>(bicho));
    Terminar(TERMINA_AS_PROPIA);
}

void ASUsarRadio::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    switch (estado) {
        case ACERCANDO:
            if (e == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (e == GestorMovimiento::HECHO) {
                if (!radio || TestAnguloBicho(bicho, radio, kAnguloRadioAS)) return Usa();
                compor->GirarHacia(PosBichoAS(radio));
                estado = GIRANDO;
            }
            break;
        // A failed turn waits for another order.
        case GIRANDO:
            if (e == GestorMovimiento::HECHO) Usa();
            break;
        case PARANDO:
            if (e == GestorMovimiento::HECHO) Terminar(TERMINA_AS_PROPIA);
            break;
        default: break;
    }
}

void ASUsarRadio::Terminar(int32_t razon) {
    if (compor) {
        compor->Stop();
        if (razon) compor->PararAnim();
    }
    LimpiaPropios();
}

void ASUsarRadio::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsAcciones |= 0x800000; }

int ASUsarRadio::SerializaPropios(int grabar, StreamGrabacion* s) {
    return SerializaEstadoYBicho(grabar, s, radio, PARANDO, "radio step state out of range");
}

int ASEntrarEnVehiculo::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo);
}

bool ASEntrarEnVehiculo::ProcesaOrden(const Orden& o) {
    if (o.tipo == 0) return true;
    if (o.tipo == 21) {
        Terminar(TERMINA_AS_PROPIA);
        return true;
    }
    if (o.tipo != 27) return false;
    vehiculo = o.GetRef<Bicho>(0);
    if (!vehiculo || (vehiculo->flagsEstado & 0x1) || !AcercaPasoAS(*this, vehiculo, o, 0))
        Terminar(TERMINA_AS_PROPIA);
    else
        estado = ACERCANDO;
    return true;
}

void ASEntrarEnVehiculo::IntentaEntrar() {
    if (!vehiculo) return Terminar(TERMINA_AS_PROPIA);
    // Refused: tried again on the next tick.
    if (bicho && bicho->interaccion && bicho->interaccion->Start(vehiculo, false)) {
        if (compor) compor->Stop();
        estado = DENTRO;
    }
}

void ASEntrarEnVehiculo::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    if (estado == ACERCANDO) {
        if (e == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_AS_PROPIA);
        } else if (e == GestorMovimiento::HECHO) {
            if (bicho && bicho->tipoMotor == kPeatonAgachadoVehiculoAS) {
                compor->CambiarPosturaHacia(0, nullptr);
                estado = LEVANTANDO;
            } else {
                IntentaEntrar();
            }
        }
    } else if (estado == LEVANTANDO && e == GestorMovimiento::HECHO && vehiculo && !(vehiculo->flagsEstado & 0x1)) {
        IntentaEntrar();
    }
}

void ASEntrarEnVehiculo::Terminar(int32_t razon) {
    if (compor) {
        if (razon) compor->PararAnim();
        compor->Stop();
    }
    LimpiaPropios();
}

int ASEntrarEnVehiculo::SerializaPropios(int grabar, StreamGrabacion* s) {
    return SerializaEstadoYBicho(grabar, s, vehiculo, DENTRO, "vehicle step state out of range");
}

int ASActuarSobre::Init(NodoMsb* nodo) {
    LimpiaPropios();
    tokens.clear();
    objetivos.clear();
    if (AccionScript::Init(nodo)) return 1;
    NodoMsb* lista = nodo ? nodo->FindTag("TOKENS_ACTUA_SOBRE") : nullptr;
    for (int32_t i = 0; lista && i < lista->GetNumElementos(); i++) {
        char token[kLargoToken] = {};
        if (NodoMsb* e = lista->GetElemento(i)) e->CopyCadena(token, sizeof(token));
        tokens.emplace_back(token);
    }
    return 0;
}

void ASActuarSobre::Update() {
    for (const std::string& t : tokens)
        if (Bicho* b = g_Mundo ? g_Mundo->FindBicho(t.c_str()) : nullptr) objetivos.push_back(b);
    tokens.clear();
}

bool ASActuarSobre::ProcesaOrden(const Orden& o) {
    if (o.tipo == 0) return true;
    if (o.tipo != 341) return false;
    objetivo = o.GetRef<Bicho>(0);
    if (!objetivo) {
        Terminar(TERMINA_AS_PROPIA);
    } else if (!compor || compor->IrABicho(objetivo, o.valor == 1, compor->GetPosturaSegunEstado(), 2)) {
        Terminar(TERMINA_AS_PROPIA);
        SelectBichoInterfaz(bicho, 3);
    } else {
        SelectBichoInterfaz(bicho, 2);
        estado = ACERCANDO;
    }
    return true;
}

void ASActuarSobre::UpdateActiva() {
    ClearOcupado();
    if (estado != ACERCANDO) return;
    const int32_t e = EstadoMovimiento();
    if (e == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_AS_PROPIA);
    } else if (e == GestorMovimiento::HECHO) {
        if (objetivo) objetivo->NotifyEvento(kMensajeActuarAS, reinterpret_cast<intptr_t>(bicho));
        SelectBichoInterfaz(bicho, 4);
        Terminar(TERMINA_AS_PROPIA);
    }
}

void ASActuarSobre::Terminar(int32_t razon) {
    if (compor) {
        if (razon) compor->PararAnim();
        compor->Stop();
    }
    LimpiaPropios();
}

void ASActuarSobre::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    for (Bicho* b : objetivos)
        if (!e.actuables.Contiene(b)) e.actuables.Add(b);
}

int ASActuarSobre::SerializaPropios(int grabar, StreamGrabacion* s) {
    if (!grabar) objetivos.clear();
    if (SerializaEstadoYBicho(grabar, s, objetivo, ACERCANDO, "act-on step state out of range")) return 1;
    int32_t n = int32_t(objetivos.size());
    // A saved reference takes at least its length word.
    if (!SerializaCuenta(grabar, s, n, 4, kMaxObjetivos)) return 1;
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = grabar ? objetivos[size_t(i)] : nullptr;
        if (SerializaRefBichoExistente(grabar, b, s)) return 1;
        if (!grabar) objetivos.push_back(b);
    }
    return 0;
}

namespace {

// Pedestrian motor states: on a ladder (two kinds), crouched.
constexpr uint32_t kPeatonEnEscalaAS = 2, kPeatonEnEscalaBAS = 15, kPeatonAgachadoAS = 11;
constexpr uint32_t kTipoLlaveAS = 83;
constexpr uint32_t kFlagTumbadoTransferAS = 0x80;
// Door messages: unlock, open, close.
constexpr int32_t kMensajeDesbloqueaAS = 220, kMensajeAbreAS = 142, kMensajeCierraAS = 143;

RegistroEscala* RegistroEscalaAS(Bicho* e) { return e ? dynamic_cast<RegistroEscala*>(e->datosTipo) : nullptr; }
DatosPuertaSector* PuertaSectorAS(Bicho* p) { return p ? dynamic_cast<DatosPuertaSector*>(p->datosTipo) : nullptr; }

bool InvulnerableAS() { return GetEstadoPartida().invulnerable; }
bool InvulnerableAlgunoAS() { return GetEstadoPartida().invulnerable || GetEstadoPartida().invulnerableProtas; }

} // namespace

// Ladders and walls.

void ASUsarEscala::LimpiaPropios() {
    estado = REPOSO;
    escala = muro = nullptr;
    desdeAbajo = 0;
    escenario = 0;
    inclinacion = giro = 0;
}

int ASUsarEscala::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo) ? 1 : 0;
}

bool ASUsarEscala::IsUsable() const {
    if (muro) return true;
    const RegistroEscala* r = RegistroEscalaAS(escala);
    return r && !(r->portatil && !r->usable);
}

void ASUsarEscala::Acerca(const Orden& o, bool esMuro) {
    Bicho* e = o.GetRef<Bicho>(0);
    if ((estado != REPOSO && estado != ACERCANDO) || !e || !bicho || !compor) return;
    bicho->accionEnCurso = 1;
    int r = 1;
    if (esMuro) {
        muro = e;
        r = compor->IrAPos(PosBichoAS(e), o.valor == 1, compor->GetPosturaSegunEstado(), 0);
    } else if (const RegistroEscala* reg = RegistroEscalaAS(e)) {
        escala = e;
        const PosMundo extremos[2] = {
            {reg->puntoArriba[0], reg->puntoArriba[1], reg->puntoArriba[2], reg->poligonoArriba},
            {reg->puntoAbajo[0], reg->puntoAbajo[1], reg->puntoAbajo[2], reg->poligonoAbajo}};
        r = compor->IrAMejorPos(extremos, 2, o.valor == 1, 0);
    }
    if (r) {
        SelectBichoInterfaz(bicho, 3);
        Terminar(TERMINA_AS_PROPIA);
        return;
    }
    SelectBichoInterfaz(bicho, 2);
    estado = ACERCANDO;
    desdeAbajo = esMuro ? 1 : 0;
}

bool ASUsarEscala::ProcesaOrden(const Orden& o) {
    const bool enEscala = bicho && bicho->tipoMotor == kPeatonEnEscalaAS;
    switch (o.tipo) {
        case 63:
        case 64: Acerca(o, o.tipo == 64); return true;
        case 65:
            if (estado == ACERCANDO || estado == LEVANTANDO) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (enEscala) {
                SelectBichoInterfaz(bicho, 4);
                if (bicho->motor) bicho->motor->Stop();
            }
            return true;
        case 66:
        case 67:
            if (enEscala) {
                SelectBichoInterfaz(bicho, 2);
                if (bicho->motor) {
                    if (o.tipo == 66)
                        bicho->motor->SubirEscala(ArgsMotor{});
                    else
                        bicho->motor->BajarEscala(ArgsMotor{});
                }
            }
            return true;
        case 21:
            if (estado == ACERCANDO) DetieneAndar(estado, PARANDO);
            return true;
        default: return false;
    }
}

void ASUsarEscala::Sube() {
    Motor* m = bicho ? bicho->motor : nullptr;
    ArgsMotor args;
    args.v[2] = -1;
    if (desdeAbajo) {
        args.v[0] = reinterpret_cast<intptr_t>(muro);
        if (m) m->SubirEscalaDesdeAbajo(args);
        estado = SUBIENDO;
    } else {
        args.v[0] = reinterpret_cast<intptr_t>(escala);
        if (m) m->UsarEscala(args);
        estado = MONTANDO;
    }
    escenario = bicho ? bicho->escenario : 0;
}

void ASUsarEscala::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    Motor* m = bicho ? bicho->motor : nullptr;
    const int32_t em = m ? m->GetEstado() : int32_t(Motor::ESTADO_FALLIDO);
    switch (estado) {
        case ACERCANDO:
            if (!IsUsable() || e == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (e == GestorMovimiento::HECHO) {
                compor->CambiarPosturaHacia(0, nullptr);
                estado = LEVANTANDO;
            }
            break;
        case LEVANTANDO:
            if (!IsUsable())
                Terminar(TERMINA_AS_PROPIA);
            else if (e == GestorMovimiento::HECHO)
                Sube();
            break;
        case MONTANDO:
            if (em == Motor::ESTADO_HECHO) {
                if (m) m->SubirEscala(ArgsMotor{});
                estado = SUBIENDO;
            } else if (em == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
            }
            break;
        case SUBIENDO: {
            const bool fuera = bicho->tipoMotor != kPeatonEnEscalaAS && bicho->tipoMotor != kPeatonEnEscalaBAS;
            if ((em == Motor::ESTADO_HECHO && fuera) || em == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
                return;
            }
            if (bicho->escenario == escenario) {
                if (ServiciosPartida* s = GetServiciosPartida()) s->GetAngulosCamara(inclinacion, giro);
            } else {
                EnfocaBichoDesde(bicho, escala ? escala : muro, 0);
                escenario = bicho->escenario;
            }
            break;
        }
        case PARANDO:
            if (e == GestorMovimiento::HECHO) Terminar(TERMINA_AS_PROPIA);
            break;
        default: break;
    }
}

void ASUsarEscala::Terminar(int32_t razon) {
    if (estado == SUBIENDO && razon != TERMINA_AS_PROPIA && bicho && bicho->motor)
        bicho->motor->SalirEscala(ArgsMotor{});
    if (compor) {
        compor->Stop();
        if (razon) compor->PararAnim();
    }
    if (bicho) bicho->accionEnCurso = 0;
    estado = REPOSO;
    escala = muro = nullptr;
}

void ASUsarEscala::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (estado == SUBIENDO)
        e.p.escalandoMuro = 3;
    else
        e.p.flagsAcciones |= 0x40 | 0x200000;
}

int ASUsarEscala::SerializaPropios(int grabar, StreamGrabacion* s) {
    if (SerializaRefBichoExistente(grabar, escala, s) || SerializaRefBichoExistente(grabar, muro, s)) return 1;
    s->SerializaUint8(grabar, desdeAbajo);
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint32(grabar, inclinacion);
    s->SerializaUint32(grabar, giro);
    if (!grabar) estado = REPOSO;
    return s->HayError() ? 1 : 0;
}

// Transfers.

int ASUsarTransfer::Init(NodoMsb* nodo) {
    LimpiaPropios();
    AccionScript::Init(nodo);
    return 0;
}

int ASUsarTransfer::SetBicho(Bicho* b) {
    LimpiaPropios();
    return AccionScript::SetBicho(b);
}

bool ASUsarTransfer::IsBloqueado() const {
    if (!transfer || InvulnerableAS()) return false;
    const auto* puerta = dynamic_cast<const ComporPuerta*>(transfer->GetComportamiento());
    return AUUsarTransfer::IsBloqueada(transfer) || (puerta && puerta->IsAbierta());
}

bool ASUsarTransfer::IsGatear() const {
    const DatosPuerta* d = AUUsarTransfer::Datos(transfer);
    return d && d->soloAgachado;
}

bool ASUsarTransfer::ProcesaOrden(const Orden& o) {
    if (o.tipo == 21) {
        if (estado == ACERCANDO) DetieneAndar(estado, PARANDO);
        return true;
    }
    if (o.tipo != 43) return false;
    transfer = o.GetRef<Bicho>(0);
    if (!transfer || !compor) {
        Terminar(TERMINA_AS_PROPIA);
        return true;
    }
    if (IsBloqueado()) return true;
    const int32_t postura = compor->GetPosturaSegunEstado();
    const int r = IsGatear() ? compor->IrABicho(transfer, o.valor == 1, postura, 2)
                             : compor->SeguirRuta(transfer, o.valor == 1, postura);
    if (r) {
        Terminar(TERMINA_AS_PROPIA);
        return true;
    }
    bicho->accionEnCurso = 1;
    estado = ACERCANDO;
    return true;
}

void ASUsarTransfer::UpdateActiva() {
    ClearOcupado();
    if (estado == REPOSO) return;
    if (IsBloqueado()) return Terminar(TERMINA_AS_PROPIA);
    const int32_t e = EstadoMovimiento();
    switch (estado) {
        case ACERCANDO:
            if (e == GestorMovimiento::FALLIDO || !transfer) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (e == GestorMovimiento::HECHO) {
                if (IsGatear()) {
                    compor->Stop();
                    compor->CambiarPosturaHacia(5, nullptr);
                    bicho->flagsEstado |= kFlagTumbadoTransferAS;
                    estado = AGACHADO;
                } else {
                    EnfocaBichoDesde(bicho, transfer, 0);
                    Terminar(TERMINA_AS_PROPIA);
                }
            }
            break;
        case AGACHADO:
            if (e == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (e == GestorMovimiento::HECHO) {
                if (!bicho->AcercaA(transfer)) return Terminar(TERMINA_AS_PROPIA);
                EnfocaBichoDesde(bicho, transfer, 0);
                if (bicho->tipoMotor == kPeatonAgachadoAS) {
                    compor->CambiarPosturaHacia(0, nullptr);
                    bicho->flagsEstado &= ~kFlagTumbadoTransferAS;
                    estado = LEVANTANDO;
                }
            }
            break;
        case LEVANTANDO:
            if (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO) Terminar(TERMINA_AS_PROPIA);
            break;
        case PARANDO:
            if (e == GestorMovimiento::HECHO) Terminar(TERMINA_AS_PROPIA);
            break;
        default: break;
    }
}

void ASUsarTransfer::Terminar(int32_t) {
    if (compor) compor->Stop();
    if (bicho) bicho->accionEnCurso = 0;
    LimpiaPropios();
}

void ASUsarTransfer::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsAcciones |= 0x4; }

int ASUsarTransfer::SerializaPropios(int grabar, StreamGrabacion* s) {
    return SerializaEstadoYBicho(grabar, s, transfer, PARANDO, "transfer step state out of range");
}

// Interior doors.

int ASAbrirPuertaInterior::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo);
}

bool ASAbrirPuertaInterior::TieneLlave() const { return bicho && bicho->HasContenidoTipo(kTipoLlaveAS); }

void ASAbrirPuertaInterior::MarcaLlave(bool sigue) {
    if (bicho) FindContenidoMarca(bicho, kTipoLlaveAS, sigue ? 1 : 0);
}

bool ASAbrirPuertaInterior::IsUsable() {
    DatosPuertaSector* d = PuertaSectorAS(puerta);
    if (!d) return false;
    if (!debeAbrir) return d->Abierta != 0;
    if (!d->Bloqueada) {
        cerrada = 0;
        return d->Abierta == 0;
    }
    return InvulnerableAlgunoAS() || TieneLlave();
}

bool ASAbrirPuertaInterior::ProcesaOrden(const Orden& o) {
    switch (o.tipo) {
        case 0: return true;
        case 21: Terminar(TERMINA_AS_PROPIA); return true;
        case 218: {
            Bicho* p = o.GetRef<Bicho>(0);
            if (!p) return true;
            DatosPuertaSector* d = PuertaSectorAS(p);
            puerta = d ? p : nullptr;
            if (d) {
                cerrada = d->Bloqueada;
                debeAbrir = d->Abierta ? 0 : 1;
            }
            auto* c = puerta ? dynamic_cast<ComporPuertaSector*>(puerta->GetComportamiento()) : nullptr;
            if (!c || !compor || !IsUsable()) {
                Terminar(TERMINA_AS_PROPIA);
                return true;
            }
            const PosMundo puntos[2] = {c->GetPuntoCercano(bicho), c->GetPuntoAcceso(bicho)};
            if (compor->IrAMejorPos(puntos, 2, o.valor == 1, compor->GetPosturaSegunEstado())) {
                Terminar(TERMINA_AS_PROPIA);
                return true;
            }
            if (cerrada && debeAbrir && !InvulnerableAlgunoAS()) MarcaLlave(false);
            estado = ACERCANDO;
            return true;
        }
        case 190: {
            Bicho* p = o.GetRef<Bicho>(0);
            DatosPuertaSector* d = PuertaSectorAS(p);
            if (!d || !TieneLlave() || !d->Bloqueada || !compor) return true;
            puerta = p;
            debeAbrir = cerrada = 1;
            MarcaLlave(true);
            if (compor->IrABicho(p, o.valor == 1, compor->GetPosturaSegunEstado(), 3)) {
                Terminar(TERMINA_AS_PROPIA);
                return true;
            }
            usaLlave = 0;
            estado = ACERCANDO;
            return true;
        }
        default: return false;
    }
}

void ASAbrirPuertaInterior::Actua() {
    if (!IsUsable()) return;
    const intptr_t yo = reinterpret_cast<intptr_t>(bicho);
    if (!debeAbrir) {
        puerta->NotifyEvento(kMensajeCierraAS, yo);
    } else if (cerrada && puerta->tipo == TPB_PUERTA) {
        puerta->NotifyEvento(kMensajeDesbloqueaAS, 0);
        EnfocaBichoDesde(bicho, puerta, 0);
    } else {
        puerta->NotifyEvento(kMensajeAbreAS, yo);
    }
}

void ASAbrirPuertaInterior::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    if (estado == REPOSO) return;
    if (e == GestorMovimiento::FALLIDO) return Terminar(TERMINA_AS_PROPIA);
    if (e != GestorMovimiento::HECHO) return;
    if (estado == ACERCANDO) {
        if (!IsUsable()) return Terminar(TERMINA_AS_PROPIA);
        compor->GirarHacia(PosBichoAS(puerta));
        estado = GIRANDO;
    } else {
        Actua();
        Terminar(TERMINA_AS_PROPIA);
    }
}

void ASAbrirPuertaInterior::Terminar(int32_t razon) {
    if (cerrada && !InvulnerableAlgunoAS()) MarcaLlave(false);
    if (compor) {
        if (razon) compor->PararAnim();
        compor->Stop();
    }
    LimpiaPropios();
}

void ASAbrirPuertaInterior::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    e.p.flagsAcciones |= 0x400000;
    if (TieneLlave())
        e.p.flagsObjetos2 |= 0x10000;
    else
        e.p.flagsObjetos2 &= ~0x10000u;
}

int ASAbrirPuertaInterior::SerializaPropios(int grabar, StreamGrabacion* s) {
    if (SerializaEstadoYBicho(grabar, s, puerta, GIRANDO, "door step state out of range")) return 1;
    s->SerializaUint8(grabar, debeAbrir);
    s->SerializaUint8(grabar, cerrada);
    s->SerializaUint8(grabar, usaLlave);
    return s->HayError() ? 1 : 0;
}
