// The human binder's setters, its 64-byte block and the rebuild of its controller after a load.
#include "Juego/Animacion/SOLDADO.h"

#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// Keeps a character's pose values in plain fields and pushes them into a joint controller, where a
// mask bit decides whether a joint is driven. The root joint is shared by torsion, seat and back,
// so setting one of them lowers the flag bits of the other two. The head joint is shared in the
// same way by the aimed point and the angle. Saving writes the fields and not the controller;
// loading reads them, builds a new controller and replays values into it according to the flags. A
// failed controller allocation is tolerated: the setters still record their values.
constexpr uint32_t kBrazos[4] = {7, 11, 14, 17};

// Pads a one-byte field to four bytes, so the block is 4+1+3+12+24+1+3+12+4 = 64 bytes, matching
// kTamanoBloque. On load the three bytes are read and dropped.
void SerializaRelleno(int grabar, StreamGrabacion* s) {
    for (int i = 0; i < 3; i++) {
        uint8_t cero = 0;
        s->SerializaUint8(grabar, cero);
    }
}

} // namespace

SOLDADO::SOLDADO() = default;
SOLDADO::~SOLDADO() = default;

void SOLDADO::Limpia() {
    flags = 0;
    bloqueo = 0;
    punto[0] = punto[1] = punto[2] = 0.0f;
    anguloCabeza = torsion = asientoY = asientoX = brazoA = brazoB = 0.0f;
    cabezaActiva = 0;
    pivote[0] = pivote[1] = pivote[2] = 0.0f;
    anguloPivote = 0.0f;
}

// The mask starts at zero, so a new controller drives no joint until a setter or Reconstruye
// raises its bit.
void SOLDADO::CreaControl() {
    control.reset(new (std::nothrow) GEControlJuntasSOLDADO);
    if (!control) return;
    control->mascara = 0;
    control->referencia = nullptr;
    control->Init();
}

int SOLDADO::Init(Representacion* rep) {
    // Old controller and reference go first, then the fields; the new controller comes last and
    // starts from cleared values.
    Libera();
    Limpia();
    FiltroModelo3d::Init(rep);
    CreaControl();
    return 0;
}

uint8_t SOLDADO::Libera() {
    // The controller holds a raw pointer to the copy in marca, so it is destroyed before that
    // copy.
    control.reset();
    marca.reset();
    return FiltroModelo3d::Libera();
}

GEControlJuntas* SOLDADO::GetControlJuntas() { return control.get(); }

// The id is a shift count and must stay below 32. Without a controller nothing happens, which lets
// callers skip their own check.
void SOLDADO::PonMascara(uint32_t id, bool puesto) {
    if (!control) return;
    if (puesto)
        control->mascara |= 1u << id;
    else
        control->mascara &= ~(1u << id);
}

void SOLDADO::SoltarCabeza() {
    PonMascara(kCabeza, false);
    cabezaActiva = 0;
}

void SOLDADO::SetArticulacion6(float b) {
    bloqueo = b != 0.0f;
    // With bloqueo already set this call can only take the release branch, so locking lets go of a
    // driven head. Unlocking does not bring the head back; the next activating call does.
    if (bloqueo) SetArticulacion7(0.0f, nullptr);
}

void SOLDADO::SetArticulacion7(float activo, const float* p) {
    if (!bloqueo && activo != 0.0f) {
        if (!cabezaActiva) {
            PonMascara(kCabeza, true);
            cabezaActiva = 1;
        }
        // A null point counts as the origin. The two-value overload always comes through here with
        // null.
        for (int i = 0; i < 3; i++) punto[i] = p ? p[i] : 0.0f;
        flags |= BIT_PUNTO;
    } else if (cabezaActiva) {
        SoltarCabeza();
        punto[0] = punto[1] = punto[2] = 0.0f;
        flags &= ~BIT_PUNTO;
    }
}

