// Polygon records, their pools and the polygon reader.
#include "EngineGrafico/GEPoligonoMalla.h"

#include "EngineGrafico/GestorMateriales.h"
#include "EngineGrafico/LectorStream.h"

#include <cmath>
#include <new>

// Entries are handed out in order from cuenta, so each reservation is one contiguous run. When
// room is short, datos grows to cuenta plus the larger of paso and n: with cuenta 3990, capacidad
// 4000, paso 2000 and n 20, the new size is 5990 and the result 3990. Growth may move the storage,
// so pointers taken earlier go stale while entry numbers stay good.
template <class T> int32_t PoolDin<T>::Reserva(int32_t n) {
    // Written as a subtraction so the test itself cannot overflow; past it, cuenta + n fits in
    // int32_t.
    if (n <= 0 || n > INT32_MAX - cuenta) return -1;
    if (cuenta + n > capacidad) {
        int32_t mas = paso > n ? paso : n;
        // A full step that would overflow falls back to exactly n, which the first test has shown
        // to fit.
        if (mas > INT32_MAX - cuenta) mas = n;
        try {
            datos.resize(size_t(cuenta) + size_t(mas));
        } catch (const std::bad_alloc&) {
            // Neither count has moved yet and a failed resize leaves the vector as it was, so the
            // pool stays usable.
            return -1;
        }
        capacidad = cuenta + mas;
    }
    int32_t primero = cuenta;
    cuenta += n;
    return primero;
}

// The body of Reserva lives in this source file, so other sources can link against it only for the
// element types instantiated here.
template struct PoolDin<uint16_t>;
template struct PoolDin<CoordPoligono>;

namespace {
template <class T> bool CreaPool(PoolDin<T>& p, int32_t capacidad, int32_t paso) {
    p = PoolDin<T>{};
    p.paso = paso > 0 ? paso : 1;
    if (capacidad > 0) {
        try {
            p.datos.resize(size_t(capacidad));
        } catch (const std::bad_alloc&) {
            return false;
        }
        p.capacidad = capacidad;
    }
    // Set last, so a failed allocation leaves the pool marked as not created. A capacidad of 0
    // still counts as created; the storage then comes with the first Reserva.
    p.creado = true;
    return true;
}

template <class T> void AjustaPool(PoolDin<T>& p) {
    if (!p.creado) return;
    // The copy is sized from the used range, and the swap leaves the old block to die with justo.
    // Entry numbers in the records keep their meaning; pointers into the pool do not.
    std::vector<T> justo(p.datos.begin(), p.datos.begin() + p.cuenta);
    p.datos.swap(justo);
    p.capacidad = p.cuenta;
}
} // namespace

int16_t AFijo412(float f) {
    double v = std::trunc(double(f) * 4096.0);
    // Only NaN differs from itself. It has to leave here because both range tests below are false
    // for it and the cast would be undefined.
    if (!(v == v)) return 0;
    if (v < -32768.0) return -32768;
    // 8.0 scales to 32768, one past the range, and is held at 32767; 1.5 becomes 6144.
    if (v > 32767.0) return 32767;
    return int16_t(v);
}

int GEPoligonoMalla::Reserva(uint32_t n, uint16_t mat, GEPoolPoligonos& pools) {
    numVertices = 0;
    if (n == 0 || n > GELectorPoligono::kMaxVertices) return 1;
    int32_t a = pools.indices.Reserva(int32_t(n));
    // The coordinate pool is left alone when the index pool has failed, and b carries either
    // failure into the single test below.
    int32_t b = a < 0 ? -1 : pools.coords.Reserva(int32_t(n));
    if (b < 0) return 1;
    indices = uint32_t(a);
    coords = uint32_t(b);
    material = mat;
    // Written last, after both runs are secured, so each early return leaves a record without a
    // polygon.
    numVertices = uint8_t(n);
    return 0;
}

int GEPoolPoligonos::Crea(int32_t capacidad, int32_t paso) {
    Libera();
    if (!CreaPool(indices, capacidad, paso) || !CreaPool(coords, capacidad, paso)) {
        Libera();
        return 1;
    }
    return 0;
}

void GEPoolPoligonos::Libera() {
    indices = PoolDin<uint16_t>{};
    coords = PoolDin<CoordPoligono>{};
}

void GEPoolPoligonos::Ajusta() {
    AjustaPool(indices);
    AjustaPool(coords);
}

void GEPoolPoligonos::Resuelve(GEPoligonoMalla& p) const {
    if (!IsCreado() || p.numVertices == 0) return;
    // The sums are made in 64 bits: an offset of 0xFFFFFFFF plus 3 vertices would wrap to 2 in 32
    // bits and pass.
    if (uint64_t(p.indices) + p.numVertices > uint64_t(indices.cuenta) ||
        uint64_t(p.coords) + p.numVertices > uint64_t(coords.cuenta))
        p.numVertices = 0;
}

