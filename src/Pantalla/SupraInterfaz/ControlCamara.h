// A viewer's camera control: the origin and zoom it hands to the scene view, the view's size, the
// scenario's camera limits (map rectangle, contour, 3D limit box and pivot) and its saved form.
#pragma once

#include <cstdint>
#include <memory>

class Escenario;
class GEAreaDibujo;
class GEProyeccion;
class GEVista;
class Poligono2D;
class Sector;
class StreamGrabacion;
class Visor;
struct Vec2;

// A scenario's 3D camera box: its eight corners (0-3 the top face, 4-7 the bottom) and their
// projected rectangle.
struct CajaLimite3D {
    enum { FUENTE_DATOS = 1, FUENTE_SECTOR = 2, FUENTE_COPIA = 3 };

    uint8_t valida = 0;
    float esquinas[8][3] = {};
    int32_t rect[4] = {0, 0, -1, -1};
    int32_t tipoFuente = 0;
    // Maximum-zoom box: its rectangle relative to the projected pivot.
    float offsetX = 0.0f, offsetY = 0.0f;

    // Invalidates and clears; with corners stores them (valid) and answers 0, else 1.
    int Set(const float (*e)[3], int32_t fuente);
    void Invalida() { valida = 0; }
    void Reset();
    void CalculaRectangulo(const GEProyeccion& p);
    // Offsets and size of the maximum-zoom rectangle around the pivot, at a fixed 40 degree tilt.
    void CalculaRectZoomMaximo(uint32_t inclinacion, const float pivote[3]);
    void SituaRectZoomMaximo(float px, float py);
    // Outline of the box from its 8 projected corners: 6 points.
    static void CalculaSilueta(const Vec2 proyectadas[8], Vec2 silueta[6]);
    void Dibuja(GEAreaDibujo& area, const GEProyeccion& p, float ox, float oy, float escala, uint16_t claro,
                uint16_t oscuro, int32_t filaTexto) const;

    // The box in the saved form: valid byte, then when valid the byte again and the box.
    void Serializa(int grabar, StreamGrabacion* s);
};

// Corners of a box given by two opposite points (the higher one gives the top face).
void EsquinasDesdeDosPuntos(const float a[3], const float b[3], float esquinas[8][3]);
// Integer rectangle (x, y, width, height) that holds n points.
void RectanguloEnvolvente(const Vec2* p, int32_t n, int32_t rect[4]);
// Nearest point to (x, y) on a polyline; the index of the segment's first vertex, -1 for fewer
// than 2 points.
int32_t PuntoMasCercanoPolilinea(const Vec2* p, int32_t n, float x, float y, Vec2& cercano);
// Crossing of segments a0-a1 and b0-b1: the parameter along the first and the point; false when
// parallel or apart.
bool CortaSegmentos(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1, float& t, Vec2& punto);

class ControlCamara {
public:
    enum { LIMITE_NINGUNO = 0, LIMITE_MAPA = 1, LIMITE_CONTORNO = 2, LIMITE_CAJA3D = 3 };
    static constexpr float kZoomMinimo = 0.001f;
    static constexpr float kZoomMaximo = 4.0f;

    ControlCamara() = default;

    // The cleared state, bound to the viewer, with both boxes allocated (invalid). 0.
    int Init(Visor* visor);
    void Libera();
    // The view's size in pixels from the viewer.
    void TomaTamano();
    // Stores the origin and zoom and writes them into the viewer's view; at zoom 1.0 with the
    // manager's pixel snap the view gets whole-pixel origins.
    void Aplica(float x, float y, float zoom);
    // Restores a saved camera: recomputes the limits, applies the origin and zoom, marks the
    // viewer for redraw.
    void SetEstado(float x, float y, float zoom);
    // Moves the view by a view-space offset; a contour may shorten the offset (written back).
    void Desplaza(float& dx, float& dy, bool aplicaLimites);
    void SetZoom(float px, float py, float zoom);
    void SetZoomEnPunto(float px, float py, float zoom, bool ignoraLimites = false);
    // Turn and tilt (binary), a world target and a zoom.
    void SetVista(uint32_t giro, uint32_t inclinacion, const float objetivo[3], float zoom);
    bool IsZoomPermitido(float px, float py, float zoom);
    void CalculaLimites();
    void InitCajas(int32_t escenario);
    void GetCentroMundo(float out[3], int32_t flags, Sector* sector = nullptr);
    // Pixel to world point through a projection and a screen transform (origin, inverse zoom).
    static void PantallaAMundo(float out[3], const GEProyeccion& p, float ox, float oy, float zoomInverso,
                               const Escenario* e, float px, float py, int32_t flags, Sector* sector);
    // Keeps the view's origin x even at zoom 1.0 in 2D scenarios once the camera has rested.
    void AlineaOrigenPar();
    void DibujaLimites(GEAreaDibujo& area);
    int Serializa(int grabar, StreamGrabacion* s, Visor* visor);

