// The 3D head of one face sequence: its model, its playing instance, the material translations of
// its five aspects (normal, drowned, frozen, wounded, badly wounded) read from the head's .FAC file,
// and the picture of its last render.
#pragma once

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/GERenderModelo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GEBitmap;
class NodoMsb;

// How far in front of a face's head its camera stands.
constexpr float kDistanciaCabeza = 27.0f;

// The face id of a face name: 0 for "", 1-11 for the known faces, 12 for any other text (case
// matters).
int32_t GetIdAspectoRetrato(const char* texto);
// The face name of a row of the face table (0-11); null outside it.
const char* GetNombreAspectoRetrato(int32_t fila);

class AspectosRetrato {
public:
    static constexpr int32_t kNumAspectos = 5;
    // "Normal", "Ahogado", "Congelado", "Herido", "Muy_Herido".
    static const char* const kNombresAspecto[kNumAspectos];

    AspectosRetrato();
    ~AspectosRetrato();
    AspectosRetrato(const AspectosRetrato&) = delete;
    AspectosRetrato& operator=(const AspectosRetrato&) = delete;

    // With the "CARAS3D" option, loads the head (folder + name, or the name alone) and its aspects
    // from DATA\ANIMS\<name>.FAC; what cannot be loaded is left out. Always 0.
    int Load(const char* fichero, const char* carpeta);
    void Libera();
    // The aspects of an aspect document's root over the loaded head (the .FAC file's reading).
    void LeeAspectos(const NodoMsb* raiz);
    // The aspect file of a head file: "DATA\ANIMS\" + its name without folders, extension FAC.
    static std::string GetRutaAspectos(const char* fichero);

    // Index of the model's animation of that name (case ignored, the last of equal names); -1.
    int32_t FindAnimacion(const char* nombre) const;
    // Frame count of an animation by index or name; 0 when there is none.
    uint32_t GetNumFrames(uint32_t i) const;
    uint32_t GetNumFrames(const char* nombre) const;
    // With the option on and the aspect's translation read, draws the head with it: true.
    bool SetAspecto(int32_t i);
    bool SetAspectoPorNombre(const char* nombre);
    // Steps the head one frame (back to the start from its last frame) and renders it.
    void Avanza(float velocidad);
    // Renders the head at its instance's state into the current picture.
    void Dibuja(float valor);
    // The current picture; without conservar the caller owns it and the head forgets it.
    GEBitmap* GetImagen(bool conservar);
    GEBitmap* TomaImagen(bool conservar) { return GetImagen(conservar); }

    bool IsValido() const { return valido != 0; }
    bool IsModeloCargado() const { return modelo.IsCargado(); }
    uint32_t GetNumAnimaciones() const { return modelo.GetNumAnimaciones(); }
    // The section of an aspect in the translation table (-1 when no entry defined it), and the
    // table: kNumAspectos sections of GetNumMaterialesTabla() entries.
    int32_t GetBaseAspecto(int32_t i) const { return i >= 0 && i < kNumAspectos ? bases[size_t(i)] : -1; }
    const std::vector<int32_t>& GetTraducciones() const { return traducciones; }
    int32_t GetNumMaterialesTabla() const { return numMateriales; }

    GEAnimacion3d reproductor;
    // The aspect last asked for, and how many renders were made (the last with which value).
    int32_t aspecto = -1;
    int32_t numDibujos = 0;
    float ultimoValor = 0.0f;

private:
    // The material index of a name: the head's own first, then any loaded one; -1.
    int32_t FindMaterial(const char* nombre) const;

    uint8_t valido = 0;
    GEDatosAnimacion3d modelo;
    std::unique_ptr<GEBitmap> imagen;
    std::vector<int32_t> traducciones;
    int32_t bases[kNumAspectos] = {-1, -1, -1, -1, -1};
    int32_t numMateriales = 0;
    GERenderModelo render;
};
