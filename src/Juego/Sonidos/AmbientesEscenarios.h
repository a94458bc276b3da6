// Ambient sounds of the scenarios: sources that loop or play now and then, at points or everywhere in
// their scenario; only the sources of the scenario the main viewer shows run.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class NodoMsb;
class StreamGrabacion;

class FuenteAmbiente {
public:
    static constexpr float kVolumenDefecto = 0.75f;

    int Lee(const NodoMsb* nodo);
    void Tick();
    void Arranca();
    void Para();
    void Silencia(bool silencio);
    void Libera();
    // The saved form: 36 bytes of fields, then the delays and the points, each behind a presence
    // word. 0 on success; a load checks the counts against what the stream holds.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    uint8_t omnipresente = 0;
    uint8_t continuo = 0;
    float volumen = kVolumenDefecto;
    int32_t cuenta = 0;
    int32_t clave = 0;
    int32_t escenario = -1;
    int32_t numRetardos = 0;
    int32_t indiceRetardo = 0;
    int32_t loop = 0;
    int32_t numPuntos = 0;
    std::vector<Vec3> puntos;
    std::vector<int32_t> retardos;
};

class AmbientesEscenarios {
public:
    void Carga(const NodoMsb* seccion);
    void Update();
    void ParaEscenario(int32_t escenario);
    // Stops every source; the main viewer's scenario starts again on the next update.
    void ParaTodas();
    void SilenciaTodas();
    void RestauraTodas();
    void SetSilencio(bool silencio);
    void Libera();
    // The saved form (a 13-byte header, then the groups and their sources); a load replaces the
    // groups read from the mission, and the running loops keep their ids in the sound manager's own
    // save. 0 on success; a failed load leaves no group.
    int Serializa(int grabar, StreamGrabacion* s);

    const std::vector<FuenteAmbiente>& GetGrupo(int32_t escenario) const { return grupos[size_t(escenario)]; }

    uint8_t cargado = 0;
    int32_t activo = -1;
    int32_t numEscenarios = 0;
    uint8_t silenciado = 0;

private:
    void SilenciaFuentes(bool silencio);

    std::vector<std::vector<FuenteAmbiente>> grupos;
};
