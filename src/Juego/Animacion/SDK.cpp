// The armoured car's binder: what each setter writes into its controller, and its save block.
#include "Juego/Animacion/SDK.h"

#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// Each setter keeps its value in the caller's units and marks it as set, then writes it to the
// joint controller if there is one, turning the angles of the body, steering and wheel spin into
// radians. The marks are bits in flags, or one byte per wheel in puestas for the wheel heights.
// Because value and mark are kept even without a controller, Reaplica can later push everything
// that was set into one. SerializaBloque saves the same values, marks and node indices, so a
// loaded object can be reapplied the same way.
constexpr float kRadSDK = FiltroModelo3d::kBinarioARadianes;

// Look-up order: body, turret, the wheels a pair at a time (right, left), the hatches, the body
// again as a spare.
const char* const kNombresSDK[] = {
    "SDK",
    "torreta",
    "rueda_dch01",
    "rueda_izq01",
    "rueda_dch02",
    "rueda_izq02",
    "rueda_dch03",
    "rueda_izq03",
    "rueda_dch04",
    "rueda_izq04",
    "escotilla_torreta",
    "escotilla_trasera_izq",
    "escotilla_trasera_dch",
    "SDK",
};
constexpr int32_t kNumNombresSDK = int32_t(sizeof kNombresSDK / sizeof kNombresSDK[0]);

} // namespace

// The downcast holds because CreaControl builds exactly this type; with no controller the result
// is null, which the setters test for.
GEControlJuntasSDK* SDK::GetSDK() const { return static_cast<GEControlJuntasSDK*>(control.get()); }
GEControlJuntas* SDK::CreaControl() const { return new (std::nothrow) GEControlJuntasSDK; }

const char* const* SDK::GetNombresNodos(int32_t& n) const {
    n = kNumNombresSDK;
    return kNombresSDK;
}

// Maps a position in kNombresSDK to the field that holds its node, so the two orders must change
// together. Wheels alternate right and left from 2: position 5 gives (5 - 2) % 2 = 1, so left, and
// (5 - 2) / 2 = 1, the second pair, matching "rueda_izq02".
int32_t& SDK::Nodo(int32_t i) {
    if (i == 0) return nodoCuerpo;
    if (i == 1) return nodoTorreta;
    if (i < 2 + 2 * kRuedas) return nodoRueda[(i - 2) % 2 == 0 ? DER : IZQ][(i - 2) / 2];
    if (i == 10) return nodoEscotilla;
    if (i == 11 || i == 12) return nodoTrasera[i - 11];
    return nodoSobrante;
}

// Requires an existing controller, as the pointer is not tested here.
void SDK::CopiaNodos() {
    GEControlJuntasSDK* c = GetSDK();
    c->huesoCuerpo = nodoCuerpo;
    c->huesoTorreta = nodoTorreta;
    c->huesoEscotillaTorreta = nodoEscotilla;
    c->huesoTrasera[0] = nodoTrasera[0];
    c->huesoTrasera[1] = nodoTrasera[1];
    c->huesoSinUso = nodoSobrante;
    // The controller keeps the wheels in one flat array, a whole side after the other; SetRueda
    // and Reaplica use the same index.
    for (int l = 0; l < 2; l++)
        for (int i = 0; i < kRuedas; i++) c->huesoRueda[l * kRuedas + i] = nodoRueda[l][i];
}

// Clears the per-wheel marks along with the values, but leaves flags as it is.
void SDK::LimpiaValores() {
    cabeceo = balanceo = direccion = direccion2 = giro = altura = torreta = escotilla = traseras = 0.0f;
    for (int l = 0; l < 2; l++)
        for (int i = 0; i < kRuedas; i++) alturas[l][i] = 0.0f, puestas[l][i] = 0;
}

void SDK::SetArticulacion4(float a, float b) {
    cabeceo = a, balanceo = b;
    if (GEControlJuntasSDK* c = GetSDK()) c->anguloA = a * kRadSDK, c->anguloB = b * kRadSDK;
    flags |= BIT_ACTITUD;
}

void SDK::SetArticulacion5(float h) {
    altura = h;
    if (GEControlJuntasSDK* c = GetSDK()) c->alturaCuerpo = h;
    flags |= BIT_ALTURA;
}

void SDK::SetArticulacion29(float a) {
    direccion = a;
    if (GEControlJuntasSDK* c = GetSDK()) c->direccion1 = a * kRadSDK;
    flags |= BIT_DIRECCION;
}

