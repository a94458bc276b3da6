// The shared parts of the boardable vehicles' behaviours.
#include "Juego/Comportamientos/ComporVehiculo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Motores/Motor.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

namespace {

using GEV = GestorEstadosVehiculo;

// A list of (x y z) vectors; false when it is missing, too long or holds anything else.
bool LeeListaEstela(const NodoMsb* p, const char* tag, std::vector<float>& puntos) {
    // A failure partway leaves the points read so far in the list; LeeLadoEstela empties it in
    // that case.
    puntos.clear();
    const NodoMsb* lista = p->FindTag(tag);
    if (!lista) return false;
    const int32_t n = lista->GetNumElementos();
    if (n <= 0 || uint32_t(n) > ComporVehiculo::kMaxPuntosEstela) return false;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e || e->GetNumElementos() != 3) return false;
        float x = 0, y = 0, z = 0;
        e->GetVector3(x, y, z);
        // Points are stored flat, three floats each, so 4 points make a list of 12.
        puntos.insert(puntos.end(), {x, y, z});
    }
    return true;
}

} // namespace

// Any mode other than 1 or 2, even one out of range, gives the normal moving state.
int32_t EstadoModoVehiculo(int32_t modo) {
    return modo == 1 ? GEV::ST_MOVIENDOSE_RAPIDO : modo == 2 ? GEV::ST_MOVIENDOSE_SUPER_RAPIDO : GEV::ST_MOVIENDOSE;
}

// Relies on the enum order: ST_INACTIVO must stay the first engine state and ST_PINCHADO the last.
bool EsEstadoMotorVehiculo(int32_t e) { return e >= GEV::ST_INACTIVO && e <= GEV::ST_PINCHADO; }

// The order and width of the fields are the save format; changing either makes existing saves
// unreadable.
int SerializaDatosVehiculo(int grabar, DatosEspecificos& d, StreamGrabacion* s) {
    s->SerializaInt32(grabar, d.palabras[0]);
    s->SerializaUint8(grabar, d.flagA);
    s->SerializaUint8(grabar, d.flagB);
    for (float& f : d.posicion) s->SerializaFloat(grabar, f);
    // The firing zone's in-use byte (3 padding bytes) and its two angles; the sector is built again
    // from them on load.
    uint8_t zona[12] = {};
    if (grabar) {
        zona[0] = d.zona.activa;
        // angulo2 goes before angulo1 in the block, and the load below reads them back in that
        // same swapped order.
        std::memcpy(zona + 4, &d.zona.angulo2, 4);
        std::memcpy(zona + 8, &d.zona.angulo1, 4);
    }
    s->Serializa(grabar, zona, sizeof zona);
    if (!grabar && !s->HayError()) {
        // The three padding bytes are written as zero, so anything else there, or an in-use byte
        // above 1, means the stream is damaged or out of step.
        if (zona[0] > 1 || zona[1] || zona[2] || zona[3]) {
            s->MarcaError("vehicle record zone byte out of range");
        } else {
            d.zona = ZonaBicho();
            if (zona[0]) {
                uint32_t a1 = 0, a2 = 0;
                std::memcpy(&a2, zona + 4, 4);
                std::memcpy(&a1, zona + 8, 4);
                // The sector's apex is the owner's position; a record that has no owner yet builds
                // it at the origin.
                const float* apice = d.GetPropietario() ? d.GetPropietario()->pos : nullptr;
                const float origen[3] = {};
                d.zona.Init(apice ? apice : origen, a1, a2);
            }
        }
    }
    uint8_t hayNombre = 0;
    s->SerializaUint8(grabar, hayNombre);
    if (!s->HayError() && hayNombre > 1) s->MarcaError("vehicle record name presence out of range");
    if (!grabar && hayNombre == 1) {
        char nombre[32];
        // The name is read only to move the stream past its 32 bytes; without this the last flag
        // would be taken from the name. Saving writes 0 for the presence byte and no name.
        s->Serializa(grabar, nombre, sizeof nombre);
    }
    s->SerializaUint8(grabar, d.flag);
    return s->HayError() ? 1 : 0;
}