    // The zoom clamp 0.001..4 (NaN becomes the minimum).
    static float LimitaZoom(float z);
    // The 2D map rectangle: the zoom floor and the origin clamp of one axis.
    static float LimitaZoom2D(float z, int32_t ancho, int32_t alto, int32_t anchoMapa, int32_t altoMapa);
    static float LimitaOrigen2D(float x, int32_t tamano, float zoom, int32_t tamanoMapa);
    // The 3D zoom bounds against a limit rectangle of rw x rh.
    static float LimitaZoom3D(float z, int32_t rw, int32_t rh, int32_t ancho, int32_t alto);

    int32_t modoPivote = 0;
    uint8_t cajasReservadas = 0;
    float origenX = 0.0f, origenY = 0.0f;
    float zoom = 1.0f;
    int32_t ancho = 0, alto = 0;
    int32_t framesDesdeCambio = 25;
    uint8_t cambiado = 0;
    // The view the camera was last laid on (not saved): laying it again there keeps its origin.
    const GEVista* vistaAplicada = nullptr;
    Visor* visor = nullptr;
    int32_t tipoLimite = 0;
    int32_t anchoMapa = 0, altoMapa = 0;
    int32_t rectLimite[4] = {};
    const Poligono2D* contorno = nullptr;
    int32_t limitesPendientes = 2;
    std::unique_ptr<CajaLimite3D> cajaLimite;
    std::unique_ptr<CajaLimite3D> cajaZoomMaximo;

private:
    bool HayEscenario() const;
    bool Es3D() const;
    bool LimitesActivos() const;
    // Origin that centres (cx, cy) at zoom z.
    void Centro(float cx, float cy, float z, float& ox, float& oy) const;
    void Aplica2D(float px, float py, float z, bool moverSiIgual);
    // A 2D zoom on (px, py) within the limits, unless ignora.
    void SetZoom2D(float px, float py, float z, bool ignora, bool moverSiIgual);
    void Desplaza2D(float& dx, float& dy);
    void Desplaza3D(float& dx, float& dy, bool aplicaLimites);
    void SetZoom3D(float px, float py, float z);
    void SetZoomEnPunto3D(float px, float py, float z, bool ignoraLimites);
    // A 3D zoom the limit box does not govern: free (centred on (px, py)) or outside the box
    // limit (the view stays). False when the box decides.
    bool ZoomSinCaja3D(float px, float py, float z, bool libre);
    void SetVista2D(uint32_t giro, uint32_t inclinacion, const float objetivo[3], float z);
    void SetVista3D(uint32_t giro, uint32_t inclinacion, const float objetivo[3], float z);

    // 3D limits.
    int32_t TipoPivote() const;
    float UmbralPivote() const;
    float RadioPivote() const;
    bool PivoteProyectado(float& px, float& py) const;
    void OrigenPivote(float z, float& ox, float& oy) const;
    void LimitaCentro3D(float cx, float cy, float z, float& ox, float& oy) const;
    void LimitaMovimiento3D(float ox, float oy, float dx, float dy, float z, float& nx, float& ny) const;
    float LimitaZoomMaximo(float z, float umbral, float px, float py) const;
    void Circulo(float z, float zr, float& ox, float& oy) const;
    bool PolilineaProyectada(Vec2* puntos, int32_t& n) const;
    void ColocaVista3D(float z, float pivX, float pivY, float objX, float objY, bool circular);

    // 2D contour.
    int32_t EsquinasDentro(float ox, float oy, float z) const;
    bool IsVistaValida(float ox, float oy, float z) const;
    bool CorrigeEsquina(const Vec2& movida, const Vec2& vieja, Vec2& correccion) const;
    bool EmpujaFueraDeVertices(float ox, float oy, float z, Vec2& empuje) const;
    bool DesplazaContorno(float& dx, float& dy);
    // The zoom and origin the contour allows for a view centred on (px, py) at z.
    float ZoomContorno(float px, float py, float z, float& ox, float& oy) const;
    float AjustaZoomAContorno(float cx, float cy, float z, float& ox, float& oy) const;
};
