// The model file reader and the key reduction of full-key tracks.
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"

#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEEsqueleto_Objetos3d.h"
#include "EngineGrafico/GestorMateriales.h"
#include "EngineGrafico/LectorStream.h"
#include "utils/AvisoFichero.h"
#include "utils/GestorFicheros.h"
#include "utils/Opciones.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Loads a model from an "LDMB" stream and boils its keys down to small integers in one shared
// store. The 16-byte head comes first, then materials and geometry through the mesh reader, then
// the tracks, then the animations whose bone tables point at those tracks by index. Packed
// versions append their keys as they are; older ones read full float keys and pass them through
// the two reduction functions. Each load begins by releasing the previous model, and the colour
// transformations held here are shared by all models, so they must be set before a load that needs
// them.
const GETransformacionColor* g_transformaciones[3] = {};

// Truncated toward zero and kept within 16 bits (NaN gives 0).
int16_t AI16(double v) {
    // NaN is the one value that differs from itself. It has to go first, since the clamp below
    // would let it through to an undefined integer conversion.
    if (!(v == v)) return 0;
    v = std::trunc(v);
    // Saturates instead of wrapping: a position of 200.0 times 256 is 51200 and is stored as
    // 32767, about 127.996.
    return int16_t(v < -32768.0 ? -32768.0 : (v > 32767.0 ? 32767.0 : v));
}

// A key time as a frame byte: truncated toward zero, low 8 bits.
uint8_t AFrame(float t) {
    if (!(t == t)) return 0;
    double v = std::trunc(double(t));
    // The clamp keeps the conversion to int64_t defined for huge or infinite times. The mask then
    // wraps: 300.7 becomes 300 and is stored as 44, and -1 becomes 255.
    v = v < -1e9 ? -1e9 : (v > 1e9 ? 1e9 : v);
    return uint8_t(int64_t(v) & 0xFF);
}

// About 1/32767, the inverse of the factor used to store a quaternion component.
constexpr float kARotacion = 0.00003051851f;

// Sends a value through the stored form and back, so the reduction measures its error against what
// the store will hold: 1.3 becomes 332 steps and returns as 1.296875.
float Cuantiza256(float v) { return float(AI16(double(v) * 256.0)) / 256.0f; }
Quaternion CuantizaQ(const Quaternion& q) {
    return {float(AI16(double(q.x) * 32767.0)) * kARotacion, float(AI16(double(q.y) * 32767.0)) * kARotacion,
            float(AI16(double(q.z) * 32767.0)) * kARotacion, float(AI16(double(q.w) * 32767.0)) * kARotacion};
}

// Where j lies between s and e in time: keys at 10, 20 and 15 give 0.5. The times of s and e must
// differ, as their distance is the divisor.
float Fraccion(const ClaveAnimacion& s, const ClaveAnimacion& e, const ClaveAnimacion& j) {
    return (j.tiempo - s.tiempo) / (e.tiempo - s.tiempo);
}

// Walks keys 2 .. K-1 and keeps key i-1 when a key between the last kept one and key i is not
// reproduced; fuera(s, e, j) says so.
template <class F> std::vector<uint32_t> Conservadas(uint32_t k, bool reduce, F fuera) {
    std::vector<uint32_t> r;
    if (k == 0) return r;
    r.push_back(0);
    for (uint32_t i = 2; i < k; i++) {
        uint32_t s = r.back();
        bool guarda = !reduce;
        for (uint32_t j = s + 1; j < i && !guarda; j++) guarda = fuera(s, i, j);
        if (guarda) r.push_back(i - 1);
    }
    // The last key is kept whatever the spans say, so the track holds its full length; the test
    // avoids listing key 0 twice when there is just one.
    if (k > 1) r.push_back(k - 1);
    return r;
}

// Why a model file that opened cannot be used, by the reader's error.
const char* MotivoError(int error, uint32_t tamano) {
    // Tested before the code, because an empty file fails on its head and would otherwise be
    // reported as an unknown version.
    if (tamano == 0) return "empty file";
    switch (error) {
        case GEDatosAnimacion3d::ERR_CABECERA: return "not a model file of a known version";
        case GEDatosAnimacion3d::ERR_CUENTA_MATERIALES: return "material count past the end of the file";
        case GEDatosAnimacion3d::ERR_CUENTA: return "track or animation counts past the end of the file";
        case GEDatosAnimacion3d::ERR_GEOMETRIA: return "geometry cannot be read";
        default: return "materials or keys cannot be read";
    }
}

} // namespace