// The word comes back through palabra in both directions, so callers can branch on it alike when
// saving and loading. A value above 1 marks the stream as failed.
bool PresenciaVehiculo(int grabar, bool hay, uint32_t& palabra, StreamGrabacion* s) {
    if (grabar) palabra = hay ? 1 : 0;
    s->SerializaUint32(grabar, palabra);
    if (s->HayError()) return false;
    if (palabra > 1) {
        s->MarcaError("vehicle part presence out of range");
        return false;
    }
    return true;
}

// 90 degrees gives 1073741824, a quarter of the 32-bit circle. Going through int64_t lets a
// negative speed wrap round: -90 gives 3221225472, the same turn the other way.
uint32_t ComporVehiculo::GiroDeGrados(float grados) { return uint32_t(int64_t(double(grados) * kGradosABinario)); }

// An order that a broken vehicle ignores still returns true, so the caller does not go on to treat
// it as an unknown message.
bool ComporVehiculo::MensajeConduccion(int32_t evento, intptr_t parametro, Arranque arranque) {
    switch (evento) {
        case EV_IR_A:
            if (!estropeado) IrA(reinterpret_cast<const int32_t*>(parametro));
            return true;
        case EV_PARA:
            if (!estropeado) Para();
            return true;
        case EV_RUTA:
            if (!estropeado && parametro) Ruta(*reinterpret_cast<const int32_t*>(parametro));
            return true;
        default: break;
    }
    // With SIN_ARRANQUE the two driver messages are reported as not handled, which leaves them to
    // the vehicle's own code.
    if (arranque == SIN_ARRANQUE) return false;
    if (evento == EV_CONDUCTOR) {
        const Bicho* quien = reinterpret_cast<const Bicho*>(parametro);
        const bool sano = arranque == ARRANQUE_SIEMPRE || !estropeado;
        // The engine starts only from ST_INACTIVO, so a repeated message cannot put a running or
        // stopping engine back to starting.
        if (bicho && !bicho->fantasma && quien && sano && bicho->habitaculo && bicho->habitaculo->CanConducir(quien) &&
            estados.GetEstado() == GEV::ST_INACTIVO)
            estados.CambiaEstado(GEV::ST_ARRANCANDO);
        return true;
    }
    if (evento == EV_SALE_CONDUCTOR) {
        const auto* o = reinterpret_cast<const OcupanteHabitaculo*>(parametro);
        // Only an occupant whose seat is the driving one shuts the engine down; passengers leave
        // it running. Being broken is not tested, so a broken vehicle's engine can still be turned
        // off.
        if (o && o->plaza && o->plaza->conduciendo && estados.GetEstado() != GEV::ST_INACTIVO)
            estados.CambiaEstado(GEV::ST_APAGANDO);
        return true;
    }
    return false;
}

bool ComporVehiculo::MensajeControlDirecto(int32_t evento, intptr_t parametro) {
    Motor* m = bicho ? bicho->motor : nullptr;
    switch (evento) {
        case EV_CONTROL_DIRECTO:
            manual = 1;
            if (m) m->SetVelocidadVehiculo(giro, normal, rapida, superRapida, 0);
            return true;
        case EV_TECLAS:
            if (!estropeado) Teclas(reinterpret_cast<const uint8_t*>(parametro));
            return true;
        case EV_FIN_CONTROL:
            manual = 0;
            if (m) m->TestAndClearFlag10();
            return true;
        // Clearing the flag is enough to make the vehicle take driving orders and keys again.
        case EV_REPARADO: estropeado = 0; return true;
        default: return false;
    }
}

