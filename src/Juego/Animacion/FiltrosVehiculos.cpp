// The vehicle and object binders: what each setter writes into its controller, the save blocks.
#include "Juego/Animacion/FiltrosVehiculos.h"

#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "Juego/Animacion/Representacion.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

// Setters that multiply by k take binary angles: a quarter turn, 2^30 = 1073741824, becomes about
// 1.5708 radians. The members keep the binary value, and the factor is applied on the way to the
// controller, in the setter and again in Reaplica.
constexpr float k = FiltroModelo3d::kBinarioARadianes;

// Controller wheel slots of the four-wheeled trucks (the steered ones are slots 2 and 3), by
// the value order front right, front left, back right, back left.
constexpr int32_t kHuecoRueda4[4] = {3, 2, 1, 0};

} // namespace

// The shared part.

FiltroNodos::~FiltroNodos() = default;

void FiltroNodos::LimpiaNodos() {
    int32_t n = 0;
    // Called just for the count it puts in n.
    GetNombresNodos(n);
    for (int32_t i = 0; i < n; i++) Nodo(i) = -1;
}

// Can run again on a binder in use: the old controller, nodes and flags go first, and
// LimpiaValores resets the derived binder's values.
int FiltroNodos::Init(Representacion* rep) {
    Libera();
    LimpiaNodos();
    LimpiaValores();
    flags = 0;
    FiltroModelo3d::Init(rep);
    // Has to follow the base Init, which calls the virtual Libera and would free a controller made
    // earlier. The nothrow new may give null; the nodes are then still looked up, and the setters
    // keep their values without passing them on.
    control.reset(CreaControl());
    BuscaNodos(rep);
    if (control) CopiaNodos();
    return 0;
}

uint8_t FiltroNodos::Libera() {
    control.reset();
    return FiltroModelo3d::Libera();
}

void FiltroNodos::BuscaNodos(Representacion* rep) {
    int32_t n = 0;
    const char* const* nombres = GetNombresNodos(n);
    // Without a representation all nodes count as missing. Name i fills Nodo(i), so a binder's
    // name list and its Nodo must agree on the order.
    for (int32_t i = 0; i < n; i++) Nodo(i) = rep ? rep->FindNodo(nombres[i]) : -1;
}

int FiltroNodos::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A load starts from a reset binder, so a save whose loaded byte is 0 leaves it without
    // controller or nodes instead of with its old joints.
    if (!grabar) {
        Libera();
        LimpiaNodos();
        LimpiaValores();
        flags = 0;
    }
    if (FiltroModelo3d::Serializa(grabar, s)) return 1;
    // An unloaded binder has just its byte in the stream, both ways; reading a block here would
    // eat into whatever was saved after it.
    if (!cargado) return 0;
    SerializaBloque(grabar, s);
    if (s->HayError()) {
        // A block that ended early may be half read, so the binder is marked unloaded and gets no
        // controller.
        if (!grabar) cargado = 0;
        return 1;
    }
    if (grabar) return 0;
    // The controller itself is not saved. It is made anew, then given the nodes that were read and
    // after them the flagged values.
    control.reset(CreaControl());
    if (!control) return 1;
    CopiaNodos();
    Reaplica();
    return 0;
}

// Four-wheeled trucks.

GEControlJuntasRuedas* FiltroRuedas4::GetRuedas() const { return static_cast<GEControlJuntasRuedas*>(control.get()); }

// The nodes come in look-up order and pass through kHuecoRueda4 like the wheel values do, so that
// a wheel's bone, spin and height share one slot: front left 2, front right 3, back left 0, back
// right 1.
void FiltroRuedas4::CopiaNodos() {
    GEControlJuntasRuedas* c = GetRuedas();
    c->huesoCuerpo = nodoCuerpo;
    // Look-up order: front left, front right, back left, back right.
    c->huesoRueda[kHuecoRueda4[FI]] = nodoRueda[0];
    c->huesoRueda[kHuecoRueda4[FD]] = nodoRueda[1];
    c->huesoRueda[kHuecoRueda4[TI]] = nodoRueda[2];
    c->huesoRueda[kHuecoRueda4[TD]] = nodoRueda[3];
}

void FiltroRuedas4::LimpiaValores() {
    for (float& v : pivote) v = 0.0f;
    anguloPivote = cabeceo = balanceo = direccion = giro = altura = 0.0f;
    for (int i = 0; i < 4; i++) giros[i] = alturas[i] = 0.0f;
}

void FiltroRuedas4::SetArticulacion4(float a, float b) {
    cabeceo = a, balanceo = b;
    if (GEControlJuntasRuedas* c = GetRuedas()) c->anguloA = a * k, c->anguloB = b * k;
    // The bit records that the value was set; Reaplica uses it to decide what a rebuilt controller
    // receives.
    flags |= BIT_ACTITUD;
}

void FiltroRuedas4::SetArticulacion5(float h) {
    altura = h;
    // A height is no angle, so it goes in without k.
    if (GEControlJuntasRuedas* c = GetRuedas()) c->alturaCuerpo = h;
    flags |= BIT_ALTURA;
}

void FiltroRuedas4::SetArticulacion26(const float* p) {
    // Null leaves the present pivot in force; SetArticulacion28 is what turns it off.
    if (!p) return;
    for (int i = 0; i < 3; i++) pivote[i] = p[i];
    if (GEControlJuntasRuedas* c = GetRuedas()) {
        c->pivote = 1;
        for (int i = 0; i < 3; i++) c->puntoPivote[i] = p[i];
    }
    flags |= BIT_PIVOTE;
}

