// The graphic description of one kind of 3D entity, read from DATA\ANIMS\<name>: its model, binder,
// special nodes, joints, aspects and the definition of every state it can play.
#pragma once

#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/TablasAnimacion.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GestorRepresentaciones;
class InstanciaModelo;
class StreamGrabacion;
class FuenteModelos;
class ModeloAnimacion;
class NodoMsb;
class TablaAspectos;

struct JuntaRepresentacion {
    int32_t nodo = -1;
    uint32_t flags = 0; // bit 0: the joint orients itself
};

class Representacion {
public:
    Representacion();
    ~Representacion();

    // Loads DATA\ANIMS\<fichero>; 0 on success, 1 on failure (nothing kept).
    int Load(GestorRepresentaciones* gestor, const char* fichero);
    // The same from a parsed document's root, the file's name given.
    int LeeDocumento(GestorRepresentaciones* gestor, const char* fichero, const NodoMsb* raiz);
    void Libera();
    bool IsCargada() const { return cargada; }

    DefinicionAnimacion* GetDefinicion(int32_t estado) const;
    int32_t GetPrimerEstado() const;
    int32_t FindNodo(const char* nombre) const;
    int32_t FindGeometria(const char* nombre) const;
    int32_t FindMaterial(const char* nombre) const;
    int32_t GetNumMateriales() const;
    int32_t FindAnimacion(const char* nombre) const;
    // The frame count of an entry of the model's animation table; -1 outside it or without model.
    int32_t GetFramesAnimacion(int32_t indice) const;
    static int32_t GetPosMarca(const DefinicionAnimacion* def, const char* marca);
    int32_t GetPosMarcaEstado(int32_t estado, const char* marca) const;
    bool HasAspecto(int32_t aspecto) const;
    // Reads a list of node names under "clave" into a mask; absent gives all ones when asked.
    void LeeMascaraNodos(const NodoMsb* nodo, const char* clave, MascaraNodos& mascara, bool todosSiFalta) const;
    void CalculaPasosAnclajes(int32_t estado);
    // Writes the definitions' looping and chaining into the model's animation table.
    void AplicaFlagsAnimacion();
    // A new model instance of this representation, or null.
    InstanciaModelo* CreaInstancia(uint8_t proyectaSombra);
    // Saves the instance, or loads a new one (the argument is then ignored) and returns it; a
    // damaged record leaves it released and the stream failed.
    InstanciaModelo* SerializaInstancia(int grabar, StreamGrabacion* s, InstanciaModelo* instancia);

    // The model, asked again of the source when the one kept has been let go since.
    ModeloAnimacion* GetModelo() const;
    const char* GetNombre() const { return nombre.c_str(); }

    std::string nombre;
    std::string figraf;
    std::string filtro;
    int32_t geometriaDefecto = 0;
    uint8_t bajoDetalle = 0;
    float factorCorpulencia = -1.0f;
    std::vector<JuntaRepresentacion> juntas;
    MascaraNodos mascaraDefecto;
    uint8_t sinErroresConsola = 0;
    int32_t nodoCabeza = -1;
    int32_t nodoPecho = -1;
    int32_t nodoSoplete = -1;
    int32_t nodoLanzallamas = -1;
    int32_t nodoBazooka = -1;
    uint8_t siempreZBuffer = 0;
    int32_t matCadenaDer = -1;
    int32_t matCadenaIzq = -1;
    std::unique_ptr<TablaAspectos> aspectos;

private:
    int LeeRepresentaciones(const NodoMsb* lista);
    void LeeGrafico(const NodoMsb* g);
    int LeeSecuencia(const NodoMsb* sec, const char* macro);
    void LeeAspectos(const NodoMsb* lista);
    void Reinicia();

    bool cargada = false;
    GestorRepresentaciones* gestor = nullptr;
    // The model as the source gave it, with the source and its word at that time.
    mutable ModeloAnimacion* modelo = nullptr;
    mutable FuenteModelos* fuenteModelo = nullptr;
    mutable uint32_t selloModelo = 0;
    bool entornoModelo = false;
    bool conModelo = false;
    // Indexed by state id; the definitions belong to the mission's definition store.
    std::vector<DefinicionAnimacion*> definiciones;
};