void ComporVehiculo::LimpiaVehiculo() {
    LiberaPartes();
    estados.Reset();
    normal = rapida = superRapida = 0;
    giro = 0;
    manual = 0;
    modoVelocidad = tipoReceptor = 0;
    std::memset(ultimaPos, 0, sizeof ultimaPos);
    ultimoAngulo = 0;
    cuentaPeticion = ticksPeticion = 0;
    peticion = bajaAMoviendose = operativo = 0;
    estadoRecordado = 0;
    atrasRecordado = 0;
    // The record is reset in place, so an entity that points at datos keeps a valid address.
    datos = DatosEspecificos();
    cuentaReposoActiva = 0;
    cuentaReposo = 0;
    enReposo = estropeado = 0;
}

// Speeds, counters and the record keep their values here; LimpiaVehiculo is the one that resets
// them.
void ComporVehiculo::Libera() {
    LiberaPartes();
    operativo = 0;
    Compor::Libera();
}

// Each part is tested before use because LeePartes can stop halfway and leave the later ones null.
// The animation and passenger managers get their Release before they are destroyed.
void ComporVehiculo::LiberaPartes() {
    if (estados.cargado) estados.ReleaseB();
    receptor.reset();
    if (anim) anim->Release();
    anim.reset();
    if (pasajeros) pasajeros->Release();
    pasajeros.reset();
}

// The entity's type and record are cleared before the base call, while bicho is still known to be
// set. The parts stay owned and only forget the entity, so the behaviour can be given another one.
void ComporVehiculo::QuitaBicho() {
    if (bicho) {
        bicho->tipo = TPB_NULO;
        bicho->datosTipo = nullptr;
    }
    Compor::QuitaBicho();
    if (receptor) receptor->ClearValor();
    if (anim) anim->ClearBicho();
    if (pasajeros) pasajeros->ClearVehiculo();
    estados.ClearBicho();
}

void ComporVehiculo::SueltaTipo() {
    // The test keeps a record set by someone else: if datosTipo no longer points here, the entity
    // is left as it is.
    if (bicho && bicho->datosTipo == &datos) {
        bicho->tipo = TPB_NULO;
        bicho->datosTipo = nullptr;
    }
}

OcupanteHabitaculo* ComporVehiculo::Conductor() const {
    return bicho && bicho->habitaculo ? bicho->habitaculo->GetConductor() : nullptr;
}

void ComporVehiculo::EnlazaCargado() {
    // The receiver is built empty from its saved kind, since CierraBloque loads its contents right
    // after this call.
    receptor = CreaReceptorImpactos(tipoReceptor);
    if (pasajeros) {
        // The links between the parts are plain pointers into this object and are not in the save,
        // so they have to be set again after each load.
        pasajeros->SetGestorEstados(&estados);
        pasajeros->SetFisica(anim.get());
    }
    if (anim) anim->SetGestorEstados(&estados);
    if (bicho) {
        bicho->tipo = TPB_VEHICULO;
        bicho->datosTipo = &datos;
        datos.SetPropietario(bicho);
    }
}

// Stops at the first part that fails and leaves those already read in place; the caller must
// release them, as AcabaInit does. Speeds missing inside VEL count as 0.
const char* ComporVehiculo::LeePartes(const NodoMsb* p, bool conAnim) {
    const NodoMsb* vel = p->FindTag("VEL");
    if (!vel) return "VEL";
    normal = vel->GetFloatTag("NORMAL", 0.0f);
    rapida = vel->GetFloatTag("RAPIDA", 0.0f);
    superRapida = vel->GetFloatTag("SUPER_RAPIDA", 0.0f);
    giro = GiroDeGrados(vel->GetFloatTag("GIRO", 0.0f));
    char texto[101] = {};
    p->GetCadenaTag("TIPO_RECEPCION_IMPACTO", texto, sizeof texto, "");
    receptor = CreaReceptorImpactos(texto);
    if (!receptor || receptor->Init(p->FindTag("RECEPTOR_IMPACTOS")) != 0) return "RECEPTOR_IMPACTOS";
    // The numeric kind is kept because it is what the save checks and what EnlazaCargado uses to
    // build the receiver again without the parameter text.
    tipoReceptor = receptor->modelo;
    if (estados.Init(p->FindTag("GESTOR_ESTADOS")) != 0) return "GESTOR_ESTADOS";
    if (conAnim) {
        anim = std::make_unique<GestorAnimVehiculo>();
        if (anim->Init(p->FindTag("GESTOR_ANIMACIONES")) != 0) return "GESTOR_ANIMACIONES";
    }
    pasajeros = std::make_unique<GestorPasajeros>();
    if (pasajeros->Init(p->FindTag("GESTOR_PASAJEROS")) != 0) return "GESTOR_PASAJEROS";
    return nullptr;
}

