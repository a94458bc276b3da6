// The joint controllers' rules.
#include "EngineGrafico/Animacion/GEControlJuntas.h"

#include "EngineGrafico/GEEsqueleto_Objetos3d.h"

#include <cmath>
#include <cstring>

namespace {

// Turns a controller's plain fields (angles, heights, openings) into the local and world transform
// of one bone at a time. Controla tells whether the current values move a bone; CalculaHueso finds
// the bone's role by its index, writes the local rotation or offset, and ends in ComponeHueso,
// which chains the result onto the parent. Parents must therefore be computed before their
// children. Vehicles mostly replace the local rotation, the bending animals multiply onto the one
// they are given, and the soldier clamps its joint angles first and may follow an external
// reference.
constexpr float kPi = 3.14159265f;
constexpr float kFactorMotriz = 0.08027565f;

// A negative index means the model lacks that bone. It is tested before the cast, since -1 would
// otherwise turn into 0xFFFFFFFF and could match a bone number.
bool Es(int32_t indice, uint32_t hueso) { return indice >= 0 && uint32_t(indice) == hueso; }

// The index of hueso in a list, or -1.
template <size_t N> int32_t Busca(const int32_t (&lista)[N], uint32_t hueso, size_t n = N) {
    // n lets a caller search only the front of a list, as a four-wheeled vehicle does with its six
    // wheel slots.
    for (size_t i = 0; i < n; i++)
        if (Es(lista[i], hueso)) return int32_t(i);
    return -1;
}

// Pivot yaw: the rest position turned by -Y about the pivot moves the offset; R gains qZ(Y).
void GiroPivote(TransformNodo& s, const GEHueso& h, const float c[3], float y, Quaternion& r) {
    float sn, cs;
    GetSinCosRad(-y, sn, cs);
    float dx = h.x - c[0], dy = h.y - c[1];
    float px = dx * cs - dy * sn + c[0];
    float py = dy * cs + dx * sn + c[1];
    // Only the change from the rest position is stored, because ComponeHueso adds h again. With
    // the pivot at the origin, h at (1, 0) and y a quarter turn, the point moves to (0, -1) and
    // the offset is (-1, -1).
    s.traslacion[0] = px - h.x;
    s.traslacion[1] = py - h.y;
    r = Por(r, QZ(y));
}

// A rotation meant in model space, whatever the parent does.
void Absoluta(TransformNodo& s, const TransformNodo* padre, const Quaternion& r) {
    // ComponeHueso multiplies the parent's world rotation back in on the right, which cancels the
    // conjugate and leaves r as the bone's world rotation.
    s.local = padre ? Por(r, Conjugado(padre->mundo)) : r;
}

} // namespace

Quaternion QX(float a) { return QuaternionEje(1.0f, 0.0f, 0.0f, a); }
Quaternion QY(float a) { return QuaternionEje(0.0f, 1.0f, 0.0f, a); }
Quaternion QZ(float a) { return QuaternionEje(0.0f, 0.0f, 1.0f, a); }
// Order matters: ComponeHueso puts the child's rotation on the left and the parent's on the right,
// so in a chain of Por calls the right factor is the outer one.
Quaternion Por(const Quaternion& a, const Quaternion& b) {
    Quaternion r;
    ProductoQuaternion(r, a, b);
    return r;
}

void GEControlJuntas::ComponeHueso(TransformNodo& s, const TransformNodo* padre, const GEHueso* hp,
                                   const GEHueso& h) const {
    if (padre && hp) {
        s.mundo = Por(s.local, padre->mundo);
        QuaternionAMatriz(s.matriz, s.mundo);
        // Rest positions are in model space, so their difference is the bone's place relative to
        // its parent, still to be turned by the parent's matrix. With the parent resting at x = 2,
        // the bone at 5 and an offset of 1, t[0] is 4.
        const float t[3] = {s.traslacion[0] + h.x - hp->x, s.traslacion[1] + h.y - hp->y,
                            s.traslacion[2] + h.z - hp->z};
        for (int r = 0; r < 3; r++)
            s.posicion[r] = padre->posicion[r] + t[0] * padre->matriz[r * 3] + t[1] * padre->matriz[r * 3 + 1] +
                            t[2] * padre->matriz[r * 3 + 2];
        return;
    }
    // Only root bones get here. Leaving early keeps world values the caller has already written,
    // which the soldier's reference branch relies on.
    if (!activo) return;
    s.mundo = s.local;
    QuaternionAMatriz(s.matriz, s.mundo);
    s.posicion[0] = s.traslacion[0] + h.x;
    s.posicion[1] = s.traslacion[1] + h.y;
    s.posicion[2] = s.traslacion[2] + h.z;
}

