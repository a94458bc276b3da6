// The animated faces of the in-game panels: per face a list of variants, each a 2D image from the
// loaded graphic libraries or one animation of a 3D head rendered frame by frame and cached.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AspectosRetrato;
class GEBitmap;
class GestorLibreriasGraficas;
class NodoMsb;
class StreamGrabacion;

// What a caller asks for each time it wants the next image of a face.
struct PeticionSecuencia3d {
    int32_t id = -1;
    uint32_t variante = 0;
    int32_t pasosTransicion = 0; // ticks left of a blend from the previous request
    uint32_t frame = 0;          // the next frame to show
};

class LibreriaSecuencias3d {
public:
    static constexpr const char* kFichero = "DATA\\ANIMS\\SECUENCIAS3D.MSB";

    // graficos: where the faces' 2D images are looked up (may be null).
    explicit LibreriaSecuencias3d(GestorLibreriasGraficas* graficos = nullptr);
    virtual ~LibreriaSecuencias3d();
    LibreriaSecuencias3d(const LibreriaSecuencias3d&) = delete;
    LibreriaSecuencias3d& operator=(const LibreriaSecuencias3d&) = delete;

    // With rellenaAspectos (a new mission) one aspect 0 per sequence is appended; 0 once loaded.
    int Load(bool rellenaAspectos);
    // Appends the sequences of a document's root (null: none); Load's step after the options.
    void LeeSecuencias(const NodoMsb* raiz, bool rellenaAspectos);
    virtual void Libera();
    // Frame count of a variant of the face; -1 when no sequence has the id or the variant.
    int32_t Get(int32_t id, int32_t variante) const;
    int32_t Find(int32_t id, const char* nombre) const;
    int32_t GetDesplazamientoX(int32_t id) const;
    int32_t GetDesplazamientoY(int32_t id) const;
    // The life level (0 to 4) that picks the aspect of the face's heads.
    int SetNivelVida(int32_t id, int32_t nivel);
    // The image to show now for a request, or null (the caller keeps its previous image).
    GEBitmap* GetImagen(PeticionSecuencia3d& peticion, PeticionSecuencia3d& anterior, float valor);
    // Moves a request (and the one it fades from) on as GetImagen does, making no picture.
    void AvanzaPeticion(PeticionSecuencia3d& peticion, PeticionSecuencia3d& anterior, float valor) const;
    // The aspect of each sequence: a count and the values. A load appends at most one value per
    // sequence.
    int Serializa(int grabar, StreamGrabacion* s);

    // Grows whenever a picture handed out before by any library may have been freed (a library
    // made or released counts too).
    uint32_t GetCambios() const { return cambios; }
    bool IsCargada() const { return cargada != 0; }
    bool IsCarasTresD() const { return carasTresD != 0; }
    // Only even frames are made: an odd frame shows the one before it.
    bool IsMitadFrames() const { return mitadFrames != 0; }
    int32_t GetNumSecuencias() const { return int32_t(secuencias.size()); }
    int32_t GetNumVariantes(int32_t id) const;
    const std::vector<int32_t>& GetAspectos() const { return aspectos; }
    // The head of a face (null for a 2D face), and how many images a variant holds in cache.
    AspectosRetrato* GetCara(int32_t id) const;
    int32_t GetNumCacheados(int32_t id, int32_t variante, bool otro) const;

private:
    struct Variante {
        int32_t id = 0;
        int32_t indice = 0;
        AspectosRetrato* cara = nullptr;
        GEBitmap* grafico = nullptr;
        int32_t numFrames = 1;
        std::vector<std::unique_ptr<GEBitmap>> cache, cacheOtro;
    };
    struct Secuencia {
        std::vector<std::unique_ptr<Variante>> variantes;
        std::unique_ptr<AspectosRetrato> cara; // shared by the variants
        int32_t id = 0;
        int32_t aspecto = 0;
        int32_t desplazamientoX = 0, desplazamientoY = 0;
    };

    Secuencia* FindSecuencia(int32_t id, int32_t* posicion = nullptr) const;
    // The variant a request shows, or null.
    Variante* FindVariante(const Secuencia& s, const PeticionSecuencia3d& peticion) const;
    // Whether the request still fades from the previous one of the same face.
    bool IsTransicion(const Secuencia& s, const Variante& v, const PeticionSecuencia3d& peticion,
                      const PeticionSecuencia3d& anterior, float valor) const;
    // One step of the faded-from request's frame while the fade lasts (false once it has ended).
    static bool PasaTransicion(const Secuencia& s, PeticionSecuencia3d& peticion, PeticionSecuencia3d& anterior);
    // The request's next frame, looping at the variant's end.
    void PasaFrame(PeticionSecuencia3d& peticion, const Variante& v) const;
    void VaciaCaches(int32_t id);

    GestorLibreriasGraficas* graficos;
    std::vector<std::unique_ptr<Secuencia>> secuencias;
    uint8_t carasTresD = 0;
    uint8_t mitadFrames = 0;
    uint8_t aspectosAplicados = 0;
    std::vector<int32_t> aspectos;
    uint8_t cargada = 0;
    static inline uint32_t cambios = 0;
};
