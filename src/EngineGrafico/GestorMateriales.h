// The materials of a set of meshes: 8-bit textures packed into shared 256 x 256 texture pages,
// one palette per material, identical materials stored once, look-up by name and by alias.
#pragma once

#include "LibreriaGrafica/GEInfoMaterial.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <cstdint>
#include <memory>
#include <vector>

class Fichero;
class GEObjetoMalla;
class GETransformacionColor;

// A rectangle of a texture page; a split node has its exact, right and lower parts.
struct GENodoTextura {
    enum { EXACTO, DERECHA, ABAJO };

    uint32_t origen = 0; // offset of texel (0, 0) in the page
    uint32_t ancho = 0, alto = 0;
    bool lleno = false;
    std::unique_ptr<GENodoTextura> hijos[3];
    bool dividido = false;

    // Offset of a free w x h rectangle, or -1.
    int32_t Reserva(uint32_t w, uint32_t h);
};

struct GEPaginaTextura {
    static constexpr uint32_t kLado = 256;
    static constexpr uint32_t kTamano = kLado * kLado;

    std::unique_ptr<uint8_t[]> bloque;
    GENodoTextura raiz;

    // 0, or 1 without memory.
    int Crea();
};

struct AliasMaterial {
    char nombre[33] = {};
    int32_t indice = -1;
};

class GestorMateriales {
public:
    static constexpr int32_t kCapacidadGlobal = 1024;

    GestorMateriales() = default;
    ~GestorMateriales() { Libera(); }
    GestorMateriales(const GestorMateriales&) = delete;
    GestorMateriales& operator=(const GestorMateriales&) = delete;

    // Releases everything and makes room for capacidad materials; 0, or 1 without memory.
    int Init(int32_t capacidad);
    void Libera();
    // A w x h material (powers of two up to 256) with its own 256-colour palette when conPaleta;
    // its index, or -1 for a bad size, a full table or no memory.
    int32_t CreaMaterial(uint32_t w, uint32_t h, bool conPaleta);
    // A free w x h rectangle in a page (a new page when none has room); null without memory.
    uint8_t* ReservaTextura(uint32_t w, uint32_t h);
    // First material of that name (32 characters, any case); -1 when none.
    int32_t FindMaterial(const char* nombre) const;
    // First material with the same flags, checksum, size, texels and palette colours; -1 when none.
    int32_t FindIgual(const GEInfoMaterial& m) const;
    void AddAlias(const char* nombre, int32_t indice);
    // Last alias of exactly that name; -1 when none.
    int32_t FindAlias(const char* nombre) const;
    // Switches every page between the row and the band layout; true.
    bool ConmutaBandas();

    bool IsIniciado() const { return iniciado; }
    bool IsBandas() const { return bandas; }
    int32_t GetNumMateriales() const { return cuenta; }
    int32_t GetCapacidad() const { return capacidad; }
    int32_t GetNumPaginas() const { return int32_t(paginas.size()); }
    const uint8_t* GetPagina(int32_t i) const { return paginas[size_t(i)]->bloque.get(); }
    // Null outside 0 .. count - 1.
    GEInfoMaterial* GetMaterial(int32_t i) { return i >= 0 && i < cuenta ? &materiales[size_t(i)] : nullptr; }
    const GEInfoMaterial* GetMaterial(int32_t i) const {
        return i >= 0 && i < cuenta ? &materiales[size_t(i)] : nullptr;
    }

private:
    bool iniciado = false;
    bool bandas = false;
    int32_t capacidad = 0;
    int32_t cuenta = 0;
    std::vector<std::unique_ptr<GEPaginaTextura>> paginas;
    std::unique_ptr<GEInfoMaterial[]> materiales;
    std::unique_ptr<GEPaleta[]> paletas;
    std::vector<AliasMaterial> alias;
};

// The manager every model shares, and its users: the last one to go releases it.
GestorMateriales& GetGestorMaterialesGlobal();
void SubeUsoMateriales();
void BajaUsoMateriales();
int32_t GetUsoMateriales();

// Reads the material block of a model into the shared manager.
class GELectorMalla {
public:
    enum : int { OK = 0, ERR_STREAM = 2, ERR_MALLA = 3, ERR_CUENTA = 4, ERR_GEOMETRIA = 6, ERR_MATERIAL = 7 };

    // transformaciones: the scenario's three colour transformations, each optional.
    int Init(Fichero* f, const GETransformacionColor* t1, const GETransformacionColor* t2,
             const GETransformacionColor* t3);
    // The material block (names present when conNombres); mapa receives the manager's index of
    // each entry (-1 for skipped entries). Raises the shared manager's use count, which the caller
    // gives back when it releases what it read. 0, or 4 (short count) or 7 (bad entry).
    int LeeMateriales(bool conNombres, std::vector<int32_t>& mapa);

    // Binds a mesh object to fill with Lee: 0, 2 without a stream or 3 without a mesh object.
    int Init(Fichero* f, GEObjetoMalla* m, const GETransformacionColor* t1, const GETransformacionColor* t2,
             const GETransformacionColor* t3, float escalaLectura, uint8_t conEntorno);
    // The material block and then the geometry block of a model of that version into the mesh
    // object: 0, 4 or 7 (materials), 6 (geometry). On failure the mesh object holds nothing.
    int Lee(uint32_t version);

    Fichero* fichero = nullptr;
    const GETransformacionColor* transformaciones[3] = {};
    GEObjetoMalla* malla = nullptr;
    float escala = 1.0f;
    uint8_t entorno = 0;
};