uint8_t GEControlJuntas::CalculaHueso(uint32_t, TransformNodo& s, const TransformNodo* padre, const GEHueso* hp,
                                      const GEHueso& h) {
    ComponeHueso(s, padre, hp, h);
    return 1;
}

// Wheeled vehicles.

int32_t GEControlJuntasRuedas::Rueda(uint32_t hueso) const { return Busca(huesoRueda, hueso, numRuedas); }

bool GEControlJuntasRuedas::Controla(uint32_t hueso) const {
    if (Es(huesoCuerpo, hueso)) return anguloA != 0.0f || anguloB != 0.0f || alturaCuerpo != 0.0f || guinada != 0.0f;
    int32_t r = Rueda(hueso);
    if (r < 0) return false;
    // Steering counts only for the wheels that steer, so turning the front of a vehicle does not
    // claim the others.
    return Giro(r) != 0.0f || alturaRueda[r] != 0.0f || guinada != 0.0f || (Dirige(r) && direccion != 0.0f);
}

uint8_t GEControlJuntasRuedas::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                            const GEHueso* hp, const GEHueso& h) {
    Quaternion r;
    float altura = 0.0f;
    if (Es(huesoCuerpo, hueso)) {
        r = Por(QY(anguloA), QX(anguloB));
        altura = alturaCuerpo;
    } else {
        int32_t i = Rueda(hueso);
        // A bone that is neither body nor wheel is left untouched, and the 0 says so; the tracked
        // vehicles instead compose such a bone and return 1.
        if (i < 0) return 0;
        r = QY(-Giro(i));
        // The spin stays on the left, inside the steering, so the axle turns with the steered
        // wheel.
        if (Dirige(i)) r = Por(r, QZ(-direccion));
        altura = alturaRueda[i];
    }
    // Has to come before Absoluta, because it changes r as well as the horizontal offset. The
    // height set next is a separate component and is not disturbed.
    if (pivote && guinada != 0.0f) GiroPivote(s, h, puntoPivote, guinada, r);
    s.traslacion[2] = altura;
    Absoluta(s, padre, r);
    ComponeHueso(s, padre, hp, h);
    return 1;
}

// Tracked vehicles.

bool GEControlJuntasOruga::Controla(uint32_t hueso) const {
    if (Es(huesoRaiz, hueso)) return anguloA != 0.0f || anguloB != 0.0f || valorC != 0.0f;
    if (Es(huesoCasco, hueso)) return cascoH1 != 0.0f || cascoH2 != 0.0f || alturaCasco != 0.0f;
    if (Es(huesoTorreta, hueso)) return anguloTorreta != 0.0f;
    if (Es(huesoMontaje, hueso)) return elevacion != 0.0f;
    if (Es(huesoCanon, hueso)) return retroceso != 0.0f;
    if (Busca(huesoEscotilla, hueso) >= 0) return apertura != 0.0f;
    int32_t m = Busca(huesoMotriz, hueso);
    // The list holds two left sprockets and then two right ones, so m / 2 picks the side: bone 20
    // is at index 2 and reads recorrido[1].
    if (m >= 0) return recorrido[m / 2] != 0.0f;
    int32_t r = Busca(huesoRodillo, hueso);
    if (r >= 0) return alturaRodillo[r] != 0.0f;
    return false;
}

