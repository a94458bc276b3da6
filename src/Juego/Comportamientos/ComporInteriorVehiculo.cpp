// The crewed tank's outside: reading, publishing the managers, boarding with the lid, the occupants
// and their side, hits and the saved block.
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporVehiculo.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>

namespace {

// The order template a destroyed tank hands each occupant.
constexpr int32_t kPlantillaDestruidoIV = 10;
// The state bit a teleport sets: the position changed.
constexpr uint32_t kMovidoIV = 0x4000;

int32_t AnimMontarIV() {
    // The name is looked up on the first call and the id kept for the rest of the run.
    static const int32_t id = FindIdAnimacion("MONTAR_TANKE");
    return id;
}

// A mark's frame, or -1 when the animation has no such mark.
int32_t MarcaTapaIV(const Bicho* b, int32_t anim, const char* nombre) {
    const int32_t f = b->FindPuntoAnimacion(anim, nombre);
    // A mark past the animation's last frame counts as missing, since playback would not reach it.
    return f < 0 || f > b->GetFramesAnimacion(anim) ? -1 : f;
}

} // namespace

void RampaTapa::Prepara(const Bicho* b, int32_t anim) {
    contador = 0, valor = 0, activa = 1;
    finAbre = MarcaTapaIV(b, anim, "ABRIENDO_TAPA_TANQUE");
    finAbierta = MarcaTapaIV(b, anim, "TAPA_TANQUE_ABIERTA");
    finCierra = MarcaTapaIV(b, anim, "CERRANDO_TAPA_TANQUE");
    // A mark at frame 0 or out of order would make a step of zero frames: one frame at least.
    if (finAbre < 1) finAbre = 1;
    if (finAbierta < finAbre) finAbierta = finAbre + 1;
    // The closing mark must lie strictly after the open one, because their difference is the
    // divisor of pasoCierra.
    if (finCierra <= finAbierta) finCierra = finAbierta + 1;
    pasoAbre = -1.0f / float(finAbre);
    pasoCierra = 1.0f / float(finCierra - finAbierta);
}

void RampaTapa::Paso(Bicho* tanque) {
    // With marks 10, 20 and 30 the value falls to about -1 over ticks 0 to 9, holds through 19,
    // climbs back to about 0 by 29, and the ramp switches itself off at 30.
    if (contador < finAbre)
        valor += pasoAbre;
    else if (contador >= finAbierta) {
        if (contador < finCierra)
            valor += pasoCierra;
        else
            activa = 0;
    }
    if (tanque) tanque->SetArticulacion39(valor);
    contador++;
}

void RampaTapa::Para(Bicho* tanque) {
    // The joint is put at exactly 0, which also removes rounding left by the steps or a ramp cut
    // short.
    if (tanque) tanque->SetArticulacion39(0.0f);
    activa = 0;
}

bool RampaTapa::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activa);
    s->SerializaFloat(grabar, valor);
    s->SerializaFloat(grabar, pasoAbre);
    s->SerializaFloat(grabar, pasoCierra);
    s->SerializaInt32(grabar, contador);
    // The frame marks are saved as well as the steps, so a load in mid-boarding carries on without
    // the animation being consulted again.
    for (int32_t* f : {&finAbre, &finAbierta, &finCierra}) s->SerializaInt32(grabar, *f);
    return !s->HayError();
}

ComporInteriorVehiculo::~ComporInteriorVehiculo() {
    if (activo) ComporInteriorVehiculo::Libera();
    LiberaPartes();
    DestroyBase();
}

void ComporInteriorVehiculo::LiberaPartes() {
    ocupantes.clear();
    estados.reset();
    tanque.reset();
    torreta.reset();
    canion.reset();
    // These are borrowed copies of the pointers owned by the unique_ptrs. They must be cleared
    // with them, or the owner's item data would lead to destroyed managers.
    datos.estados = nullptr, datos.tanque = nullptr, datos.torreta = datos.canion = nullptr;
}

void ComporInteriorVehiculo::Libera() {
    LiberaPartes();
    Compor::Libera();
}