// Reads the 36 fixed bytes of a key, then steps over the optional block of 12-byte points.
bool ClaveAnimacion::Lee(LectorStream& r) {
    if (!r.LeeFloat(tiempo) || !r.LeeUint32(flags) || !r.LeeFloat(px) || !r.LeeFloat(py) || !r.LeeFloat(pz) ||
        !r.LeeFloat(q.x) || !r.LeeFloat(q.y) || !r.LeeFloat(q.z) || !r.LeeFloat(q.w))
        return false;
    if (flags == 0) flags = 2;
    if (flags & 4) {
        uint32_t extra = 0;
        // Dividing the remaining bytes, rather than multiplying the count first, keeps extra * 12
        // from overflowing.
        if (!r.LeeUint32(extra) || extra > r.Restante() / 12 || !r.VeA(r.Posicion() + extra * 12)) return false;
    }
    return true;
}

// Only reserves room; the arrays stay empty and may grow past it. Growth does no harm to tracks,
// which hold indices and not pointers.
void AlmacenClaves::Crea(uint32_t capacidad) {
    tiemposPos.reserve(capacidad);
    tiemposRot.reserve(capacidad);
    clavesPos.reserve(capacidad);
    clavesRot.reserve(capacidad);
}

void AlmacenClaves::Ajusta() {
    tiemposPos.shrink_to_fit();
    tiemposRot.shrink_to_fit();
    clavesPos.shrink_to_fit();
    clavesRot.shrink_to_fit();
}

// Null covers a table without a model, a bone past the table, a bone marked -1 and an index past
// the model's tracks. The pointer goes into the model's track array and dies with the next Libera
// or load.
const PistaNodo* PistasAnimacion::GetPista(uint32_t hueso) const {
    if (!modelo || hueso >= pistas.size() || pistas[hueso] < 0) return nullptr;
    const std::vector<PistaNodo>& n = modelo->GetNodos();
    return uint32_t(pistas[hueso]) < n.size() ? &n[size_t(pistas[hueso])] : nullptr;
}

// tol is the largest error allowed on an axis, and one axis at or over it is enough to keep a key.
// The ends of the span are quantised while the key under test is not. k must fit 16 bits, which
// LeePistaNodo checks.
void ReduceClavesPosicion(const ClaveAnimacion* c, uint32_t k, float tol, bool reduce, AlmacenClaves& a, PistaNodo& p) {
    std::vector<uint32_t> kept = Conservadas(k, reduce, [&](uint32_t s, uint32_t e, uint32_t j) {
        float t = Fraccion(c[s], c[e], c[j]);
        const float ps[3] = {Cuantiza256(c[s].px), Cuantiza256(c[s].py), Cuantiza256(c[s].pz)};
        const float pe[3] = {Cuantiza256(c[e].px), Cuantiza256(c[e].py), Cuantiza256(c[e].pz)};
        const float pj[3] = {c[j].px, c[j].py, c[j].pz};
        for (int d = 0; d < 3; d++)
            if (std::fabs((1.0f - t) * ps[d] + t * pe[d] - pj[d]) >= tol) return true;
        return false;
    });
    // The start positions must be taken before the keys are appended.
    p.tiemposPos = uint32_t(a.tiemposPos.size());
    p.clavesPos = uint32_t(a.clavesPos.size());
    p.numPos = uint16_t(kept.size());
    for (uint32_t i : kept) {
        a.tiemposPos.push_back(AFrame(c[i].tiempo));
        a.clavesPos.push_back(
            {AI16(double(c[i].px) * 256.0), AI16(double(c[i].py) * 256.0), AI16(double(c[i].pz) * 256.0)});
    }
}