// No bit marks this angle. Reaplica writes it on every load, and the 0 from LimpiaValores gives a
// yaw of 0 when it was not set.
void FiltroRuedas4::SetArticulacion27(float a) {
    anguloPivote = a;
    if (GEControlJuntasRuedas* c = GetRuedas()) c->guinada = a * k;
}

void* FiltroRuedas4::SetArticulacion28() {
    if (GEControlJuntasRuedas* c = GetRuedas()) c->pivote = 0;
    // Clearing the bit keeps a later load from switching the pivot on again; the point itself
    // stays in pivote and is still saved.
    flags &= ~BIT_PIVOTE;
    return nullptr;
}

void FiltroRuedas4::SetArticulacion29(float a) {
    direccion = a;
    if (GEControlJuntasRuedas* c = GetRuedas()) c->direccion = a * k;
    flags |= BIT_DIRECCION;
}

void FiltroRuedas4::SetArticulacion31(float fd, float fi, float td, float ti) {
    const float v[4] = {fd, fi, td, ti};
    GEControlJuntasRuedas* c = GetRuedas();
    for (int i = 0; i < 4; i++) {
        giros[i] = v[i];
        // giros keeps the value order and the controller its own slots: the front right wheel's
        // v[0] goes to slot 3, the back left's v[3] to slot 0.
        if (c) c->giroRueda[kHuecoRueda4[i]] = v[i] * k;
    }
    flags |= BIT_GIROS;
}

// One angle for the four wheels. It has its own member and bit, apart from the per-wheel angles of
// SetArticulacion31, and needs no slot table because the slots all get the same value.
int32_t FiltroRuedas4::SetArticulacion32(float a) {
    giro = a;
    if (GEControlJuntasRuedas* c = GetRuedas())
        for (int i = 0; i < 4; i++) c->giroRueda[i] = a * k;
    flags |= BIT_GIRO;
    return 0;
}

void FiltroRuedas4::SetArticulacion33(float f0, float f1, float f2, float f3, float h0, float h1, float h2, float h3) {
    const float f[4] = {f0, f1, f2, f3}, h[4] = {h0, h1, h2, h3};
    GEControlJuntasRuedas* c = GetRuedas();
    for (int i = 0; i < 4; i++) {
        // The first four numbers are switches: at 0 the wheel keeps its height and its bit. With f
        // = 1, 0, 0, 0 and h0 = 0.2, alturas[0] and slot 3 become 0.2 and BIT_RUEDA0 is set.
        if (f[i] == 0.0f) continue;
        alturas[i] = h[i];
        if (c) c->alturaRueda[kHuecoRueda4[i]] = h[i];
        flags |= BIT_RUEDA0 << i;
    }
}

// The order of these calls is the save format, for writing and reading alike; the body height sits
// between the wheel spins and the wheel heights. Angles are stored as binary angles, so Reaplica
// has to convert them.
void FiltroRuedas4::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, flags);
    for (float& v : pivote) s->SerializaFloat(grabar, v);
    for (float* v : {&anguloPivote, &cabeceo, &balanceo, &direccion, &giro}) s->SerializaFloat(grabar, *v);
    for (float& v : giros) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, altura);
    for (float& v : alturas) s->SerializaFloat(grabar, v);
    SerializaNodo(grabar, nodoCuerpo, s);
    for (int32_t& n : nodoRueda) SerializaNodo(grabar, n, s);
}

void FiltroRuedas4::Reaplica() {
    GEControlJuntasRuedas* c = GetRuedas();
    if (flags & BIT_ACTITUD) c->anguloA = cabeceo * k, c->anguloB = balanceo * k;
    if (flags & BIT_DIRECCION) c->direccion = direccion * k;
    if (flags & BIT_GIRO)
        for (int i = 0; i < 4; i++) c->giroRueda[i] = giro * k;
    // Written after the single angle, so the per-wheel angles stand when both bits are set.
    if (flags & BIT_GIROS)
        for (int i = 0; i < 4; i++) c->giroRueda[kHuecoRueda4[i]] = giros[i] * k;
    if (flags & BIT_ALTURA) c->alturaCuerpo = altura;
    for (int i = 0; i < 4; i++)
        if (flags & (BIT_RUEDA0 << i)) c->alturaRueda[kHuecoRueda4[i]] = alturas[i];
    if (flags & BIT_PIVOTE) {
        c->pivote = 1;
        for (int i = 0; i < 3; i++) c->puntoPivote[i] = pivote[i];
    }
    // Outside the flag tests, as SetArticulacion27 sets no bit.
    c->guinada = anguloPivote * k;
}

const char* const* WILLIS::GetNombresNodos(int32_t& n) const {
    // Body, then the wheels front left, front right, back left, back right. CopiaNodos counts on
    // this order; swapping two names would hand a wheel's values to another wheel.
    static const char* const nombres[] = {"CARROCERIA", "RuedaFL", "RuedaFR", "RuedaBL", "RuedaBR"};
    n = 5;
    return nombres;
}
GEControlJuntas* WILLIS::CreaControl() const { return new (std::nothrow) GEControlJuntasWILLIS; }