void ComporInteriorVehiculo::Limpia() {
    LiberaPartes();
    destino = PosMundo{};
    // INUTIL is the starting state, so an Init that stops early leaves a tank that refuses
    // boarding and ignores hits.
    anguloDestino = 0, escenario = -1, estado = INUTIL, maxPasajeros = 0, modo = 0;
    embarcando = nullptr, cuenta = 0, aproximando = sacadoDeLista = saltaTick = 0;
    numOcupantes = numAliados = 0;
    rampa = RampaTapa{};
    datos.velNormal = 2.5f, datos.velRapida = 5.0f, datos.velGiro = ComporVehiculo::GiroDeGrados(5.0f);
    datos.escenario = -1;
}

int ComporInteriorVehiculo::Init(NodoMsb* p) {
    Libera();
    Limpia();
    if (int r = Compor::Init(p)) return r;
    if (!p) return 1;
    if (const NodoMsb* d = p->FindTag("POS_DESTINO")) {
        d->GetVector3Tag("XYZ", destino.x, destino.y, destino.z, 0, 0, 0);
        char esc[256] = {};
        d->GetCadenaTag("ESC", esc, sizeof esc, "");
        anguloDestino = ComporVehiculo::GiroDeGrados(d->GetFloatTag("ANG", 0.0f));
        // Without a world the scenario stays at -1, and the destination then keeps its default
        // polygon.
        escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
        if (Sector* sec = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr)
            destino.poligono = sec->FindPoligonoZ(destino.x, destino.y, destino.z);
    }
    maxPasajeros = p->GetIntTag("MAX_PASAJEROS", 0);
    datos.velNormal = p->GetFloatTag("VELOCIDAD_NORMAL", 2.5f);
    datos.velRapida = p->GetFloatTag("VELOCIDAD_RAPIDA", 5.0f);
    datos.velGiro = ComporVehiculo::GiroDeGrados(p->GetFloatTag("VELOCIDAD_GIRO", 5.0f));
    estados = std::make_unique<GestorEstadosVehiculo>();
    // The state manager's result decides the whole Init, but the remaining parts are still built
    // before it is returned.
    const int r = estados->Init(p->FindTag("GESTOR_ESTADOS_VEHICULO"));
    if (const NodoMsb* t = p->FindTag("TORRETA")) {
        torreta = std::make_unique<ControlGiro>();
        torreta->Init(0);
        torreta->SetLimites(ComporVehiculo::GiroDeGrados(t->GetFloatTag("ANGULO", 0.0f)),
                            t->GetFloatTag("GIROVEL", 0.0f), t->GetFloatTag("GIROACEL", 0.0f),
                            t->GetFloatTag("UMBRAL_DISPARO", 1.0f));
        canion = std::make_unique<ControlGiro>();
        canion->Init(0);
        const float vel = t->GetFloatTag("CANIONVEL", 0.0f);
        // The cannon has no threshold key of its own: it takes its speed plus 0.1, so a speed of 2
        // gives 2.1.
        canion->SetLimites(ComporVehiculo::GiroDeGrados(t->GetFloatTag("CANIONANGULO", 0.0f)), vel,
                           t->GetFloatTag("CANIONACEL", 0.0f), vel + 0.1f);
    }
    tanque = std::make_unique<GestorAnimTanque>();
    tanque->Init(p->FindTag("GESTOR_ANIMACIONES"));
    // SIN_ENLAZAR postpones publishing to the first Update; until then the owner has neither this
    // type nor the entry bits.
    estado = r == 0 ? SIN_ENLAZAR : INUTIL;
    return r;
}

int ComporInteriorVehiculo::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    int r = 0;
    if (estados) estados->SetBicho(dueno);
    if (tanque) {
        r = tanque->BindTorreta(dueno);
        // The animation manager gets plain pointers to the two controls, null when there is no
        // TORRETA tag. This object keeps ownership.
        tanque->SetControlAngulo(torreta.get());
        tanque->SetAux(canion.get());
    }
    return r;
}

void ComporInteriorVehiculo::QuitaBicho() {
    // The ownership test needs bicho, so it runs before the base detaches the component. A type
    // set by someone else is not erased.
    if (bicho && bicho->datosTipo == &datos) bicho->tipo = 0, bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
    if (tanque) tanque->ClearModelo();
    if (estados) estados->ClearBicho();
}

void ComporInteriorVehiculo::Publica() {
    // Publishing copies the current addresses, so it must be repeated whenever the parts are
    // rebuilt, as Serializa does after a load.
    datos.estados = estados.get();
    datos.tanque = tanque.get();
    datos.torreta = torreta.get();
    datos.canion = canion.get();
    datos.escenario = escenario;
    if (bicho) bicho->tipo = kTipo, bicho->datosTipo = &datos;
}

