// Carrying bodies: the pick-up, the walk, stop, passage and interior-door orders while carrying, the
// throws onto objects, the burial and the put-down on every way out.
#include "Juego/AccionesUsuario/AULlevarMuerto.h"

#include "Juego/AccionesUsuario/AUAbrirPuerta.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Takes a body from the ground to wherever it is left. OnEvento turns orders into a destination
// and a state, Update reads the movement result each tick and takes the next step, and CARGANDO is
// the resting state with the body held. Recoge ties the body to the carrier in three places: the
// trailer list (remolque), the carrier's motor and the body's animator. Each way of letting go has
// to undo all three. Terminar is the common exit and sets down beside the carrier a body that is
// still held.
constexpr int32_t kSonidoSoltar = ClaveSonido("CACU");
constexpr int32_t kSonidoAgua = ClaveSonido("ZAMB");
constexpr float kVolumenSoltar = 0.75f;
constexpr int32_t kCategoriaAgua = 2;
constexpr uint32_t kBloqueadoEnRed = 0x2000000;
constexpr uint32_t kPoligonoTransfer = 0x800000;
constexpr uint32_t kPoligonoTumba = 0x100;
constexpr float kGradosLanzar = 5.0f;
constexpr uint32_t kMediaVuelta = 0x80000000u;
constexpr int32_t kMascaraListasFuera = 13;
// How far ahead of the shore point a body thrown into the water lands.
constexpr float kDistanciaAgua = 20.0f;
constexpr double kPiAgua = 3.14159265358979323846;
// Pedestrian states: swimming, crouched.
constexpr int32_t kPeatonAgua = 6, kPeatonAgachado = 11;

PosMundo PosOrden(const Orden& o) {
    return PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
}

// A null polygon counts as dry, so the result of a failed search can be passed straight in.
bool IsAgua(const PoligonoSuelo* p) { return p && (p->tipoSuelo == 2 || p->tipoSuelo == 3 || p->tipoSuelo == 4); }

} // namespace

// The old link is dropped before the new one is made; a null b just leaves the reference empty.
void AULlevarMuerto::ApuntaA(RefSegura& r, Bicho* b) {
    RefSegura::Reset(&r);
    if (b) RefSegura::Link(&r, b, b->GetAncla());
}

AULlevarMuerto::~AULlevarMuerto() {
    if (cargada) ReleaseB();
    Limpia();
}

// The body's own reference is left alone, so Para can cancel an errand without losing what is
// carried.
void AULlevarMuerto::LimpiaObjetivos() {
    ApuntaA(destinoCuerpo, nullptr);
    ApuntaA(transfer, nullptr);
    ApuntaA(puerta, nullptr);
    posSoltar = posEnterrar = PosMundo{};
    anguloSoltar = 0;
}

// Only forgets the body. It does not take it off the trailer or put it down; Terminar does that.
void AULlevarMuerto::Limpia() {
    LimpiaObjetivos();
    ApuntaA(cadaver, nullptr);
    estado = REPOSO;
    arrastrar = esperaPad = esperaTeclado = ocultarAlSoltar = 0;
    valorOrden = 1;
}

int AULlevarMuerto::Init(NodoMsb* definicion) {
    Limpia();
    const int r = AccionUsuario::Init(definicion);
    PrecargaSonido(kSonidoSoltar);
    // Has to follow Limpia, which sets arrastrar to 0.
    arrastrar = definicion && definicion->GetBoolTag("ARRASTRAR", false) ? 1 : 0;
    return r;
}

int AULlevarMuerto::SetBicho(Bicho* b, ComporUsuario* c) {
    // Dragging comes from the action's definition and not from the character, so it is kept when
    // the character changes.
    const uint8_t a = arrastrar;
    Limpia();
    arrastrar = a;
    return AccionUsuario::SetBicho(b, c);
}