const char* const* L3000::GetNombresNodos(int32_t& n) const {
    // The same places as in the WILLIS list, body and then front left to back right, so both
    // trucks can share CopiaNodos.
    static const char* const nombres[] = {"LP_MERCEDES_L3000", "RUEDA_DELANTERA_IZDA", "RUEDA_DELANTERA_DCHA",
                                          "RUEDA_TRASERA_IZDA", "RUEDA_TRASERA_DCHA"};
    n = 5;
    return nombres;
}
GEControlJuntas* L3000::CreaControl() const { return new (std::nothrow) GEControlJuntasL3000; }

// The six-wheeled lorry.

GEControlJuntasRuedas* CAMION_JAPO::GetRuedas() const { return static_cast<GEControlJuntasRuedas*>(control.get()); }

const char* const* CAMION_JAPO::GetNombresNodos(int32_t& n) const {
    static const char* const nombres[] = {"CAMION JAP",    "CAMION JAP R1", "CAMION JAP R2", "CAMION JAP R3",
                                          "CAMION JAP R4", "CAMION JAP R5", "CAMION JAP R6"};
    n = 7;
    return nombres;
}
GEControlJuntas* CAMION_JAPO::CreaControl() const { return new (std::nothrow) GEControlJuntasCAMIONJAPO; }

void CAMION_JAPO::CopiaNodos() {
    GEControlJuntasRuedas* c = GetRuedas();
    c->huesoCuerpo = nodoCuerpo;
    // No slot table here: wheel i of the look-up list, R1 to R6, is controller slot i, and
    // SetArticulacion44 uses the same index.
    for (int i = 0; i < kRuedas; i++) c->huesoRueda[i] = nodoRueda[i];
}

void CAMION_JAPO::LimpiaValores() {
    for (float& v : pivote) v = 0.0f;
    anguloPivote = cabeceo = balanceo = direccion = giro = altura = 0.0f;
    // puestas marks which wheels were given a height, in place of the flag bits the four-wheeled
    // trucks use.
    for (int i = 0; i < kRuedas; i++) alturas[i] = 0.0f, puestas[i] = 0;
}

void CAMION_JAPO::SetArticulacion4(float a, float b) {
    cabeceo = a, balanceo = b;
    if (GEControlJuntasRuedas* c = GetRuedas()) c->anguloA = a * k, c->anguloB = b * k;
    flags |= BIT_ACTITUD;
}

void CAMION_JAPO::SetArticulacion5(float h) {
    altura = h;
    if (GEControlJuntasRuedas* c = GetRuedas()) c->alturaCuerpo = h;
    flags |= BIT_ALTURA;
}

void CAMION_JAPO::SetArticulacion26(const float* p) {
    if (!p) return;
    for (int i = 0; i < 3; i++) pivote[i] = p[i];
    if (GEControlJuntasRuedas* c = GetRuedas()) {
        c->pivote = 1;
        for (int i = 0; i < 3; i++) c->puntoPivote[i] = p[i];
    }
    flags |= BIT_PIVOTE;
}

void CAMION_JAPO::SetArticulacion27(float a) {
    anguloPivote = a;
    if (GEControlJuntasRuedas* c = GetRuedas()) c->guinada = a * k;
}

void* CAMION_JAPO::SetArticulacion28() {
    if (GEControlJuntasRuedas* c = GetRuedas()) c->pivote = 0;
    flags &= ~BIT_PIVOTE;
    return nullptr;
}

void CAMION_JAPO::SetArticulacion29(float a) {
    direccion = a;
    if (GEControlJuntasRuedas* c = GetRuedas()) c->direccion = a * k;
    flags |= BIT_DIRECCION;
}

int32_t CAMION_JAPO::SetArticulacion32(float a) {
    giro = a;
    // Only slot 0 takes the spin on this lorry, not one slot per wheel; Reaplica does the same,
    // and the two have to stay in step.
    if (GEControlJuntasRuedas* c = GetRuedas()) c->giroRueda[0] = a * k;
    flags |= BIT_GIRO;
    return 0;
}

int32_t CAMION_JAPO::SetArticulacion44(float indice, float h) {
    // The wheel index arrives as a float. Written as a negated range test, it also turns away NaN,
    // which fails both comparisons. An accepted index is cut to a whole number: 2.9 means wheel 2,
    // and 6.0 is refused.
    if (!(indice >= 0.0f && indice < float(kRuedas))) return 0;
    const int32_t i = int32_t(indice);
    alturas[i] = h;
    puestas[i] = 1;
    if (GEControlJuntasRuedas* c = GetRuedas()) c->alturaRueda[i] = h;
    return 0;
}

// Unlike the four-wheeled trucks' block, this one starts with the nodes and ends with the body
// height.
void CAMION_JAPO::SerializaBloque(int grabar, StreamGrabacion* s) {
    SerializaNodo(grabar, nodoCuerpo, s);
    for (int32_t& n : nodoRueda) SerializaNodo(grabar, n, s);
    s->SerializaUint32(grabar, flags);
    for (float& v : pivote) s->SerializaFloat(grabar, v);
    for (float* v : {&anguloPivote, &cabeceo, &balanceo, &direccion, &giro}) s->SerializaFloat(grabar, *v);
    for (float& v : alturas) s->SerializaFloat(grabar, v);
    for (uint8_t& b : puestas) {
        s->SerializaUint8(grabar, b);
        // Any non-zero byte in a save counts as set, so the member holds 0 or 1 after a load.
        if (!grabar) b = b ? 1 : 0;
    }
    // Two bytes go out as 0 and are dropped on reading. They belong to the block: without them the
    // body height and whatever follows would be read two bytes off.
    for (int i = 0; i < 2; i++) {
        uint8_t cero = 0;
        s->SerializaUint8(grabar, cero);
    }
    s->SerializaFloat(grabar, altura);
}

