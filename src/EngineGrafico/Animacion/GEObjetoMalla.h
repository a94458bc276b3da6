// The mesh object of a model and its three passes: posing the bones for a set of draw parameters,
// moving one geometry object's vertices with their bones onto the screen, and its planar shadow.
#pragma once

#include "EngineGrafico/Animacion/Quaternion.h"
#include "EngineGrafico/GEEsqueleto_Objetos3d.h"
#include "EngineGrafico/GERasterizador.h"

#include <cstdint>
#include <memory>
#include <vector>

class GestorMateriales;
class GEControlJuntas;
class GEDibujante3D;
class GEProyeccion;
struct GEParametrosDibujo3D;

// One bone's pose.
struct TransformNodo {
    Quaternion local;
    Quaternion mundo;
    float matriz[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float traslacion[3] = {};
    float posicion[3] = {};
};

class GEBufferNodos {
public:
    // 0, or 1 without memory. Grows to n records (contents not kept) and takes the mask.
    int Prepara(uint32_t n, const uint32_t mascara[2]);
    void Libera();
    bool EnMascara(uint32_t i) const { return i < 64 && (mascara[i >> 5] >> (i & 31)) & 1u; }

    uint32_t capacidad = 0;
    std::vector<TransformNodo> nodos;
    uint32_t mascara[2] = {};
};

class GEMallaBuffer {
public:
    // The screen depth of a vertex whose bone was not posed.
    static constexpr float kSinPosar = -65536.0f;

    // 0, or 1 without memory; arrays only grow.
    int Prepara(uint32_t vertices, uint32_t huesos, bool conNormales);
    void Libera();

    uint32_t capVertices = 0, capNormales = 0, capHuesos = 0;
    std::vector<float> normales; // x, y, z per vertex
    std::vector<VerticePantalla> vertices;
    std::vector<float> matricesHueso; // per bone: the screen matrix and its offset
    float minimo[3] = {}, maximo[3] = {};
    // With a cut region: per vertex, its signed distance to each of the region's planes.
    uint32_t numPlanosCorte = 0;
    std::vector<float> corte;
};

// Camera settings of a transform pass.
struct GEPerspectiva3D {
    uint32_t giro = 0;
    float offX = 0.0f, offY = 0.0f, offZ = 0.0f;
    float pendienteX = 0.0f, pendienteY = 0.0f, alturaSuelo = 0.0f;
    uint8_t perspectiva = 0;
    float focal = 170.0f;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    // The cut region's planes in the posed model's space (see GEParametrosDibujo3D).
    uint32_t numPlanosCorte = 0;
    float planosCorte[4][4] = {};
};

class GEObjetoMalla {
public:
    GEObjetoMalla() = default;
    ~GEObjetoMalla() { Libera(); }
    GEObjetoMalla(const GEObjetoMalla&) = delete;
    GEObjetoMalla& operator=(const GEObjetoMalla&) = delete;

    void Libera();
    // Takes the geometry; the model then shares the global materials manager.
    void SetGeometria(std::unique_ptr<GEDatosEsqueleto> g);
    void SetFlagsHueso(uint32_t i, uint32_t flags);

    // Adds to the mask the parents of every bone in it, after dropping the bones that move nothing
    // of the object (when objeto is not -1).
    void AjustaMascara(uint32_t mascara[2], int32_t objeto) const;
    void CalculaTransformNodo(uint32_t i, GEBufferNodos& nodos) const;
    // 0, or 1 without parameters, geometry or objects, or without memory.
    int CalculaPose(const GEParametrosDibujo3D* params, GEBufferNodos& nodos, GEControlJuntas* control, int32_t objeto,
                    const float* raiz);
    // 0, or 1 when an argument is missing, memory runs out or no vertex was output.
    int TransformaVertices(const GEParametrosDibujo3D* params, const GEBufferNodos& nodos, GEMallaBuffer& buf,
                           int32_t objeto, const GEProyeccion& proy, const GEPerspectiva3D& cam);
    int TransformaSombra(const GEParametrosDibujo3D* params, const GEBufferNodos& nodos, GEMallaBuffer& buf,
                         int32_t objeto, const GEProyeccion& proy, const GEPerspectiva3D& cam);
    // The shadow laid on the camera's sloped ground z = pendienteX x + pendienteY y + alturaSuelo
    // (x and y with the camera offset added) instead of the flat one.
    int TransformaSombraPlano(const GEParametrosDibujo3D* params, const GEBufferNodos& nodos, GEMallaBuffer& buf,
                              int32_t objeto, const GEProyeccion& proy, const GEPerspectiva3D& cam);

    // Depth words of the posed vertices of objeto: minimo and maximo are the boxes' corners of
    // every model drawn into the same image (their z is used). 0, or 1 without geometry, object or
    // vertices. The first stores auxiliary value 10, the second the vertex's world height.
    int CuantizaProfundidad(const float minimo[3], const float maximo[3], const GEParametrosDibujo3D* params,
                            const GEBufferNodos& nodos, GEMallaBuffer& buf, int32_t objeto) const;
    int CuantizaProfundidadAltura(const float minimo[3], const float maximo[3], const GEParametrosDibujo3D* params,
                                  const GEBufferNodos& nodos, GEMallaBuffer& buf, int32_t objeto) const;
    // Draws objeto (-1: none) from buf into the drawer's work images, after the flat shadow of
    // objetoSombra (-1: none) from bufSombra. filaPaleta is the palette row of every material
    // (0 to 3); calidad keeps the filtered rasterisers at any fast level. 0, or 1 when an argument
    // or the geometry is missing or refused (a row the palettes lack, more than 3000 polygons in
    // painter's order).
    int Dibuja(int32_t filaPaleta, const GEParametrosDibujo3D* params, const GEMallaBuffer* buf,
               const GEMallaBuffer* bufSombra, GEDibujante3D* dib, int32_t objeto, int32_t objetoSombra,
               int32_t calidad, GEControlJuntas* control);

    // Faces the painter's order holds at most; polygons drawn have at most 32 vertices.
    static constexpr uint32_t kMaxCaras = 3000;
    static constexpr uint32_t kMaxVerticesPoligono = 32;

    GEDatosEsqueleto* GetGeometria() const { return geometria.get(); }
    GestorMateriales* GetMateriales() const { return materiales; }

    std::unique_ptr<GEDatosEsqueleto> geometria;
    GestorMateriales* materiales = nullptr;
    std::vector<int32_t> mapaMateriales;
    bool usaMateriales = false; // holds a use of the shared manager
    float reposo[3] = {};       // bone 0's rest position
    float posada[3] = {};       // bone 0's world position of the last pose

private:
    int Cuantiza(const float minimo[3], const float maximo[3], const GEParametrosDibujo3D* params,
                 const GEBufferNodos& nodos, GEMallaBuffer& buf, int32_t objeto, bool altura) const;
    enum { kVertices, kSombra, kSombraPlano };
    int Transforma(const GEParametrosDibujo3D* params, const GEBufferNodos& nodos, GEMallaBuffer& buf, int32_t objeto,
                   const GEProyeccion& proy, const GEPerspectiva3D& cam, int modo);
};

// Front faces the last painter's-order draw sorted.
uint32_t GetNumCarasOrdenadas();
