// A character's vision: the base answers every question negatively; it keeps what the vision
// perceives (characters and dummies, each for a few ticks after its last sighting), the colours of
// the sight lines drawn toward them, and the saved form common to every vision.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <list>
#include <vector>

class Bicho;
class Dummy;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

// Where a vision looks from.
struct OrigenVista {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    // The facing the head's heading is added to.
    uint32_t angulo = 0;
    // The entity the line-of-sight test ignores; none at a window.
    const Bicho* dueno = nullptr;
};

// One perceived thing: a character (its entity) or a dummy, where it was last seen, whether it
// stood in the near band then, and the ticks it is kept without a new sighting.
struct EntradaPercibida {
    RefSegura ref;
    uint8_t claro = 0;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    int32_t cuenta = 0;

    EntradaPercibida() = default;
    EntradaPercibida(const EntradaPercibida& o);
    EntradaPercibida& operator=(const EntradaPercibida&) = delete;

    Bicho* GetBicho() const;
    Dummy* GetDummy() const;
};

class Vista {
public:
    static constexpr uint32_t FL_ACTIVA = 0x1;
    // Targets with state flag 0x400000 are seen at full range.
    static constexpr uint32_t FL_VE_OCULTOS = 0x2;
    static constexpr int32_t kCuentaVisto = 3;

    Vista();
    virtual ~Vista();
    Vista(const Vista&) = delete;
    Vista& operator=(const Vista&) = delete;

    virtual void Release();
    // The parameters node and the owner; 0 on success, 1 without an owner. The base loads nothing.
    virtual int Load(const NodoMsb* nodo, Bicho* dueno);
    virtual void CalculaConoActual() {}
    // Once per tick, from the entity's update.
    virtual void Update() {}
    virtual void SetDireccion(uint32_t) {}
    virtual uint32_t GiraHaciaPunto(const float[3]) { return 0; }
    virtual void GiraHacia(uint32_t, uint32_t) {}
    virtual void SetAmplitud(uint32_t) {}
    virtual void SetLongitud(float) {}
    virtual void SetAlcancePleno(uint8_t) {}
    virtual void SetModo(int32_t) {}
    virtual void SetAmplitudInterior(uint32_t) {}
    virtual void SetDistanciaVertice(float) {}
    virtual void GetDireccion(uint32_t& a) const { a = 0; }
    virtual void GetInclinacion(uint32_t& a) const { a = 0; }
    virtual void GetAmplitud(uint32_t& a) const { a = 0; }
    virtual void GetAmplitudInterior(uint32_t& a) const { a = 0; }
    virtual float GetAlcance() const { return 0; }
    virtual float GetAlcanceEfectivo() const { return 0; }
    virtual float GetDistanciaVertice() const { return 0; }
    virtual int32_t GetModo() const { return 0; }
    virtual bool IsNoche() const { return false; }
    virtual void GetVerticeA(float (&p)[2]) const { p[0] = p[1] = 0; }
    virtual void GetVerticeB(float (&p)[2]) const { p[0] = p[1] = 0; }
    virtual bool IsAlcancePleno() const { return false; }
    virtual bool PuedeVerBicho(const Bicho*) { return false; }
    virtual bool PuedeVerDummy(const Dummy*) { return false; }
    virtual bool PuedeVerPos(const PosMundo&) { return false; }
    virtual bool PercibePosCercana(const PosMundo&) { return false; }
    // The presence byte and, when loaded, the common block; 0, or 1 when a reference or a count
    // fails (the colour list is then emptied and the vision left unloaded).
    virtual int Serializa(int grabar, StreamGrabacion* s);
    virtual float GetLejania() const { return 0; }
    virtual float GetCercania() const { return 0; }

    // On: active at once; off: asked, and served at the next recompute.
    void SetActiva(bool activa);
    bool IsActiva() const { return (flags & FL_ACTIVA) != 0; }
    // The eye point: the window's point and look angle while the owner uses a window, else the
    // owner's eyes and facing.
    void GetOrigen(OrigenVista& o) const;
    void GetFlags(uint8_t (&color)[3]) const;
    void SetFlags(const uint8_t (&c)[3]);
    // The colour of the character's row in the colour list, else the line colour.
    void GetFlagsDeBicho(const Bicho* b, uint8_t (&color)[3]) const;
    // Nothing while the colour list is locked.
    void AnadeColorBicho(Bicho* b, int32_t fila);
    void QuitaColorBicho(const Bicho* b);
    // Whether the entity, or a dummy or the handling point it carries, is perceived now.
    bool IsPercibido(const Bicho* b) const;
    bool IsPercibidoObjeto(const void* objeto) const;
    Bicho* GetDueno() const { return dueno; }
    // A loaded vision whose owner was not found by name takes the entity that loads it.
    void SetDueno(Bicho* b) { dueno = b; }

    struct ColorBicho {
        RefSegura ref;
        int32_t fila = 0;
    };

    uint8_t cargado = 0;
    uint32_t flags = 0;
    uint8_t bonoMemoria = 1;
    // 0 for the base, 1 once a triangular vision has loaded.
    int32_t tipo = 0;
    uint8_t color[3] = {129, 0, 0};
    uint8_t apagar = 0;
    float alturaOjos = 0;
    uint8_t cambiada = 0;
    // The kinds of entity the vision considers.
    uint64_t mascara = 0;
    std::list<ColorBicho> colores;
    int32_t bloqueoColores = 0;
    std::vector<EntradaPercibida> percibidos;
    std::vector<EntradaPercibida> dummiesPercibidos;

protected:
    // Clears every field but the lists' storage.
    void ResetVista();
    // Drops the entry at i, moving the last entry into its place.
    static void QuitaEntrada(std::vector<EntradaPercibida>& v, size_t i, bool esDummy);
    void VaciaPercibidos();

    Bicho* dueno = nullptr;
};

// The 64-bit kind mask of an entity (Bicho::GetBitsTipo), which a vision's mask must meet.
uint64_t GetMascaraTiposBicho(const Bicho* b);