// A body that already has a remolcador belongs to another carrier and cannot be taken.
bool AULlevarMuerto::IsCogible(const Bicho* cuerpo) {
    return cuerpo && !(cuerpo->flagsEstado & kBloqueadoEnRed) && !cuerpo->remolcador;
}

// Asks the trailer and not estado, so it is true from the moment Add succeeds until the body is
// removed, whatever state the action is in.
bool AULlevarMuerto::IsLlevando() const {
    const Bicho* c = GetCadaver();
    return c && bicho && bicho->remolque && bicho->remolque->Has(c);
}

bool AULlevarMuerto::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    // The states before the body is held. Walk, pad and interior-door orders are then not taken
    // here and return false.
    const bool sinCuerpo = estado == REPOSO || estado == HACIA_CUERPO || estado == LEVANTANDO;
    switch (o.tipo) {
        case V_COGE_CUERPO:
            if (sinCuerpo) Coge(o);
            // Stored after Coge, which compares the new value with the previous one. Entierra
            // later takes its pace from it.
            valorOrden = o.valor;
            return true;
        case V_TIRA_CUERPO: TiraSobre(o); return true;
        case V_TIRA_CUERPO_AGUA: TiraAlAgua(o); return true;
        case V_ENTIERRA_CUERPO: Entierra(o); return true;
        case V_VETE_A_PUNTO:
        case V_BUCEA_A_PUNTO:
            if (sinCuerpo) return false;
            Anda(o);
            return true;
        case V_DEJA_DE_IR:
        case V_DEJA_DE_BUCEAR: Para(); return true;
        case V_USA_PASO:
        case V_USA_PASO_AGUA: UsaPaso(o); return true;
        case V_AVANZA_SEGUN_PAD:
            if (sinCuerpo) return false;
            AvanzaConPad(o);
            return true;
        case V_BUCEA_CON_TECLADO: BuceaConTeclado(o); return true;
        case V_PUERTA_INTERIOR:
            // Before the pick-up the door is the door action's.
            if (sinCuerpo) return false;
            VaAPuerta(o);
            return true;
        default: return false;
    }
}

void AULlevarMuerto::Coge(const Orden& o) {
    Bicho* c = o.GetRef<Bicho>(0);
    // The same order repeated is ignored while under way. The same body with another value, say 1
    // after 0, plans the approach again at the new pace.
    if (c == GetCadaver() && o.valor == valorOrden && estado != REPOSO) return;
    ApuntaA(cadaver, c);
    if (!c) return Terminar(TERMINA_PROPIA);
    compor->SetAccionEnCurso(1);
    if (compor->IrABicho(c, o.valor == 1, compor->TestGestorPostura(), 2) != 0) return Terminar(TERMINA_PROPIA);
    estado = HACIA_CUERPO;
}

void AULlevarMuerto::TiraSobre(const Orden& o) {
    Bicho* d = o.GetRef<Bicho>(0);
    ApuntaA(destinoCuerpo, d);
    if (!d) return Terminar(TERMINA_PROPIA);
    compor->SetAccionEnCurso(1);
    if (compor->IrABicho(d, o.valor == 1, compor->TestGestorPostura(), 2) != 0) return Terminar(TERMINA_PROPIA);
    estado = HACIA_OBJETO;
    // At a window the carrier faces against the window's own angle. Binary angles wrap at 32 bits:
    // 0xC0000000 (270 degrees) plus the half turn gives 0x40000000 (90 degrees).
    anguloSoltar = d->tipo == TPB_VENTANA ? d->angulo + kMediaVuelta
                                          : AnguloEntrePuntos(d->pos[0], d->pos[1], bicho->pos[0], bicho->pos[1]);
}

