// A vehicle's route over the manoeuvre graph: plans toward a point or a place on an edge, hands
// the node sequence to the motor sequence runner and follows it; the table of live routes.
#pragma once

#include "Juego/Caminos/EstadoRutaNodos.h"
#include "Juego/Motores/SecuenciaMotor.h"

#include <cstdint>
#include <memory>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;
class TramoRed;

class RutaNodos {
public:
    static constexpr int32_t kCapacidadMision = 20;
    // The runner's results: 0 idle, 1 running, 2 arrived, 4 failed.
    static int32_t InitTabla(int32_t capacidad);
    static void LiberaTabla();
    static int32_t Crea(RutaNodos** slot);
    static void Destruye(RutaNodos** slot);
    static int32_t GetNumVivos();
    static RutaNodos* GetVivo(int32_t indice);

    int32_t Init();
    int32_t SetBicho(Bicho* b);
    void ClearBicho() { duenoPuesto = 0; }
    // Toward the edge nearest to the point in the graph of the polygon's sector; 0 when started.
    int32_t CalculaRuta(PoligonoSuelo* poligono, const float punto[3], float velocidad, uint32_t opciones);
    // To the parameter on the edge; 0 when started.
    int32_t CalculaRutaDesdeTramo(TramoRed* tramo, float t, float velocidad, uint32_t opciones);
    int32_t Avanza();
    void Para();
    void Pausa();
    void Reanuda();
    // The whole saved form; on load the route comes back at its saved slot of the table.
    int32_t Serializa(int grabar, StreamGrabacion* s);
    void LiberaPartes();

    uint8_t listo = 0;
    uint8_t duenoPuesto = 0;
    int32_t estado = 0;
    std::unique_ptr<EstadoRutaNodos> secuencia;
    std::unique_ptr<SecuenciaMotor> ejecutor;
    uint8_t registrado = 0;
    int32_t indiceTabla = -1;
    uint8_t enMovimiento = 0;
    uint8_t pausada = 0;

private:
    void Detiene();
    int32_t Arranca(float velocidad);
    int32_t BuscaDesdeDueno(TramoRed* destino, float t, const float punto[3], uint32_t opciones);
    int32_t Planifica(PoligonoSuelo* poligono, const float punto[3], uint32_t opciones, int32_t filtro, int32_t clave);
};