// Here tol works the other way round from positions: it is the least size the largest component of
// the error quaternion must reach. Equal rotations give a w of 1 or -1, and 0.99999 in w allows a
// turn of about half a degree.
void ReduceClavesRotacion(const ClaveAnimacion* c, uint32_t k, float tol, bool reduce, AlmacenClaves& a, PistaNodo& p) {
    std::vector<uint32_t> kept = Conservadas(k, reduce, [&](uint32_t s, uint32_t e, uint32_t j) {
        float t = Fraccion(c[s], c[e], c[j]);
        Quaternion q = InterpolaQuaternion(CuantizaQ(c[s].q), CuantizaQ(c[e].q), t);
        const Quaternion& qj = c[j].q;
        float dif = std::fabs(q.x - qj.x) + std::fabs(q.y - qj.y) + std::fabs(q.z - qj.z) + std::fabs(q.w - qj.w);
        // Cheap way out: components this close need no quaternion product. q and -q are the same
        // rotation but differ widely here, so they go on to the full test.
        if (!(dif >= 0.0007f)) return false;
        Quaternion inv = Conjugado(qj);
        float l2 = qj.x * qj.x + qj.y * qj.y + qj.z * qj.z + qj.w * qj.w;
        // The inverse is the conjugate over the squared length. A zero quaternion is left as it is
        // to avoid dividing by zero.
        if (l2 != 1.0f && l2 != 0.0f) inv = {inv.x / l2, inv.y / l2, inv.z / l2, inv.w / l2};
        Quaternion err;
        ProductoQuaternion(err, q, inv);
        float e2 = err.x * err.x + err.y * err.y + err.z * err.z + err.w * err.w;
        if (e2 != 1.0f && e2 > 0.0f) {
            float l = std::sqrt(e2);
            err = {err.x / l, err.y / l, err.z / l, err.w / l};
        }
        return !(std::fabs(err.x) >= tol || std::fabs(err.y) >= tol || std::fabs(err.z) >= tol ||
                 std::fabs(err.w) >= tol);
    });
    p.tiemposRot = uint32_t(a.tiemposRot.size());
    p.clavesRot = uint32_t(a.clavesRot.size());
    p.numRot = uint16_t(kept.size());
    for (uint32_t i : kept) {
        a.tiemposRot.push_back(AFrame(c[i].tiempo));
        const Quaternion& q = c[i].q;
        a.clavesRot.push_back({AI16(double(q.x) * 32767.0), AI16(double(q.y) * 32767.0), AI16(double(q.z) * 32767.0),
                               AI16(double(q.w) * 32767.0)});
    }
}

// Constructor and destructor are defined here because the header only declares GEObjetoMalla, and
// unique_ptr needs the complete type to delete it.
GEDatosAnimacion3d::GEDatosAnimacion3d() = default;

GEDatosAnimacion3d::~GEDatosAnimacion3d() { Libera(); }

// Only the pointers are kept, so the objects must live through each load that uses them.
void GEDatosAnimacion3d::SetTransformacionesMundo(const GETransformacionColor* t1, const GETransformacionColor* t2,
                                                  const GETransformacionColor* t3) {
    g_transformaciones[0] = t1;
    g_transformaciones[1] = t2;
    g_transformaciones[2] = t3;
}

const PistasAnimacion* GEDatosAnimacion3d::GetPistas(uint32_t i) const {
    return i < numAnimaciones && i < conjuntos.size() ? &conjuntos[i] : nullptr;
}

// The mesh is released before it is destroyed, which gives back its use of the material manager.
// Repeated calls find nothing left to free.
int GEDatosAnimacion3d::Libera() {
    tabla.Libera();
    tabla.Crea(0);
    almacen.reset();
    if (malla) malla->Libera();
    malla.reset();
    nodos.clear();
    conjuntos.clear();
    numAnimaciones = 0;
    cargado = 0;
    return 0;
}

// The old model goes even when the new file cannot be opened. After a failure the mesh object
// exists and parts already read may remain, so go by the result or IsCargado.
int GEDatosAnimacion3d::Carga(const char* nombre, uint8_t entorno) {
    Libera();
    malla = std::make_unique<GEObjetoMalla>();
    Fichero* f = g_GestorFicheros && nombre ? g_GestorFicheros->Open(nombre, 0) : nullptr;
    if (!f) return ERR_CABECERA;
    // Taken while the file is open, because the warning is built after it is closed.
    const int32_t tamano = f->GetTamano();
    int r = LeeCuerpo(f, entorno);
    CloseFichero(f);
    cargado = r == OK ? 1 : 0;
    // A file that is there but cannot be used is named; what draws it goes on without the model.
    if (r != OK)
        AvisaFichero(
            nombre,
            (std::string(MotivoError(r, tamano > 0 ? uint32_t(tamano) : 0)) + "; the model is left out").c_str());
    return r;
}

