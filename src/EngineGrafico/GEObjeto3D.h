// A scene object: position, angle and volume of something drawn over the background, its drawable
// engine objects and, per view slot, its footprint and drawing state.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"
#include "EngineGrafico/GEVolumenObjeto.h"

#include <cstdint>
#include <vector>

class GEElementoGrafico;
class GEParteObjeto;

class GEObjeto3D {
public:
    enum : uint32_t {
        FLAG_INICIADO = 1,
        FLAG_OCULTO = 2,
        FLAG_DIBUJADO = 8,
        FLAG_MARCA_E = 0x10,
        FLAG_PROFUNDIDAD_VOLUMEN = 0x20
    };
    // Per-slot drawing states.
    enum { ESTADO_REPOSO = 0, ESTADO_PEDIDO = 1, ESTADO_PREPARADO = 2, ESTADO_AVANZADO = 3 };
    static constexpr int32_t TIPO_NINGUNO = 5;

    GEObjeto3D() { Reset(); }
    ~GEObjeto3D();
    GEObjeto3D(const GEObjeto3D&) = delete;
    GEObjeto3D& operator=(const GEObjeto3D&) = delete;

    int Reset();
    // Deletes the engine objects; n null entries. 0 when the array has n entries.
    int SetNumObjetos(uint32_t n);
    void SetObjeto(GEObjetoEngine* o, int i);
    GEObjetoEngine* QuitaObjetoIndice(int i);
    GEObjetoEngine* GetObjeto(int i) const { return i >= 0 && uint32_t(i) < numObjetos ? objetos[i] : nullptr; }

    // 0 when the slot's footprint is not empty and overlaps rect (the slot's visible bit is then set).
    int ProyectaEnVista(int slot, const VistaDibujo& vista, const GERectangulo& rect);
    bool GetRect(GERectangulo& out, int slot);
    void Prepara(int slot, const VistaDibujo& vista, const ZoomPar& zoom, int32_t sello);
    void Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2& origen, int32_t a,
                int32_t otraEscena);
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2& origen,
                       GEElementoGrafico* mascara);
    void Avanza();
    void Retrocede();
    void Reinicia();
    void Inicia(int32_t a, int32_t b);
    void Inicia2(int32_t a, int32_t b);
    void ActualizaObjetos();
    void DibujaTraza(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec3& origenZoom);
    // The outline colour for the slot's state.
    uint16_t GetColorEstado(int slot) const;
    GEParteObjeto* GetParte(int slot) const { return slot >= 0 && slot < NUM_HUECOS_VISTA ? partes[slot] : nullptr; }

    uint32_t flags = 0;
    int32_t sello = 0;
    Vec3 posicionVolumen;
    Vec3 posicion;
    int32_t luz[3] = {};
    int32_t datosDibujo[4] = {};
    int32_t id = 0;
    uint8_t reservado = 0;
    int32_t etiqueta = 0;
    uint8_t modoA = 0, modoB = 0;
    int32_t excluido = -1;
    uint8_t profundidadFija = 0;
    int32_t sesgo = 0;
    int32_t tipo = TIPO_NINGUNO;
    uint32_t angulo = 0;
    GEVolumenObjeto volumen;
    GEObjetoEngine** objetos = nullptr;
    uint32_t numObjetos = 0;
    GEParteObjeto* partes[NUM_HUECOS_VISTA] = {};
    uint32_t visible = 0;
    uint32_t preparado = 0;
    uint16_t colorTraza = 0xFFFF;
    int32_t estado[NUM_HUECOS_VISTA] = {};
    uint8_t activo = 0;
    int32_t reserva = 0;
    uint8_t reservaByte = 0;
    // Per view slot: whether the object's lights show (set by the game).
    uint32_t lucesVista[NUM_HUECOS_VISTA] = {};
    // Set by the game for its own use: the model's origin offset, the floor polygon it stands on
    // (opaque here) and its scenario.
    Vec3 desplazamientoOrg;
    const void* poligonoSuelo = nullptr;
    int32_t escenario = -1;
    // Set by the game from the floor it lies over (rope segments): 1 in shade.
    uint8_t sombreado = 0;
    // Set by the game before each model update: 1 while the model is in water.
    uint8_t enAgua = 0;
    // A frame the drawing is cut to (a figure seen through an opening): with conRecorte set, both
    // passes draw only within the screen outline of the four world corners, taken in order.
    uint8_t conRecorte = 0;
    Vec3 recorte[4];
    // The zoom of the last prepare pass, which turns view units into the area's pixels.
    float zoomDibujo = 1.0f;

private:
    void LiberaContenido();
    void DibujaEn(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2& origen, int32_t a,
                  int32_t otraEscena);
    void DibujaMascaraEn(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2& origen,
                         GEElementoGrafico* mascara);
    // The frame's box as a sub-area of "area" with the origin that keeps the objects in place, and
    // the frame's corners in the sub-area's pixels; false when nothing of the box is inside the area.
    bool AreaRecorte(const GEAreaDibujo& area, const VistaDibujo& vista, const Vec2& origen, GEAreaDibujo& sub,
                     Vec2& origenSub, Vec2 (&contorno)[4]) const;
    // The pixels under the box before drawing, and putting them back where the outline does not
    // reach once the objects have drawn.
    bool GuardaFondoRecorte(const GEAreaDibujo& sub);
    void RestauraFueraDelContorno(const GEAreaDibujo& sub, const Vec2 (&contorno)[4]);

    std::vector<uint16_t> fondoRecorte;
};
