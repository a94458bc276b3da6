// A view: one window onto a scene. It fixes the projection (turn, tilt, offset), the shown part of
// the projected plane (origin and scale), its size in pixels and the viewpoint or camera in use;
// it owns the tile cache of its viewpoint's picture, the buffer of a rendered 3D background and its
// weather, and is itself the list of scenery masks in front of the object being drawn. It serves the
// polygon fillers' background reads.
#pragma once

#include "EngineGrafico/GEBufferFondo.h"
#include "EngineGrafico/GEElementoGraficoBuffer.h"
#include "EngineGrafico/GEFondoGuardado.h"
#include "EngineGrafico/GEObjetoEngine.h"
#include "EngineGrafico/GEOrdenObjetos.h"
#include "EngineGrafico/GEProyeccion.h"
#include "LibreriaGrafica/GELectorFondo.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEBitmap;
class GECacheTiles;
class GECamara;
class GEConjuntoMascaras;
class GEParteObjeto;
class GEEscena;
class GELluvia;
class GENieve;
class GEObjeto3D;
class GEPuntoVista;
class StreamGrabacion;

// What a caller asks of one render; none given: forzar 1, flags 0.
// What the last render did, for the developer's information lines: the objects listed and those
// that projected into the view and were drawn, the mask groups gathered, and the background kind.
struct InfoRender {
    enum : uint8_t { FONDO_NINGUNO = 0, FONDO_IMAGEN = 1, FONDO_BUFFER = 2 };
    int32_t objetos = 0, dibujados = 0, gruposMascaras = 0;
    uint8_t fondo = FONDO_NINGUNO;
};

struct OpcionesRender {
    enum : uint32_t { SIN_ORDEN = 1, SIN_FONDO = 2, SIN_OBJETOS = 4, SIN_MASCARAS = 8 };
    uint8_t forzar = 1; // acknowledge a camera even when unchanged
    uint32_t flags = 0;
};

class GEVista : public GEElementoGraficoBuffer, public GELectorFondo {
public:
    enum : uint32_t {
        FLAG_FILTRO_FONDO = 0x3,
        FLAG_FILTRO = 0xC,
        FLAG_INTERRUPTOR_A = 0x20,
        FLAG_INTERRUPTOR_B = 0x40,
        FLAG_FONDO_CADA_FRAME = 0x100,
        FLAG_MEZCLA = 0x1000,
        FLAG_RECORTA_FONDO = 0x2000,
        FLAG_OCULTA = 0x10000,
    };
    static constexpr uint32_t kFlagsIniciales = 0x108;
    static constexpr int32_t kCapacidadMascaras = 20;

    GEVista();
    ~GEVista() override;
    GEVista(const GEVista&) = delete;
    GEVista& operator=(const GEVista&) = delete;

    int Init(GEEscena* e);
    // Releases the tile cache, the background buffer and the weather; unbinds the scene.
    void Libera() override;
    bool IsOculta() const { return (flags & FLAG_OCULTA) != 0; }
    int SetAngulos(uint32_t giro, uint32_t inclinacion, const Vec2& desplazamiento);
    // Activates the viewpoint and takes its angles; a view that keeps a tile cache gets one.
    void SetPuntoVista(GEPuntoVista* pv);
    // Takes the camera's angles; the view stops keeping a tile cache.
    void SetCamara(GECamara* c);
    void SetZoom(float z);
    // The slot of the tick; the tile cache follows the view's size, viewpoint, scale and origin.
    void Update(int slot);
    void UpdateClima();
    // The weather's saved state: a byte (bit 0 rain, bit 1 snow), then the rain's and the snow's.
    // A load whose byte is not the weather this view has fails.
    int SerializaClima(int grabar, StreamGrabacion* s);
    // A picture tile changed: the cache loads it again.
    void SetRegionCamara(int pv, int entrada, int columna, int fila);
    // The 3D background must be rendered again.
    void InvalidaFondo() { fondoSucio = 1; }
    // False when unbound; true without a tile cache; else whether every visible tile is there.
    bool IsPreparada() const;
    // The same asked of the loader for a level id (a relative zoom level, 0 to 5): the tile cache
    // asks the loader to prepare that level of its source.
    bool IsPreparadaPara(int nivel) const;
    // The level id the tile cache shows; -1 without one.
    int GetNivelTiles() const;

    // The background under a rectangle in projected units: the tile cache (or the rendered 3D
    // background's colour image), then the viewpoint's second picture over it.
    void LeeFondoFilas(uint16_t* buffer, int32_t x, int32_t y, int32_t columnas, int32_t filas, int32_t juego) override;
    void LeeFondoFilasEscaladas(uint16_t* buffer, int32_t x, int32_t y, int32_t columnas, int32_t filas, int32_t juego,
                                int32_t paso) override;