const uint16_t* GEPoolPoligonos::GetIndices(const GEPoligonoMalla& p) const {
    return p.numVertices ? indices.datos.data() + p.indices : nullptr;
}
const CoordPoligono* GEPoolPoligonos::GetCoords(const GEPoligonoMalla& p) const {
    return p.numVertices ? coords.datos.data() + p.coords : nullptr;
}
// Relies on offsets that lie inside the pool, as Reserva leaves them and Resuelve checks. The
// pointer holds until the pool next grows, is trimmed or is freed.
uint16_t* GEPoolPoligonos::GetIndices(const GEPoligonoMalla& p) {
    return p.numVertices ? indices.datos.data() + p.indices : nullptr;
}
CoordPoligono* GEPoolPoligonos::GetCoords(const GEPoligonoMalla& p) {
    return p.numVertices ? coords.datos.data() + p.coords : nullptr;
}

// The missing stream is tested first, so pools without a stream give 2 even if the record is null
// too. On failure the earlier bindings stay as they were.
int GELectorPoligono::Init(GEPoolPoligonos* p, Fichero* f, GEPoligonoMalla* r) {
    if (p && !f) return 2;
    if (!p || !r) return 4;
    pools = p;
    fichero = f;
    poligono = r;
    return 0;
}

int GELectorPoligono::Lee(bool compacto, const uint32_t* mapa, uint32_t numMapa, GestorMateriales* materiales) {
    if (!fichero) return ERR_SIN_STREAM;
    if (!poligono || !pools) return ERR_RESERVA;
    poligono->numVertices = 0;
    LectorStream r(fichero);
    uint32_t n = 0, mat = 0;
    // The compact header is one byte each for count and material, followed by six bytes per
    // vertex, so a triangle takes 2 + 3 * 6 = 20 bytes.
    if (compacto) {
        uint8_t b[2];
        if (!r.Lee(b, 2)) return ERR_CABECERA;
        n = b[0];
        mat = b[1];
    } else if (!r.LeeUint32(n) || !r.LeeUint32(mat)) {
        return ERR_CABECERA;
    }
    if (mapa) {
        if (mat >= numMapa) return ERR_CABECERA;
        mat = mapa[mat];
    }
    // The record keeps 16 bits: a larger number would name another material.
    if (mat > 0xFFFF) return ERR_CABECERA;
    const GEInfoMaterial* info = nullptr;
    if (materiales) {
        info = materiales->GetMaterial(int32_t(mat > INT32_MAX ? -1 : int32_t(mat)));
        if (!info) return ERR_CABECERA;
    }
    // A count the record cannot hold is refused rather than cut to its low byte.
    if (n == 0 || n > kMaxVertices) return ERR_RESERVA;
    if (poligono->Reserva(n, uint16_t(mat), *pools) != 0) return ERR_RESERVA;
    // Fetched only after the reservation, which may move the storage; nothing in the loop below
    // reserves again.
    uint16_t* ind = pools->GetIndices(*poligono);
    CoordPoligono* co = pools->GetCoords(*poligono);
    int error = OK;
    for (uint32_t k = 0; k < n && error == OK; k++) {
        // Vertices are stored in reverse file order, which flips the winding: with n 4 the first
        // one read goes to entry 3 and the last to entry 0.
        uint32_t pos = n - 1 - k;
        int16_t u = 0, v = 0;
        if (compacto) {
            uint8_t b[4];
            if (!r.Lee(b, 2)) {
                error = ERR_INDICE;
                break;
            }
            ind[pos] = uint16_t(b[0] | (b[1] << 8));
            if (!r.Lee(b, 4)) {
                error = ERR_COORDENADA;
                break;
            }
            u = int16_t(uint16_t(b[0] | (b[1] << 8)));
            v = int16_t(uint16_t(b[2] | (b[3] << 8)));
        } else {
            uint32_t i = 0;
            float fu = 0.0f, fv = 0.0f;
            if (!r.LeeUint32(i)) {
                error = ERR_INDICE;
                break;
            }
            ind[pos] = uint16_t(i);
            if (!r.LeeFloat(fu) || !r.LeeFloat(fv)) {
                error = ERR_COORDENADA;
                break;
            }
            // The full form is brought to the same 4.12 integers that the compact form stores, so
            // the scaling below serves both.
            u = AFijo412(fu);
            v = AFijo412(fv);
        }
        if (info) {
            co[pos].u = float(u) * info->factorU + 32768.0f;
            co[pos].v = float(v) * info->factorV + 32768.0f;
        } else {
            co[pos].u = float(u);
            co[pos].v = float(v);
        }
    }
    // The lists may be half filled here; a count of 0 makes GetIndices and GetCoords answer null
    // for the record.
    if (error != OK) poligono->numVertices = 0;
    return error;
}