// The entity gets its type and record before the parts are attached, so they find it already set
// up as a vehicle. The receiver, animation and passenger managers are skipped when absent.
int ComporVehiculo::EnlazaBicho(Bicho* dueno, int32_t valorTraza) {
    if (Compor::SetBicho(dueno) != 0) return 1;
    dueno->tipo = TPB_VEHICULO;
    dueno->datosTipo = &datos;
    dueno->tipoTraza = 2;
    dueno->valorTraza = valorTraza;
    datos.SetPropietario(dueno);
    if (receptor && receptor->SetValor(dueno) != 0) return 1;
    if (anim && anim->SetBicho(dueno, &estados) != 0) return 1;
    estados.SetBicho(dueno);
    if (pasajeros && EnlazaPasajeros(dueno) != 0) return 1;
    return 0;
}

int ComporVehiculo::EnlazaPasajeros(Bicho* dueno) {
    return pasajeros->SetVehiculoConFisica(dueno, anim.get(), &estados);
}

void ComporVehiculo::IrAVehiculo(const int32_t* registro) {
    if (!registro || !pasajeros->IsVacio() || estados.GetEstado() == GEV::ST_APAGANDO) return;
    // The record is read as 32-bit words: words 0 to 2 hold the bits of the destination's floats,
    // hence the memcpy below, and word 4 the speed mode.
    modoVelocidad = registro[4];
    // A mode outside the three counts as normal.
    if (modoVelocidad < 0 || modoVelocidad > 2) modoVelocidad = 0;
    const float velocidades[3] = {normal, rapida, superRapida};
    // Modes 1 and 2 share ST_MOVIENDOSE_RAPIDO here and differ only in speed: mode 2 drives at
    // superRapida in the fast state. EstadoModoVehiculo, used for the keys, does tell them apart.
    const int32_t estado = modoVelocidad == 0 ? GEV::ST_MOVIENDOSE : GEV::ST_MOVIENDOSE_RAPIDO;
    if (bicho->motor) {
        float destino[3];
        std::memcpy(destino, registro, sizeof destino);
        bicho->motor->SetDestinoVehiculo(destino, velocidades[modoVelocidad], modoVelocidad == 0 ? 0 : 1);
    }
    estados.CambiaEstado(estado);
}

void ComporVehiculo::RutaVehiculo(int32_t codigo) {
    OcupanteHabitaculo* c = Conductor();
    switch (codigo) {
        case 0: estados.CambiaEstado(GEV::ST_MOVIENDOSE); break;
        case 1: estados.CambiaEstado(GEV::ST_MOVIENDOSE_RAPIDO); break;
        case 3:
            estados.CambiaEstado(GEV::ST_RALENTI);
            ConductorAnima(c, false);
            break;
        case 4:
            // Code 4 must store the state before changing it to idle, or code 5 would resume into
            // idling. Whether the vehicle was backing up, told by a negative top speed, is kept
            // too, so the driver's animation resumes in the same direction.
            estadoRecordado = estados.GetEstado();
            atrasRecordado = bicho->motor && bicho->motor->GetVelocidadMax() < 0 ? 1 : 0;
            estados.CambiaEstado(GEV::ST_RALENTI);
            ConductorAnima(c, false);
            break;
        case 5:
            estados.CambiaEstado(estadoRecordado);
            ConductorAnima(c, atrasRecordado != 0);
            break;
        default: break;
    }
}

