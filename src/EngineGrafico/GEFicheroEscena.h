// The scene file of a pre-drawn scenario: its viewpoint records, their mask entries and the scene
// objects with their picking volumes. Viewpoint pictures and masks are loaded on demand.
#pragma once

#include "utils/CArrayDin.h"

#include <cstdint>
#include <string>
#include <vector>

class Fichero;
class GEEscena;
class LectorStream;

// A mask entry: 32 bytes in the file.
struct EntradaMascara {
    uint32_t objeto = 0;
    uint32_t noUsado = 0;
    int32_t x = 0, y = 0, ancho = 0, alto = 0;
    uint32_t offset = 0; // within the viewpoint's mask data
    uint32_t tamano = 0;
};

struct RegistroPuntoVista {
    float offsetX = 0.0f, offsetY = 0.0f;
    float giro = 0.0f, inclinacion = 0.0f; // degrees
    uint32_t numEntradas = 0;
    uint32_t offsetEntradas = 0;
    uint32_t noUsado0 = 0;
    uint32_t offsetImagen = 0;
    uint32_t palabra = 0;
    uint32_t offsetEmbebida = 0, tamanoEmbebida = 0;
    uint32_t offsetMascaras = 0, tamanoMascaras = 0;
    uint32_t noUsado1 = 0, noUsado2 = 0;
    uint32_t offsetAlternativa = 0;
    CArrayDin<EntradaMascara> entradas;
    uint32_t numGrupos = 0;
    uint8_t mascarasCargadas = 0;
    uint8_t listo = 0;
    uint8_t partesPreparadas = 0;
    uint8_t traducido = 0; // the description's lists went through the map
};

class GEFicheroEscena {
public:
    static constexpr uint32_t kMaxPuntosVista = 8;
    static constexpr uint32_t kTamanoEntrada = 32;
    static constexpr uint32_t kTamanoObjeto = 28;
    static constexpr uint32_t kMinEmbebida = 784;

    GEFicheroEscena() = default;
    virtual ~GEFicheroEscena() { Libera(); }
    GEFicheroEscena(const GEFicheroEscena&) = delete;
    GEFicheroEscena& operator=(const GEFicheroEscena&) = delete;

    // Main load: header, records and mask entries; opens the water and description files. 0, 1
    // when the file cannot be opened, 2 when it is there but cannot be used (named on standard error).
    int Lee(GEEscena* escena, const char* fichero, const char* agua, const char* descripcion);
    // Second load: the scene's viewpoints and scene objects. 0, 1 without the file or a first
    // load, 2 when the file cannot be used (named as Lee names it).
    int CreaPuntosVista();
    int CargaPuntoVista(int i, bool conMascaras);
    int DescargaPuntoVista(int i);
    void LiberaMascaras(int i);
    void LiberaAgua(int i);
    void LiberaPuntosVista();
    void Libera();
    // Reloads the pictures of the viewpoints already loaded (after the water file changed).
    void RefrescaPuntosVista();

    // Both the picture and the masks of viewpoint i are held.
    bool TieneAmbasPartes(int i) const;
    RegistroPuntoVista* GetRegistro(int i) { return i >= 0 && uint32_t(i) < numPuntosVista ? &registros[i] : nullptr; }
    // group << 16 | position in group, for each mask entry of a record.
    static std::vector<uint32_t> CalculaMapa(const RegistroPuntoVista& r);

    int32_t fila = -1; // version row; -1 unknown
    GEEscena* escena = nullptr;
    uint8_t flag = 1;
    uint32_t numPuntosVista = 0;
    uint8_t bloque24[24] = {};
    uint32_t numObjetos = 0;
    uint32_t noUsados[4] = {};
    uint32_t offsetObjetos = 0, baseEntradas = 0, baseEmbebidas = 0, baseMascaras = 0, noUsado = 0, offsetFormas = 0;
    CArrayDin<RegistroPuntoVista> registros;
    std::string nombre;
    uint32_t cargado = 0;
    uint8_t alternativa = 0;

protected:
    // Opens the scene file; null when it cannot be had.
    virtual Fichero* AbreFichero(const char* nombre);

private:
    int LeeImagen(int i, LectorStream& r);
    int LeeEmbebida(int i, LectorStream& r);
    // The viewpoint's water into its picture, when the scene's water file is open; a picture
    // that has surfaces keeps them unless it was just read.
    int LeeAgua(int i, bool nueva);
    int LeeMascaras(int i, LectorStream& r);
    bool ValidaRegistro(const RegistroPuntoVista& g, uint32_t tamanoFichero) const;
    // Names the file that cannot be used, with the reason, on standard error and the notice line.
    void AvisaDanado(const char* motivo) const;
    void TraduceDescripcion(int i, const std::vector<uint32_t>& mapa);
};
