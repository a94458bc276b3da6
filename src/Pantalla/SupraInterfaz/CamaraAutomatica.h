// A viewer's automatic camera: the smoothers that glide the camera through the scenario's
// automatic camera zones, kept and saved with the viewer.
#pragma once

#include <cstdint>

class GEProyeccion;
class PoligonoSuelo;
class StreamGrabacion;

// The glide's progress and limits, which both smoothers keep and save alike.
struct MarchaSuavizador {
    uint8_t hecho = 1;
    int32_t cuenta = 0, pasos = 0;
    float velocidadMaxima = 0.0f, aceleracionMaxima = 0.0f, distanciaFrenado = 0.0f, distanciaParada = 0.0f;

    // The done byte, three zero bytes, the counts and the four limits.
    void SerializaMarcha(int grabar, StreamGrabacion* s);
};

struct SuavizadorValor : MarchaSuavizador {
    uint8_t vuelta = 0; // an angle in degrees kept within (-180, 180]
    float objetivo = 0.0f, salida = 0.0f, velocidad = 0.0f;
    float velocidadMinima = 0.0f;

    // One step from the current value a; the result is in salida.
    void Update(float a);
    void Serializa(int grabar, StreamGrabacion* s);
};

struct SuavizadorPunto : MarchaSuavizador {
    float objetivo[3] = {};
    float centro[2] = {};
    float velocidad[2] = {};

    // One step from the current view-space centre; the result is in centro.
    void Update(const float actual[2], const GEProyeccion& p);
    void Serializa(int grabar, StreamGrabacion* s);
};

// Steps planned for a turn from actual to objetivo degrees: a fifth of the difference, 10 to 30.
int32_t PasosCamaraAutomatica(float actual, float objetivo);

class CamaraAutomatica {
public:
    CamaraAutomatica() = default;
    void Init();
    // Looks up the zone of the entity's floor polygon and (re)starts the glide toward it.
    void Apunta(const float posicion[3], const PoligonoSuelo* poligono, float giroActual, float inclinacionActual,
                float zoomActual, const float centroActual[2], const GEProyeccion& p);
    void Update(float giroActual, float inclinacionActual, float zoomActual, const float centroActual[2],
                const GEProyeccion& p);
    // 0, or 1 when the stream failed.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activada = 0;
    uint8_t activa = 0;
    int32_t escenario = 0;
    int32_t zona = -1;
    SuavizadorValor giro, inclinacion, zoom;
    SuavizadorPunto centro;
};