void AULlevarMuerto::TiraAlAgua(const Orden& o) {
    const PosMundo p = PosOrden(o);
    if (!p.poligono) return;
    // A body thrown into the water is taken out of play once SueltaEn has let it go.
    ocultarAlSoltar = 1;
    compor->SetAccionEnCurso(1);
    posSoltar = p;
    const float objetivo[3] = {p.x, p.y, p.z};
    float pie[3];
    PoligonoSuelo* pol = nullptr;
    if (!BuscaPuntoLanzamientoAgua(bicho, objetivo, p.poligono, pie, &pol, &anguloSoltar))
        return Terminar(TERMINA_PROPIA);
    // The ordered point in the water gives way to the shore point where the carrier must stand;
    // anguloSoltar keeps the heading from there.
    posSoltar = PosMundo{pie[0], pie[1], pie[2], pol};
    if (compor->IrAPos(posSoltar, o.valor == 1, compor->TestGestorPostura()) != 0) return Terminar(TERMINA_PROPIA);
    estado = HACIA_AGUA;
}

void AULlevarMuerto::SueltaAlAgua() {
    // From the shore the body goes into the water just ahead, when there is water there.
    PosMundo p = posSoltar;
    if (p.poligono && p.poligono->sector) {
        const float desde[3] = {p.x, p.y, p.z};
        // 2^31 binary units make pi radians. An angle of 0x40000000 becomes pi/2, which puts the
        // landing point 20 units further along y and leaves x practically unchanged.
        const double a = double(anguloSoltar) * kPiAgua / 2147483648.0;
        const float hasta[3] = {p.x + kDistanciaAgua * float(std::cos(a)), p.y + kDistanciaAgua * float(std::sin(a)),
                                p.z};
        PoligonoSuelo* agua = p.poligono->sector->FindPoligonoDesde(desde, hasta, p.poligono);
        if (IsAgua(agua)) p = PosMundo{hasta[0], hasta[1], agua->GetAlturaEn(hasta[0], hasta[1]), agua};
    }
    SueltaEn(p);
    // SueltaEn may already have gone through Terminar, which leaves REPOSO; the test avoids ending
    // twice.
    if (estado != REPOSO) Terminar(TERMINA_PROPIA);
}

void AULlevarMuerto::Entierra(const Orden& o) {
    posEnterrar = PosOrden(o);
    // The burial needs a polygon marked as a grave and a path to it. Otherwise the carrier stops
    // and the order is dropped. The pace is that of the last pick-up order, not of this one.
    if (posEnterrar.poligono && (posEnterrar.poligono->flags & kPoligonoTumba) &&
        compor->IrAPos(posEnterrar, valorOrden == 1, compor->TestGestorPostura()) == 0) {
        estado = HACIA_TUMBA;
        return;
    }
    Reposa();
}

void AULlevarMuerto::Reposa() {
    compor->StopMovimiento();
    estado = CARGANDO;
}

// Keeps the point when its polygon admits the character, and otherwise moves it to a place that
// does. On false, p is unchanged and no walk should be started to it.
bool AULlevarMuerto::AjustaDestino(Bicho* b, ComporUsuario* c, PosMundo& p) {
    if (!p.poligono) return false;
    const int32_t modo = c->GetModoMovimiento();
    if (PoligonoSuelo::AdmiteBicho(p.poligono, b, modo, 0)) return true;
    const float x[3] = {p.x, p.y, p.z};
    float fuera[3];
    PoligonoSuelo* pol = nullptr;
    if (!PoligonoSuelo::AjustaPosicionBicho(x, p.poligono, b, &pol, fuera, modo, 0) || !pol) return false;
    p = PosMundo{fuera[0], fuera[1], fuera[2], pol};
    return true;
}

void AULlevarMuerto::Anda(const Orden& o) {
    compor->SetAccionEnCurso(1);
    PosMundo p = PosOrden(o);
    // A carrier never runs.
    if (!AjustaDestino(bicho, compor, p) ||
        compor->IrAPosB(p.x, p.y, p.z, p.poligono, false, compor->TestGestorPostura()) != 0)
        return Reposa();
    estado = ANDANDO;
}