void CAMION_JAPO::Reaplica() {
    GEControlJuntasRuedas* c = GetRuedas();
    if (flags & BIT_ACTITUD) c->anguloA = cabeceo * k, c->anguloB = balanceo * k;
    if (flags & BIT_DIRECCION) c->direccion = direccion * k;
    if (flags & BIT_GIRO) c->giroRueda[0] = giro * k;
    if (flags & BIT_ALTURA) c->alturaCuerpo = altura;
    // A wheel without a height of its own is left as the new controller has it, so a saved 0 is
    // applied only if it was really set.
    for (int i = 0; i < kRuedas; i++)
        if (puestas[i]) c->alturaRueda[i] = alturas[i];
    if (flags & BIT_PIVOTE) {
        c->pivote = 1;
        for (int i = 0; i < 3; i++) c->puntoPivote[i] = pivote[i];
    }
    c->guinada = anguloPivote * k;
}

// Bodies.

GEControlJuntasCuerpo* FiltroCuerpo::GetCuerpo() const { return static_cast<GEControlJuntasCuerpo*>(control.get()); }
// GetCuerpo casts without a check, so whatever CreaControl returns for a binder that uses the
// methods below has to be a GEControlJuntasCuerpo.
GEControlJuntas* FiltroCuerpo::CreaControl() const { return new (std::nothrow) GEControlJuntasCuerpo; }
GEControlJuntas* BARCAZA::CreaControl() const { return new (std::nothrow) GEControlJuntasBARCAZA; }
GEControlJuntas* ZODIAK::CreaControl() const { return new (std::nothrow) GEControlJuntasZODIAK; }
GEControlJuntas* LANCHA_MOTORA::CreaControl() const { return new (std::nothrow) GEControlJuntasLANCHAMOTORA; }
GEControlJuntas* AVION_CAZA::CreaControl() const { return new (std::nothrow) GEControlJuntasAVIONCAZA; }

void FiltroCuerpo::CopiaNodos() { GetCuerpo()->huesoCuerpo = nodo; }
void FiltroCuerpo::LimpiaValores() { cabeceo = balanceo = altura = 0.0f; }

void FiltroCuerpo::SetArticulacion4(float a, float b) {
    cabeceo = a, balanceo = b;
    if (GEControlJuntasCuerpo* c = GetCuerpo()) c->anguloA = a * k, c->anguloB = b * k;
    flags |= BIT_ACTITUD;
}

void FiltroCuerpo::SetArticulacion5(float h) {
    altura = h;
    if (GEControlJuntasCuerpo* c = GetCuerpo()) c->altura = h;
    flags |= BIT_ALTURA;
}

void FiltroCuerpo::SerializaBloque(int grabar, StreamGrabacion* s) {
    // nodoAntes picks one of two layouts: node, flags, values, or flags, values, node. The node is
    // written once either way, and a load must run with the same setting as the save did.
    if (nodoAntes) SerializaNodo(grabar, nodo, s);
    s->SerializaUint32(grabar, flags);
    for (float* v : {&cabeceo, &balanceo, &altura}) s->SerializaFloat(grabar, *v);
    if (!nodoAntes) SerializaNodo(grabar, nodo, s);
}

void FiltroCuerpo::Reaplica() {
    GEControlJuntasCuerpo* c = GetCuerpo();
    if (flags & BIT_ACTITUD) c->anguloA = cabeceo * k, c->anguloB = balanceo * k;
    if (flags & BIT_ALTURA) c->altura = altura;
}

// The patrol boat.

GEControlJuntasPATRULLERA* PATRULLERA::GetPatrullera() const {
    return static_cast<GEControlJuntasPATRULLERA*>(control.get());
}

const char* const* PATRULLERA::GetNombresNodos(int32_t& n) const {
    // CopiaNodos takes these by position: 0 and 1 are the flash bones, 2 the turret, 3 the hull.
    static const char* const nombres[] = {"Fogonazo1", "Fogonazo2", "Torreta", "Casco"};
    n = 4;
    return nombres;
}
GEControlJuntas* PATRULLERA::CreaControl() const { return new (std::nothrow) GEControlJuntasPATRULLERA; }

void PATRULLERA::CopiaNodos() {
    GEControlJuntasPATRULLERA* c = GetPatrullera();
    c->huesoDestello[0] = nodos[0];
    c->huesoDestello[1] = nodos[1];
    c->huesoTorreta = nodos[2];
    c->huesoCasco = nodos[3];
}

void PATRULLERA::LimpiaValores() { cabeceo = balanceo = altura = torreta = 0.0f; }

void PATRULLERA::SetArticulacion4(float a, float b) {
    cabeceo = a, balanceo = b;
    if (GEControlJuntasPATRULLERA* c = GetPatrullera()) c->anguloA = a * k, c->anguloB = b * k;
    flags |= BIT_ACTITUD;
}

void PATRULLERA::SetArticulacion5(float h) {
    altura = h;
    if (GEControlJuntasPATRULLERA* c = GetPatrullera()) c->altura = h;
    flags |= BIT_ALTURA;
}

void PATRULLERA::SetArticulacion37(float a) {
    torreta = a;
    // The turret angle reaches the controller as given, without k, unlike the pitch and roll of
    // SetArticulacion4. Reaplica leaves it unscaled as well.
    if (GEControlJuntasPATRULLERA* c = GetPatrullera()) c->anguloTorreta = a;
    flags |= BIT_TORRETA;
}