int GEDatosAnimacion3d::Lee(Fichero* f, uint8_t entorno) {
    Libera();
    malla = std::make_unique<GEObjetoMalla>();
    if (!f) return ERR_CABECERA;
    int r = LeeCuerpo(f, entorno);
    cargado = r == OK ? 1 : 0;
    return r;
}

// Fills the members in file order, and that order matters: bone tables are sized by the geometry's
// bone count and checked against the track count.
int GEDatosAnimacion3d::LeeCuerpo(Fichero* f, uint8_t entorno) {
    LectorStream r(f);
    uint32_t etiqueta = 0, v = 0, n = 0, a = 0;
    if (!r.LeeUint32(etiqueta) || !r.LeeUint32(v) || !r.LeeUint32(n) || !r.LeeUint32(a)) return ERR_CABECERA;
    if (etiqueta != CodigoVersion("LDMB")) return ERR_CABECERA;
    const bool empaquetada = v == CodigoVersion("1050") || v == CodigoVersion("1060");
    if (!empaquetada && v != CodigoVersion("1010") && v != CodigoVersion("1020") && v != CodigoVersion("1030") &&
        v != CodigoVersion("1040"))
        return ERR_CABECERA;

    GELectorMalla lm;
    if (lm.Init(f, malla.get(), g_transformaciones[0], g_transformaciones[1], g_transformaciones[2], 1.0f, entorno) !=
        0)
        return ERR_CABECERA;
    int rm = lm.Lee(v);
    if (rm == GELectorMalla::ERR_CUENTA) return ERR_CUENTA_MATERIALES;
    if (rm == GELectorMalla::ERR_GEOMETRIA) return ERR_GEOMETRIA;
    if (rm != 0) return ERR_MATERIAL;
    const uint32_t numHuesos = malla->geometria->numHuesos;
    // The mesh reader worked on f itself, so r must catch up before its remaining bytes are
    // counted.
    r.Sincroniza();

    // A track takes 4 (full) or 8 (packed) bytes at least, an animation 64.
    if (n > r.Restante() / (empaquetada ? 8 : 4)) return ERR_CUENTA;
    almacen = std::make_unique<AlmacenClaves>();
    almacen->Crea(kCapacidadClaves);
    nodos.assign(n, PistaNodo{});
    const bool reduce = g_Opciones ? g_Opciones->compresionAnimaciones : true;
    for (PistaNodo& p : nodos) {
        int e = LeePistaNodo(r, p, empaquetada, reduce);
        if (e != OK) return e;
    }
    almacen->Ajusta();

    // 60 bytes of head plus the 4-byte pair count make the 64.
    if (a > r.Restante() / 64) return ERR_CUENTA;
    tabla.Crea(a);
    conjuntos.assign(a, PistasAnimacion{});
    numAnimaciones = a;
    for (uint32_t i = 0; i < a; i++) {
        uint8_t cab[60];
        if (!r.Lee(cab, sizeof cab)) return ERR_CUENTA;
        LectorBytes lb(cab, sizeof cab);
        EntradaAnimacion& e = *tabla.GetEntrada(i);
        std::memcpy(e.nombre, cab, 32);
        // The name field may fill all 32 bytes, so the last one is forced to end the string.
        e.nombre[31] = 0;
        uint32_t fr = 0, libre = 0, flags = 0;
        lb.Salta(32);
        lb.LeeUint32(fr);
        lb.LeeUint32(libre);
        lb.LeeUint32(libre);
        lb.LeeUint32(flags);
        for (uint32_t& d : e.datos) lb.LeeUint32(d);
        // The count is kept as the file gives it (wrapping like the word it is).
        e.numFrames = v == CodigoVersion("1050") ? fr : fr + 1u;
        e.flags = flags & ~uint32_t(EntradaAnimacion::FLAG_BUCLE);
        e.siguiente = e.anterior = -1;

        PistasAnimacion& pa = conjuntos[i];
        // The back pointer stays good because the model cannot be copied.
        pa.modelo = this;
        uint32_t k = 0;
        if (!r.LeeUint32(k) || k > r.Restante() / 8) return ERR_CUENTA;
        // Bones the file does not list keep -1. If a bone is listed twice, the later pair wins.
        pa.pistas.assign(numHuesos, -1);
        for (uint32_t j = 0; j < k; j++) {
            uint32_t hueso = 0;
            int32_t pista = 0;
            if (!r.LeeUint32(hueso) || !r.LeeInt32(pista)) return ERR_CUENTA;
            // Checked here so that stored indices are either -1 or a real track.
            if (hueso >= numHuesos || pista < -1 || (pista >= 0 && uint32_t(pista) >= n)) return ERR_CUENTA;
            pa.pistas[hueso] = pista;
        }
    }
    return OK;
}