void ComporInteriorVehiculo::Update() {
    if (!activo || !bicho) return;
    if (estado == SIN_ENLAZAR) {
        modo = kModoAnimado;
        Publica();
        bicho->flagsA |= kBitEntraA, bicho->flagsC |= kBitEntraC;
        bicho->SetBitsTipo(0);
        estado = LISTO;
    } else if (estado == EMBARCANDO) {
        // The lid moves after Embarca, so the tick that prepares the ramp also takes its first
        // step. FinEmbarque stops the ramp, and then no step follows.
        Embarca();
        if (rampa.activa) rampa.Paso(bicho);
    }
    if (!ocupantes.empty()) CompruebaOcupantes();
    // The mark left by a departed crew lasts while the counters still report HasC; once they do
    // not, or there are none, the tank returns to 0.
    if (bicho->GetBitsTipo() == kMarcaAbandonada && !(bicho->contadores && bicho->contadores->HasC()))
        bicho->SetBitsTipo(0);
    if (estados) estados->Update();
    if (canion) canion->Update();
    if (torreta) torreta->Update();
    if (tanque) tanque->Update();
}

void ComporInteriorVehiculo::Embarca() {
    // Mensaje sets this flag when it sends the boarder off, so the motor's state is first examined
    // one tick later.
    if (saltaTick) {
        saltaTick = 0;
        return;
    }
    Bicho* b = embarcando;
    if (!b) {
        estado = LISTO;
        return;
    }
    if (aproximando) {
        // Motor states 2 and 3 end the approach and any other keeps the tank waiting. A boarder
        // without a motor counts as state 2 and goes straight on.
        const int32_t e = b->motor ? b->motor->GetEstado() : 2;
        if (e != 2 && e != 3) return;
        aproximando = 0, cuenta = 0;
        // Outside the animated mode the count stays at 0, so the next tick falls into the branch
        // below and finishes the boarding.
        if (modo != kModoAnimado) return;
        const int32_t anim = AnimMontarIV();
        rampa.Prepara(b, anim);
        // Without the animation the boarder goes in at once; FinEmbarque also switches off the
        // ramp just prepared.
        if (anim < 0) {
            FinEmbarque();
            return;
        }
        // One tick is spent per frame: with 40 frames the count reaches 0 after 40 more ticks, and
        // the tick after that ends the boarding.
        cuenta = b->GetFramesAnimacion(anim);
        // The boarder takes the tank's exact place and angle, and any pending teleport is dropped,
        // before the animation is linked to the tank.
        std::copy(bicho->pos, bicho->pos + 3, b->pos);
        b->angulo = bicho->angulo;
        b->teleportPendiente = 0;
        b->flagsEstado |= kMovidoIV;
        b->SetAnimacion(anim, -1.0f, 1.0f);
        b->SetAnimadorEnlace(bicho);
        return;
    }
    if (cuenta <= 0) {
        b->UnlinkAnimador();
        b->ResetAnimacion();
        FinEmbarque();
    }
    cuenta--;
}

void ComporInteriorVehiculo::FinEmbarque() {
    Bicho* b = embarcando;
    rampa.Para(bicho);
    // The tank is ready again, with no boarder, before the calls below reach other code. A null
    // boarder just resets the state.
    estado = LISTO;
    embarcando = nullptr;
    if (!b) return;
    const float p[3] = {destino.x, destino.y, destino.z};
    b->Teleporta(p, anguloDestino, GetEscenarioPoligono(destino.poligono), destino.poligono, 0);
    // The boarder rejoins the character list only if Mensaje took it off, so one that was not
    // listed before is not added.
    if (sacadoDeLista && g_Mundo) g_Mundo->AddBichoAListas(b, kListaPersonajes);
    sacadoDeLista = 0;
    // Joining comes before the event, so a handler of EV_DENTRO already finds dentroDe set.
    AddOcupante(b);
    b->NotifyEvento(EV_DENTRO, 0);
}