void SDK::SetArticulacion30(float a) {
    direccion2 = a;
    if (GEControlJuntasSDK* c = GetSDK()) c->direccion2 = a * kRadSDK;
    flags |= BIT_DIRECCION2;
}

int32_t SDK::SetArticulacion32(float a) {
    giro = a;
    if (GEControlJuntasSDK* c = GetSDK())
        for (float& g : c->giroRueda) g = a * kRadSDK;
    flags |= BIT_GIRO;
    return 0;
}

// The turret angle is passed on unscaled, unlike the other angles, and Reaplica does the same.
void SDK::SetArticulacion37(float a) {
    torreta = a;
    if (GEControlJuntasSDK* c = GetSDK()) c->anguloTorreta = a;
    flags |= BIT_TORRETA;
}

void SDK::SetArticulacion40(float v) {
    escotilla = v;
    if (GEControlJuntasSDK* c = GetSDK()) c->aperturaTorreta = v;
    flags |= BIT_ESCOTILLA;
}

void SDK::SetArticulacion41(float v) {
    traseras = v;
    if (GEControlJuntasSDK* c = GetSDK()) c->aperturaTrasera = v;
    flags |= BIT_TRASERAS;
}

int32_t SDK::SetRueda(int lado, float indice, float h) {
    // Written as a negated range test so that NaN is refused too; a fraction is then cut, so 2.7
    // means wheel 2.
    if (!(indice >= 0.0f && indice < float(kRuedas))) return 0;
    const int32_t i = int32_t(indice);
    alturas[lado][i] = h;
    puestas[lado][i] = 1;
    if (GEControlJuntasSDK* c = GetSDK()) c->alturaRueda[lado * kRuedas + i] = h;
    return 0;
}

int32_t SDK::SetArticulacion42(float indice, float h) { return SetRueda(IZQ, indice, h); }
int32_t SDK::SetArticulacion43(float indice, float h) { return SetRueda(DER, indice, h); }

// The same calls write and read, so their order is the layout of the block.
void SDK::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, flags);
    for (float* v : {&cabeceo, &balanceo, &direccion, &direccion2, &giro, &altura, &torreta, &escotilla, &traseras})
        s->SerializaFloat(grabar, *v);
    for (int l = 0; l < 2; l++)
        for (float& v : alturas[l]) s->SerializaFloat(grabar, v);
    for (int l = 0; l < 2; l++)
        for (uint8_t& b : puestas[l]) {
            s->SerializaUint8(grabar, b);
            // Any nonzero byte loaded becomes 1, the value SetRueda stores.
            if (!grabar) b = b ? 1 : 0;
        }
    // Nodes: body, turret, right wheels, left wheels, turret hatch, rear hatches, spare.
    SerializaNodo(grabar, nodoCuerpo, s);
    SerializaNodo(grabar, nodoTorreta, s);
    for (int32_t& n : nodoRueda[DER]) SerializaNodo(grabar, n, s);
    for (int32_t& n : nodoRueda[IZQ]) SerializaNodo(grabar, n, s);
    SerializaNodo(grabar, nodoEscotilla, s);
    SerializaNodo(grabar, nodoTrasera[0], s);
    SerializaNodo(grabar, nodoTrasera[1], s);
    SerializaNodo(grabar, nodoSobrante, s);
}

// Requires a controller. Values never marked are skipped, so the controller keeps its own for
// those.
void SDK::Reaplica() {
    GEControlJuntasSDK* c = GetSDK();
    if (flags & BIT_ACTITUD) c->anguloA = cabeceo * kRadSDK, c->anguloB = balanceo * kRadSDK;
    if (flags & BIT_ALTURA) c->alturaCuerpo = altura;
    if (flags & BIT_GIRO)
        for (float& g : c->giroRueda) g = giro * kRadSDK;
    if (flags & BIT_DIRECCION) c->direccion1 = direccion * kRadSDK;
    if (flags & BIT_DIRECCION2) c->direccion2 = direccion2 * kRadSDK;
    if (flags & BIT_TORRETA) c->anguloTorreta = torreta;
    if (flags & BIT_ESCOTILLA) c->aperturaTorreta = escotilla;
    if (flags & BIT_TRASERAS) c->aperturaTrasera = traseras;
    for (int l = 0; l < 2; l++)
        for (int i = 0; i < kRuedas; i++)
            if (puestas[l][i]) c->alturaRueda[l * kRuedas + i] = alturas[l][i];
}