// The first role that matches wins, and a bone with no role is composed from the values already in
// s. Rotations here are relative to the parent, so the gun mount inherits the turret's turn and
// the turret the hull's tilt wherever the skeleton links them that way.
uint8_t GEControlJuntasOruga::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                           const GEHueso* hp, const GEHueso& h) {
    int32_t k = -1;
    if (Es(huesoRaiz, hueso)) {
        // The second angle is applied twice, as the vehicles were made for.
        s.local = Por(Por(QX(anguloA), QY(anguloB)), QY(anguloB));
    } else if (Es(huesoCasco, hueso)) {
        s.local = Por(QY(cascoH1), QX(cascoH2));
        s.traslacion[2] = alturaCasco;
    } else if (Es(huesoTorreta, hueso)) {
        s.local = QZ(-anguloTorreta);
    } else if (Es(huesoMontaje, hueso)) {
        s.local = QY(elevacion);
    } else if (Es(huesoCanon, hueso)) {
        // Recoil is a slide along x; the local rotation stays as it came in.
        s.traslacion[0] = retroceso;
    } else if ((k = Busca(huesoEscotilla, hueso)) >= 0) {
        // apertura is a fraction of half a turn: 0.5 gives a quarter turn. A pair opens to
        // opposite sides, while a single hatch, found at index 0, takes the positive direction of
        // the right one.
        s.local = QX(unica || k == 1 ? kPi * apertura : -kPi * apertura);
    } else if ((k = Busca(huesoMotriz, hueso)) >= 0) {
        // The factor converts track travel to radians, so a recorrido of 10 turns the sprocket by
        // about -0.80.
        s.local = QY(-recorrido[k / 2] * kFactorMotriz);
    } else if ((k = Busca(huesoRodillo, hueso)) >= 0) {
        s.local = Quaternion{};
        s.traslacion[2] = alturaRodillo[k];
    }
    ComponeHueso(s, padre, hp, h);
    return 1;
}

bool GEControlJuntasOruga::DesplazaMaterial(int32_t material) const {
    return desplaza && material >= 0 && Busca(materialOruga, uint32_t(material)) >= 0;
}

void GEControlJuntasOruga::GetDesplazamiento(int32_t material, float& u, float& v) const {
    int32_t lado = material >= 0 ? Busca(materialOruga, uint32_t(material)) : -1;
    // For a material that is not a track, u and v keep the caller's values.
    if (lado < 0) return;
    u = 0.0f;
    // Each side scrolls by its own travel: with a factor of 0.043, one unit of recorrido gives a v
    // of about 176.1.
    v = recorrido[lado] * factorDesplazamiento * 4096.0f;
}

// The eight-wheeled armoured car.

bool GEControlJuntasSDK::Controla(uint32_t hueso) const {
    if (Es(huesoCuerpo, hueso)) return anguloA != 0.0f || anguloB != 0.0f || alturaCuerpo != 0.0f;
    if (Es(huesoTorreta, hueso)) return anguloTorreta != 0.0f;
    if (Es(huesoEscotillaTorreta, hueso)) return aperturaTorreta != 0.0f;
    if (Busca(huesoTrasera, hueso) >= 0) return aperturaTrasera != 0.0f;
    int32_t r = Busca(huesoRueda, hueso);
    return r >= 0 && (alturaRueda[r] != 0.0f || Direccion(uint32_t(r)) != 0.0f);
}

uint8_t GEControlJuntasSDK::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                         const GEHueso* hp, const GEHueso& h) {
    int32_t k = -1;
    if (Es(huesoCuerpo, hueso)) {
        s.local = Por(QY(anguloA), QX(anguloB));
        s.traslacion[2] = alturaCuerpo;
    } else if (Es(huesoTorreta, hueso)) {
        s.local = QZ(-anguloTorreta);
    } else if (Es(huesoEscotillaTorreta, hueso)) {
        s.local = QY(-kPi * aperturaTorreta);
    } else if ((k = Busca(huesoTrasera, hueso)) >= 0) {
        // The two rear doors swing in opposite senses, and an apertura of 1 is half a turn, as for
        // the turret hatch.
        s.local = QX(k == 0 ? kPi * aperturaTrasera : -kPi * aperturaTrasera);
    } else if ((k = Busca(huesoRueda, hueso)) >= 0) {
        // Direccion looks at the wheel's place within its group of four: 0, 1, 4 and 5 take
        // direccion1, the rest direccion2. Wheel 6 has 6 & 3 = 2 and so uses direccion2.
        s.local = Por(QY(-giroRueda[k]), QZ(-Direccion(uint32_t(k))));
        s.traslacion[2] = alturaRueda[k];
    }
    ComponeHueso(s, padre, hp, h);
    return 1;
}

