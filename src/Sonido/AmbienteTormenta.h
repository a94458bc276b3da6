// The storm ambience of a rainy or snowy scenario: slowly changing rain intensity and wind that the
// weather effects read, and for rain the opening thunder, the rain loop and thunder at each new step.
#pragma once

#include <cstdint>

class StreamGrabacion;

// A value moving between the entries of a table, one step at a time.
struct CurvaTormenta {
    int32_t indice = 1;
    int32_t anterior = 0;
    float fraccion = 0.0f;
    float valor = 0.0f;
    const float* tabla = nullptr;

    void Reinicia() { *this = CurvaTormenta{}; }
    // True when the curve moved to a new step.
    bool Avanza(float paso, int32_t n);
};

class AmbienteTormenta {
public:
    enum { TIPO_NINGUNO = 0, TIPO_NIEVE = 1, TIPO_LLUVIA = 2 };
    static constexpr int32_t kCategoria = 3;
    static constexpr int32_t kPrimerTickLluvia = 5250;

    void Init(int32_t escenario, bool enBriefing);
    void Libera() { inicializado = 0; }
    void SetTipo(int32_t t);
    void Activa() { activa = 1; }
    void Desactiva();
    void Update();
    void Draw() {}
    int Serializa(int grabar, StreamGrabacion* s);
    void RestauraTablas();

    float GetIntensidad() const { return intensidad.valor; }
    float GetViento() const { return viento.valor; }

    uint8_t inicializado = 0;
    int32_t tick = 0;
    int32_t tipo = TIPO_NINGUNO;
    int32_t escenario = 0;
    int32_t loopLluvia = -1;
    int32_t primerTickLluvia = kPrimerTickLluvia;
    uint8_t activa = 1;
    uint8_t enBriefing = 0;
    CurvaTormenta intensidad;
    CurvaTormenta viento;
    uint8_t precargado = 0;

private:
    void Tormenta();
    void ParaLluvia();
};