void SOLDADO::SetArticulacion8(float activo, float angulo) {
    if (!bloqueo && activo != 0.0f) {
        if (!cabezaActiva) {
            PonMascara(kCabeza, true);
            cabezaActiva = 1;
        }
        // The field keeps the angle in binary units and with its own sign; only the joint gets the
        // negated radians. Reconstruye repeats the same conversion, so both must change together.
        if (control) control->GetJunta(kCabeza)->z = -angulo * kBinarioARadianes;
        flags |= BIT_CABEZA;
        anguloCabeza = angulo;
    } else if (cabezaActiva) {
        SoltarCabeza();
        flags &= ~BIT_CABEZA;
        anguloCabeza = 0.0f;
    }
}

// Lowers the root and both spine joints first, since a seat or back pose may have left them
// raised. Zero therefore means released, not held at zero.
void SOLDADO::AplicaTorsion(float t) {
    PonMascara(kRaiz, false);
    PonMascara(1, false);
    PonMascara(3, false);
    if (t == 0.0f || !control) return;
    PonMascara(kRaiz, true);
    JuntaSoldado& r = *control->GetJunta(kRaiz);
    r.y = t;
    r.flags |= JuntaSoldado::LIMITE_Y | JuntaSoldado::MULTIPLICA;
}

void SOLDADO::SetArticulacion9(float t) {
    flags &= ~(BIT_ASIENTO | BIT_ESPALDA);
    AplicaTorsion(t);
    if (t != 0.0f)
        flags |= BIT_TORSION;
    else
        flags &= ~BIT_TORSION;
    torsion = t;
}

void SOLDADO::AplicaBrazos(float a, float b) {
    for (uint32_t id : kBrazos) PonMascara(id, false);
    if ((a == 0.0f && b == 0.0f) || !control) return;
    for (uint32_t id : {14u, 17u, 7u}) PonMascara(id, true);
    const float z[3] = {a, b, -b};
    const uint32_t ids[3] = {14, 7, 17};
    for (int i = 0; i < 3; i++) {
        JuntaSoldado& j = *control->GetJunta(ids[i]);
        j.z = z[i];
        j.flags |= JuntaSoldado::LIMITE_Z;
    }
}

void SOLDADO::SetArticulacion10(float a, float b) {
    if (a != 0.0f || b != 0.0f) flags |= BIT_BRAZOS;
    AplicaBrazos(a, b);
    brazoA = a;
    brazoB = b;
}

// The arguments cross over: a goes to the root's y and b to its x, as the names asientoY and
// asientoX record.
void SOLDADO::AplicaAsiento(float a, float b) {
    PonMascara(kRaiz, false);
    PonMascara(1, false);
    PonMascara(3, false);
    if ((a == 0.0f && b == 0.0f) || !control) return;
    PonMascara(kRaiz, true);
    JuntaSoldado& r = *control->GetJunta(kRaiz);
    r.x = b;
    r.y = a;
    r.flags |= JuntaSoldado::LIMITE_X | JuntaSoldado::LIMITE_Y | JuntaSoldado::REFERENCIA;
}

void SOLDADO::SetArticulacion19(float a, float b) {
    flags &= ~(BIT_TORSION | BIT_ESPALDA);
    AplicaAsiento(a, b);
    if (a != 0.0f || b != 0.0f)
        flags |= BIT_ASIENTO;
    else
        flags &= ~BIT_ASIENTO;
    asientoY = a;
    asientoX = b;
}

void SOLDADO::SetArticulacion20(float a, float b) {
    flags &= ~(BIT_TORSION | BIT_ASIENTO);
    if (a != 0.0f || b != 0.0f)
        flags |= BIT_ESPALDA;
    else
        flags &= ~BIT_ESPALDA;
    PonMascara(kRaiz, false);
    PonMascara(1, true);
    PonMascara(3, true);
    if (control) {
        JuntaSoldado& j1 = *control->GetJunta(1);
        JuntaSoldado& j3 = *control->GetJunta(3);
        j1.y = a;
        // Joint 3 gets only the remainder, so the two bends add up to b: a = 0.2 and b = 0.5 give
        // 0.2 and 0.3.
        j3.y = b - a;
        j1.flags |= JuntaSoldado::LIMITE_Y | JuntaSoldado::MULTIPLICA;
        j3.flags |= JuntaSoldado::LIMITE_Y | JuntaSoldado::MULTIPLICA;
    }
    torsion = 0.0f;
}

