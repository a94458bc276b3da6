// The per-object cache of rendered model images: entries keyed by what changes the picture (the
// three entry classes differ in what they key on), looked up with aging and a victim choice.
#pragma once

#include "EngineGrafico/GEBitmapRLE16.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEObjetoMalla;
struct GEParametrosDibujo3D;

// What a look-up is keyed on.
struct ClaveAnimCache {
    bool conModo = false;               // the object's mode word is non-zero
    bool otraEscena = false;            // drawn for another scene
    uint32_t angulo = 0;                // the object's
    uint32_t giro = 0, inclinacion = 0; // the view's
    const GEParametrosDibujo3D* params = nullptr;
    const GEObjetoMalla* malla = nullptr;
};

// Binary angle to whole degrees (0 to 359), binned by the angle step.
int32_t GradosClave(uint32_t angulo, int32_t paso);

class GEEntradaAnimCache {
public:
    GEEntradaAnimCache() = default;
    virtual ~GEEntradaAnimCache() = default;
    GEEntradaAnimCache(const GEEntradaAnimCache&) = delete;
    GEEntradaAnimCache& operator=(const GEEntradaAnimCache&) = delete;

    // Empties the entry for the key (invalid, detail and slot taken) and computes the key unless
    // the detail is -1; false then.
    bool Set(const ClaveAnimCache& c, int32_t detalle, int32_t paso, bool temporal, uint32_t sello, int32_t hueco);
    virtual void Libera();
    virtual void CalculaClave(const ClaveAnimCache& c, int32_t paso) = 0;
    // Takes other's key; true when other is in use.
    virtual bool CopiaClave(const GEEntradaAnimCache& o);
    virtual bool UsaControl() const = 0;
    // Flags and key fields, not the hash.
    virtual bool IgualClave(const GEEntradaAnimCache& o) const = 0;
    virtual int32_t GetTipo() const = 0;
    void SetDetalle(int32_t d);
    bool IsLibre() const { return detalle == -1; }

    GEBitmapRLE16 imagen;
    int32_t hash = 0; // 0: not cacheable
    int32_t detalle = -1;
    uint8_t valida = 0;
    int32_t hueco = 0;
    uint32_t sello = 0;
    // Mode word non-zero and other scene: packed in bits 0 and 1 by mode 0.
    uint32_t flags = 0;
    int32_t anguloObjeto = 0, giro = 0, inclinacion = 0, frame1 = 0, direccionSombra = 0;
    int32_t filaObjeto = 0, filaSombra = 0;
    // Addresses compare whole; only the hash folds them.
    uintptr_t malla = 0, pistas1 = 0;

protected:
    void ClaveComun(const ClaveAnimCache& c, int32_t paso);
    bool IgualComun(const GEEntradaAnimCache& o) const;
};

// Mode 0: frame, angles, shadow direction, object row and the track set; flags packed.
class GEEntradaCacheFrame : public GEEntradaAnimCache {
public:
    void CalculaClave(const ClaveAnimCache& c, int32_t paso) override;
    bool UsaControl() const override { return false; }
    bool IgualClave(const GEEntradaAnimCache& o) const override;
    int32_t GetTipo() const override { return 2; }
};

// Mode 1: as mode 0 without the shadow direction, with the shadow row and the mesh object.
class GEEntradaCacheMezcla : public GEEntradaAnimCache {
public:
    void CalculaClave(const ClaveAnimCache& c, int32_t paso) override;
    bool UsaControl() const override { return false; }
    bool IgualClave(const GEEntradaAnimCache& o) const override;
    int32_t GetTipo() const override { return 3; }
};

// Mode 2: frame and angles only; always cacheable; keeps the joint controller.
class GEEntradaCacheVista : public GEEntradaAnimCache {
public:
    void CalculaClave(const ClaveAnimCache& c, int32_t paso) override;
    bool UsaControl() const override { return true; }
    bool IgualClave(const GEEntradaAnimCache& o) const override;
    int32_t GetTipo() const override { return 1; }
};

class GEAnimCacheBase {
public:
    // Idle entries are released after this many ticks.
    static constexpr uint32_t kTicksVida = 71;

    GEAnimCacheBase(int32_t m, int32_t c, int32_t p) : modo(m), capacidad(c), paso(p) {}
    virtual ~GEAnimCacheBase() = default;
    GEAnimCacheBase(const GEAnimCacheBase&) = delete;
    GEAnimCacheBase& operator=(const GEAnimCacheBase&) = delete;

    virtual void Libera();
    // The entry for a key: a valid match, else a (re)filled invalid entry; null when the key
    // cannot be made. A negative slot key k names the fixed entry 1 - k; others share the pool.
    GEEntradaAnimCache* Busca(const ClaveAnimCache& c, int32_t detalle, uint32_t ahora, bool soltarCursor,
                              int32_t clave);

    int32_t GetNumEntradas() const { return int32_t(entradas.size()); }
    GEEntradaAnimCache* GetEntrada(int32_t i) const {
        return i >= 0 && i < GetNumEntradas() ? entradas[size_t(i)].get() : nullptr;
    }

    const int32_t modo, capacidad, paso;
    int32_t cursor = 0;
    uint8_t lista = 0;

protected:
    virtual std::unique_ptr<GEEntradaAnimCache> Nueva() const = 0;
    // Each entry lives on its own, so slots keep pointing at theirs while the array grows.
    std::vector<std::unique_ptr<GEEntradaAnimCache>> entradas;
    // The key being looked up, kept between look-ups so a hit allocates nothing.
    std::unique_ptr<GEEntradaAnimCache> sonda;
    friend class GEObjetoAnimCache;
};

template <class E> class GEAnimCache : public GEAnimCacheBase {
public:
    using GEAnimCacheBase::GEAnimCacheBase;

protected:
    std::unique_ptr<GEEntradaAnimCache> Nueva() const override { return std::make_unique<E>(); }
};