void ComporVehiculo::PeticionVehiculo() {
    if (!peticion) return;
    // With the counter at 3 the change comes on the third call; at 1 or less it comes on the
    // first.
    if (--cuentaPeticion > 0) return;
    estados.CambiaEstado(bajaAMoviendose ? GEV::ST_MOVIENDOSE : GEV::ST_MOVIENDOSE_RAPIDO);
    peticion = 0;
}

// With the constant at 6, the first still test loads the counter, the next six take it from 6 to 0
// and the eighth in a row finds 0 and reports rest. Any test that is not still cancels the count
// and ends the rest at once. While at rest, further still tests keep it without counting again.
void ComporVehiculo::CuentaReposo(bool ahora) {
    bool resultado = ahora;
    if (cuentaReposoActiva) {
        if (ahora) {
            const int32_t antes = cuentaReposo--;
            if (antes != 0) {
                resultado = false;
            } else {
                cuentaReposoActiva = 0;
            }
        } else {
            cuentaReposoActiva = 0;
        }
    } else if (ahora && !enReposo) {
        cuentaReposoActiva = 1;
        cuentaReposo = kCuentaReposoVehiculo;
        resultado = false;
    }
    bicho->SetPartesVisibles(resultado);
    enReposo = resultado ? 1 : 0;
}

void ComporVehiculo::ConductorAnima(OcupanteHabitaculo* c, bool atras) {
    // Nothing is played for a driver whose seat is not drawn, so callers can pass whatever
    // Conductor returns, null included.
    if (!c || !c->bicho || !c->plaza || !c->plaza->pintada || !bicho->habitaculo) return;
    const Habitaculo* h = bicho->habitaculo;
    c->bicho->SetAnimacion(atras ? h->animAtras : h->animDelante, -1.0f, 1.0f);
}

void ComporVehiculo::AnimacionConduccion(OcupanteHabitaculo* c, uint8_t& atrasMostrado, bool moviendose) {
    const bool atras = bicho->motor && bicho->motor->GetVelocidadMax() < 0;
    // Returning when the shown direction already matches keeps the animation from being restarted
    // on every tick.
    if (atras == (atrasMostrado != 0)) return;
    if (moviendose) {
        ConductorAnima(c, atras);
    } else {
        // Outside the moving states only the change to backward is played; the change to forward
        // is just recorded. With no driver it returns before recording, so the change is still
        // pending when one gets in.
        if (!c) return;
        if (atras) ConductorAnima(c, true);
    }
    atrasMostrado = atras ? 1 : 0;
}

bool ComporVehiculo::SerializaEtiqueta(int grabar, StreamGrabacion* s, const char* tag) {
    char leido[4];
    std::memcpy(leido, tag, 4);
    s->Serializa(grabar, leido, 4);
    // On loading, a wrong tag means that the block was read out of step, and the caller treats it
    // as a failure.
    return !s->HayError() && std::memcmp(leido, tag, 4) == 0;
}

bool ComporVehiculo::SerializaAnim(int grabar, StreamGrabacion* s) {
    uint32_t hay = 0;
    // The mode is checked because it indexes the speed table and the receiver kind because the
    // receiver is built from it after the load. The chain stops at the first failure, before
    // anything is created.
    bool ok = !s->HayError() && modoVelocidad >= 0 && modoVelocidad <= 2 &&
              (tipoReceptor == ReceptorImpactos::MODELO_ENERGIA || tipoReceptor == ReceptorImpactos::MODELO_EXACTO) &&
              PresenciaVehiculo(grabar, anim != nullptr, hay, s);
    if (ok && hay) {
        if (!grabar) anim = std::make_unique<GestorAnimVehiculo>();
        ok = anim->Serializa(grabar, s) == 0;
    }
    return ok;
}