    void PantallaAMundo(Vec3& out, const Vec2& pantalla, float z) const;
    void PantallaAMundo(Vec3& out, const Point& pantalla, float z) const;
    void MundoAPantalla(Vec2& out, const Vec3& p) const;
    void MundoAPantalla(Point& out, const Vec3& p) const;
    void GetCentroMundo(Vec3& out) const;
    void CentraEn(const Vec3& p);
    // The projected-plane rectangle the view shows.
    void GetRect(GERectangulo& out) const;
    void GetRectEscena(GERectangulo& out) const;
    bool HayFondo() const;
    void PreparaFondo(const OpcionesRender* opciones);

    // One frame of the view: background, object lists, weather.
    void Render(GEAreaDibujo& destino, int32_t valorFrame, const OpcionesRender* opciones);
    void DibujaLista(GEAreaDibujo& area, GEBufferFondo* fondo, const VistaDibujo& vista, const GERectangulo& rect,
                     ListaEnlazada<GEObjeto3D*>& lista, bool ordenada, bool conMascaras, int detalle);
    void RenderObjeto(GEAreaDibujo& area, const GERectangulo& rect, const VistaDibujo& vista, bool mascaras,
                      GEObjeto3D* objeto, int detalle);
    void DibujaObjetoProfundidad(GEAreaDibujo& area, GEBufferFondo* fondo, const VistaDibujo& vista, bool mascaras,
                                 GEObjeto3D* objeto, int detalle);
    void DibujaFondo(GEAreaDibujo& area, GEBitmap* imagen, const Vec2& rec);
    // Developer layers.
    void DibujaTrazasVolumenes(GEAreaDibujo& area);
    void DibujaTrazasOrden(GEAreaDibujo& area);
    void DibujaTrazasMascaras(GEAreaDibujo& area);

    // 2 below 0.33, 1 below 0.66, else 0.
    static int GetNivelDetalle(float escala);
    // The view being rendered (the polygon fillers read its background); null between renders.
    static GEVista* GetVistaActual();
    VistaDibujo GetVistaDibujo() const;
    // Pixels per projected unit of the background and the objects: escala, times zoom in scenes of kind 2.
    float GetEscalaDibujo() const;

    std::vector<GEConjuntoMascaras*> items;
    GEEscena* escena = nullptr;
    uint32_t giro = 0, inclinacion = ANGULO_90;
    Vec2 desplazamiento;
    GEProyeccion proyeccion;
    Vec2 origen;
    float escala = 1.0f, escalaInversa = 1.0f;
    float zoom = 1.0f, zoomInverso = 1.0f;
    int32_t ancho = 0, alto = 0;
    GEPuntoVista* puntoVista = nullptr;
    GECamara* camara = nullptr;
    uint32_t flags = 0;
    float anchoMundo = 0.0f, altoMundo = 0.0f;
    int hueco = -1;
    GEBufferFondo fondo;
    std::unique_ptr<GENieve> nieve;
    uint8_t conCache = 0;
    std::unique_ptr<GECacheTiles> cache;
    // The tile cache's picture with its water, as last composed.
    GEFondoGuardado fondoGuardado;
    uint8_t listaA = 0;
    int32_t valorFrame = 0;
    InfoRender infoRender;
    std::unique_ptr<GELluvia> lluvia;
    uint8_t fondoSucio = 1;
    uint32_t regionesPedidas = 0;

private:
    // LeeFondoFilas into rows of pitch pixels.
    void LeeFondoRect(uint16_t* buffer, int32_t pitch, int32_t x, int32_t y, int32_t columnas, int32_t filas,
                      int32_t juego);
    enum { L_TIPO3, L_TIPO4, L_TIPO0, L_TIPO1, L_TIPO2, L_B, L_A, NUM_TEMPORALES };
    void Ruta1(GEAreaDibujo& area, const OpcionesRender& o, int detalle);
    void Ruta2(GEAreaDibujo& area, const OpcionesRender& o, int detalle);
    void ReuneItems(const GERectangulo& rect);
    // The object lists to draw: the scene's own, or temporaries with the linked scenes' objects.
    ListaEnlazada<GEObjeto3D*>* TomaListas();
    void LiberaTemporales();
    void DibujaSpritesPuntoVista(GEAreaDibujo& area);
    // The ground marks, their pictures clipped by the scenery in front when conMascaras.
    void DibujaObjetosFondo(GEAreaDibujo& area, bool conMascaras);
    void DibujaClima(GEAreaDibujo& area);
    GEBitmap* GetImagenPuntoVista() const;
    void AddMascarasDelante(GEObjeto3D* objeto, const GERectangulo& r, const VistaDibujo& vista);
    // The masks over r of the scenery volumes drawn after a footprint.
    void AddMascarasDelanteParte(const GEParteObjeto& parte, const GERectangulo& r);
    void ConstruyeProyeccion();

    ListaEnlazada<GEObjeto3D*> temporales_[NUM_TEMPORALES];
    bool conTemporales_ = false;
    GEOrdenObjetos orden_;
    std::vector<GEObjeto3D*> visibles_, ordenados_;
};
