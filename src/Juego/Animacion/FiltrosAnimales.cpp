// The animal binders' setters, save blocks and rebuilds.
#include "Juego/Animacion/FiltrosAnimales.h"

#include "utils/StreamGrabacion.h"

#include <new>

// The shark.

const char* const* TIBURON::GetNombresNodos(int32_t& n) const {
    // Name i is looked up into nodos[i], so this order has to stay that of nodos: body, head,
    // dorsal fin, tail root, tail.
    static const char* const nombres[] = {"Bone tibu", "Bone Cabeza tibu", "Bone Dorsal tibu", "Bone Antecola tibu",
                                          "Bone Cola tibu"};
    n = 5;
    return nombres;
}
GEControlJuntas* TIBURON::CreaControl() const { return new (std::nothrow) GEControlJuntasTIBURON; }

// Needs a controller: Init and Serializa call it only once CreaControl has given one.
void TIBURON::CopiaNodos() {
    auto* c = static_cast<GEControlJuntasTIBURON*>(control.get());
    for (int i = 0; i < 5; i++) c->huesos[i] = nodos[i];
}

void TIBURON::LimpiaValores() {
    cuerpo = 0.0f;
    for (int i = 0; i < 4; i++) angulosZ[i] = angulosY[i] = 0.0f;
}

void TIBURON::SetArticulacion12(float a) {
    cuerpo = a;
    // The angle goes in as given, without the radian factor the vehicle binders apply to their
    // pitch and roll.
    if (control) static_cast<GEControlJuntasTIBURON*>(control.get())->a[0] = a;
    flags |= BIT_CUERPO;
}

void TIBURON::SetArticulacion13(float a0, float a1, float a2, float a3) {
    const float v[4] = {a0, a1, a2, a3};
    auto* c = static_cast<GEControlJuntasTIBURON*>(control.get());
    for (int i = 0; i < 4; i++) {
        angulosZ[i] = v[i];
        // Slot a[0] belongs to the body, so the four values land in a[1] to a[4]; the head's goes
        // to a[1].
        if (c) c->a[i + 1] = v[i];
    }
    flags |= BIT_Z;
}

void TIBURON::SetArticulacion16(float a0, float a1, float a2, float a3) {
    const float v[4] = {a0, a1, a2, a3};
    auto* c = static_cast<GEControlJuntasTIBURON*>(control.get());
    for (int i = 0; i < 4; i++) {
        angulosY[i] = v[i];
        if (c) c->b[i] = v[i];
    }
    flags |= BIT_Y;
}

void TIBURON::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, flags);
    s->SerializaFloat(grabar, cuerpo);
    for (float& v : angulosZ) s->SerializaFloat(grabar, v);
    for (float& v : angulosY) s->SerializaFloat(grabar, v);
    for (int32_t& n : nodos) SerializaNodo(grabar, n, s);
}

// A load runs this on a newly made controller. Only values whose bit is set are written, so joints
// that game code had not set keep what the controller starts with.
void TIBURON::Reaplica() {
    auto* c = static_cast<GEControlJuntasTIBURON*>(control.get());
    if (flags & BIT_CUERPO) c->a[0] = cuerpo;
    for (int i = 0; i < 4; i++) {
        if (flags & BIT_Z) c->a[i + 1] = angulosZ[i];
        if (flags & BIT_Y) c->b[i] = angulosY[i];
    }
}

// Walrus and crocodile.

GEControlJuntasCuadrupedo* FiltroFlexible::GetCuadrupedo() const {
    return static_cast<GEControlJuntasCuadrupedo*>(control.get());
}

// nodos holds centre, chest, neck, tail, while the controller wants the tail right after the
// centre: tail 1 goes from nodos[3] to huesos[1], and the chest from nodos[1] to huesos[5].
void FiltroFlexible::CopiaNodos() {
    // The controller's order: centre, tail 1-4, chest, neck.
    GEControlJuntasCuadrupedo* c = GetCuadrupedo();
    c->huesos[0] = nodos[0];
    for (int i = 0; i < 4; i++) c->huesos[1 + i] = nodos[3 + i];
    c->huesos[5] = nodos[1];
    c->huesos[6] = nodos[2];
}

void FiltroFlexible::LimpiaValores() {
    centro = 0.0f;
    for (float& a : angulos) a = 0.0f;
}