bool ComporVehiculo::SerializaPasajeros(int grabar, StreamGrabacion* s) {
    for (float& f : ultimaPos) s->SerializaFloat(grabar, f);
    s->SerializaUint32(grabar, ultimoAngulo);
    uint32_t hay = 0;
    bool ok = PresenciaVehiculo(grabar, pasajeros != nullptr, hay, s);
    if (ok && hay) {
        // Only a load creates the manager; when saving, the word is 1 just when it already exists.
        if (!grabar) pasajeros = std::make_unique<GestorPasajeros>();
        ok = pasajeros->Serializa(grabar, s) == 0;
    }
    return ok && estados.Serializa(grabar, s) == 0;
}

bool ComporVehiculo::SerializaPuntos(int grabar, StreamGrabacion* s, uint32_t numIzq, uint32_t numDer,
                                     std::vector<float>& izq, std::vector<float>& der) {
    for (std::vector<float>* puntos : {&izq, &der}) {
        const uint32_t n = puntos == &izq ? numIzq : numDer;
        uint32_t hay = 0;
        // The presence word repeats what the count already says, and a disagreement means a
        // damaged block. When saving, the caller must pass counts that match its lists, as each
        // list is written whole.
        if (!PresenciaVehiculo(grabar, n > 0, hay, s) || (hay != 0) != (n > 0)) return false;
        if (hay) {
            // Three floats a point: a count of 10 reads 30 values.
            if (!grabar) puntos->assign(size_t(n) * 3, 0.0f);
            for (float& f : *puntos) s->SerializaFloat(grabar, f);
            if (s->HayError()) return false;
        }
    }
    return true;
}

int ComporVehiculo::CierraBloque(int grabar, StreamGrabacion* s, const char* tag, bool ok) {
    if (ok) {
        // Linking comes first because it creates the receiver that the next line loads into.
        if (!grabar) EnlazaCargado();
        ok = receptor && receptor->Serializa(grabar, s) == 0;
    }
    // The tag is handled even after an earlier failure, and can only turn the result to false,
    // never back to true.
    ok = SerializaEtiqueta(grabar, s, tag) && ok;
    if (!ok) {
        // The entity must not keep a record this failed behaviour may outlive.
        if (!grabar) SueltaTipo();
        LiberaPartes();
        operativo = 0;
        // The base version is called directly, so a vehicle's own Libera does not run on this
        // path; its LiberaPartes, being virtual, does.
        Compor::Libera();
        return 1;
    }
    return 0;
}

// One side's wake: the forward points then the backward ones, or none unless both lists are there
// with the same number of points.
void ComporVehiculo::LeeLadoEstela(const NodoMsb* p, const char* avanzar, const char* retroceder,
                                   std::vector<float>& puntos) {
    std::vector<float> atras;
    if (!LeeListaEstela(p, avanzar, puntos) || !LeeListaEstela(p, retroceder, atras) || atras.size() != puntos.size()) {
        puntos.clear();
        return;
    }
    // The backward half starts at the middle of the list: with 4 points a side there are 24 floats
    // and it begins at index 12.
    puntos.insert(puntos.end(), atras.begin(), atras.end());
}

bool ComporVehiculo::Moviendose() const {
    const int32_t e = estados.GetEstado();
    return e == GEV::ST_MOVIENDOSE || e == GEV::ST_MOVIENDOSE_RAPIDO || e == GEV::ST_MOVIENDOSE_SUPER_RAPIDO;
}

// Vehicles on rails skip all of this. For the others, a motor that no longer moves while the
// engine state still says moving is taken as the stop.
void ComporVehiculo::ConduccionTick(OcupanteHabitaculo* c, bool mueve, bool railes, uint8_t& atrasMostrado) {
    if (mueve) {
        if (!railes) AnimacionConduccion(c, atrasMostrado, Moviendose());
        return;
    }
    if (railes || !Moviendose()) return;
    if (c) {
        estados.CambiaEstado(GEV::ST_RALENTI);
        // A request still counting down would put the engine back into a moving state after it had
        // gone idle, so it is dropped.
        peticion = 0;
        if (atrasMostrado) ConductorAnima(c, false);
    }
    atrasMostrado = 0;
}