// The first stop cancels the errand and keeps the body. A second one finds CARGANDO, falls to the
// default and ends the action, which puts the body down. Pad and keyboard movement also take the
// default.
void AULlevarMuerto::Para() {
    switch (estado) {
        case ANDANDO:
        case POR_PASO:
        case HACIA_OBJETO:
        case GIRANDO_OBJETO:
        case HACIA_AGUA:
        case HACIA_TUMBA:
        case GIRANDO_AGUA:
        case HACIA_PUERTA:
            Reposa();
            LimpiaObjetivos();
            break;
        default: Terminar(TERMINA_PROPIA); break;
    }
}

void AULlevarMuerto::UsaPaso(const Orden& o) {
    Bicho* paso = o.GetRef<Bicho>(0);
    // The passage is kept beyond the order because Update points the camera from it on arrival.
    ApuntaA(transfer, paso);
    if (paso && compor->SeguirRuta(paso, false, compor->TestGestorPostura()) == 0) {
        estado = POR_PASO;
        return;
    }
    Reposa();
}

void AULlevarMuerto::AvanzaConPad(const Orden& o) {
    // Only the first pad order stops the walk in progress; the ones that follow would otherwise
    // halt the carrier again and again.
    if (estado != CON_PAD) compor->StopMovimiento();
    compor->SetAccionEnCurso(1);
    // The motor moves the carrier in the pad's direction by itself.
    if (bicho->motor) {
        const bool corre = o.valor == 1;
        bicho->motor->AvanzaSegunPad(uint32_t(o.GetPalabra(0)), bicho->GetDistanciaAproximacion(corre), corre ? 1 : 0);
    }
    // Sign of life for Update. Each pad order sets it, the next tick clears it, and a tick that
    // finds it already clear takes the pad as released.
    esperaPad = 1;
    estado = CON_PAD;
}

void AULlevarMuerto::BuceaConTeclado(const Orden& o) {
    // Key bytes 3, 4, 2, 1, 6, 7 and 5 as the motor's movement flags 0x1 to 0x40.
    static constexpr int kByteDeFlag[7] = {2, 3, 1, 0, 5, 6, 4};
    int32_t flags = 0;
    for (int i = 0; i < 7; i++)
        if (o.parametros[kByteDeFlag[i]]) flags |= 1 << i;
    // No key, or 0x40 alone, is no movement: the motor and the state stay as they are.
    if (flags == 0 || flags == 0x40) return;
    compor->SetAccionEnCurso(1);
    if (bicho->motor) bicho->motor->SetFlagsMovimiento(flags);
    estado = BUCEANDO_TECLADO;
    esperaTeclado = 1;
}

bool AULlevarMuerto::IsPuertaUsable() const {
    const Bicho* p = GetPuerta();
    // The cast fails for anything that is not an interior door, so a true result also vouches for
    // the type of the data.
    const auto* d = p ? dynamic_cast<const DatosPuertaSector*>(p->datosTipo) : nullptr;
    return d && !d->Bloqueada && !d->Atrancada;
}

void AULlevarMuerto::VaAPuerta(const Orden& o) {
    Bicho* p = o.GetRef<Bicho>(0);
    if (!p) return;
    ApuntaA(puerta, p);
    // A door that is locked or cannot be reached ends the action, so the body is put down here,
    // not kept.
    if (!IsPuertaUsable() || IrAPuertaSector(compor, bicho, p, o.valor == 1) != 0) return Terminar(TERMINA_PROPIA);
    compor->SetAccionEnCurso(1);
    estado = HACIA_PUERTA;
}

// Ends the action before passing the impact on, so the body is already off the carrier when the
// behaviour reacts. marcaPuesta keeps further hits from doing it again, and the message counts as
// handled either way.
bool AULlevarMuerto::SueltaPorGolpe(AccionUsuario& a, intptr_t parametro) {
    if (!a.marcaPuesta) {
        a.Terminar(TERMINA_PROPIA);
        if (parametro && a.compor)
            a.compor->RecibeImpacto(RegistroDeImpacto(*reinterpret_cast<const MensajeImpacto*>(parametro)));
        a.marcaPuesta = 1;
    }
    return true;
}

