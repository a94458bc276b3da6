// The mini map of the items panel: the mission's outdoor map in the top right corner, turned with
// the main camera, with the main viewer's area and a dot per entity that may be outdoors. Pressing
// or dragging on it centres the main viewer there.
#pragma once

#include "Pantalla/Interfaz/ProyeccionMapa.h"
#include "Pantalla/Interfaz/VentanaTerminal.h"

#include <cstdint>
#include <memory>

class Bicho;
class GEBitmap;
class GEBitmapPlano;
struct RegistroLibreta;

class VentanaMapa : public VentanaTerminal {
public:
    static constexpr int32_t kPosY = 80;
    // World units of the viewer area drawn around the viewer's centre.
    static constexpr float kAreaVisor = 640.0f;

    VentanaMapa();
    ~VentanaMapa() override;

    // From the terminal's map settings.
    int InitVentana(ControlTerminal* dueno, const NodoMsb* nodo) override;
    // The map name, the projection's world length n and its pixels P1, P2 ({n, x1, y1, x2, y2}),
    // and the map's place in the window. 0, or 1 without the background picture.
    int Init(ControlTerminal* dueno, const NodoMsb* nodo, const char* nombre, const int32_t proyeccion[5],
             int32_t offsetX, int32_t offsetY);
    void Free() override;
    void Draw(GEAreaDibujo& area) override;
    void OnMouse(int32_t manejado, const EventoInput& e) override;
    int IsInside(int32_t x, int32_t y) override;
    bool IsPixelOpaco(int32_t x, int32_t y) const override;
    int32_t GetAnchoDefecto() const override;
    int32_t GetAltoDefecto() const override;

    // Turns the map into the work image by quarter turns clockwise (4 counts as 0); the work image
    // must be square of the map's size.
    static void GiraImagen(GEBitmap& origen, GEBitmapPlano& destino, int32_t cuartos);
    // The colour of a dot index, with the entity's side for index 8 and the blinking grey value;
    // false for no dot.
    static bool ColorPunto(uint32_t indice, int32_t bando, bool parpadeo, uint8_t gris, uint8_t rgb[3]);
    // The map point of an entity and whether it gets a circle; false when it is not drawn.
    bool GetPuntoBicho(const Bicho& b, float punto[3], bool& circulo) const;
    // Turns the map to a camera orientation (0 to 4) and turn angle; other orientations hide it.
    void Orienta(int32_t orientacion, uint32_t giro);
    // Centres the main viewer on the world point of that map pixel (relative to the map).
    void Centra(int32_t x, int32_t y);
    bool IsEnMapa(int32_t x, int32_t y) const;

    GEBitmap* fondo = nullptr;
    std::unique_ptr<GEBitmapPlano> trabajo;
    GEBitmap* mapa = nullptr;
    ProyeccionMapa proyeccion;
    int32_t escenarioMapa = -1;
    int32_t offsetX = 0, offsetY = 0, anchoMapa = 0, altoMapa = 0;
    int32_t ultimaOrientacion = -1;
    // Whether the turned map is drawn (orientation 0 to 4).
    uint8_t mapaVisible = 0;
    // The blinking grey shared by every map window.
    static uint8_t s_gris;
    // Told of each point the map centres the main viewer on (the test report).
    static inline void (*s_Centrado)(const float punto[3]) = nullptr;

private:
    void CreaTrabajo();
    void DrawPuntos(GEAreaDibujo& area, int32_t x, int32_t y);
    void DrawAreaVisor(GEAreaDibujo& area, int32_t x, int32_t y);
};
