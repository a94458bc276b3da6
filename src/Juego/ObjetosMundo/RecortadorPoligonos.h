// The floor area a vision cone covers: the floor polygons of the eye's sector seen from the eye,
// clipped to the cone, cut by the shadows of obstacles, walls and ledges, and split into distance
// bands, for the view indicator to draw.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

class PoligonoSuelo;
class Sector;
class Vista;

// A convex piece of floor: its points, band (0 focus, 1 far, 2 near) and floor polygon.
struct PiezaVista {
    static constexpr int32_t kMaxPuntos = 64;
    float p[kMaxPuntos][3] = {};
    int32_t n = 0;
    int32_t banda = 2;
    PoligonoSuelo* suelo = nullptr;
};

// A half-plane through a and b: a point is outside when (p - a) . normal > 0; on the line is inside.
struct SemiplanoVista {
    float a[2] = {}, b[2] = {}, normal[2] = {};
    static SemiplanoVista De(const float a[2], const float b[2]);
    // Through a and b, with the point "dentro" on the inner side.
    static SemiplanoVista Hacia(const float a[2], const float b[2], const float dentro[2]);
    bool Fuera(const float p[3]) const { return (p[0] - a[0]) * normal[0] + (p[1] - a[1]) * normal[1] > 0.0f; }
};

// A 3D plane n . p + d = 0 with n[2] > 0: a point is above when n . p + d > 0.
struct PlanoVista {
    float n[3] = {0, 0, 1};
    float d = 0;
    // Through three points; false when they stand on one vertical plane.
    bool De(const float a[3], const float b[3], const float c[3]);
    bool Encima(const float p[3]) const { return n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + d > 0.0f; }
};

// A region that hides what lies beyond its front edge and between its two rays: an obstacle's,
// a wall's or a ledge's shadow. A ledge hides only what lies below its plane; a missing ray leaves
// that side open.
struct SombraVista {
    SemiplanoVista frente;
    SemiplanoVista rayos[2];
    uint8_t hayRayo[2] = {1, 1};
    uint8_t escalon = 0;
    PlanoVista plano;
    // Obstacles: whether the obstacle itself is in sight.
    uint8_t visible = 0;
    // Ledges: the floor on the eye's side and the one beyond.
    PoligonoSuelo* cerca = nullptr;
    PoligonoSuelo* lejos = nullptr;
};

// The inside part of the piece stays in "dentro", the outside part goes to "fuera" (either may be
// null); each keeps the band and floor. Fewer than three points make an empty piece; no piece ever
// takes more than kMaxPuntos points.
void CortaPiezaVista(const PiezaVista& pieza, const SemiplanoVista& s, PiezaVista* dentro, PiezaVista* fuera);
// The part above the plane in "encima", the rest in "debajo" (either may be null).
void CortaPiezaPlano(const PiezaVista& pieza, const PlanoVista& plano, PiezaVista* encima, PiezaVista* debajo);
// Whether a piece is more than a sliver: more than two points each farther than 1.5 in x or y from
// the point before it.
bool CuentaPiezaVista(const PiezaVista& p);
// What the region leaves of the piece: up to four pieces that count (in front of the front edge,
// outside the first ray, outside the second ray, and for a ledge above its plane). Returns the
// count; a piece wholly in front gives itself. "sinFrente" drops the part in front.
int32_t RestaSombraVista(const PiezaVista& pieza, const SombraVista& sombra, PiezaVista (&piezas)[4],
                         bool sinFrente = false);

// A growable array: made with a capacity, grows by 4 elements when full, never shrinks.
template <class T> class ArrayVista {
public:
    // False when the buffer cannot be had.
    bool Crea(int32_t capacidad);
    void Libera();
    void Vacia() { num = 0; }
    // A new last element, or null when growing fails (or would pass the limit).
    T* Anade(int32_t limite);
    int32_t GetNum() const { return num; }
    int32_t GetCapacidad() const { return capacidad; }
    T& operator[](int32_t i) { return datos[i]; }
    const T& operator[](int32_t i) const { return datos[i]; }
    std::span<const T> Span() const { return {datos.get(), size_t(num)}; }
    // Drops the elements the test marks, keeping the order of the rest.
    template <class F> void QuitaSi(F f);
    bool IsValido() const { return valido != 0; }

private:
    uint8_t valido = 0;
    std::unique_ptr<T[]> datos;
    int32_t num = 0;
    int32_t capacidad = 0;
};