void PATRULLERA::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, flags);
    for (float* v : {&cabeceo, &balanceo, &altura, &torreta}) s->SerializaFloat(grabar, *v);
    for (int32_t& n : nodos) SerializaNodo(grabar, n, s);
}

void PATRULLERA::Reaplica() {
    GEControlJuntasPATRULLERA* c = GetPatrullera();
    if (flags & BIT_ACTITUD) c->anguloA = cabeceo * k, c->anguloB = balanceo * k;
    if (flags & BIT_ALTURA) c->altura = altura;
    if (flags & BIT_TORRETA) c->anguloTorreta = torreta;
}

// The searchlight.

const char* const* FOCO::GetNombresNodos(int32_t& n) const {
    static const char* const nombres[] = {"FOCO"};
    n = 1;
    return nombres;
}
GEControlJuntas* FOCO::CreaControl() const { return new (std::nothrow) GEControlJuntasFOCO; }
void FOCO::CopiaNodos() { static_cast<GEControlJuntasFOCO*>(control.get())->huesoFoco = nodo; }

void FOCO::SetArticulacion11(float a) {
    angulo = a;
    // Passed on unscaled; without a controller the angle is just kept, with its bit, for the save.
    if (control) static_cast<GEControlJuntasFOCO*>(control.get())->angulo = a;
    flags |= BIT_ANGULO;
}

void FOCO::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, flags);
    s->SerializaFloat(grabar, angulo);
    SerializaNodo(grabar, nodo, s);
}

void FOCO::Reaplica() {
    if (flags & BIT_ANGULO) static_cast<GEControlJuntasFOCO*>(control.get())->angulo = angulo;
}

// The lift.

const char* const* ASCENSOR::GetNombresNodos(int32_t& n) const {
    // Positions matter to CopiaNodos: the cabin, then the left door, then the right one.
    static const char* const nombres[] = {"ASCENSOR", "PUERTA_IZ", "PUERTA_DER"};
    n = 3;
    return nombres;
}
GEControlJuntas* ASCENSOR::CreaControl() const { return new (std::nothrow) GEControlJuntasASCENSOR; }

void ASCENSOR::CopiaNodos() {
    GEControlJuntasASCENSOR* c = static_cast<GEControlJuntasASCENSOR*>(control.get());
    c->huesoAscensor = nodos[0];
    c->huesoPuertaIzq = nodos[1];
    c->huesoPuertaDer = nodos[2];
}

void ASCENSOR::SetArticulacion48(float a) {
    apertura = a;
    if (control) static_cast<GEControlJuntasASCENSOR*>(control.get())->apertura = a;
    flags |= BIT_APERTURA;
}

void ASCENSOR::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, flags);
    s->SerializaFloat(grabar, apertura);
    for (int32_t& n : nodos) SerializaNodo(grabar, n, s);
}

void ASCENSOR::Reaplica() {
    // Without the bit, the doors stay as the new controller has them and not at the 0 that was
    // saved.
    if (flags & BIT_APERTURA) static_cast<GEControlJuntasASCENSOR*>(control.get())->apertura = apertura;
}

// Tracked vehicles.

namespace {

using R = FiltroOruga::Rol;

// A tracked model's look-up list: the head nodes, the road wheels right and left by pairs, the
// four sprockets, then the tail nodes.
struct TablaOruga {
    // Owns the characters that nombres points to, while config points into nombres, roles and
    // grabados. A copied table would carry pointers into the one it was copied from, so the tables
    // are built in place as statics and handed out by reference.
    std::vector<std::string> textos;
    std::vector<const char*> nombres;
    std::vector<int8_t> roles;
    std::vector<int8_t> grabados;
    FiltroOruga::Config config{};