// Only the first two coordinates reach the joint; the third is just stored and saved.
void SOLDADO::AplicaPivote() {
    if (!control) return;
    JuntaSoldado& r = *control->GetJunta(kRaiz);
    r.pivoteX = pivote[0];
    r.pivoteY = pivote[1];
    r.giraPivote = 1;
}

void SOLDADO::SetArticulacion21(const float* p) {
    if (!p) return;
    for (int i = 0; i < 3; i++) pivote[i] = p[i];
    AplicaPivote();
    flags |= BIT_PIVOTE;
}

// The angle is recorded even with no pivot set, but the joint turns only while BIT_PIVOTE is up.
void SOLDADO::SetArticulacion22(float angulo) {
    anguloPivote = angulo;
    if ((flags & BIT_PIVOTE) && control) control->GetJunta(kRaiz)->z = angulo * kBinarioARadianes;
}

void SOLDADO::SetArticulacion23() {
    if (control) control->GetJunta(kRaiz)->giraPivote = 0;
    flags &= ~BIT_PIVOTE;
}

void SOLDADO::SetMarca(const ReferenciaSoldado* r) {
    if (!control) return;
    if (!r) return ClearMarca();
    if (!marca) marca.reset(new (std::nothrow) ReferenciaSoldado);
    if (!marca) return;
    *marca = *r;
    // The controller points at the binder's own copy, so later changes to the caller's object have
    // no effect until SetMarca is called again.
    control->referencia = marca.get();
}

void SOLDADO::ClearMarca() {
    // The controller's pointer is cleared before the copy is freed, so it never points at released
    // memory.
    if (control) control->referencia = nullptr;
    marca.reset();
}

bool SOLDADO::GetMarca() const { return control && control->referencia; }

void SOLDADO::Reconstruye() {
    CreaControl();
    if (!control) return;
    // The mask follows cabezaActiva and not the flags, because either head setter may have raised
    // it.
    if (cabezaActiva) PonMascara(kCabeza, true);
    if (flags & BIT_CABEZA) control->GetJunta(kCabeza)->z = -anguloCabeza * kBinarioARadianes;
    if (flags & BIT_TORSION) AplicaTorsion(torsion);
    if (flags & BIT_ASIENTO) AplicaAsiento(asientoY, asientoX);
    if (flags & BIT_BRAZOS) AplicaBrazos(brazoA, brazoB);
    if (flags & BIT_PIVOTE) {
        AplicaPivote();
        control->GetJunta(kRaiz)->z = anguloPivote * kBinarioARadianes;
    }
}

int SOLDADO::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // Loading drops the current state first, including the carrier's reference, which is not
        // in the block and has to be set again afterwards.
        Libera();
        Limpia();
    }
    if (FiltroModelo3d::Serializa(grabar, s)) return 1;
    // Without a loaded base there is no block at all, in either direction, and that counts as
    // success.
    if (!cargado) return 0;
    s->SerializaUint32(grabar, flags);
    s->SerializaUint8(grabar, bloqueo);
    SerializaRelleno(grabar, s);
    for (float& v : punto) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, anguloCabeza);
    s->SerializaFloat(grabar, torsion);
    s->SerializaFloat(grabar, asientoY);
    s->SerializaFloat(grabar, asientoX);
    s->SerializaFloat(grabar, brazoA);
    s->SerializaFloat(grabar, brazoB);
    s->SerializaUint8(grabar, cabezaActiva);
    SerializaRelleno(grabar, s);
    for (float& v : pivote) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, anguloPivote);
    if (s->HayError()) {
        // A truncated block marks the binder as not loaded and skips the rebuild, so half-read
        // values never reach a controller.
        if (!grabar) cargado = 0;
        return 1;
    }
    if (!grabar) {
        // Any nonzero byte from the stream becomes 1, the only nonzero value the setters store.
        bloqueo = bloqueo ? 1 : 0;
        cabezaActiva = cabezaActiva ? 1 : 0;
        Reconstruye();
    }
    return 0;
}