class RecortadorPoligonos {
public:
    static constexpr int32_t kCapacidadInicial = 8;
    static constexpr int32_t kCapacidadVista = 100;

    struct Candidato {
        PoligonoSuelo* poligono = nullptr;
        uint8_t oculto = 0;
        uint8_t visible = 0;
    };

    RecortadorPoligonos();
    ~RecortadorPoligonos();
    RecortadorPoligonos(const RecortadorPoligonos&) = delete;
    RecortadorPoligonos& operator=(const RecortadorPoligonos&) = delete;

    // Only a vision of kind 1; 0 on success, 1 otherwise (nothing is then clipped).
    int SetVista(Vista* v);
    void Libera();
    bool IsValido() const { return valido != 0; }
    // Recomputes when the eye, heading, opening, mode or reach changed or the vision reports a
    // change; 1 while the area is current, 0 when the vision is off or has no floor, or when an
    // array could not grow (the area is then empty and computed again next time).
    int Recorta();
    std::span<const PiezaVista> GetSalidas() const { return salidas.Span(); }
    int32_t GetNumSombras() const { return sombras.GetNum(); }
    int32_t GetNumSombrasEscalon() const { return sombrasEscalon.GetNum(); }
    std::span<const SombraVista> GetSombrasEscalon() const { return sombrasEscalon.Span(); }
    std::span<const Candidato> GetCandidatos() const { return candidatos.Span(); }
    // How many times the area was computed, for the checks.
    int32_t GetNumCalculos() const { return calculos; }
    // For the checks: the arrays may not grow past this many elements.
    void SetLimiteArrays(int32_t n) { limite = n; }

private:
    // False when an array could not grow.
    bool Calcula(const float ojo[3], PoligonoSuelo* suelo, uint32_t rumbo, uint32_t semiAmplitud, float alcance);
    void CalculaTrapecio(const float ojo[3], double h, double a, float alcance);
    bool Recoge(PoligonoSuelo* suelo);
    bool AnadePoligono(PoligonoSuelo* p, bool forzarVisible = false);
    bool TestVisible(PoligonoSuelo* p);
    bool Conocido(const PoligonoSuelo* p) const;
    void Marca(PoligonoSuelo* p) const;
    bool AristaFuera(const float a[2], const float b[2]) const;
    bool MiraAlOjo(const float a[2], const float b[2]) const;
    bool SombraObstaculo(PoligonoSuelo* p, bool visible);
    bool SombraPared(const float a[2], const float b[2]);
    // Heights of both sides at the edge's ends decide; false only when an array could not grow.
    bool SombraEscalon(const float a[2], const float b[2], PoligonoSuelo* cerca, PoligonoSuelo* lejos);
    bool Sonda(PoligonoSuelo* f, int32_t arista);
    bool CortaSombras();
    bool CortaBandas();
    bool CortaArco(double radio, int32_t desde, int32_t en, int32_t fuera);
    bool CortaVentana();
    void CortaTrapecio();
    bool AnadeSalida(const PiezaVista& p);

    uint8_t valido = 0;
    ArrayVista<SombraVista> sombras;
    ArrayVista<Candidato> candidatos;
    ArrayVista<PiezaVista> salidas;
    ArrayVista<SombraVista> sombrasEscalon;
    Vista* vista = nullptr;
    Sector* sector = nullptr;
    float ojoCache[3] = {};
    uint32_t rumboCache = 0, semiAmplitudCache = 0;
    int32_t modoCache = 87;
    float alcanceCache = 0;
    // Mode 1: the view trapezoid (near left, near right, far right, far left), its apex and the
    // apex's distance from the eye.
    float trapecio[4][2] = {};
    float apiceTrapecio[3] = {};
    float distanciaApice = 0;
    // The cone of the computation under way.
    struct Cono {
        float ojo[3] = {};
        float apice[3] = {};
        float eje[2] = {};
        double rumbo = 0, semiAmplitud = 0;
        float lado = 0;
        SemiplanoVista lados[3];
    } cono;
    int32_t limite = INT32_MAX;
    int32_t calculos = 0;
};
