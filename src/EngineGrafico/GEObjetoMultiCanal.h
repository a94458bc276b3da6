// Particle systems: emitters (channels) with their descriptors and fixed particle pools, the
// multi-channel effect that owns them, and the engine half of the game's effect holder.
#pragma once

#include "EngineGrafico/GEObjetoEngine.h"

#include <cstdint>
#include <memory>

class GEPaleta;
class GEVista;
class StreamGrabacion;

// A surface particles may hit: behind it when a x + b y + c z + d <= 0.
struct GEPlanoParticula {
    enum { FLAG_MATA = 1, FLAG_REBOTA = 2 };
    float a = 0.0f, b = 0.0f, c = 1.0f, d = 0.0f;
    int32_t flags = 0;
    float restitucion = 0.0f;
};

// What every particle of a channel shares.
struct GEParametrosParticula {
    enum { FLAG_DEGRADADO = 1, FLAG_PALETA = 2, FLAG_SUMA = 4, FLAG_ALFA = 0x20 };
    GEPaleta* paleta = nullptr;
    uint8_t colorNace[3] = {};
    uint8_t alfaNace = 0;
    uint8_t colorMuere[3] = {};
    uint8_t alfaMuere = 0;
    float tamNace = 0.0f, tamMuere = 0.0f;
    uint32_t cicloPaleta = 0;
    const int32_t* indicesPaleta = nullptr;
    uint8_t conPlano = 0;
    const GEPlanoParticula* plano = nullptr;
    uint16_t vida = 0;
    Vec3 aceleracion;
    Vec3 amortiguacion;
    uint8_t flags = 0;
    int16_t sprite = 0;
};

struct GEDescriptorParticulas {
    Vec3 posicion;
    Vec3 velocidad;
    Vec3 dispersion;
    int32_t radioDisco = 0;
    uint32_t numParticulas = 0;
    int32_t porTick = 0;
    int32_t pausa = 0; // -1: never again
    GEParametrosParticula p;
};

class GEParticulaMovil {
public:
    enum { FLAG_VIVA = 0x100 };

    void Init(const GEParametrosParticula* parametros);
    void Libera();
    void Avanza(const Vec3& viento);
    bool IsViva() const { return (flags & FLAG_VIVA) != 0; }
    void Mata() {
        flags = 0;
        plano.reset();
    }

    std::unique_ptr<GEPlanoParticula> plano;
    const GEParametrosParticula* parametros = nullptr;
    Vec3 velocidad, posicion;
    Vec2 pantalla[NUM_HUECOS_VISTA];
    uint16_t vida = 0;
    int32_t color = 0;
    uint8_t alfa = 0;
    uint16_t flags = 0;
    float tam = 1.0f;
    int16_t sprite = 0;
};

// A screen coordinate as an integer, rounded down and kept far inside int32 so that particles
// flown far away cannot overflow a rectangle.
int32_t CoordenadaAcotada(float v);

// Grows a float rectangle (min x, min y, max x, max y).
struct GERectParticulas {
    float x0 = 65536.0f, y0 = 65536.0f, x1 = -65536.0f, y1 = -65536.0f;
};

class GECanal {
public:
    void SetDescriptor(GEDescriptorParticulas* d);
    void Emite(int32_t rafaga);
    void Avanza();
    void Prepara(int slot, const VistaDibujo& vista, GERectParticulas& r);
    // A live particle's colour, alpha and size for the life it has left (its draw sets them).
    static void AplicaVida(GEParticulaMovil& q);
    // mascara (null = none) is read in projected units from esquina: a particle whose point it
    // hides (2) is not drawn.
    void Draw(GEAreaDibujo& area, int slot, const Vec3& origen, const GERectangulo& clip,
              GEElementoGrafico* mascara = nullptr, const Point& esquina = Point{});
    bool HayVivas() const;
    void MataTodas();

    GEDescriptorParticulas* descriptor = nullptr;
    std::unique_ptr<GEParticulaMovil[]> particulas;
    uint32_t numParticulas = 0;
    int32_t cuenta = 0;
    uint8_t activo = 0;
};

class GEObjetoMultiCanal {
public:
    enum { FLAG_CORRIENDO = 1, FLAG_ACABADO = 2, FLAG_MODO_HUMO = 0x10, FLAG_UNA_VEZ = 0x20 };

    GEObjetoMultiCanal() = default;
    virtual ~GEObjetoMultiCanal() = default;
    GEObjetoMultiCanal(const GEObjetoMultiCanal&) = delete;
    GEObjetoMultiCanal& operator=(const GEObjetoMultiCanal&) = delete;

    int Init(uint32_t n);
    virtual void Libera();
    virtual void Avanza();
    // Fills r as (x, y, width, height); returns the height.
    virtual int32_t Prepara(int slot, const VistaDibujo& vista, GERectangulo& r);
    // origen is (x, y, zoom).
    virtual void Draw(GEAreaDibujo& area, int slot, const Vec3& origen, const GERectangulo& r,
                      GEElementoGrafico* mascara);

    void SetCanal(uint32_t i, GEDescriptorParticulas* d);
    void SetPosicion(float x, float y, float z);
    void SetVelocidad(const Vec3& v);
    void SetPlano(uint8_t on, const GEPlanoParticula* plano);
    void Arranca();
    void Para();
    void Reinicia();
    bool IsAcabado() const { return (flags & FLAG_ACABADO) != 0; }
    bool HayVivas() const;
    // What the effect's ticks changed, as a saved game keeps it: the flags, then per channel its
    // countdown, active byte, descriptor's position and speed and each particle's state. Loaded
    // into an effect made as the saved one was: channel and particle counts must be its own.
    int SerializaEstado(int grabar, StreamGrabacion* s);

    std::unique_ptr<GECanal[]> canales;
    uint32_t numCanales = 0;
    int32_t flags = FLAG_ACABADO;

protected:
    // The screen rectangle of r clipped to the area; false when nothing is left.
    static bool RectPantalla(const GEAreaDibujo& area, const Vec3& origen, const GERectangulo& r, GERectangulo& out);
};

// The engine object that shows a channel effect in the views. The effect is drawn in the second
// pass, so that the scenery in front hides its particles as it hides other sprites.
class GEObjetoCanales : public GEObjetoEngine {
public:
    void PreparaVista(int slot, const VistaDibujo& vista, const Vec3* posicion, uint32_t angulo, const ZoomPar* zoom,
                      int32_t sello) override;
    // Particles in the slot: the screen rectangle, at least one unit wide and high (a lone
    // particle's may be empty).
    bool GetRectPantalla(GERectangulo& out, int slot) override;
    bool Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen, int32_t a,
                int32_t otraEscena) override;
    void DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                       GEElementoGrafico* mascara) override;

    GEObjetoMultiCanal* efecto = nullptr;
    bool enUso = false;
    float zoom = 1.0f, zoomInverso = 1.0f;

private:
    bool conParticulas_[NUM_HUECOS_VISTA] = {};
};