// Patrol boat.

bool GEControlJuntasPATRULLERA::Controla(uint32_t hueso) const {
    if (Es(huesoCasco, hueso)) return anguloA != 0.0f || anguloB != 0.0f || altura != 0.0f;
    return Es(huesoTorreta, hueso) && anguloTorreta != 0.0f;
}

uint8_t GEControlJuntasPATRULLERA::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                                const GEHueso* hp, const GEHueso& h) {
    if (Es(huesoCasco, hueso)) {
        s.local = Por(QY(anguloA), QX(anguloB));
        s.traslacion[2] = altura;
    } else if (Es(huesoTorreta, hueso)) {
        // Replaces the rotation relative to the parent, so the hull's pitch and roll reach the
        // turret through ComponeHueso when the hull is its parent.
        s.local = QZ(-anguloTorreta);
    }
    ComponeHueso(s, padre, hp, h);
    return 1;
}

bool GEControlJuntasCuerpo::Controla(uint32_t hueso) const {
    return Es(huesoCuerpo, hueso) && (anguloA != 0.0f || anguloB != 0.0f || altura != 0.0f);
}

uint8_t GEControlJuntasCuerpo::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                            const GEHueso* hp, const GEHueso& h) {
    // Any other bone is composed with the local values it arrives with.
    if (Es(huesoCuerpo, hueso)) {
        s.local = Por(QY(anguloA), QX(anguloB));
        s.traslacion[2] = altura;
    }
    ComponeHueso(s, padre, hp, h);
    return 1;
}

// Animals.

bool GEControlJuntasTIBURON::Controla(uint32_t hueso) const {
    int32_t k = Busca(huesos, hueso);
    if (k < 0) return false;
    // b has no entry for the first bone, hence the k > 0 test before reading b[k - 1]; bone 2 of
    // the list uses a[2] and b[1].
    return a[k] != 0.0f || (k > 0 && b[k - 1] != 0.0f);
}

uint8_t GEControlJuntasTIBURON::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                             const GEHueso* hp, const GEHueso& h) {
    // The bend is multiplied onto s.local, so s must arrive with a fresh local rotation each time;
    // a second call on the same s would bend the bone twice.
    int32_t k = Busca(huesos, hueso);
    if (k == 0)
        s.local = Por(s.local, QY(a[0]));
    else if (k > 0)
        s.local = Por(s.local, Por(QZ(a[k]), QY(b[k - 1])));
    ComponeHueso(s, padre, hp, h);
    return 1;
}

int32_t GEControlJuntasCuadrupedo::Angulo(uint32_t hueso) const {
    // Bones: centre, tail 1-4, chest, neck; angles: centre, chest, neck, tail 1-4.
    static constexpr int32_t kAngulo[7] = {0, 3, 4, 5, 6, 1, 2};
    // The bone list and the angle list are ordered differently. The second tail segment is bone
    // entry 2 and maps to angulos[4]; the chest is entry 5 and maps to angulos[1].
    int32_t k = Busca(huesos, hueso);
    return k < 0 ? -1 : kAngulo[k];
}

bool GEControlJuntasCuadrupedo::Controla(uint32_t hueso) const {
    int32_t a = Angulo(hueso);
    return a >= 0 && angulos[a] != 0.0f;
}

uint8_t GEControlJuntasCuadrupedo::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                                const GEHueso* hp, const GEHueso& h) {
    int32_t a = Angulo(hueso);
    // The centre bends about Y and the other six bones about Z, each on top of the incoming
    // rotation.
    if (a == 0)
        s.local = Por(s.local, QY(angulos[0]));
    else if (a > 0)
        s.local = Por(s.local, QZ(angulos[a]));
    ComponeHueso(s, padre, hp, h);
    return 1;
}