void FiltroFlexible::SetArticulacion12(float a) {
    centro = a;
    if (GEControlJuntasCuadrupedo* c = GetCuadrupedo()) c->angulos[0] = a;
    flags |= BIT_CENTRO;
}

void FiltroFlexible::SetCurva(const float a[6]) {
    GEControlJuntasCuadrupedo* c = GetCuadrupedo();
    for (int i = 0; i < 6; i++) {
        angulos[i] = a[i];
        // c->angulos[0] is the centre's, set by SetArticulacion12, hence the shift by one: the
        // chest's a[0] goes to slot 1 and tail 4's a[5] to slot 6.
        if (c) c->angulos[1 + i] = a[i];
    }
    flags |= BIT_CURVA;
}

// The node order here is neither the look-up order nor the controller's. Saving and loading run
// the same calls, so a changed order would put the nodes of existing saves in the wrong places.
void FiltroFlexible::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, flags);
    s->SerializaFloat(grabar, centro);
    for (float& v : angulos) s->SerializaFloat(grabar, v);
    // Chest, neck, centre, then the tail.
    SerializaNodo(grabar, nodos[1], s);
    SerializaNodo(grabar, nodos[2], s);
    SerializaNodo(grabar, nodos[0], s);
    for (int i = 3; i < 7; i++) SerializaNodo(grabar, nodos[i], s);
}

void FiltroFlexible::Reaplica() {
    GEControlJuntasCuadrupedo* c = GetCuadrupedo();
    if (flags & BIT_CENTRO) c->angulos[0] = centro;
    if (flags & BIT_CURVA)
        for (int i = 0; i < 6; i++) c->angulos[1 + i] = angulos[i];
}

const char* const* MORSA::GetNombresNodos(int32_t& n) const {
    static const char* const nombres[] = {"M Centro", "M Pecho", "M Cuello", "M Cola1",
                                          "M Cola2",  "M Cola3", "M Cola4"};
    n = 7;
    return nombres;
}
GEControlJuntas* MORSA::CreaControl() const { return new (std::nothrow) GEControlJuntasMORSA; }

int32_t MORSA::SetArticulacion14(float a0, float a1, float a2, float a3, float a4, float a5) {
    const float a[6] = {a0, a1, a2, a3, a4, a5};
    SetCurva(a);
    return 0;
}

const char* const* COCODRILO::GetNombresNodos(int32_t& n) const {
    static const char* const nombres[] = {"Bip03 PELVIS", "Bip03 Spine1", "Bip03 Neck", "Bip03 Tail",
                                          "Bip03 Tail1",  "Bip03 Tail2",  "Bip03 Tail3"};
    n = 7;
    return nombres;
}
GEControlJuntas* COCODRILO::CreaControl() const { return new (std::nothrow) GEControlJuntasCOCODRILO; }

int32_t COCODRILO::SetArticulacion15(float a0, float a1, float a2, float a3, float a4, float a5) {
    const float a[6] = {a0, a1, a2, a3, a4, a5};
    SetCurva(a);
    return 0;
}

// Elephant and horse.

const char* const* ELEFANTE::GetNombresNodos(int32_t& n) const {
    static const char* const nombres[] = {"666"};
    n = 1;
    return nombres;
}
GEControlJuntas* ELEFANTE::CreaControl() const { return new (std::nothrow) GEControlJuntasELEFANTE; }
GEControlJuntas* CABALLO::CreaControl() const { return new (std::nothrow) GEControlJuntasCABALLO; }
// CABALLO inherits this and makes another controller, so both kinds are reached through
// GEControlJuntasInerte.
void ELEFANTE::CopiaNodos() { static_cast<GEControlJuntasInerte*>(control.get())->hueso = nodo; }

// The values stay in the binder: the controller gets none of them, and Reaplica is empty because
// reading the block already restores them.
void ELEFANTE::SetValores(int32_t a, int32_t b) {
    valores[0] = a;
    valores[1] = b;
    flags |= BIT_VALORES;
}

// Here the node comes before the flags, the reverse of the shark's block.
void ELEFANTE::SerializaBloque(int grabar, StreamGrabacion* s) {
    SerializaNodo(grabar, nodo, s);
    s->SerializaUint32(grabar, flags);
    s->SerializaInt32(grabar, valores[0]);
    s->SerializaInt32(grabar, valores[1]);
}