int GEDatosAnimacion3d::LeePistaNodo(LectorStream& r, PistaNodo& p, bool empaquetada, bool reduce) {
    AlmacenClaves& a = *almacen;
    if (empaquetada) {
        uint32_t np = 0, nr = 0;
        if (!r.LeeUint32(np)) return ERR_CUENTA;
        // Only the low 16 bits count, matching the width of numPos: 0x00010005 reads as 5 keys.
        np &= 0xFFFF;
        if (np > r.Restante() / 7) return ERR_CUENTA;
        p.numPos = uint16_t(np);
        p.tiemposPos = uint32_t(a.tiemposPos.size());
        p.clavesPos = uint32_t(a.clavesPos.size());
        for (uint32_t i = 0; i < np; i++) {
            uint8_t b[7];
            if (!r.Lee(b, 7)) return ERR_CUENTA;
            a.tiemposPos.push_back(b[0]);
            // Little-endian pairs, with the sign restored by the last cast: bytes 80 01 give 384,
            // or 1.5, and 00 FF give -256, or -1.0.
            a.clavesPos.push_back({int16_t(uint16_t(b[1] | b[2] << 8)), int16_t(uint16_t(b[3] | b[4] << 8)),
                                   int16_t(uint16_t(b[5] | b[6] << 8))});
        }
        if (!r.LeeUint32(nr)) return ERR_CUENTA;
        nr &= 0xFFFF;
        if (nr > r.Restante() / 9) return ERR_CUENTA;
        p.numRot = uint16_t(nr);
        p.tiemposRot = uint32_t(a.tiemposRot.size());
        p.clavesRot = uint32_t(a.clavesRot.size());
        // Nine bytes per key: the frame byte and four 16-bit components, already in the store's
        // form.
        for (uint32_t i = 0; i < nr; i++) {
            uint8_t b[9];
            if (!r.Lee(b, 9)) return ERR_CUENTA;
            a.tiemposRot.push_back(b[0]);
            a.clavesRot.push_back({int16_t(uint16_t(b[1] | b[2] << 8)), int16_t(uint16_t(b[3] | b[4] << 8)),
                                   int16_t(uint16_t(b[5] | b[6] << 8)), int16_t(uint16_t(b[7] | b[8] << 8))});
        }
        return OK;
    }
    uint32_t k = 0;
    if (!r.LeeUint32(k)) return ERR_CUENTA;
    // A full key takes 36 bytes; the store keeps at most 65535 keys of a kind per track.
    if (k > r.Restante() / 36 || k > 0xFFFF) return ERR_MATERIAL;
    std::vector<ClaveAnimacion> claves(k);
    for (ClaveAnimacion& c : claves)
        if (!c.Lee(r)) return ERR_MATERIAL;
    // Without keys there is nothing to reduce: the track stores none.
    if (k == 0) return OK;
    // 0.0625 is 16 steps of the 1/256 position grid.
    ReduceClavesPosicion(claves.data(), k, 0.0625f, reduce, a, p);
    ReduceClavesRotacion(claves.data(), k, 0.99999f, reduce, a, p);
    return OK;
}