uint8_t GEControlJuntasFOCO::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                          const GEHueso* hp, const GEHueso& h) {
    // Replaces the incoming rotation, unlike the animals' bends, which add to it.
    if (Es(huesoFoco, hueso)) s.local = QY(angulo);
    ComponeHueso(s, padre, hp, h);
    return 1;
}

bool GEControlJuntasASCENSOR::Controla(uint32_t hueso) const {
    return (Es(huesoPuertaDer, hueso) || Es(huesoPuertaIzq, hueso)) && apertura != 0.0f;
}

uint8_t GEControlJuntasASCENSOR::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                              const GEHueso* hp, const GEHueso& h) {
    // apertura is a distance here, not a fraction of a turn: at 0.5 one door slides to y = 0.5 and
    // the other to -0.5, with their rotations untouched.
    if (Es(huesoPuertaDer, hueso))
        s.traslacion[1] = apertura;
    else if (Es(huesoPuertaIzq, hueso))
        s.traslacion[1] = -apertura;
    ComponeHueso(s, padre, hp, h);
    return 1;
}

// The soldier.

namespace {

// Bone index to joint, shared by every soldier.
struct TablaJuntasSoldado {
    int8_t junta[GEControlJuntasSOLDADO::kHuesos];
    TablaJuntasSoldado() {
        for (int8_t& j : junta) j = -1;
        // The position in this list is the joint number, so bone 11 owns juntas[5]. Bones left out
        // keep the -1 set above.
        const uint32_t huesos[8] = {0, 1, 3, 5, 7, 11, 14, 17};
        for (int8_t i = 0; i < 8; i++) junta[huesos[i]] = i;
    }
};

int32_t JuntaDe(uint32_t hueso) {
    // Built once, on the first call, and only read after that. The constructor makes that call, so
    // the table exists before any soldier is posed.
    static const TablaJuntasSoldado tabla;
    return hueso < GEControlJuntasSOLDADO::kHuesos ? tabla.junta[hueso] : -1;
}

float Limita(float v, float minimo, float maximo) { return v < minimo ? minimo : (v > maximo ? maximo : v); }

} // namespace

GEControlJuntasSOLDADO::GEControlJuntasSOLDADO() { JuntaDe(0); }

JuntaSoldado* GEControlJuntasSOLDADO::GetJunta(uint32_t hueso) {
    int32_t j = JuntaDe(hueso);
    return j < 0 ? nullptr : &juntas[j];
}

// The dereferences rely on bones 0, 1, 3, 5 and 11 being in the joint table; dropping one there
// would make GetJunta return null here. Flags are added with |=, so bits set earlier survive a
// call.
void GEControlJuntasSOLDADO::Init() {
    indices[0] = 0;
    indices[1] = 5;
    indices[2] = 11;
    // Three quarters of pi, that is 135 degrees to either side.
    constexpr float k34 = 2.3561945f, kDosPi = JuntaSoldado::kDosPi;
    JuntaSoldado& j0 = *GetJunta(0);
    j0.maxY = k34;
    j0.minY = -k34;
    j0.flags |= JuntaSoldado::LIMITE_Y | JuntaSoldado::GUIA_Y;
    for (uint32_t b : {1u, 3u}) {
        JuntaSoldado& j = *GetJunta(b);
        j.maxX = j.maxY = j.maxZ = kDosPi;
        j.minX = j.minY = j.minZ = -kDosPi;
        j.flags |= JuntaSoldado::LIMITE_X | JuntaSoldado::LIMITE_Y | JuntaSoldado::LIMITE_Z;
    }
    JuntaSoldado& j5 = *GetJunta(5);
    j5.maxZ = k34;
    j5.minZ = -k34;
    j5.flags |= JuntaSoldado::LIMITE_Z | JuntaSoldado::GUIA_Z;
    JuntaSoldado& j11 = *GetJunta(11);
    j11.maxY = kPi;
    j11.minY = -kPi;
    // Uneven range: 160 degrees one way and 60 the other.
    j11.maxZ = 2.792527f;
    j11.minZ = -1.0471976f;
    j11.flags |= JuntaSoldado::LIMITE_Y | JuntaSoldado::LIMITE_Z;
}