int32_t ComporVehiculo::BitsTeclasVehiculo(const uint8_t* t) {
    // Each key has its own bit so that they combine: t[0] and t[2] held together give 4 + 1 = 5.
    return (t[0] ? 4 : 0) | (t[1] ? 8 : 0) | (t[2] ? 1 : 0) | (t[3] ? 2 : 0);
}

void ComporVehiculo::PeticionTeclas(const uint8_t* t) {
    // A waiting request blocks new ones, so holding the keys does not reload its countdown.
    if (peticion) return;
    const int32_t e = estados.GetEstado();
    cuentaPeticion = ticksPeticion;
    // Slowing down goes one step at a time and is delayed: the fast state with t[5] up falls to
    // ST_MOVIENDOSE, the fastest with t[6] up falls to ST_MOVIENDOSE_RAPIDO, both through
    // PeticionVehiculo. Any other case applies the mode's state at once.
    if (!t[5] && e == GEV::ST_MOVIENDOSE_RAPIDO) {
        peticion = 1;
        bajaAMoviendose = 1;
    } else if (!t[6] && e == GEV::ST_MOVIENDOSE_SUPER_RAPIDO) {
        peticion = 1;
        bajaAMoviendose = 0;
    } else {
        estados.CambiaEstado(EstadoModoVehiculo(modoVelocidad));
    }
}

void ComporVehiculo::ReposoVehiculo(bool ademas) {
    // The comparison is exact, with no tolerance, so the smallest shift or turn since the last
    // tick counts as movement. Position and heading are stored afterwards, ready for the next
    // call.
    const bool quieto = std::memcmp(ultimaPos, bicho->pos, sizeof ultimaPos) == 0 && ultimoAngulo == bicho->angulo;
    std::memcpy(ultimaPos, bicho->pos, sizeof ultimaPos);
    ultimoAngulo = bicho->angulo;
    CuentaReposo(quieto && (!anim || anim->IsQuieto()) && (!pasajeros || pasajeros->IsVacio()) &&
                 estados.IsSinMovimiento() && ademas);
}

int ComporVehiculo::AcabaInit(const NodoMsb* p, const char* clase) {
    // operativo is raised only when every part was read, so a vehicle with a bad description stays
    // out of work.
    if (const char* error = LeePartes(p)) {
        std::fprintf(stderr, "%s: falta o no vale %s\n", clase, error);
        Libera();
        return 1;
    }
    operativo = 1;
    return 0;
}

void ComporVehiculo::SerializaVelocidades(int grabar, StreamGrabacion* s) {
    s->SerializaFloat(grabar, normal);
    s->SerializaFloat(grabar, rapida);
    s->SerializaFloat(grabar, superRapida);
    s->SerializaUint32(grabar, giro);
    s->SerializaUint8(grabar, manual);
}

// fin belongs to the concrete vehicle but is passed in because its byte sits in the middle of this
// run, between operativo and the remembered state.
void ComporVehiculo::SerializaPeticion(int grabar, StreamGrabacion* s, uint8_t& fin) {
    s->SerializaInt32(grabar, cuentaPeticion);
    s->SerializaInt32(grabar, ticksPeticion);
    s->SerializaUint8(grabar, peticion);
    s->SerializaUint8(grabar, bajaAMoviendose);
    s->SerializaUint8(grabar, operativo);
    s->SerializaUint8(grabar, fin);
    s->SerializaInt32(grabar, estadoRecordado);
}

// The countdown is saved along with the rest flag, so a vehicle saved partway through it goes on
// from the same test after loading.
void ComporVehiculo::SerializaReposo(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cuentaReposoActiva);
    s->SerializaInt32(grabar, cuentaReposo);
    s->SerializaUint8(grabar, enReposo);
}
