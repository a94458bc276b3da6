// Temporary alarm zones: spheres around the places where an alarm went off, each tagged with its
// scenario, that keep a second alarm inside them from spreading until they expire.
#pragma once

#include <cstdint>
#include <vector>

class NodoMsb;
class StreamGrabacion;

struct ZonaAlarma {
    float centro[3] = {};
    int32_t escenario = 0;
    float radio = 0.0f;
    int32_t edad = 0;
};

class ZonasAlarmaDinamicas {
public:
    // Empty and inactive.
    void Init();
    // Empty, active, with the duration of TICKS_DURACION_ZONA_ALARMA (0 without global parameters).
    // 1 when already active or when the parameters lack it (a data error), else 0.
    int Start();
    // False when inactive; otherwise true, the zone kept unless the list is being walked.
    bool AddZona(const float centro[3], int32_t escenario, float radio);
    // Whether a zone of the scenario holds the point (a point at the radius counts as inside).
    bool IsPosEnZona(const float punto[3], int32_t escenario) const;
    // Ages the zones and drops those older than the duration.
    void Update();
    void Libera() { Free(); }
    void Free();
    // Active byte; when active: the active byte again, three reserved bytes, the duration, the
    // zone count and each zone's 24 bytes. A load restores the saved duration. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    bool IsActivo() const { return activo != 0; }
    int32_t GetDuracion() const { return duracion; }
    const std::vector<ZonaAlarma>& GetZonas() const { return zonas; }
    // Zones kept since the list was made or loaded (not saved); the newest are the list's last.
    uint32_t GetNumAnadidas() const { return numAnadidas; }

private:
    uint8_t activo = 0;
    uint8_t recorriendo = 0;
    int32_t duracion = 0;
    uint32_t numAnadidas = 0;
    std::vector<ZonaAlarma> zonas;
};