bool GEControlJuntasSOLDADO::SetLimitesY(uint32_t hueso, float maximo, float minimo) {
    JuntaSoldado* j = GetJunta(hueso);
    if (!j) return false;
    j->maxY = maximo;
    j->minY = minimo;
    // The flag does more than switch on clamping: outside the reference branch, CalculaHueso
    // applies an angle only when its axis carries the limit flag.
    j->flags |= JuntaSoldado::LIMITE_Y;
    return true;
}

bool GEControlJuntasSOLDADO::SetLimitesZ(uint32_t hueso, float maximo, float minimo) {
    JuntaSoldado* j = GetJunta(hueso);
    if (!j) return false;
    j->maxZ = maximo;
    j->minZ = minimo;
    j->flags |= JuntaSoldado::LIMITE_Z;
    return true;
}

void GEControlJuntasSOLDADO::LimitaAngulos(JuntaSoldado& j) {
    float* ang[3] = {&j.x, &j.y, &j.z};
    float* mx[3] = {&j.maxX, &j.maxY, &j.maxZ};
    float* mn[3] = {&j.minX, &j.minY, &j.minZ};
    const uint32_t limite[3] = {JuntaSoldado::LIMITE_X, JuntaSoldado::LIMITE_Y, JuntaSoldado::LIMITE_Z};
    const uint32_t guia[3] = {JuntaSoldado::GUIA_X, JuntaSoldado::GUIA_Y, JuntaSoldado::GUIA_Z};
    for (int g = 0; g < 3; g++) {
        // The first axis in x, y, z order that has both its guide and its limit flag leads; the
        // return below keeps a second guide from acting.
        if (!(j.flags & guia[g]) || !(j.flags & limite[g])) continue;
        *ang[g] = Limita(*ang[g], *mn[g], *mx[g]);
        float d = 0.0f;
        if (*ang[g] >= 0.0f)
            d = *mx[g] != 0.0f ? *ang[g] / *mx[g] : 0.0f;
        else
            d = *mn[g] != 0.0f ? *ang[g] / *mn[g] : 0.0f;
        // The further the guide axis is along its range, the tighter the other limited axes
        // become, down to 70 percent. A guide at 1.0 of a maximum of 2.0 gives d = 0.5 and f =
        // 0.85, so another axis limited to 1.0 stops at 0.85.
        const float f = 1.0f - 0.3f * d;
        for (int o = 0; o < 3; o++)
            if (o != g && (j.flags & limite[o])) *ang[o] = Limita(*ang[o], *mn[o] * f, *mx[o] * f);
        return;
    }
    for (int o = 0; o < 3; o++)
        if (j.flags & limite[o]) *ang[o] = Limita(*ang[o], *mn[o], *mx[o]);
}

bool GEControlJuntasSOLDADO::ClavePose(std::vector<uint8_t>& clave) const {
    if (!activo) return false;
    for (const JuntaSoldado& j : juntas) {
        // Clamping runs on a copy to see whether posing would rewrite the joint. If it would, no
        // key is given, and nothing has been appended to clave yet.
        JuntaSoldado limitada = j;
        LimitaAngulos(limitada);
        const float antes[3] = {j.x, j.y, j.z}, despues[3] = {limitada.x, limitada.y, limitada.z};
        if (std::memcmp(antes, despues, sizeof antes) != 0) return false;
    }
    auto Pon = [&clave](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        clave.insert(clave.end(), b, b + n);
    };
    const GEControlJuntasSOLDADO* yo = this;
    // The controller's own address is part of the key, so two soldiers with equal joints still get
    // different keys.
    Pon(&yo, sizeof yo);
    Pon(&mascara, sizeof mascara);
    Pon(juntas, sizeof juntas);
    Pon(indices, sizeof indices);
    Pon(&referencia, sizeof referencia);
    // The contents go in as well as the pointer, so a reference edited in place changes the key.
    if (referencia) Pon(referencia, sizeof *referencia);
    return true;
}

bool GEControlJuntasSOLDADO::Controla(uint32_t hueso) const {
    int32_t j = JuntaDe(hueso);
    if (j < 0) return false;
    // JuntaDe has already ruled out bones from 20 up, so the shift stays within the 32 bits. A
    // fixed joint is posed even when its mask bit is clear.
    return juntas[j].fija || ((mascara >> hueso) & 1u);
}