void ComporInteriorVehiculo::AddOcupante(Bicho* b) {
    // One allied occupant is enough to bring the tank over to the allied side; others leave its
    // side unchanged.
    if (b->bando == BANDO_ALIADO) {
        bicho->SetBitsTipo(kMarcaTripulada);
        bicho->SetBando(BANDO_ALIADO);
        numAliados++;
    }
    if (std::find(ocupantes.begin(), ocupantes.end(), b) == ocupantes.end()) ocupantes.push_back(b);
    b->dentroDe = bicho;
    // Reaching the limit removes the entry bits: with room for 2, the second occupant closes the
    // tank. QuitaOcupante puts them back.
    if (++numOcupantes >= maxPasajeros) bicho->flagsA &= ~kBitEntraA, bicho->flagsC &= ~kBitEntraC;
}

void ComporInteriorVehiculo::QuitaOcupante(Bicho* b) {
    std::erase(ocupantes, b);
    // The link is cut only if it still names this tank, since the occupant may already be inside
    // something else.
    if (b->dentroDe == bicho) b->dentroDe = nullptr;
    numOcupantes--;
    // The order of the tests matters: the allied count drops only for an ally and never below 0.
    // When the last ally leaves, the tank turns neutral even if others remain inside.
    if (b->bando == BANDO_ALIADO && numAliados > 0 && --numAliados == 0) {
        bicho->SetBitsTipo(bicho->contadores && bicho->contadores->HasC() ? kMarcaAbandonada : 0);
        bicho->SetBando(BANDO_NEUTRAL);
    }
    bicho->flagsA |= kBitEntraA, bicho->flagsC |= kBitEntraC;
}

void ComporInteriorVehiculo::CompruebaOcupantes() {
    // Leavers are gathered first because QuitaOcupante erases from the list, which would
    // invalidate the loop walking it. An occupant has left when its scenario differs from the
    // interior's or bit 0x1 of its state is set.
    std::vector<Bicho*> fuera;
    for (Bicho* b : ocupantes)
        if (b->escenario != escenario || (b->flagsEstado & 0x1)) fuera.push_back(b);
    for (Bicho* b : fuera) QuitaOcupante(b);
}

void ComporInteriorVehiculo::Impacto(const MensajeImpacto* aviso) {
    if (estado == INUTIL || !aviso || !aviso->plantilla) return;
    // Mend: invulnerability spares only a tank on the player's side.
    if (GetEstadoPartida().invulnerable && bicho->bando == BANDO_ALIADO) return;
    const DatosOrden& d = aviso->plantilla->datos;
    // Subtraction may pass zero: a life of 30 hit for 40 gives -10, which the test below treats as
    // destroyed. Other damage modes leave the life as it is.
    if (d.modoDano == DANO_RESTA)
        bicho->vida -= d.cantidad;
    else if (d.modoDano == DANO_MATA || d.modoDano == DANO_MATA_B)
        bicho->vida = 0;
    if (bicho->vida > 0) return;
    PlantillaOrden plantilla;
    plantilla.Set(kPlantillaDestruidoIV);
    MensajeImpacto copia = *aviso;
    // The copy keeps the rest of the original hit but points to a template on this stack, so an
    // occupant may use it only during the event.
    copia.plantilla = &plantilla;
    // Copied first: an occupant's answer may change the list.
    const std::vector<Bicho*> lista = ocupantes;
    for (Bicho* b : lista) b->NotifyEvento(EV_IMPACTO, reinterpret_cast<intptr_t>(&copia));
    estado = INUTIL;
    bicho->SetBitsTipo(kMarcaDestruida);
}

void ComporInteriorVehiculo::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    if (evento == EV_IMPACTO) {
        Impacto(reinterpret_cast<const MensajeImpacto*>(parametro));
        return;
    }
    if (evento != EV_ENTRA) return;
    auto* pet = reinterpret_cast<PeticionInterior*>(parametro);
    if (!pet) return;
    // Boarding is one at a time: a request made while another is under way, when the tank is full,
    // or without a boarder is answered with 1. An accepted one gets 0.
    if (estado != LISTO || numOcupantes >= maxPasajeros || !pet->bicho) {
        pet->respuesta = 1;
        return;
    }
    Bicho* b = pet->bicho;
    estado = EMBARCANDO;
    embarcando = b;
    sacadoDeLista = 0;
    if (g_Mundo && (b->listasMundo & kListaPersonajes)) {
        g_Mundo->QuitaBichoDeListas(b, kListaPersonajes);
        // Remembers that the boarder was taken off the list, so that FinEmbarque knows to put it
        // back.
        sacadoDeLista = 1;
    }
    saltaTick = 1, aproximando = 1;
    OrientaMotorHacia(b, bicho);
    pet->respuesta = 0;
}