    TablaOruga(std::vector<std::pair<const char*, R>> cabeza, int32_t ruedas,
               std::vector<std::pair<const char*, R>> cola, std::vector<int8_t> orden, FiltroOruga::Config c) {
        // Adds a name and its role together, so textos[i] and roles[i] speak of the same node.
        auto Pon = [&](const std::string& n, int8_t r) {
            textos.push_back(n);
            roles.push_back(r);
        };
        for (const auto& [n, r] : cabeza) Pon(n, r);
        for (int32_t i = 0; i < ruedas; i++) {
            char t[32];
            // Wheel names count from 01 and roles from 0: i = 0 gives rueda_drh01 with role R_DER
            // and rueda_izq01 with role R_IZQ.
            std::snprintf(t, sizeof t, "%s%02d", "rueda_drh", int(i + 1));
            Pon(t, int8_t(R::R_DER + i));
            std::snprintf(t, sizeof t, "%s%02d", "rueda_izq", int(i + 1));
            Pon(t, int8_t(R::R_IZQ + i));
        }
        // Left and right alternate here, so R_MOTRIZ + 0 and + 2 are the left sprockets, + 1 and +
        // 3 the right ones; CopiaNodos relies on that.
        const char* motrices[4] = {"tractora_izq01", "tractora_drh01", "tractora_izq02", "tractora_drh02"};
        for (int8_t m = 0; m < 4; m++) Pon(motrices[m], int8_t(R::R_MOTRIZ + m));
        for (const auto& [n, r] : cola) Pon(n, r);
        // Done after the last push_back: a growing textos moves its strings, and pointers taken
        // earlier could dangle.
        for (const std::string& t : textos) nombres.push_back(t.c_str());
        grabados = std::move(orden);
        // The given config ends in null pointers and zero counts; the lines below fill them from
        // this table's own vectors.
        config = c;
        config.nombres = nombres.data();
        config.roles = roles.data();
        config.numNombres = int32_t(nombres.size());
        config.rolesGrabados = grabados.data();
        config.numGrabados = int32_t(grabados.size());
    }
};

// The node block: body, then the given middle, the wheels right then left, the sprockets, the tail.
std::vector<int8_t> Orden(std::vector<int8_t> antes, int32_t ruedas, std::vector<int8_t> despues) {
    // Example with 4 wheels a side, turret and mount before, barrel, hatch and dummy after: 1 + 2
    // + 8 + 4 + 3 = 18 roles, as many as that model's look-up names. The wheels go side by side
    // here, not in pairs as in the look-up list.
    std::vector<int8_t> o = std::move(antes);
    o.insert(o.begin(), int8_t(R::R_CUERPO));
    for (int32_t i = 0; i < ruedas; i++) o.push_back(int8_t(R::R_DER + i));
    for (int32_t i = 0; i < ruedas; i++) o.push_back(int8_t(R::R_IZQ + i));
    for (int8_t m = 0; m < 4; m++) o.push_back(int8_t(R::R_MOTRIZ + m));
    o.insert(o.end(), despues.begin(), despues.end());
    return o;
}

// Roles of the first and second hatch; CopiaNodos reads the second at the same offset of one.
const int8_t kEsc0 = R::R_ESCOTILLA, kEsc1 = int8_t(R::R_ESCOTILLA + 1);

const FiltroOruga::Config& ConfigPanzer3() {
    // A function static is built at the first call and lives until the program ends, so the
    // config's pointers stay valid for the binders made from it. Names and saved roles both number
    // 23: 3 head, 12 wheels, 4 sprockets, 4 tail.
    static const TablaOruga t({{"carroceria", R::R_CUERPO}, {"torreta", R::R_TORRETA}, {"cannon_base", R::R_BASE}}, 6,
                              {{"cannon_tubo", R::R_CANON},
                               {"trampilla_izd", R::R_ESCOTILLA},
                               {"trampilla_drh", R(kEsc1)},
                               {"Dummy01", R::R_DUMMY}},
                              Orden({R::R_TORRETA, R::R_BASE}, 6, {R::R_CANON, kEsc0, kEsc1, R::R_DUMMY}),
                              {6, 4, 5, 6, 7, 8, 2, nullptr, nullptr, 0, nullptr, 0});
    return t.config;
}
const FiltroOruga::Config& ConfigTiger() {
    // Four wheels a side instead of six, and a single hatch.
    static const TablaOruga t({{"carroceria", R::R_CUERPO}, {"torreta", R::R_TORRETA}, {"cannon_base", R::R_BASE}}, 4,
                              {{"cannon_tubo", R::R_CANON}, {"trampilla", R::R_ESCOTILLA}, {"Dummy01", R::R_DUMMY}},
                              Orden({R::R_TORRETA, R::R_BASE}, 4, {R::R_CANON, kEsc0, R::R_DUMMY}),
                              {4, -1, 4, 5, 6, 7, 1, nullptr, nullptr, 0, nullptr, 0});
    return t.config;
}
const FiltroOruga::Config& ConfigTanke97() {
    // There is no mount node here: the barrel stands in the head list, and the recoil bit of -1
    // makes CopiaNodos use the barrel as the part that elevates.
    static const TablaOruga t({{"carroceria", R::R_CUERPO}, {"torreta", R::R_TORRETA}, {"cannon_tubo", R::R_CANON}}, 6,
                              {{"trampilla_izd", R::R_ESCOTILLA}, {"trampilla_drh", R(kEsc1)}, {"Dummy01", R::R_DUMMY}},
                              Orden({R::R_TORRETA, R::R_CANON}, 6, {kEsc0, kEsc1, R::R_DUMMY}),
                              {6, 4, 5, -1, 7, 8, 2, nullptr, nullptr, 0, nullptr, 0});
    return t.config;
}
const FiltroOruga::Config& ConfigT18() {
    // The same list as ConfigPanzer3 but with one hatch, hence 22 nodes and a hatch count of 1.
    static const TablaOruga t({{"carroceria", R::R_CUERPO}, {"torreta", R::R_TORRETA}, {"cannon_base", R::R_BASE}}, 6,
                              {{"cannon_tubo", R::R_CANON}, {"trampilla", R::R_ESCOTILLA}, {"Dummy01", R::R_DUMMY}},
                              Orden({R::R_TORRETA, R::R_BASE}, 6, {R::R_CANON, kEsc0, R::R_DUMMY}),
                              {6, 4, 5, 6, 7, 8, 1, nullptr, nullptr, 0, nullptr, 0});
    return t.config;
}
const FiltroOruga::Config& ConfigAnfibio() {
    // No turret, mount or barrel: their three bits are -1, so SetArticulacion36, 37 and 38 return
    // without storing anything, and the save block leaves those values out.
    static const TablaOruga t(
        {{"carroceria", R::R_CUERPO}}, 6,
        {{"trampilla_izq", R::R_ESCOTILLA}, {"trampilla_drh", R(kEsc1)}, {"Dummy central", R::R_DUMMY}},
        Orden({}, 6, {kEsc0, kEsc1, R::R_DUMMY}), {6, -1, -1, -1, 4, 5, 2, nullptr, nullptr, 0, nullptr, 0});
    return t.config;
}

} // namespace

