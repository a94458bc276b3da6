// A list of flat-shaded 3D polygons and model positions projected through a view, sorted back to
// front and drawn over it: what the developer overlays show of 3D shapes.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEAreaDibujo;

struct RegistroProyeccion {
    std::vector<Vec3> puntos;
    std::vector<Vec2> pixeles;
    int32_t numPuntos = 0;
    int32_t colorRelleno = 0, colorBorde = 0; // low 16 bits 5:6:5
    uint8_t visible = 1;
    Vec3 centro;
    float distanciaOjo = 0.0f;
    float luz = 0.0f;
    float distanciaCentro = 0.0f;
    uint8_t sombreado = 0;
    int32_t modoRelleno = 0;
    uint8_t ocultaCaras = 0;
    // Model records: the model's position (and its height raise) instead of points.
    uint8_t modelo = 0;
    Vec3 posicionModelo;
};

// A view point to a pixel: ((x - origin x) * scale, (y - origin y) * scale).
struct TransformacionPixel {
    float origenX = 0.0f, origenY = 0.0f, escala = 1.0f;
    // The float form of the transform (the viewer's integer one truncates).
    Vec2& ProyectaReal(Vec2& out, const Vec2& p) const {
        out.x = (p.x - origenX) * escala;
        out.y = (p.y - origenY) * escala;
        return out;
    }
};

class ListaProyecciones {
public:
    // 0; drops the records of a previous use.
    int Init(const GEProyeccion& p, const TransformacionPixel& t, uint32_t giro, uint32_t inclinacion);
    // A record with room for n points (filled by the caller), visible; null when not added.
    RegistroProyeccion* Add(int32_t modo, uint8_t ocultaCaras, int32_t n, int32_t relleno, int32_t borde,
                            uint8_t sombreado);
    RegistroProyeccion* AddModelo(const Vec3& posicion);
    void Clear();
    // Projects, orders back to front, culls and draws.
    void Draw(GEAreaDibujo& area);
    int32_t GetNumRegistros() const { return int32_t(registros.size()); }
    RegistroProyeccion* GetRegistro(int32_t i) { return registros[size_t(i)].get(); }

    uint8_t iniciada = 0;
    std::vector<std::unique_ptr<RegistroProyeccion>> registros;
    GEProyeccion proyeccion;
    TransformacionPixel transformacion;
    uint32_t giro = 0, inclinacion = 0;
    Vec3 ojo;

private:
    void ProyectaPuntos();
    void CalculaCentros();
    void CalculaSombras();
    void Ordena();
    void OcultaCaras();
};
