// The facing region of a viewer: a 120-degree cone whose sides, from 20 units out, close in to
// two lines at 20 degrees off the heading.
#pragma once

#include <cstdint>

class Bicho;
class DescFachada;
class PoligonoSuelo;

struct RegionFrontal {
    // Left normals of the lines at h + 20, h - 20, h + 60 and h - 60 degrees.
    float normales[4][2] = {};
    // The left and right anchors, 20 units out along h + 60 and h - 60.
    float anclas[2][2] = {};
};

// The line an entity's behaviour keeps (a fence's): its ends with heights, its floor polygon,
// which of its sides can be stood on, and the linked record's normal when it has one.
struct LineaContacto {
    float p[3] = {};
    float q[3] = {};
    PoligonoSuelo* poligono = nullptr;
    uint8_t ladoDerecho = 1;
    uint8_t ladoIzquierdo = 1;
    uint8_t tieneNormal = 0;
    float normal[2] = {};
};

// Where a character could stand to use a line object or a facade.
struct ResultadoContacto {
    const void* objeto = nullptr;
    uint8_t encontrado = 0;
    uint8_t puntoLateral = 0;
    float punto[3] = {};
    PoligonoSuelo* poligono = nullptr;
    uint8_t puntoSuperior = 0;
    float punto1[3] = {};
    PoligonoSuelo* poligono1 = nullptr;
    float punto2[3] = {};
    PoligonoSuelo* poligono2 = nullptr;
    uint8_t flagLado = 0;
};

class ContactoMapa {
public:
    static constexpr uint32_t kVeinteGrados = 238609294u;
    static constexpr uint32_t kSesentaGrados = 0x55555555u / 2;

    static void Calcula(const float v[3], uint32_t heading, RegionFrontal& region);
    // Whether q lies inside the region of the viewer at v (boundaries included).
    static bool TestLado(const float v[3], const float q[3], const RegionFrontal& region);
    // Heights within 10 of each other.
    static bool IsAlturaCercana(const Bicho* visor, const Bicho* b);
    static bool IsAlturaCercana(float altura, const Bicho* b);

    // The line of an entity; by default a fence's line through Valla::leeLinea. Behaviours that
    // keep another line set their own reader.
    static bool (*leeLinea)(const Bicho* b, LineaContacto& l);
    // The entity's line, or the facade's base, lies inside the region closer than the range.
    static bool TestBicho(const float v[3], const Bicho* b, float alcance, const RegionFrontal& region);
    static bool TestPunto(const float v[3], const DescFachada* f, float alcance, const RegionFrontal& region);
    static bool TestSegmento(const float v[3], const float p[3], const float q[3], float alcance,
                             const RegionFrontal& region);
    // Standing points d units off an entity's line, or of a facade (its top and its fences). False
    // when the entity has no line (or there is no facade).
    static bool CalculaBicho(const float v[3], float d, const Bicho* b, ResultadoContacto& r);
    static bool CalculaObjeto(const float v[3], float d, const DescFachada* f, ResultadoContacto& r);
    // The first walkable point d units from o along the direction (x, y), searching on through
    // the polygons that are not walkable. False (outputs untouched) when none is met.
    static bool CalculaPuntoDelante(const float o[3], PoligonoSuelo* inicio, const float dir[2], float d, float out[3],
                                    PoligonoSuelo** poligono);
};