// The models differ in their table and their controller class; setters, saving and rebuilding are
// shared in FiltroOruga, driven by the table.
PANZER3::PANZER3() : FiltroOruga(ConfigPanzer3()) {}
TIGER::TIGER() : FiltroOruga(ConfigTiger()) {}
TANKE97::TANKE97() : FiltroOruga(ConfigTanke97()) {}
T18::T18() : FiltroOruga(ConfigT18()) {}
ANFIBIO::ANFIBIO() : FiltroOruga(ConfigAnfibio()) {}
GEControlJuntas* PANZER3::CreaControl() const { return new (std::nothrow) GEControlJuntasPANZER3; }
GEControlJuntas* TIGER::CreaControl() const { return new (std::nothrow) GEControlJuntasTIGER; }
GEControlJuntas* TANKE97::CreaControl() const { return new (std::nothrow) GEControlJuntasTANKE97; }
GEControlJuntas* T18::CreaControl() const { return new (std::nothrow) GEControlJuntasT18; }
GEControlJuntas* ANFIBIO::CreaControl() const { return new (std::nothrow) GEControlJuntasANFIBIO; }

void FiltroOruga::CopiaNodos() {
    GEControlJuntasOruga* c = GetOruga();
    c->huesoRaiz = nodos[R_DUMMY];
    c->huesoCasco = nodos[R_CUERPO];
    // A bit number below 0 means the model lacks that part, and the controller's field keeps its
    // own starting value.
    if (config.bitTorreta >= 0) c->huesoTorreta = nodos[R_TORRETA];
    // The gun that elevates is the mount, or the barrel where there is no mount.
    if (config.bitElevacion >= 0) c->huesoMontaje = nodos[config.bitRetroceso >= 0 ? R_BASE : R_CANON];
    if (config.bitRetroceso >= 0) c->huesoCanon = nodos[R_CANON];
    c->huesoEscotilla[0] = nodos[R_ESCOTILLA];
    // With one hatch the second is given as missing, whatever the role's entry holds.
    c->huesoEscotilla[1] = config.escotillas > 1 ? nodos[R_ESCOTILLA + 1] : -1;
    // Reordered from the roles' left, right, left, right to the controller's left 01, left 02,
    // right 01, right 02.
    const int32_t motriz[4] = {nodos[R_MOTRIZ], nodos[R_MOTRIZ + 2], nodos[R_MOTRIZ + 1], nodos[R_MOTRIZ + 3]};
    // This k is the loop counter and hides the radian factor of the same name.
    for (int k = 0; k < 4; k++) c->huesoMotriz[k] = motriz[k];
    // The controller has six roller slots a side, left in 0 to 5 and right in 6 to 11. A model
    // with four wheels fills 0 to 3 and 6 to 9 and marks the rest as missing.
    for (int i = 0; i < 6; i++) {
        c->huesoRodillo[i] = i < config.ruedas ? nodos[R_IZQ + i] : -1;
        c->huesoRodillo[6 + i] = i < config.ruedas ? nodos[R_DER + i] : -1;
    }
    // The materials have no bit, are not in the save block and are not reset by LimpiaValores, so
    // this is where a new controller gets them back.
    c->materialOruga[0] = materiales[0];
    c->materialOruga[1] = materiales[1];
}

void FiltroOruga::LimpiaValores() {
    cabeceo = balanceo = altura = elevacion = torreta = retroceso = apertura = 0.0f;
    recorrido[0] = recorrido[1] = 0.0f;
    for (int l = 0; l < 2; l++)
        for (int i = 0; i < 6; i++) alturas[l][i] = 0.0f, puestas[l][i] = 0;
    dummy[0] = dummy[1] = dummy[2] = 0.0f;
}

void FiltroOruga::SetArticulacion4(float a, float b) {
    cabeceo = a, balanceo = b;
    if (GEControlJuntasOruga* c = GetOruga()) c->cascoH1 = a * k, c->cascoH2 = b * k;
    flags |= BIT_ACTITUD;
}

void FiltroOruga::SetArticulacion5(float h) {
    altura = h;
    if (GEControlJuntasOruga* c = GetOruga()) c->alturaCasco = h;
    flags |= BIT_ALTURA;
}

void FiltroOruga::SetArticulacion34(float r) {
    recorrido[0] = r;
    // Index 0 is the left track and 1 the right one, here and in the wheel heights.
    if (GEControlJuntasOruga* c = GetOruga()) c->recorrido[0] = r;
    flags |= BIT_IZQ;
}

void FiltroOruga::SetArticulacion35(float r) {
    recorrido[1] = r;
    if (GEControlJuntasOruga* c = GetOruga()) c->recorrido[1] = r;
    flags |= BIT_DER;
}

void FiltroOruga::SetArticulacion36(float v) {
    // A model without this part ignores the call: no value, no bit.
    if (config.bitElevacion < 0) return;
    elevacion = v;
    if (GEControlJuntasOruga* c = GetOruga()) c->elevacion = v;
    // These bit positions differ between models, so they come from the table and not from a shared
    // constant.
    PonBit(config.bitElevacion);
}

void FiltroOruga::SetArticulacion37(float v) {
    if (config.bitTorreta < 0) return;
    torreta = v;
    if (GEControlJuntasOruga* c = GetOruga()) c->anguloTorreta = v;
    PonBit(config.bitTorreta);
}

