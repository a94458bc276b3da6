// Temporary alarm zones.
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

namespace {
// Keeps a list of spheres, each tagged with a scenario, and answers whether a point lies in one of
// them. Start reads the lifetime and opens the list; while activo is 0, additions are refused and
// queries answer false. Update ages and compacts the list, with recorriendo raised so that AddZona
// leaves the vector alone meanwhile. Serializa uses one field sequence for both directions and, on
// a load, raises activo only after the zones have been read.
constexpr int32_t kBytesZona = 24;
constexpr int32_t kMaxZonas = 100000;
} // namespace

void ZonasAlarmaDinamicas::Init() {
    zonas.clear();
    activo = 0;
}

int ZonasAlarmaDinamicas::Start() {
    if (activo) return 1;
    zonas.clear();
    duracion = 0;
    // A world made without the game's parameters (the data tools) keeps no zone beyond its tick.
    if (g_ParametrosGlobales) {
        const char* nombre = "TICKS_DURACION_ZONA_ALARMA";
        const ParametroNombrado* p = g_ParametrosGlobales->GetParametro(g_ParametrosGlobales->FindParametro(nombre));
        // Without a whole number of ticks no zone can be kept.
        if (!p || p->tipo != PARAM_INT) {
            g_ParametrosGlobales->AvisaAusente(nombre, "no alarm zones");
            return 1;
        }
        duracion = p->valorInt;
    }
    activo = 1;
    return 0;
}

bool ZonasAlarmaDinamicas::AddZona(const float centro[3], int32_t escenario, float radio) {
    if (!activo) return false;
    // Answers true although nothing is stored: a push_back here could reallocate the vector under
    // the loop in Update.
    if (recorriendo) return true;
    ZonaAlarma z;
    for (int i = 0; i < 3; i++) z.centro[i] = centro[i];
    z.escenario = escenario;
    z.radio = radio;
    zonas.push_back(z);
    ++numAnadidas;
    return true;
}

bool ZonasAlarmaDinamicas::IsPosEnZona(const float punto[3], int32_t escenario) const {
    if (!activo) return false;
    for (const ZonaAlarma& z : zonas) {
        if (z.escenario != escenario) continue;
        const float dx = punto[0] - z.centro[0], dy = punto[1] - z.centro[1], dz = punto[2] - z.centro[2];
        // Comparing squares avoids a root: an offset of (3, 4, 0) gives 25, which is inside a
        // radius of 5.
        if (dx * dx + dy * dy + dz * dz <= z.radio * z.radio) return true;
    }
    return false;
}

void ZonasAlarmaDinamicas::Update() {
    if (!activo) return;
    recorriendo = 1;
    size_t quedan = 0;
    for (ZonaAlarma& z : zonas) {
        z.edad++;
        // With a duration of 3 a zone outlives three updates and goes at the fourth; with 0 it
        // goes at the first. The write index never passes the one being read, so compacting in
        // place loses no unread zone and keeps the order.
        if (z.edad <= duracion) zonas[quedan++] = z;
    }
    zonas.resize(quedan);
    recorriendo = 0;
}

void ZonasAlarmaDinamicas::Free() {
    zonas.clear();
    activo = 0;
}

int ZonasAlarmaDinamicas::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Free();
    uint8_t a = activo;
    s->SerializaUint8(grabar, a);
    if (s->HayError()) return 1;
    if (!a) return 0;
    uint8_t cabecera[4] = {a, 0, 0, 0};
    s->Serializa(grabar, cabecera, 4);
    // Goes through a local so that duracion changes only once the whole load has succeeded.
    int32_t d = duracion;
    s->SerializaInt32(grabar, d);
    int32_t n = int32_t(zonas.size());
    // A zone's 24 bytes are 12 for the centre and 4 each for scenario, radius and age.
    if (s->HayError() || !SerializaCuenta(grabar, s, n, kBytesZona, kMaxZonas)) {
        if (!s->HayError()) s->MarcaError("saved alarm zone count out of range");
        if (!grabar) Free();
        return 1;
    }
    if (!grabar) zonas.resize(size_t(n));
    for (ZonaAlarma& z : zonas) {
        for (float& c : z.centro) s->SerializaFloat(grabar, c);
        s->SerializaInt32(grabar, z.escenario);
        s->SerializaFloat(grabar, z.radio);
        s->SerializaInt32(grabar, z.edad);
    }
    if (s->HayError()) {
        if (!grabar) Free();
        return 1;
    }
    if (!grabar) {
        duracion = d;
        activo = 1;
    }
    return 0;
}
