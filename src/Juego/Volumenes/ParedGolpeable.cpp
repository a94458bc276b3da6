// The hittable wall area: built from its record, its tooltip and its saved form.
#include "Juego/Volumenes/ParedGolpeable.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ParedGolpeableDesc.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Mampara.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Covers a hittable wall with a Mampara and keeps a pointer to the wall together with a heading
// square to its base. A pointer cannot be saved, so Serializa writes the wall's name, and on
// reading BuscaPared looks it up among the world's walls. The base record has to be read before
// that, since the search compares the restored screen and scenario with each wall of that name.
constexpr double kRadianesABinarioPared = 2147483648.0 / 3.14159265358979323846;

// The first wall with that name (cut to 31 characters) standing where the screen stands; else the
// first one with that name, unless the name is empty (nameless walls are told apart by place).
ParedGolpeableDesc* BuscaPared(const char* nombre, const Esfera* volumen, int32_t escenario) {
    if (!g_Mundo) return nullptr;
    const auto* m = dynamic_cast<const Mampara*>(volumen);
    ParedGolpeableDesc* primera = nullptr;
    for (ParedGolpeableDesc* p : g_Mundo->paredesGolpeables) {
        if (!p || p->GetNombre().substr(0, 31) != nombre) continue;
        float izq[3], der[3];
        p->GetBase3D(izq, der);
        if (m && p->GetEscenario() == escenario && p->GetAltura() == m->alto && std::equal(izq, izq + 3, m->p1) &&
            std::equal(der, der + 3, m->p2))
            return p;
        if (!primera && nombre[0]) primera = p;
    }
    return primera;
}

} // namespace

int ParedGolpeable::InitDesdePared(ParedGolpeableDesc* p) {
    if (propio) LiberaVolumen();
    pared = nullptr;
    angulo = 0;
    if (!p || !p->IsValida() || Reset(p->GetEscenario())) return 1;
    auto* v = static_cast<Mampara*>(RegistroVolumenes::Create("Mampara"));
    float izq[3], der[3];
    p->GetBase3D(izq, der);
    if (!v || v->Init(izq, der, p->GetAltura(), 0)) {
        // The area does not hold the new volume yet, so a refused one must be destroyed here.
        if (v) RegistroVolumenes::Destruye(v);
        volumen = nullptr;
        return 1;
    }
    volumen = v;
    // The copy adds no terminator; the zeroed last byte provides it.
    std::memset(nombre, 0, sizeof nombre);
    p->GetNombre().copy(nombre, sizeof nombre - 1);
    flags |= kFlagPared;
    escenario = p->GetEscenario();
    tipo = kTipo;
    pared = p;
    const double a = std::atan2(double(der[1] - izq[1]), double(der[0] - izq[0]));
    // Half a turn is 2147483648, and the added 0x40000000 is a quarter turn. A base along +x gives
    // 0x40000000; one along -y gives 0xC0000000, and the sum wraps to 0.
    angulo = uint32_t(int64_t(std::llround(a * kRadianesABinarioPared))) + 0x40000000u;
    return 0;
}

const char* ParedGolpeable::GetNombre() {
    return g_TablaCadenas ? g_TablaCadenas->GetCadena(uint32_t(EmpaquetaIdTexto("PAGO"))) : nullptr;
}

int ParedGolpeable::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) pared = nullptr, angulo = 0;
    if (SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    // This byte tells an area without a wall from one whose wall has an empty name, so only the
    // latter is searched for.
    uint8_t hay = pared ? 1 : 0;
    char nombrePared[32] = {};
    if (grabar && pared) pared->GetNombre().copy(nombrePared, sizeof nombrePared - 1);
    s->SerializaUint8(grabar, hay);
    if (SerializaNombreFijo(grabar, nombrePared, s) || s->HayError()) {
        // Only a failed read drops the volume; a failed save leaves the area as it was.
        if (!grabar) BorraVolumen(), propio = 0;
        return 1;
    }
    if (!grabar && hay) {
        pared = BuscaPared(nombrePared, volumen, escenario);
        // A wall that was saved but cannot be found fails the whole stream rather than leaving an
        // area without its wall.
        if (!pared) {
            BorraVolumen();
            propio = 0;
            return s->MarcaError("saved hittable wall not found"), 1;
        }
    }
    // The heading is in the record even when there is no wall, so both directions must pass
    // through here.
    s->SerializaUint32(grabar, angulo);
    if (s->HayError()) {
        if (!grabar) BorraVolumen(), propio = 0, pared = nullptr;
        return 1;
    }
    return 0;
}