bool AULlevarMuerto::OnMensaje(int32_t codigo, intptr_t parametro) {
    return codigo == 5 ? SueltaPorGolpe(*this, parametro) : AccionUsuario::OnMensaje(codigo, parametro);
}

// Undoes the tie without placing the body, playing a sound or sending an event. It does nothing
// unless the carrier's trailer really holds the body.
void AULlevarMuerto::QuitaDelRemolque(Bicho* portador, Bicho* llevado) {
    if (!llevado || !portador || !portador->remolque || !portador->remolque->Has(llevado)) return;
    portador->remolque->Remove(llevado);
    if (llevado->animador) llevado->animador->RemoveEnganche();
}

void AULlevarMuerto::Recoge() {
    Bicho* c = GetCadaver();
    // Add gives 0 on success. After a refusal IsLlevando is false, so Terminar leaves the body
    // where it lies.
    if (!c || !bicho->remolque || bicho->remolque->Add(c) != 0) return Terminar(TERMINA_PROPIA);
    // A swimmer tows the body in water mode and sends it no pick-up event; on land arrastrar
    // chooses both the event and the mode.
    int32_t modo = kModoAgua;
    if (int32_t(bicho->tipoMotor) != kPeatonAgua) {
        c->NotifyEvento(arrastrar ? kEventoArrastrado : kEventoCargado, reinterpret_cast<intptr_t>(bicho));
        modo = arrastrar ? kModoArrastre : kModoHombro;
    }
    // The ways of letting go answer these two calls with CambiaEstadoBicho1 on the carrier's motor
    // and RemoveEnganche on the body's animator.
    if (bicho->motor) bicho->motor->IniciaTransporte(c, modo);
    if (c->animador) c->animador->SetEnganche(bicho);
    estado = CARGANDO;
}

// Second half of a release, for a body already off the trailer. The event has to match the way it
// was carried, dragged or on the shoulder.
void AULlevarMuerto::AlSoltar(Bicho* c, const PosMundo& p) {
    if (IsAgua(p.poligono)) {
        PlaySonidoEnPosCategoria(kSonidoAgua, Vec3{p.x, p.y, p.z}, GetEscenarioPoligono(p.poligono), kCategoriaAgua,
                                 nullptr, kVolumenSoltar);
        const float pos[3] = {p.x, p.y, p.z};
        LanzaSalpicaduraSalto(c, pos, p.poligono);
    }
    if (c->animador) c->animador->RemoveEnganche();
    c->NotifyEvento(arrastrar ? kEventoSoltadoArrastre : kEventoSoltado, reinterpret_cast<intptr_t>(bicho));
}

// The body is hidden and off the world's lists by the time it hears the event.
void AULlevarMuerto::FueraDeJuego(Bicho* c) {
    c->SetVisible(false);
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(c, kMascaraListasFuera);
    c->NotifyEvento(kEventoFuera, reinterpret_cast<intptr_t>(bicho));
}

// Lets go at p, or through the window when the destination is one, its data bytes allow it and the
// body has a motor. Callers must check estado afterwards, since a refusal ends the action from
// inside.
void AULlevarMuerto::SueltaEn(const PosMundo& p) {
    Bicho* c = GetCadaver();
    if (!c) return;
    PlaySonidoEnPos(kSonidoSoltar, Vec3{p.x, p.y, p.z}, GetEscenarioPoligono(p.poligono), nullptr, kVolumenSoltar);
    Bicho* ventana = GetDestino();
    const DatosEspecificos* d = ventana ? ventana->datosTipo : nullptr;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(d);
    if (ventana && ventana->tipo == TPB_VENTANA && bytes && ((bytes[2] & 0x8) || bytes[4] == 0) && c->motor) {
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(ventana);
        c->motor->UsarVentana(a);
        // A window that refuses the body leaves it with the carrier, put down beside it.
        if (c->motor->GetEstado() == 3) return Terminar(TERMINA_PROPIA);
        // Removed without a place: the body's own motor is already taking it through the window,
        // so Drop must not set it down at p.
        bicho->remolque->Remove(c);
    } else {
        const float pos[3] = {p.x, p.y, p.z};
        bicho->remolque->Drop(c, pos, p.poligono, GetEscenarioPoligono(p.poligono));
    }
    AlSoltar(c, p);
    if (bicho->motor) bicho->motor->CambiaEstadoBicho1(ArgsMotor{});
    // Set for water and plain objects. Through a window or down a ladder the body stays in play.
    if (ocultarAlSoltar) FueraDeJuego(c);
}