void FiltroOruga::SetArticulacion38(float v) {
    if (config.bitRetroceso < 0) return;
    retroceso = v;
    if (GEControlJuntasOruga* c = GetOruga()) c->retroceso = v;
    PonBit(config.bitRetroceso);
}

void FiltroOruga::SetArticulacion39(float v) {
    apertura = v;
    if (GEControlJuntasOruga* c = GetOruga()) c->apertura = v;
    // No test for a missing part, as the five tables all name at least one hatch.
    PonBit(config.bitEscotilla);
}

int32_t FiltroOruga::SetRueda(int lado, float indice, float h) {
    // Refuses negatives, NaN and indices past the model's own wheel count, so 4 and 5 do nothing
    // on a model with four wheels a side.
    if (!(indice >= 0.0f && indice < float(config.ruedas))) return 0;
    const int32_t i = int32_t(indice);
    alturas[lado][i] = h;
    puestas[lado][i] = 1;
    // The slot step is 6 whatever the wheel count, matching CopiaNodos: right side, wheel 2 is 1 *
    // 6 + 2 = 8.
    if (GEControlJuntasOruga* c = GetOruga()) c->alturaRodillo[lado * 6 + i] = h;
    return 0;
}

int32_t FiltroOruga::SetArticulacion42(float indice, float h) { return SetRueda(0, indice, h); }
int32_t FiltroOruga::SetArticulacion43(float indice, float h) { return SetRueda(1, indice, h); }

void FiltroOruga::SetArticulacion45(float a, float b, float c3) {
    dummy[0] = a, dummy[1] = b, dummy[2] = c3;
    // The three values go in unscaled, and a single bit covers them together.
    if (GEControlJuntasOruga* c = GetOruga()) c->anguloA = a, c->anguloB = b, c->valorC = c3;
    PonBit(config.bitDummy);
}

void FiltroOruga::SetArticulacion46(float m) {
    // The material number comes as a float. The range test comes before the cast, since converting
    // a value that int32_t cannot hold is undefined; NaN, anything below -1 and anything too large
    // become -1.
    materiales[0] = int32_t(m >= -1.0f && m < 2147483520.0f ? m : -1.0f);
    if (GEControlJuntasOruga* c = GetOruga()) c->materialOruga[0] = materiales[0];
}

void FiltroOruga::SetArticulacion47(float m) {
    materiales[1] = int32_t(m >= -1.0f && m < 2147483520.0f ? m : -1.0f);
    if (GEControlJuntasOruga* c = GetOruga()) c->materialOruga[1] = materiales[1];
}

// The length depends on the model's table: parts it lacks are left out, and heights and marks are
// written for its real wheel count, 8 of each at four a side and 12 at six. A save can therefore
// be read back only by a binder with the same table.
void FiltroOruga::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, flags);
    for (float* v : {&cabeceo, &balanceo, &altura, &recorrido[0], &recorrido[1]}) s->SerializaFloat(grabar, *v);
    if (config.bitElevacion >= 0) s->SerializaFloat(grabar, elevacion);
    if (config.bitTorreta >= 0) s->SerializaFloat(grabar, torreta);
    if (config.bitRetroceso >= 0) s->SerializaFloat(grabar, retroceso);
    s->SerializaFloat(grabar, apertura);
    for (int l = 0; l < 2; l++)
        for (int i = 0; i < config.ruedas; i++) s->SerializaFloat(grabar, alturas[l][i]);
    for (int l = 0; l < 2; l++)
        for (int i = 0; i < config.ruedas; i++) {
            s->SerializaUint8(grabar, puestas[l][i]);
            // Brought back to 0 or 1, whatever non-zero byte the save held.
            if (!grabar) puestas[l][i] = puestas[l][i] ? 1 : 0;
        }
    for (float& v : dummy) s->SerializaFloat(grabar, v);
    // Nodes are saved in the table's own role order, which is not the look-up order.
    for (int32_t i = 0; i < config.numGrabados; i++) SerializaNodo(grabar, nodos[config.rolesGrabados[i]], s);
}

void FiltroOruga::Reaplica() {
    GEControlJuntasOruga* c = GetOruga();
    // Pitch and roll are the only values here kept as binary angles; the others go in as stored.
    if (flags & BIT_ACTITUD) c->cascoH1 = cabeceo * k, c->cascoH2 = balanceo * k;
    if (flags & BIT_ALTURA) c->alturaCasco = altura;
    if (flags & BIT_IZQ) c->recorrido[0] = recorrido[0];
    if (flags & BIT_DER) c->recorrido[1] = recorrido[1];
    // From here on the bit numbers are the model's own, as set through PonBit.
    if (Tiene(config.bitElevacion)) c->elevacion = elevacion;
    if (Tiene(config.bitTorreta)) c->anguloTorreta = torreta;
    if (Tiene(config.bitRetroceso)) c->retroceso = retroceso;
    if (Tiene(config.bitEscotilla)) c->apertura = apertura;
    if (Tiene(config.bitDummy)) c->anguloA = dummy[0], c->anguloB = dummy[1], c->valorC = dummy[2];
    // Wheel heights go by their puestas marks instead of flags, with the slots of SetRueda.
    for (int l = 0; l < 2; l++)
        for (int i = 0; i < config.ruedas; i++)
            if (puestas[l][i]) c->alturaRodillo[l * 6 + i] = alturas[l][i];
}