bool ComporInteriorVehiculo::SerializaOcupantes(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(ocupantes.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return false;
    if (!grabar) {
        // Each occupant takes at least a reference's length word.
        if (n < 0 || n > kMaxOcupantesGrabados || int64_t(n) * 4 > s->GetRestante()) return false;
        ocupantes.assign(std::size_t(n), nullptr);
    }
    // A loaded reference that resolves to nothing fails the block, because the other methods use
    // each occupant without a null test.
    for (Bicho*& b : ocupantes)
        if (SerializaRefBicho(grabar, b, s) != 0 || s->HayError() || (!grabar && !b)) return false;
    return true;
}

namespace {

// A presence word, then the part when present; on load the part is made when the word says so.
template <class T, class F>
bool ParteOpcionalIV(int grabar, std::unique_ptr<T>& parte, StreamGrabacion* s, F serializa) {
    uint32_t hay = parte ? 1u : 0u;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return false;
    if (!grabar) {
        if (hay)
            parte = std::make_unique<T>();
        else
            parte.reset();
    }
    // An absent part is a success with nothing more to read; a present one must return 0.
    return !parte || serializa(*parte) == 0;
}

} // namespace

bool ComporInteriorVehiculo::SerializaPartes(int grabar, StreamGrabacion* s) {
    auto porS = [&](auto& p) { return p.Serializa(grabar, s); };
    // The parts follow one another in the stream in this order, cannon before turret, and the
    // first failure skips the rest.
    if (!ParteOpcionalIV(grabar, estados, s, porS) || !ParteOpcionalIV(grabar, tanque, s, porS) ||
        !ParteOpcionalIV(grabar, canion, s, porS) || !ParteOpcionalIV(grabar, torreta, s, porS))
        return false;
    s->SerializaFloat(grabar, datos.velNormal);
    s->SerializaFloat(grabar, datos.velRapida);
    s->SerializaUint32(grabar, datos.velGiro);
    s->SerializaInt32(grabar, datos.escenario);
    return !s->HayError();
}

int ComporInteriorVehiculo::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 0;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    // The result is gathered in ok, and once it is false the later compound steps are skipped by
    // short-circuit, so a single exit below handles each failure.
    bool ok = SerializaPosMundo(grabar, destino, s) == 0;
    s->SerializaUint32(grabar, anguloDestino);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, maxPasajeros);
    s->SerializaInt32(grabar, modo);
    ok = ok && SerializaRefBicho(grabar, embarcando, s) == 0;
    s->SerializaInt32(grabar, cuenta);
    s->SerializaUint8(grabar, aproximando);
    s->SerializaUint8(grabar, sacadoDeLista);
    s->SerializaInt32(grabar, numOcupantes);
    ok = ok && rampa.Serializa(grabar, s);
    s->SerializaUint8(grabar, saltaTick);
    s->SerializaInt32(grabar, numAliados);
    s->SerializaInt32(grabar, escenario);
    // The range test relies on LISTO being the lowest state value and INUTIL the highest.
    ok = ok && !s->HayError() && estado >= LISTO && estado <= INUTIL;
    ok = ok && (estado != EMBARCANDO || embarcando);
    ok = ok && SerializaOcupantes(grabar, s) && SerializaPartes(grabar, s);
    // The stored counts must agree with the list: numOcupantes 3 with two references fails, as
    // does having more allies than occupants.
    ok = ok && numOcupantes == int32_t(ocupantes.size()) && numAliados >= 0 && numAliados <= numOcupantes;
    if (!ok) {
        // Failure releases the parts and drops the owner, so no half-read tank goes on running.
        Libera();
        ClearBicho();
        return 1;
    }
    if (!grabar) {
        // Loading may have created new part objects, so the links between them and to the owner
        // are made again.
        if (tanque) tanque->SetControlAngulo(torreta.get()), tanque->SetAux(canion.get());
        if (bicho && estados) estados->SetBicho(bicho);
        // Before its first tick the tank has published nothing yet.
        if (estado != SIN_ENLAZAR) Publica();
        // The status marker (crew, left by its crew, wreck) comes back with the entity's own block.
    }
    return 0;
}