// Like SueltaEn but without the window and water cases, and the body is always taken out of play.
// The reference to it stays until Terminar, which finds nothing on the trailer and drops nothing
// more.
void AULlevarMuerto::EntierraCuerpo() {
    Bicho* c = GetCadaver();
    if (!c) return;
    const PosMundo& p = posEnterrar;
    PlaySonidoEnPos(kSonidoSoltar, Vec3{p.x, p.y, p.z}, GetEscenarioPoligono(p.poligono), nullptr, kVolumenSoltar);
    const float pos[3] = {p.x, p.y, p.z};
    bicho->remolque->Drop(c, pos, p.poligono, GetEscenarioPoligono(p.poligono));
    if (c->animador) c->animador->RemoveEnganche();
    c->NotifyEvento(arrastrar ? kEventoSoltadoArrastre : kEventoSoltado, reinterpret_cast<intptr_t>(bicho));
    if (bicho->motor) bicho->motor->CambiaEstadoBicho1(ArgsMotor{});
    FueraDeJuego(c);
}

// Needs a body on the trailer and a live carrier; Terminar checks both before calling.
void AULlevarMuerto::SueltaCerca() {
    Bicho* c = GetCadaver();
    float punto[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    PoligonoSuelo* pol = bicho->poligono;
    if (!FindPosicionLibreCerca(bicho, c, punto, &pol, BUSQUEDA_TERRESTRE_ORILLA, nullptr, false, 0)) {
        // The search may have written to its outputs before failing, so the carrier's own position
        // is restored. The body is therefore always put somewhere.
        punto[0] = bicho->pos[0], punto[1] = bicho->pos[1], punto[2] = bicho->pos[2];
        pol = bicho->poligono;
    }
    const PosMundo p{punto[0], punto[1], punto[2], pol};
    PlaySonidoEnPos(kSonidoSoltar, Vec3{p.x, p.y, p.z}, bicho->escenario, nullptr, kVolumenSoltar);
    bicho->remolque->Drop(c, punto, pol, bicho->escenario);
    c->SetZonaSeleccionCharco(30);
    AlSoltar(c, p);
    if (bicho->motor) bicho->motor->CambiaEstadoBicho1(ArgsMotor{});
}

void AULlevarMuerto::Lanza() {
    Bicho* d = GetDestino();
    if (!d) return Terminar(TERMINA_PROPIA);
    // Windows and ladder accesses lead somewhere, so the body is kept in play; on any other object
    // it disappears.
    ocultarAlSoltar = d->tipo == TPB_VENTANA || d->tipo == TPB_ACCESOESCALA ? 0 : 1;
    PosMundo p{d->pos[0], d->pos[1], d->pos[2], d->poligono};
    // Onto a ladder access: the body goes down to the foot of its ladder.
    const auto* acceso = d->tipo == TPB_ACCESOESCALA ? dynamic_cast<const DatosAccesoEscala*>(d->datosTipo) : nullptr;
    const auto* escala =
        acceso && acceso->escala ? dynamic_cast<const RegistroEscala*>(acceso->escala->datosTipo) : nullptr;
    // If any link of the chain is missing, p stays at the object's own position.
    if (escala && escala->poligonoAbajo)
        p = PosMundo{escala->puntoAbajo[0], escala->puntoAbajo[1], escala->puntoAbajo[2], escala->poligonoAbajo};
    SueltaEn(p);
    if (estado != REPOSO) Terminar(TERMINA_PROPIA);
}

// Called when a walk or pad movement ends and during keyboard diving. It acts only on a polygon
// flagged as a transfer, named through SetReferencia2 because the motor call itself gets empty
// arguments.
void AULlevarMuerto::CruzaTransferPoligono() {
    PoligonoSuelo* pol = bicho->poligono;
    if (!pol || !(pol->flags & kPoligonoTransfer)) return;
    bicho->SetReferencia2(pol);
    if (bicho->motor) bicho->motor->UsarTransferPoligono(ArgsMotor{});
    EnfocaBichoVista(bicho);
}

int AULlevarMuerto::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    const bool hecho = m == GestorMovimiento::HECHO, fallido = m == GestorMovimiento::FALLIDO;
    switch (estado) {
        case HACIA_CUERPO:
            // Checked on every tick of the approach, so it stops as soon as another carrier takes
            // the body.
            if (!IsCogible(GetCadaver()) || fallido) return Terminar(TERMINA_PROPIA), 0;
            if (!hecho) break;
            if (int32_t(bicho->tipoMotor) != kPeatonAgachado) {
                Recoge();
            } else {
                // A crouched character must stand up first. LEVANTANDO waits for that and then
                // tests the body again, since it may have been taken meanwhile.
                compor->CambiarPostura(0);
                estado = LEVANTANDO;
            }
            break;
        case ANDANDO:
            if (!GetCadaver()) return Terminar(TERMINA_PROPIA), 0;
            // Arrival and failure end alike: the carrier stands with the body where it got to.
            if (m == GestorMovimiento::EN_CURSO) break;
            compor->StopMovimiento();
            CruzaTransferPoligono();
            estado = CARGANDO;
            break;
        case LEVANTANDO:
            if (m == GestorMovimiento::EN_CURSO) break;
            if (IsCogible(GetCadaver())) {
                Recoge();
            } else {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case POR_PASO:
            // Comes before the passage reference is cleared, because the camera call uses it.
            if (hecho) EnfocaBichoDesde(bicho, GetTransfer(), 0);
            if (fallido) compor->StopMovimiento();
            if (hecho || fallido) {
                ApuntaA(transfer, nullptr);
                estado = CARGANDO;
            }
            break;
        case HACIA_OBJETO:
        case HACIA_AGUA: {
            if (fallido) return Reposa(), 0;
            if (!hecho) break;
            compor->StopMovimiento();
            // Saved now because the same code serves both destinations and estado changes below.
            const bool agua = estado == HACIA_AGUA;
            // On the shore point, facing the water is facing the heading found for it.
            const bool encarado =
                agua ? DiferenciaAngulo(bicho->angulo, anguloSoltar) < LimiteGradosBinario(kGradosLanzar)
                     : TestAnguloBicho(bicho, GetDestino(), kGradosLanzar);
            if (!encarado) {
                compor->Girar(anguloSoltar);
                estado = agua ? GIRANDO_AGUA : GIRANDO_OBJETO;
            } else if (agua) {
                SueltaAlAgua();
            } else {
                Lanza();
            }
            break;
        }
        case GIRANDO_OBJETO:
        case GIRANDO_AGUA:
            // Only a turn in progress waits; one that failed still lets the body go.
            if (m == GestorMovimiento::EN_CURSO) break;
            if (estado == GIRANDO_AGUA)
                SueltaAlAgua();
            else
                Lanza();
            break;
        case CON_PAD:
            // Two ticks without a pad order are needed to stop: the first clears the flag, the
            // second goes back to CARGANDO.
            if (esperaPad) {
                esperaPad = 0;
                break;
            }
            CruzaTransferPoligono();
            estado = CARGANDO;
            break;
        case BUCEANDO_TECLADO:
            // Unlike the pad case, the state stays at BUCEANDO_TECLADO when the keys fall silent;
            // a later order or Terminar changes it.
            if (esperaTeclado)
                esperaTeclado = 0;
            else
                CruzaTransferPoligono();
            break;
        case HACIA_PUERTA:
            if (fallido) return Reposa(), 0;
            if (!hecho) break;
            // Asked again on arrival, as the door may have been locked during the walk; the
            // carrier then just keeps the body.
            if (IsPuertaUsable()) {
                Bicho* p = GetPuerta();
                // The static cast relies on IsPuertaUsable having just checked the type.
                const auto* d = static_cast<const DatosPuertaSector*>(p->datosTipo);
                p->NotifyEvento(d->Abierta ? MSG_CERRAR : MSG_ABRIR, reinterpret_cast<intptr_t>(bicho));
            }
            estado = CARGANDO;
            break;
        case HACIA_TUMBA:
            if (fallido) return Reposa(), 0;
            if (!hecho) break;
            compor->StopMovimiento();
            EntierraCuerpo();
            Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// The reason is ignored. The body is put down first, because SueltaCerca needs the reference
// cleared further on. arrastrar is left alone, so the next pick-up is carried the same way.
void AULlevarMuerto::Terminar(int32_t) {
    if (compor) compor->StopMovimiento();
    Bicho* c = GetCadaver();
    if (bicho && c && !(c->flagsEstado & kBloqueadoEnRed) && IsLlevando()) SueltaCerca();
    LimpiaObjetivos();
    ApuntaA(cadaver, nullptr);
    ocultarAlSoltar = esperaPad = esperaTeclado = 0;
    estado = REPOSO;
    if (compor) compor->SetAccionEnCurso(0);
}

void AULlevarMuerto::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    Bicho* c = GetCadaver();
    if (!IsLlevando()) {
        e.p.mascaraObjetos |= 0x1;
        return;
    }
    e.p.flagsSituacion |= 0x20000000;
    // c cannot be null here, since IsLlevando was true.
    if (c->bando == BANDO_ALEMAN && !(c->flagsVisibilidad & 0x300)) e.muertoLlevado = c;
    e.humorRetrato = 3;
    e.gestoRetrato = 3;
}

int AULlevarMuerto::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // Fields go in the same sequence when writing and reading, so changing the order changes the
    // saved format.
    s->SerializaInt32(grabar, estado);
    // The references pass through plain pointers and are linked only once the whole block has been
    // accepted.
    Bicho* refs[4] = {GetCadaver(), GetDestino(), GetPuerta(), GetTransfer()};
    int fallo = 0;
    for (Bicho*& b : refs) {
        if (!grabar) b = nullptr;
        fallo |= SerializaRefBichoExistente(grabar, b, s);
    }
    s->SerializaUint8(grabar, arrastrar);
    s->SerializaUint32(grabar, anguloSoltar);
    s->SerializaUint8(grabar, esperaPad);
    s->SerializaUint8(grabar, esperaTeclado);
    s->SerializaInt32(grabar, valorOrden);
    fallo |= SerializaPosMundo(grabar, posSoltar, s);
    fallo |= SerializaPosMundo(grabar, posEnterrar, s);
    s->SerializaUint8(grabar, ocultarAlSoltar);
    // The bounds are the first and last states; one added after BUCEANDO_TECLADO would be rejected
    // on load.
    if (fallo || s->HayError() || estado < REPOSO || estado > BUCEANDO_TECLADO) {
        if (!grabar) {
            // Limpia only forgets the body, so it has to be taken off the trailer here or it would
            // stay tied to a carrier with no action to release it.
            QuitaDelRemolque(bicho, refs[0]);
            Release();
            Limpia();
        }
        return 1;
    }
    if (!grabar) {
        ApuntaA(cadaver, refs[0]);
        ApuntaA(destinoCuerpo, refs[1]);
        ApuntaA(puerta, refs[2]);
        ApuntaA(transfer, refs[3]);
    }
    return 0;
}