uint8_t GEControlJuntasSOLDADO::CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                             const GEHueso* hp, const GEHueso& h) {
    JuntaSoldado* pj = GetJunta(hueso);
    if (!pj) {
        ComponeHueso(s, padre, hp, h);
        return 1;
    }
    JuntaSoldado& j = *pj;
    if (j.fija) {
        s.local = Quaternion{};
        ComponeHueso(s, padre, hp, h);
        return 1;
    }
    // Writes the clamped angles back into the joint, so game code reads the limited values after a
    // pose.
    LimitaAngulos(j);
    if ((j.flags & JuntaSoldado::REFERENCIA) && referencia) {
        // Only x and y go into this rotation; z enters through the pivot turn, and only when
        // giraPivote is set.
        const Quaternion r = Por(QX(j.x), QY(j.y));
        QuaternionAMatriz(s.matriz, r);
        const float w[3] = {s.traslacion[0] + h.x, s.traslacion[1] + h.y, s.traslacion[2] + h.z};
        float b[3] = {referencia->b[0], referencia->b[1], referencia->b[2]};
        const float* a = referencia->a;
        auto Gira = [&](float& x, float& y, float ang) {
            float sn, cs;
            GetSinCosRad(ang, sn, cs);
            float dx = x - j.pivoteX, dy = y - j.pivoteY;
            x = dx * cs - dy * sn + j.pivoteX;
            y = dy * cs + dx * sn + j.pivoteY;
        };
        if (j.giraPivote) Gira(b[0], b[1], j.z);
        // The bone is placed by its distance from point a, turned by r and set down at b, so a
        // bone lying exactly on a lands on b.
        const float d[3] = {w[0] - a[0], w[1] - a[1], w[2] - a[2]};
        for (int f = 0; f < 3; f++)
            s.posicion[f] = b[f] + d[0] * s.matriz[f * 3] + d[1] * s.matriz[f * 3 + 1] + d[2] * s.matriz[f * 3 + 2];
        s.mundo = Por(s.local, r);
        if (j.giraPivote) {
            // Undoes the turn given to b above, so b itself ends where it started and only the arm
            // from b to the bone is turned by -z. Skipping either of the two turns would shift the
            // whole joint.
            Gira(s.posicion[0], s.posicion[1], -j.z);
            s.mundo = Por(s.mundo, QZ(j.z));
        }
        // Makes ComponeHueso keep the world values just computed for a root bone; with activo
        // still set it would rebuild them from s.local.
        activo = 0;
        ComponeHueso(s, padre, hp, h);
        activo = 1;
        return 1;
    }
    const uint32_t f = j.flags;
    Quaternion r;
    if (f & (JuntaSoldado::LIMITE_X | JuntaSoldado::LIMITE_Y | JuntaSoldado::LIMITE_Z)) {
        // Builds Z x (X x Y) from the axes that have a limit flag, leaving out the missing ones:
        // with only Y and Z flagged the result is Z x Y.
        if (f & JuntaSoldado::LIMITE_Y) r = QY(j.y);
        if (f & JuntaSoldado::LIMITE_X) r = (f & JuntaSoldado::LIMITE_Y) ? Por(QX(j.x), r) : QX(j.x);
        if (f & JuntaSoldado::LIMITE_Z)
            r = (f & (JuntaSoldado::LIMITE_X | JuntaSoldado::LIMITE_Y)) ? Por(QZ(j.z), r) : QZ(j.z);
    }
    if (f & JuntaSoldado::MULTIPLICA) r = Por(r, s.local);
    // With MULTIPLICA the joint adds to the incoming rotation and stays relative to the parent.
    // Without it r is meant in model space, so the parent's rotation is cancelled as in Absoluta;
    // a root bone has none to cancel.
    s.local = (!padre || (f & JuntaSoldado::MULTIPLICA)) ? r : Por(r, Conjugado(padre->mundo));
    ComponeHueso(s, padre, hp, h);
    // Set only after composing, so a root bone of a controller that was switched off keeps its
    // world values this time and is composed again on the next call.
    activo = 1;
    return 1;
}
