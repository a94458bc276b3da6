// The static sound manager's timing statistics for the developer page: a history ring and a table
// of the slowest records, shown under one of three headers. Nothing records into them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GEAreaDibujo;

struct RegistroTiempoSonido {
    int32_t clave = 0;
    int32_t vuelta = 0;
    float tiempos[7] = {};
};

class EstadisticasSonido {
public:
    static constexpr int32_t kHistorial = 500;
    static constexpr int32_t kTardones = 20;
    static constexpr int32_t kLineasPagina = 10;

    // Table 0..2 chooses the header; other values are ignored.
    void SetTabla(int32_t t) {
        if (t >= 0 && t < 3) tabla = t;
    }
    int32_t GetTabla() const { return tabla; }
    // Off: the slowest records; on: the history.
    void SetHistorial(bool h) { historial = h; }
    bool IsHistorial() const { return historial; }

    // The page: its title, the table's header and at most ten records.
    std::vector<std::string> GetLineas() const;
    void DrawEstado(GEAreaDibujo& area) const;

    std::vector<RegistroTiempoSonido> registrosHistorial;
    std::vector<RegistroTiempoSonido> registrosTardones;

private:
    int32_t tabla = 0;
    bool historial = false;
};
